// The transfer engine: copies or moves the files of one request, a folder
// run at a time, with the progress dialog, the overwrite rules and the
// error box; descriptions and thumbnail streams follow the files.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "common/options.h"
#include "common/string_list.h"
#include "filedata/description_file.h"
#include "filedata/file_operations.h"
#include "filedata/overwrite_dialog.h"
#include "filedata/thumbnail_database.h"
#include "filedata/transfer_rules.h"
#include "ui/dialog.h"
#include "ui/message_boxes.h"
#include "ui/progress_dialog.h"
#include "ui/window_helpers.h"
#include "resources/resource.h"

namespace {

// The user ended the transfer in the shell's own dialogs.
constexpr DWORD kShellAborted = ERROR_CANCELLED;
// The shell reported success but the folder did not arrive whole.
constexpr DWORD kFolderIncomplete = 0x20000001;
const char kFolderIncompleteText[] = "Not every file of the folder arrived; what did not is still at its source.";

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A path that cannot be queried counts as no folder, so it takes the route for single files and
// its error comes up there.
bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string LoadText(HINSTANCE instance, UINT id) {
    char text[512] = {};
    LoadStringA(instance, id, text, sizeof text);
    return text;
}

// The system's text for an error code, or its number when it has none.
std::string SystemText(DWORD error) {
    // With ALLOCATE_BUFFER the function takes the address of this pointer in place of a buffer and
    // allocates the text itself, which is why LocalFree follows.
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&text), 0, nullptr);
    std::string result;
    if (length && text) result.assign(text, length);
    if (text) LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
    if (result.empty()) result = "Error " + std::to_string(error);
    return result;
}

// The progress window of a transfer: its Cancel is acted on before the next file.
class TransferProgress : public ui::Dialog {
private:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM) override {
        switch (message) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL) {
                // Only the shared flag is set here; the transfer notices it between files, or when
                // a custom transfer fails. The button is disabled to show that the click was
                // taken.
                SetProgressCancelled(true);
                EnableWindow(GetDlgItem(hwnd_, IDCANCEL), FALSE);
                return TRUE;
            }
            break;
        }
        return FALSE;
    }
};

// Every file below source has a counterpart of the same size below target.
bool TreeArrived(const std::string& source, const std::string& target) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(JoinFolder(source, "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return true;
    bool whole = true;
    do {
        const std::string name = data.cFileName;
        // In a do-while loop, continue goes to the condition, so the search still advances past
        // these two entries.
        if (name == "." || name == "..") continue;
        const std::string there = JoinFolder(target, name);
        WIN32_FILE_ATTRIBUTE_DATA facts;
        if (!GetFileAttributesExA(there.c_str(), GetFileExInfoStandard, &facts)) {
            whole = false;
        } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Assigning is enough, since the loop ends as soon as whole is false.
            whole = TreeArrived(JoinFolder(source, name), there);
        } else {
            // Sizes are compared, not contents, and further files in the target do not matter.
            whole = facts.nFileSizeLow == data.nFileSizeLow && facts.nFileSizeHigh == data.nFileSizeHigh;
        }
    } while (whole && FindNextFileA(find, &data));
    FindClose(find);
    return whole;
}

