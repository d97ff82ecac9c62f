/*
 * Carries out the sequence rename on disk. RunSequenceRename keeps the plain files, lets the
 * dialog choose, and hands over to RenameInSequence, which assigns the new names and supplies
 * RenameThroughTemporaryNames with callbacks for moving, progress, cancelling and error messages.
 * Names are relative, so the current directory must stay the same from the selection to the last
 * move.
 */
#include "filedata/sequence_rename.h"

#include <commctrl.h>

#include <cstdio>

#include "filedata/two_phase_rename.h"
#include "ui/message_boxes.h"
#include "common/path_helpers.h"
#include "ui/progress_dialog.h"
#include "resources/resource.h"

namespace {

constexpr UINT kProgressDelayMs = 500;

bool IsPlainFile(const std::string& name) {
    const DWORD attributes = GetFileAttributesA(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The progress dialog of one rename, closed with the owner at the latest.
class RenameProgress {
public:
    RenameProgress(HINSTANCE instance, HWND owner, size_t files)
        : dialog_(OpenProgressDialog(instance, owner, kProgramCaption, kProgressDelayMs)) {
        // Without a dialog the object does nothing, and the rename runs on without a display.
        if (!dialog_) return;
        char text[1100] = {};
        LoadFormattedString(text, instance, IDS_RENAME_FILES, static_cast<int>(files));
        SetDlgItemTextA(dialog_, IDC_PROGRESS_TEXT, text);
        // Two steps per file, one for the move to a temporary name and one for the move to the new
        // name: 5 files give a range of 0 to 10.
        SendDlgItemMessageA(dialog_, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, static_cast<LPARAM>(files * 2));
    }
    ~RenameProgress() { Close(); }
    RenameProgress(const RenameProgress&) = delete;
    RenameProgress& operator=(const RenameProgress&) = delete;

    void Show(size_t done) {
        if (!dialog_) return;
        SendDlgItemMessageA(dialog_, IDC_PROGRESS_BAR, PBM_SETPOS, static_cast<WPARAM>(done), 0);
        PumpProgressMessages(dialog_);
    }
    // Keeps the calling thread's last error for the message that follows.
    void Close() {
        if (!dialog_) return;
        const DWORD error = GetLastError();
        DestroyWindow(dialog_);
        // Clearing the handle lets Close run again, as it does after a failed move and in the
        // destructor.
        dialog_ = nullptr;
        SetLastError(error);
    }

private:
    HWND dialog_;
};

void ShowStranded(HWND owner, const std::vector<StrandedFile>& stranded) {
    std::string text = "These files could not be given back their old names. They are now named:\n\n";
    for (const StrandedFile& f : stranded) text += f.currentName + "\t(" + f.oldName + ")\n";
    MessageBoxA(owner, text.c_str(), kProgramCaption, MB_OK | MB_ICONWARNING);
}

}  // namespace

bool NameInFolder(const std::string& name) { return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool RenameInSequence(HINSTANCE instance, HWND owner, const std::vector<std::string>& oldNames,
                      const SequenceChoice& choice, std::vector<RenamedFile>* renamed) {
    renamed->clear();
    std::vector<std::string> newNames;
    // Existing names are looked up again here, so numbers taken by other files are skipped
    // whatever the preview showed. If the numbers run out, no file has been touched yet.
    if (!AssignSequenceNames(oldNames, RenameFormat::FromTemplate(choice.templateText), choice.start, NameInFolder,
                             &newNames))
        return false;

    RenameProgress progress(instance, owner, oldNames.size());
    RenameSteps steps;
    steps.makeTemporary = [](std::string* name) {
        char path[MAX_PATH] = {};
        // The "." puts the temporary name in the current directory, beside the files, so the moves
        // stay within one folder.
        if (!GetTempFileNameA(".", "qrn", 0, path)) {
            *name = path;
            return false;
        }
        // The call made an empty file of that name: the move needs the name free.
        DeleteFileA(path);
        *name = FileNamePart(path);
        return true;
    };
    steps.move = [](const std::string& from, const std::string& to) {
        // MoveFile fails when the target exists, so a file that turned up after the names were
        // assigned is not overwritten.
        return MoveFileA(from.c_str(), to.c_str()) != 0;
    };
    steps.cancelled = [] { return ProgressCancelled(); };
    // The callbacks hold references to locals of this function, which works because they are used
    // only during the call below.
    steps.progress = [&](size_t done) { progress.Show(done); };
    steps.failed = [&](RenameFailure failure, const std::string& first, const std::string& second) {
        char caption[2 * MAX_PATH + 64];
        switch (failure) {
        case RenameFailure::TemporaryName:
            std::snprintf(caption, sizeof caption, "GetTempFileName() failed => %s", second.c_str());
            ShowLastError(owner, caption);
            break;
        case RenameFailure::MoveToTemporary:
            std::snprintf(caption, sizeof caption, "MoveFile(%s, %s) failed", first.c_str(), second.c_str());
            ShowLastError(owner, caption);
            break;
        case RenameFailure::MoveToNewName:
            // The progress window goes before the message appears; Close keeps the error code that
            // the message reports.
            progress.Close();
            ShowLastErrorTitled(instance, owner, IDS_RENAME);
            break;
        default:
            break;
        }
    };
    const RenameOutcome outcome = RenameThroughTemporaryNames(oldNames, newNames, steps);
    progress.Close();
    // Shown even though the rename failed, since these files now carry names the user would not
    // recognise.
    if (!outcome.stranded.empty()) ShowStranded(owner, outcome.stranded);
    if (!outcome.Succeeded()) return false;
    // The two lists run in parallel, and pairs are reported only when the whole rename succeeded;
    // otherwise renamed stays empty.
    for (size_t i = 0; i < oldNames.size(); ++i) renamed->push_back({oldNames[i], newNames[i]});
    return true;
}

bool RunSequenceRename(HINSTANCE instance, HWND owner, const std::vector<std::string>& names,
                       const char* settingsPath, std::vector<RenamedFile>* renamed) {
    renamed->clear();
    std::vector<std::string> files;
    for (const std::string& name : names) {
        // Folders and names that no longer exist are dropped here, and the selection order of the
        // rest decides their numbers.
        if (IsPlainFile(name)) files.push_back(name);
    }
    if (files.empty()) return false;
    SequenceChoice choice;
    if (!ShowSequenceRenameDialog(instance, owner, files, settingsPath, &choice)) return false;
    return RenameInSequence(instance, owner, files, choice, renamed);
}
