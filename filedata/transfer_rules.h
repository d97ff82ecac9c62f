// The platform-neutral rules of copying, moving and renaming files: free
// target names, the overwrite decision, names of copies made onto
// themselves, shortcut names and the checks on a typed file name.
#pragma once

#include <functional>
#include <string>

// Tells whether something of that name exists.
using ExistsTest = std::function<bool(const std::string& path)>;

// The first name, counting target_2, target_3 … (or on from a number after
// the separator already there), for which exists is false; the number goes
// before the extension (the text from the last dot of the name). 0 as the
// separator means "_". Empty when no free name fits in maxLength characters.
std::string AutoRenameTarget(const std::string& target, char separator, const ExistsTest& exists,
                             size_t maxLength = 259);

// Overwrite choices (MCOverwriteAction).
enum class OverwriteAction { Replace = 0, Skip = 1, Rename = 2, Ask = 3 };

// What to do with one file whose target may exist.
enum class OverwriteStep {
    Transfer,           // the target is free or is to be replaced
    Skip,               // leave source and target alone
    SkipIdentical,      // the target already holds the same bytes: a move deletes the source
    TransferRenamed,    // transfer to the automatic free name
    Ask,                // ask the user
};

struct OverwriteCase {
    bool targetExists = false;
    bool checking = true;        // off after "replace all", or when the action is replace
    OverwriteAction action = OverwriteAction::Ask;
    bool skipIdentical = false;  // MCOverwriteSkip
    int identical = 0;           // FilesIdentical: 1 same, 0 different, negative unreadable
};

OverwriteStep DecideOverwrite(const OverwriteCase& c);

// The name of a copy made in its own folder: copyOf ("复制 %s") formatted
// with name, then copyNOf ("复制（%d）%s") with 2, 3 … until exists is false
// for folder + name. Both formats take their arguments in this order.
// Empty when no free name fits.
std::string CopyOntoItselfName(const std::string& folder, const std::string& name, const std::string& copyOf,
                               const std::string& copyNOf, const ExistsTest& exists, size_t maxLength = 259);

// The base name of a shortcut to source: "(X)" for a drive root, the path
// without its two leading backslashes in parentheses for a network path,
// else the source's file name; then its extension replaced by "lnk".
std::string ShortcutFileName(const std::string& source);

// A typed new file name.
enum class NameCheck { Ok, Empty, BadCharacter };
// Empty text, or one starting with ".", is Empty; one holding any of
// \ / : * ? " < > | is BadCharacter.
NameCheck CheckNewFileName(const std::string& text);

// The typed name with the file's extension added when the shown title hid
// it (the title has no extension but the file has one).
std::string CompleteRenamedName(const std::string& typed, const std::string& shownTitle,
                                const std::string& fileName);

// folder + "\" + name (no backslash doubled, none after an empty folder).
std::string JoinFolder(const std::string& folder, const std::string& name);
// Text after the last backslash or colon.
std::string NameOfPath(const std::string& path);
// Text before the last backslash ("X:\" keeps it); empty without one.
std::string FolderOfPath(const std::string& path);
// Case-insensitive (ASCII) equality of two paths, a trailing backslash ignored.
bool SamePath(const std::string& a, const std::string& b);
// True when path lies inside folder (or is folder).
bool PathInside(const std::string& path, const std::string& folder);

// How a delete command goes: asked first when the setting says so and Ctrl
// is not held; to the recycle bin unless the setting or Shift says not.
struct DeleteMode {
    bool confirm = true;
    bool noRecycle = false;
};
DeleteMode ChooseDeleteMode(bool confirmDelete, bool noRecycle, bool ctrlHeld, bool shiftHeld);