// A folder copied or moved by the shell: into the destination when the
// target keeps the name and exists, else to the target path itself.
DWORD ShellTransferFolder(TransferOperation operation, const std::string& source, const std::string& target,
                          bool replacing) {
    // The shell reads a list that ends in two nulls: one is appended here, the other is the
    // string's own terminator.
    std::string from = source + '\0';
    // Replacing D:\Pics\Trip with C:\Trip hands the shell D:\Pics, so that it merges into the
    // existing folder. Given D:\Pics\Trip, which exists, it would put the source inside it as
    // D:\Pics\Trip\Trip.
    const bool intoFolder = replacing && SamePath(NameOfPath(source), NameOfPath(target));
    std::string to = (intoFolder ? FolderOfPath(target) : target) + '\0';
    SHFILEOPSTRUCTA op = {};
    op.wFunc = operation == TransferOperation::Move ? FO_MOVE : FO_COPY;
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    op.fFlags = FOF_NOCONFIRMMKDIR | FOF_ALLOWUNDO | FOF_WANTMAPPINGHANDLE;
    // The user has already agreed to replace it.
    if (replacing) op.fFlags |= FOF_NOCONFIRMATION;
    const int result = SHFileOperationA(&op);
    // Asking for the mapping handle makes the caller its owner, so it is freed before any return.
    if (op.hNameMappings) SHFreeNameMappings(op.hNameMappings);
    if (result != 0) return static_cast<DWORD>(result);
    if (op.fAnyOperationsAborted) return kShellAborted;
    // The shell can report success for a folder some of whose files it
    // could not transfer: what it says is checked against the disk.
    if (!Exists(target)) return ERROR_PATH_NOT_FOUND;
    // After a move, a source that still exists means that something stayed behind. After a copy
    // the source is meant to stay, so the two trees are compared instead.
    if (operation == TransferOperation::Move) return Exists(source) ? kFolderIncomplete : 0;
    return TreeArrived(source, target) ? 0 : kFolderIncomplete;
}

// One run of names that share a folder.
class TransferRun {
public:
    // Host and request are kept by reference and the records are pointers into the caller's
    // vector, so all of them must outlive the run. single tells whether the whole request has one
    // name, not just this run.
    TransferRun(const FileOpsHost& host, const TransferRequest& request, const std::string& folder,
                std::vector<std::string> names, std::vector<const DescriptionRecord*> records, bool single)
        : host_(host),
          request_(request),
          folder_(folder),
          names_(std::move(names)),
          passedRecords_(std::move(records)),
          single_(single) {}

    // False when the user ended the transfer.
    bool Run();

private:
    // Retry makes Run call TransferOne again for the same file; Skipped goes on with the next one
    // and Ended stops the transfer.
    enum class Outcome { Done, Skipped, Retry, Ended };

    Outcome TransferOne(size_t index);
    // Repeats while the user asks to retry; Done, Skipped (ignored) or Ended.
    Outcome Perform(const std::string& source, const std::string& target, bool replacing);
    Outcome ReportError(const std::string& target, DWORD error);
    void ShowProgress(size_t index);
    const DescriptionRecord* RecordOf(size_t index) const;
    void Followed(size_t index, const std::string& targetName);
    void Finish();

    const FileOpsHost& host_;
    const TransferRequest& request_;
    std::string folder_;
    std::vector<std::string> names_;
    std::vector<const DescriptionRecord*> passedRecords_;
    bool single_;
    // Initialized from request_, so it must stay declared after it.
    bool move_ = request_.operation == TransferOperation::Move;

    // Filled only when readHere_ is set, that is, when the caller passed no records; RecordOf
    // picks its source by the same flag.
    DescriptionTable sourceTable_;
    bool readHere_ = false;
    // Cleared when the user chooses to replace all, for the rest of this run; a run for another
    // folder starts from the options again.
    bool checking_ = true;
    TransferProgress progressDialog_;
    HWND progress_ = nullptr;
    // Both lists are collected file by file and written to the description files once, in Finish:
    // kept_ for the destination, moved_ as the source names to drop.
    std::vector<DescriptionRecord> kept_;
    std::vector<std::string> moved_;
};

