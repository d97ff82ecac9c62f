// The file-operation engine: copy, move and link files into another folder
// (destination dialog, progress, overwrite confirmation), delete with or
// without the recycle bin, rename and create folders. Descriptions and
// thumbnail streams follow the files. Runs modally on the GUI thread: the
// owner is disabled while it works. Windows only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "filedata/destination_history.h"

class StringList;
struct DescriptionRecord;
class ThumbnailFolder;
struct Options;

enum class TransferOperation { Move = 0, Copy = 1, Shortcuts = 2 };

// What the engine needs of its host.
struct FileOpsHost {
    HINSTANCE instance = nullptr;  // holds the dialogs and strings
    Options* options = nullptr;    // MC…, RenameSepChar, descriptions; the dialogs write their choices back
};

// Performs the transfer of one file in place of copy or move; progress is
// the engine's progress dialog (its file bar IDC_PROGRESS_FILE_BAR is the
// transfer's to use). Returns 0, a system error code (shown by the engine
// with its Abort/Retry/Ignore choice), or kTransferReported. A failure while
// the cancel flag is set ends the transfer without a message.
using CustomTransfer = DWORD (*)(void* context, const char* source, const char* target, HWND progress);
// The custom transfer failed and has told the user why: the transfer ends.
constexpr DWORD kTransferReported = 0x20000002;

struct TransferRequest {
    TransferOperation operation = TransferOperation::Copy;
    HWND owner = nullptr;
    // Folder of the names; empty when the names are full paths (they are
    // then handled in runs of one folder each).
    std::string sourceFolder;
    std::string destinationFolder;
    const StringList* names = nullptr;
    // For a single file: its new name in the destination (empty: keep it).
    std::string newName;
    // The callers' description records, parallel to the names; when null
    // the source folder's descript.ion is read.
    const std::vector<DescriptionRecord>* records = nullptr;
    CustomTransfer customTransfer = nullptr;
    void* customContext = nullptr;
    // The source folder's open thumbnail folder, if the caller holds one:
    // moved files' streams are removed from it.
    ThumbnailFolder* sourceThumbnails = nullptr;
};

// The destinations used before, in the registry values "Item0" … "Item99"
// of keyPath (under HKEY_CURRENT_USER).
DestinationHistory LoadDestinationHistory(const char* keyPath);
bool SaveDestinationHistory(const DestinationHistory& history, const char* keyPath);

// Dialog 1002: asks where to copy or move names of sourceFolder. On OK the
// folder is writable, the overwrite choices are in the options, history
// holds the destination as its most recent entry, and destination and
// newName (one file only; empty to keep the name) are filled.
bool ShowTransferDialog(const FileOpsHost& host, HWND owner, TransferOperation operation,
                        const std::string& sourceFolder, const StringList& names, DestinationHistory* history,
                        std::string* destination, std::string* newName);

// Copies, moves or links the request's files. False when the user ended
// it (Cancel, Abort); files finished before that stay finished.
bool Transfer(const FileOpsHost& host, const TransferRequest& request);

// 1 identical, 0 different, negative when either cannot be opened.
int FilesIdentical(const char* a, const char* b);

// Copies one file (error 112 when the destination volume lacks the room;
// the target appears only complete, and an existing one survives a failed
// copy); the copy is never read-only. 0 or a system error code.
DWORD CopyOneFile(const char* source, const char* target);
// Moves one file: renamed within a drive, else copied and the source
// deleted (whose failure is returned, the copy kept). 0 or an error code.
DWORD MoveOneFile(const char* source, const char* target);

// The reasons a destination folder fails the writability test.
enum class ProbeResult { Writable, PathNotFound, AccessDenied, WriteProtected, NotReady, OtherError };
// Creates and removes a probe file in folder. A file of the probe's name
// that is already there is left alone (another name is tried).
ProbeResult ProbeWritable(const std::string& folder, DWORD* error = nullptr);

// Deletes full paths with one shell call: to the recycle bin unless
// noRecycle, asking first when confirm. True when the shell reported
// success and nothing was aborted.
bool DeleteItems(HWND owner, const std::vector<std::string>& paths, bool confirm, bool noRecycle);
// After a deletion in folder: the descriptions of the names that are gone
// are dropped from its descript.ion and their thumbnail streams removed.
void ForgetDeletedItems(const FileOpsHost& host, const std::string& folder, const std::vector<std::string>& names,
                        ThumbnailFolder* thumbnails);

// Dialog 1013 on a bare file name; the typed name (extension completed
// when the shown title hid it), or false on Cancel.
bool RenameDialog(const FileOpsHost& host, HWND owner, const std::string& fileName, std::string* newName);
// Renames within folder; on failure shows the system's text titled
// string 106. The thumbnail stream and the description follow.
bool RenameItem(const FileOpsHost& host, HWND owner, const std::string& folder, const std::string& oldName,
                const std::string& newName, ThumbnailFolder* thumbnails);

// Creates "开新文件夹" (or its numbered form) in folder; the full path of
// the new folder, or empty after showing the system's text titled string 119.
std::string NewFolder(const FileOpsHost& host, HWND owner, const std::string& folder);

// Shell links to each source in folder, named by ShortcutFileName and made
// unique; the number of links written.
int CreateShortcuts(const FileOpsHost& host, HWND owner, const StringList& sources, const std::string& folder);
