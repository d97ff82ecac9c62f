// The viewer's clipboard commands: cut the current file (it leaves the
// list, the file stays until pasted elsewhere), copy its picture, and open
// the files the clipboard holds.
#include <string>
#include <vector>

#include "common/options.h"
#include "output/clipboard_files.h"
#include "output/copy_picture.h"
#include "resources/resource.h"
#include "ui/message_boxes.h"
#include "viewer/viewer_window.h"

// The document leaves the list only once the clipboard has taken its file name; after a failure
// the list is unchanged.
void ViewerWindow::CutCommand() {
    ImageDocument* document = CurrentDocument();
    if (!document || !document->FileName()[0]) return;
    if (!PutFilesOnClipboard(hwnd_, {document->FileName()}, true)) {
        ShowLastErrorTitled(instance_, hwnd_, IDS_CLIPBOARD);
        return;
    }
    CloseCurrent();
}

void ViewerWindow::CopyPictureCommand() {
    ImageDocument* document = CurrentDocument();
    if (!document) return;
    const bool wasLoading = document->IsLoading();
    // The running load and the animation are stopped so that the frame being copied does not
    // change meanwhile. Both are taken up again below, whether or not the copy succeeded.
    if (wasLoading) document->EndLoad(false);
    view_.StopAnimation();
    RECT pixels{};
    const bool selected = SelectionPixels(document, &pixels);
    // The clipboard takes inclusive corners.
    if (selected) {
        // A selection of columns 10 to 19 arrives as left 10, right 20 and goes on as 10 and 19.
        --pixels.right;
        --pixels.bottom;
    }
    if (!CopyPictureToClipboard(instance_, document, view_.CurrentFrame(), selected ? &pixels : nullptr, hwnd_))
        MessageBoxFromStrings(instance_, hwnd_, IDS_CANNOT_COPY_IMAGE, IDS_COPY_FAILED, MB_OK | MB_ICONEXCLAMATION);
    if (!options_.DisableGIFAnim) view_.StartAnimation();
    if (wasLoading) ReloadCurrent();
}

void ViewerWindow::PasteFilesCommand() {
    if (!ClipboardHasFiles()) return;
    ClipboardFiles files;
    HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    const bool read = ReadFilesFromClipboard(hwnd_, &files);
    SetCursor(old);
    if (!read || files.paths.empty()) return;
    StringList names;
    for (const std::string& path : files.paths) names.Add(path.c_str());
    // The files go in before the current one and the first of them is shown. With no flags set,
    // folders are not expanded and files already in the list are kept as duplicates.
    OpenList(names, 0, placement::kInsertBefore, 0);
}