bool TransferRun::Run() {
    const Options* options = host_.options;
    if (request_.records == nullptr) {
        readHere_ = true;
        DescriptionFile::ReadFolder(JoinFolder(folder_, kDescriptionFileName).c_str(),
                                    options && options->OemConvertDesc, &sourceTable_);
    }
    checking_ = !options || options->MCOverwriteAction != static_cast<int>(OverwriteAction::Replace);

    // Keeps the user from starting something else in the owner while messages are pumped; Finish
    // enables it again.
    if (request_.owner) EnableWindow(request_.owner, FALSE);
    // The flag is shared and may still be set from an earlier operation.
    SetProgressCancelled(false);
    progress_ = progressDialog_.CreateModeless(host_.instance, IDD_TRANSFER_PROGRESS, request_.owner);
    if (progress_) {
        CentreWindow(progress_, request_.owner);
        // The bar for a single file is left to a custom transfer, which gets this window and can
        // show it.
        ShowWindow(GetDlgItem(progress_, IDC_PROGRESS_FILE_BAR), SW_HIDE);
        SendDlgItemMessageA(progress_, IDC_PROGRESS_FILES_BAR, PBM_SETRANGE32, 0,
                            static_cast<LPARAM>(names_.size()));
        ShowWindow(progress_, SW_SHOW);
    }

    bool ended = false;
    for (size_t i = 0; i < names_.size() && !ended; ++i) {
        // The window is modeless and this loop blocks the thread, so without pumping, a click on
        // Cancel would not reach its handler.
        PumpProgressMessages(progress_);
        if (ProgressCancelled()) {
            ended = true;
            break;
        }
        ShowProgress(i);
        Outcome outcome;
        do {
            // A retry goes through the whole of TransferOne, so the target's existence and the
            // overwrite decision are looked at afresh.
            outcome = TransferOne(i);
        } while (outcome == Outcome::Retry);
        ended = outcome == Outcome::Ended;
        if (progress_) SendDlgItemMessageA(progress_, IDC_PROGRESS_FILES_BAR, PBM_SETPOS, i + 1, 0);
    }
    // Also runs after Cancel or Abort: files already done still get their descriptions, and the
    // owner is enabled again.
    Finish();
    return !ended;
}

void TransferRun::ShowProgress(size_t index) {
    if (!progress_) return;
    char text[1100] = {};
    LoadFormattedString(text, host_.instance, move_ ? IDS_MOVING_FILE : IDS_COPYING_FILE, names_[index].c_str());
    SetDlgItemTextA(progress_, IDC_PROGRESS_FILE, text);
    // Cleared so that the first message cannot show up in the second field if its string fails to
    // load.
    text[0] = 0;
    // Includes the file about to start: of 5 files the first shows 5 and the last shows 1.
    LoadFormattedString(text, host_.instance, IDS_FILES_LEFT, static_cast<int>(names_.size() - index));
    SetDlgItemTextA(progress_, IDC_PROGRESS_LEFT, text);
    UpdateWindow(progress_);
}

const DescriptionRecord* TransferRun::RecordOf(size_t index) const {
    if (!readHere_) {
        const DescriptionRecord* record = index < passedRecords_.size() ? passedRecords_[index] : nullptr;
        // An empty record counts as none, so nothing is written to the destination for it.
        return record && !record->IsEmpty() ? record : nullptr;
    }
    return sourceTable_.Find(names_[index].c_str());
}

