// The viewer's Open command: the open dialog with preview, the chosen files
// inserted after the current one.
#include <windows.h>

#include <cstring>

#include "common/options.h"
#include "common/string_list.h"
#include "output/open_dialog.h"
#include "output/open_dialog_result.h"
#include "viewer/viewer_window.h"

void ViewerWindow::OpenFilesCommand() {
    // The accelerator still arrives when the command is switched off.
    if (options_.DisableOpen) return;
    OpenRequest request;
    request.owner = hwnd_;
    request.multipleSelection = true;
    request.offerSequences = true;
    request.title = "Open files";
    request.startFolder = options_.OpenFolder;
    request.showPreview = options_.ShowOpenPreview != 0;
    request.filterIndex = options_.OpenDefFilter;
    request.deviceDependent = options_.UseDDB != 0;
    request.gamma = options_.GammaCorrect ? options_.GammaValue : 1.0;
    if (!OpenImageDialog(request)) return;

    options_.ShowOpenPreview = request.showPreview ? 1 : 0;
    options_.OpenDefFilter = request.filterIndex;
    const std::string folder = FolderWithBackslash(request.result.front());
    if (folder.size() < sizeof(options_.OpenFolder)) {
        std::memcpy(options_.OpenFolder, folder.c_str(), folder.size() + 1);
    }
    StringList names;
    for (const std::string& name : request.result) names.Add(name.c_str());
    OpenList(names, 0, placement::kInsertAfter, 0);
}
