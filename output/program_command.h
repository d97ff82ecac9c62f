// The text rules of handing a file to another program: which program a
// handler command names, the command lines built to start a program and the
// handler commands stored for a file type, and the program chooser's list.
// Platform-neutral; the registry and process work sits in
// external_programs_win32.cpp and program_chooser_win32.cpp.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Command lines and handler commands hold at most this many characters.
constexpr size_t kMaxCommandLine = 260;

// The program a handler command names, not yet looked up on the search
// path: a leading double quote takes the text up to the next one (none: no
// program), otherwise the text up to and including the first ".exe" in any
// case (none: no program). Empty for no program.
std::string ProgramInCommand(const char* command);

// The command line that starts program with parameters on file. The program
// path is quoted, so a path with blanks cannot start another program. A
// Windows program gets the file quoted; an MS-DOS one gets fileForDos (the
// file's short path) as it is. With no program the file itself is started.
// False when the line would be longer than kMaxCommandLine.
bool BuildProgramCommandLine(const char* program, const char* parameters, const char* file,
                             const char* fileForDos, bool windowsProgram, std::string* line);

// The handler command stored for a type: the program's quoted short path,
// the parameters, and the file placeholder ("%1" quoted for a Windows
// program; none for this program itself, whose files come by DDE). False
// when longer than kMaxCommandLine.
bool BuildHandlerCommand(const char* shortProgram, const char* parameters, bool windowsProgram,
                         bool thisProgram, std::string* command);

// ".exe", ".bat" and ".com" in any case: files that are programs themselves,
// for which "open" is never handed to another program.
bool IsProgramExtension(const char* extension);

// For an extension that has no class: "JPX_auto_file" and its description
// "JPX File" from ".jpx" (the text after the dot, upper-cased).
std::string AutoFileClassName(const char* extension);
std::string AutoFileClassDescription(const char* extension);

// True when the lower-cased program path contains the lower-cased name of
// this program's executable.
bool IsThisProgram(const char* program, const char* executableName);

// A row of the program chooser.
struct ProgramEntry {
    std::string path;         // found on the search path
    std::string displayName;  // file title without extension
    bool current = false;     // already the type's handler for the verb
    int iconIndex = -1;       // system small-icon index, -1 until drawn
};

// The chooser's programs, gathered from the handler commands of every type.
class ProgramList {
public:
    // A program met in some type's command: a name already listed (compared
    // without regard to case) only gains the current flag; a new name, not
    // empty and not starting with "%", becomes an entry.
    void Add(const std::string& path, const std::string& displayName, bool current);
    // A program chosen by the user: the index of the entry with the same
    // path (compared without regard to case), else of a new current entry
    // appended at the end.
    size_t AddChosen(const std::string& path, const std::string& displayName);
    // By display name, without regard to case.
    void Sort();
    // The last entry with the current flag, or -1.
    int CurrentIndex() const;

    const std::vector<ProgramEntry>& Entries() const { return entries_; }
    ProgramEntry& At(size_t i) { return entries_[i]; }
    size_t Count() const { return entries_.size(); }

private:
    std::vector<ProgramEntry> entries_;
};

// The verbs of an item's file type, as its external-programs menu lists them.
struct VerbMenu {
    std::vector<std::string> names;  // verb key names
    std::vector<std::string> texts;  // menu texts (the key's value, or its name)
    int defaultIndex = 0;
};

// The index of defaultVerb among names ("Open" when defaultVerb is empty),
// compared without regard to case; 0 when none matches.
int DefaultVerbIndex(const std::vector<std::string>& names, const char* defaultVerb);