TransferRun::Outcome TransferRun::TransferOne(size_t index) {
    const std::string& name = names_[index];
    const std::string source = JoinFolder(folder_, name);
    // The new name applies only when the whole request consists of one file.
    std::string targetName = single_ && !request_.newName.empty() ? request_.newName : name;
    std::string target = JoinFolder(request_.destinationFolder, targetName);
    const Options* options = host_.options;
    const char separator = options ? options->RenameSepChar : '_';

    // Copying a folder into itself would keep adding to what is being copied, so it is refused
    // here and the other names go on.
    if (!request_.customTransfer && IsFolder(source) && PathInside(target, source)) {
        MessageBoxA(progress_, ("\"" + name + "\": The destination folder is inside the source folder.").c_str(),
                    kProgramCaption, MB_OK | MB_ICONEXCLAMATION);
        return Outcome::Skipped;
    }
    if (!request_.customTransfer && SamePath(source, target)) {
        // The file is already where the move would put it.
        if (move_) return Outcome::Skipped;
        targetName = CopyOntoItselfName(request_.destinationFolder, name, LoadText(host_.instance, IDS_COPY_OF),
                                        LoadText(host_.instance, IDS_COPY_N_OF), Exists, MAX_PATH - 1);
        // An empty name means that none fitted within the path limit.
        if (targetName.empty()) return ReportError(target, ERROR_FILENAME_EXCED_RANGE);
        target = JoinFolder(request_.destinationFolder, targetName);
    }
    // Tested after the name is settled; 259 characters is the longest path that fits with its
    // terminator.
    if (target.size() >= MAX_PATH) return ReportError(target, ERROR_FILENAME_EXCED_RANGE);

    OverwriteCase c;
    c.targetExists = Exists(target);
    c.checking = checking_;
    c.action = static_cast<OverwriteAction>(options ? options->MCOverwriteAction : 3);
    c.skipIdentical = options && options->MCOverwriteSkip;
    // The comparison may read both files to the end, so it is made only when its result can decide
    // something.
    if (c.targetExists && c.checking && c.skipIdentical) c.identical = FilesIdentical(source.c_str(), target.c_str());
    // Assumes a replacement for now; the branches that choose another name set it back to false.
    bool replacing = c.targetExists;
    const OverwriteStep step = DecideOverwrite(c);
    switch (step) {
    case OverwriteStep::Transfer:
        break;
    case OverwriteStep::Skip:
        return Outcome::Skipped;
    case OverwriteStep::SkipIdentical:
        if (!move_) return Outcome::Skipped;
        // The destination already holds these bytes: the move ends by
        // removing the source, and its description goes along.
        for (;;) {
            if (DeleteFileA(source.c_str())) break;
            const Outcome outcome = ReportError(source, GetLastError());
            // Retry repeats only the deletion. Ignore and Abort return before Followed, so the
            // description stays with the source that is still there.
            if (outcome != Outcome::Retry) return outcome;
        }
        Followed(index, targetName);
        return Outcome::Done;
    case OverwriteStep::TransferRenamed:
    case OverwriteStep::Ask: {
        // Found for both cases: taken at once when renaming automatically, offered as a suggestion
        // when the user is asked.
        const std::string free = AutoRenameTarget(target, separator, Exists, MAX_PATH - 1);
        if (step == OverwriteStep::TransferRenamed) {
            if (free.empty()) return ReportError(target, ERROR_FILENAME_EXCED_RANGE);
            target = free;
            replacing = false;
            break;
        }
        std::string newName = NameOfPath(free);
        if (progress_) ShowWindow(progress_, SW_SHOWNOACTIVATE);
        // newName goes in as the suggestion and is read back as the user's choice in the Rename
        // case.
        switch (AskOverwrite(host_, progress_ ? progress_ : request_.owner, source, target, &newName)) {
        case OverwriteAnswer::Cancel:
            return Outcome::Ended;
        case OverwriteAnswer::Skip:
            return Outcome::Skipped;
        case OverwriteAnswer::ReplaceAll:
            // Affects the files after this one; this one is replaced just as with a plain Replace.
            checking_ = false;
            break;
        case OverwriteAnswer::Replace:
            break;
        case OverwriteAnswer::Rename:
            target = JoinFolder(FolderOfPath(target), newName);
            replacing = false;
            break;
        }
        break;
    }
    }
    // The target may have been renamed above, and the description has to be filed under the final
    // name.
    targetName = NameOfPath(target);
    const Outcome outcome = Perform(source, target, replacing);
    if (outcome == Outcome::Done) Followed(index, targetName);
    return outcome;
}

TransferRun::Outcome TransferRun::Perform(const std::string& source, const std::string& target, bool replacing) {
    for (;;) {
        DWORD error;
        if (request_.customTransfer) {
            error = request_.customTransfer(request_.customContext, source.c_str(), target.c_str(), progress_);
            // A failure after Cancel is what the user asked for, so it ends the run without an
            // error box.
            if (error == kTransferReported || (error != 0 && ProgressCancelled())) return Outcome::Ended;
        } else if (IsFolder(source)) {
            error = ShellTransferFolder(request_.operation, source, target, replacing);
            if (error == kShellAborted) return Outcome::Ended;
        } else {
            error = move_ ? MoveOneFile(source.c_str(), target.c_str()) : CopyOneFile(source.c_str(), target.c_str());
        }
        if (error == 0) return Outcome::Done;
        const Outcome answer = ReportError(target, error);
        // Retry is dealt with inside this loop, so the overwrite question is not asked again for
        // an attempt that failed.
        if (answer != Outcome::Retry) return answer;
    }
}

