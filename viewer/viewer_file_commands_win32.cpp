// The viewer's file commands on the current file: delete, rename and
// describe, done by the file-operation engine and the descriptions.
#include <string>
#include <vector>

#include "common/options.h"
#include "filedata/description_dialog.h"
#include "filedata/description_file.h"
#include "filedata/file_operations.h"
#include "resources/resource.h"
#include "ui/message_boxes.h"
#include "viewer/viewer_window.h"

namespace {

// Also true for a folder. The delete and move commands ask this after the operation, so that the
// disk decides whether the document must leave the list.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The high bit means the key is down, as of the message being handled rather than this very
// moment.
bool KeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Splits a full path at its last backslash: the folder keeps it.
void SplitPath(const std::string& path, std::string* folder, std::string* name) {
    // "C:\a\b.gif" splits into "C:\a\" and "b.gif", so folder + name gives the path again. Without
    // a backslash the folder is empty and the name is the whole path.
    const size_t slash = path.find_last_of('\\');
    *folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    *name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The host points at this window's options_, so it must not outlive the window.
FileOpsHost ViewerWindow::EngineHost() {
    FileOpsHost host;
    host.instance = instance_;
    host.options = &options_;
    return host;
}

// Called once the file is gone from the disk. Normally the document is closed and its neighbour
// shown; with exitAfterDelete_ the program exits instead, or returns to the browser when it came
// from there and this was the last file.
void ViewerWindow::LeaveRemovedFile(const std::string& path) {
    FileDeleted(path.c_str());
    if (exitAfterDelete_) {
        if (!cameFromBrowser_) {
            Exit();
            return;
        }
        // Tested before CloseCurrent, which takes the document out and would make the count 0.
        if (list_.Count() == 1) {
            CloseCurrent();
            ShowWindow(hwnd_, SW_HIDE);
            Browse(false);
            return;
        }
    }
    CloseCurrent();
}

void ViewerWindow::DeleteCommand() {
    ImageDocument* document = CurrentDocument();
    if (!document) return;
    // A copy, since the path is still needed while LeaveRemovedFile deletes the document it came
    // from.
    const std::string path = document->FileName();
    // The decoder lets go of the file before the shell removes it.
    const bool wasLoading = document->IsLoading();
    if (wasLoading) document->EndLoad(false);
    // Shift bypasses the recycle bin whatever the option says; Ctrl drops the confirmation even
    // when the option asks for it.
    const bool noRecycle = options_.NoRecycle || KeyHeld(VK_SHIFT);
    const bool confirm = options_.ConfirmDelete && !KeyHeld(VK_CONTROL);
    DeleteItems(hwnd_, {path}, confirm, noRecycle);
    if (!FileExists(path)) {
        LeaveRemovedFile(path);
        return;
    }
    // The file is still there, because the user declined or the deletion failed, so the
    // interrupted load starts again.
    if (wasLoading) ReloadCurrent();
}

void ViewerWindow::TransferCommand(bool move) {
    ImageDocument* document = CurrentDocument();
    if (!document) return;
    const std::string path = document->FileName();
    std::string folder, name;
    SplitPath(path, &folder, &name);
    StringList names;
    names.Add(name.c_str());
    const TransferOperation operation = move ? TransferOperation::Move : TransferOperation::Copy;
    FileOpsHost host = EngineHost();
    DestinationHistory history = LoadDestinationHistory(kOptionsKeyPath);
    TransferRequest request;
    // Cancelling returns before the load is touched or the history saved.
    if (!ShowTransferDialog(host, hwnd_, operation, folder, names, &history, &request.destinationFolder,
                            &request.newName))
        return;
    SaveDestinationHistory(history, kOptionsKeyPath);
    request.operation = operation;
    request.owner = hwnd_;
    request.sourceFolder = folder;
    // The request only borrows names, a local that has to live until Transfer returns.
    request.names = &names;
    // A moved file must not be held open by its decoder.
    const bool wasLoading = move && document->IsLoading();
    if (wasLoading) document->EndLoad(false);
    Transfer(host, request);
    // A copy leaves the source and its load as they were.
    if (!move) return;
    if (!FileExists(path)) {
        LeaveRemovedFile(path);
        return;
    }
    if (wasLoading) ReloadCurrent();
}

void ViewerWindow::RenameCommand() {
    ImageDocument* document = CurrentDocument();
    if (!document) return;
    const std::string oldPath = document->FileName();
    std::string folder, oldName;
    SplitPath(oldPath, &folder, &oldName);
    const bool oem = options_.OemConvertDesc != 0;
    const std::string descriptionPath = DescriptionFile::PathForFile(oldPath.c_str());
    DescriptionTable descriptions;
    // Read while the file still has its old name. The rename stays within the folder, so the same
    // description file serves before and after.
    DescriptionFile::ReadFolder(descriptionPath.c_str(), oem, &descriptions);

    const FileOpsHost host = EngineHost();
    std::string newName;
    if (!RenameDialog(host, hwnd_, oldName, &newName)) return;
    const bool wasLoading = document->IsLoading();
    if (wasLoading) document->EndLoad(false);
    const std::string newPath = folder + newName;
    if (MoveFileA(oldPath.c_str(), newPath.c_str())) {
        FileChanged(oldPath.c_str());
        // The document must carry the new name before ReloadCurrent below, which would otherwise
        // look for the old one.
        document->SetFileName(newPath.c_str());
        if (descriptions.Rename(oldName.c_str(), newName.c_str()))
            DescriptionFile::WriteFolder(descriptions, descriptionPath.c_str(), options_.HiddenDesc != 0, oem);
        SetFrameTitle();
        RefreshStatus();
    } else {
        ShowLastErrorTitled(instance_, hwnd_, IDS_CANNOT_RENAME_ITEM);
    }
    // Runs after a failed rename too, as the load was ended before the attempt.
    if (wasLoading) ReloadCurrent();
}

void ViewerWindow::DescribeCommand() {
    ImageDocument* document = CurrentDocument();
    if (!document) return;
    const std::string path = document->FileName();
    DescriptionDialogResult result;
    if (!ShowDescriptionDialog(instance_, hwnd_, path.c_str(), description_, false, &result)) return;
    DescriptionFile::WriteOne(path.c_str(), result.text, options_.HiddenDesc != 0, options_.OemConvertDesc != 0);
    // The status bar shows this copy, so it is updated here instead of being read from the file
    // again.
    description_ = result.text;
    RefreshStatus();
}