// Abort ends the transfer, Ignore skips the file, Retry has the caller
// repeat the attempt.
TransferRun::Outcome TransferRun::ReportError(const std::string& target, DWORD error) {
    if (progress_) ShowWindow(progress_, SW_SHOWNOACTIVATE);
    const std::string text =
        "\"" + NameOfPath(target) + "\": " + (error == kFolderIncomplete ? kFolderIncompleteText : SystemText(error));
    // The second button, Retry, is the default. The text names the target, not the source.
    switch (MessageBoxA(progress_ ? progress_ : request_.owner, text.c_str(), kProgramCaption,
                        MB_ABORTRETRYIGNORE | MB_DEFBUTTON2 | MB_ICONEXCLAMATION)) {
    case IDRETRY:
        return Outcome::Retry;
    case IDIGNORE:
        return Outcome::Skipped;
    // Covers Abort and also a message box that could not be shown, which would otherwise repeat
    // the same failure endlessly.
    default:
        return Outcome::Ended;
    }
}

// Must be called only once the file has arrived. The record is looked up under the old name and
// stored for the destination under targetName.
void TransferRun::Followed(size_t index, const std::string& targetName) {
    const Options* options = host_.options;
    if (const DescriptionRecord* record = RecordOf(index))
        kept_.push_back(TransferredRecord(*record, targetName.c_str(), options && options->CacheImgDim));
    if (!move_) return;
    moved_.push_back(names_[index]);
    // The caller's open thumbnail folder is updated at once, unlike the description files.
    if (request_.sourceThumbnails) request_.sourceThumbnails->RemoveThumbnail(names_[index].c_str());
}

void TransferRun::Finish() {
    if (progress_) DestroyWindow(progress_);
    progress_ = nullptr;
    if (request_.owner) {
        EnableWindow(request_.owner, TRUE);
        SetFocus(request_.owner);
    }
    const Options* options = host_.options;
    const bool hidden = !options || options->HiddenDesc;
    const bool oem = options && options->OemConvertDesc;
    if (!kept_.empty())
        DescriptionFile::MergeIntoFolder(JoinFolder(request_.destinationFolder, kDescriptionFileName).c_str(), kept_,
                                         hidden, oem);
    // When the caller supplied the records, the source's description file is left untouched here.
    // Names skipped or failed are not in moved_, so they keep their entries.
    if (move_ && readHere_ && !moved_.empty())
        DescriptionFile::RemoveFromFolder(JoinFolder(folder_, kDescriptionFileName).c_str(), moved_, hidden, oem);
}

}  // namespace

bool Transfer(const FileOpsHost& host, const TransferRequest& request) {
    if (!request.names || request.names->Empty()) return true;
    if (request.operation == TransferOperation::Shortcuts) {
        CreateShortcuts(host, request.owner, *request.names, request.destinationFolder);
        return true;
    }
    // Counted over the whole request: two files from two folders give two runs of one name each,
    // and neither may take newName.
    const bool single = request.names->Count() == 1;
    // Runs of names with the same folder, each its own request.
    size_t i = 0;
    // Only neighbouring names are grouped: C:\A\1, C:\A\2, C:\B\3 makes two runs, while C:\A\1,
    // C:\B\3, C:\A\2 makes three.
    while (i < request.names->Count()) {
        std::string folder = request.sourceFolder;
        std::vector<std::string> names;
        std::vector<const DescriptionRecord*> records;
        for (; i < request.names->Count(); ++i) {
            const std::string entry = request.names->At(i);
            std::string entryFolder = request.sourceFolder;
            std::string name = entry;
            if (request.sourceFolder.empty()) {
                std::string trimmed = entry;
                while (trimmed.size() > 3 && trimmed.back() == '\\') trimmed.pop_back();
                entryFolder = FolderOfPath(trimmed);
                name = NameOfPath(trimmed);
            }
            if (names.empty()) {
                folder = entryFolder;
            } else if (!SamePath(folder, entryFolder)) {
                // i is not advanced, so this entry becomes the first of the next run.
                break;
            }
            names.push_back(name);
            // Records match names by position in the request; names beyond the end of the records
            // get none.
            records.push_back(request.records && i < request.records->size() ? &(*request.records)[i] : nullptr);
        }
        TransferRun run(host, request, folder, std::move(names), std::move(records), single);
        // Ending one run also drops the folders still to come.
        if (!run.Run()) return false;
    }
    return true;
}
