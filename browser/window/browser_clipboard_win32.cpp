/*
 * Carries out cut, copy, paste and copy picture using only the services BrowserContext offers. Put
 * places the selection on the clipboard and ghosts rows once that has worked. Paste reads the list
 * back and sends camera names to the frame's camera transfer and other paths through TransferInto.
 * Both routes stop the folder watcher and then the thumbnail worker before files change, and
 * restart them in the opposite order, whatever the outcome.
 */
#include "browser/window/browser_clipboard.h"

#include "browser/folder_model.h"
#include "common/options.h"
#include "common/string_list.h"
#include "imagelib/image_document.h"
#include "output/clipboard_files.h"
#include "output/copy_picture.h"
#include "resources/resource.h"
#include "ui/message_boxes.h"

namespace {

constexpr const char* kCameraFolder = "[KDC210]\\";

// The match is case sensitive and covers the whole prefix, so a shorter path such as "[KDC" is not
// a camera path.
bool FromCamera(const std::string& path) { return path.compare(0, std::string(kCameraFolder).size(), kCameraFolder) == 0; }

}  // namespace

void BrowserClipboard::Put(bool cut) {
    const std::vector<std::string> paths = context_.SelectedPaths();
    if (paths.empty()) return;
    if (!PutFilesOnClipboard(context_.Frame(), paths, cut)) return;
    // A copy passes an empty list, which removes the ghosting an earlier cut left. A failed
    // clipboard call has returned already, leaving the old marks.
    context_.SetCutRows(cut ? paths : std::vector<std::string>());
}

bool BrowserClipboard::CanPaste() {
    const FolderModel& folder = context_.Folder();
    return ClipboardHasFiles() && !folder.Folder().empty() && folder.Writable();
}

bool BrowserClipboard::TransferInto(BrowserContext& context, HWND owner, TransferOperation operation,
                                    const std::vector<std::string>& sources, const std::string& sourceFolder,
                                    const std::string& folder) {
    if (sources.empty() || folder.empty()) return false;
    FileOpsHost host;
    host.instance = context.Instance();
    host.options = &context.Settings();
    StringList names;
    for (const std::string& source : sources) names.Add(source.c_str());
    TransferRequest request;
    request.operation = operation;
    request.owner = owner;
    request.destinationFolder = folder;
    // The request keeps only a pointer, so names must live until Transfer has returned.
    request.names = &names;
    request.sourceFolder = sourceFolder;
    context.StopFolderWatcher();
    context.StopThumbnailWorker();
    bool done = false;
    if (operation == TransferOperation::Shortcuts) {
        // Shortcuts count as done only when one was made for each source: 2 out of 3 gives false.
        done = CreateShortcuts(host, owner, names, folder) == static_cast<int>(sources.size());
    } else {
        done = Transfer(host, request);
    }
    context.StartThumbnailWorker();
    context.StartFolderWatcher();
    return done;
}

void BrowserClipboard::Paste() {
    if (!CanPaste()) return;
    ClipboardFiles files;
    if (!ReadFilesFromClipboard(context_.Frame(), &files) || files.paths.empty()) return;
    const std::string folder = context_.Folder().Folder();
    // The first path decides the route for the whole list.
    if (FromCamera(files.paths.front())) {
        std::vector<std::string> names;
        // Cuts the nine characters of the prefix: "[KDC210]\A.JPG" becomes "A.JPG".
        for (const std::string& path : files.paths) names.push_back(path.substr(std::string(kCameraFolder).size()));
        context_.StopFolderWatcher();
        context_.StopThumbnailWorker();
        const bool done = context_.TransferFromCamera(names, {}, folder, files.move);
        context_.StartThumbnailWorker();
        context_.StartFolderWatcher();
        if (done) context_.QuickRefreshSelectingNew();
        return;
    }
    TransferInto(context_, context_.Frame(), files.move ? TransferOperation::Move : TransferOperation::Copy,
                 files.paths, std::string(), folder);
    // Whatever finished before a cancel is in the folder now.
    context_.QuickRefreshSelectingNew();
}

void BrowserClipboard::CopyPicture(const std::string& focusedPath) {
    // In camera mode the frame answers true even with no focused item, so a camera picture is not
    // looked for as a file.
    if (context_.CopyCameraPicture()) return;
    if (focusedPath.empty()) return;
    ImageDocument document(focusedPath.c_str());
    if (!CopyPictureToClipboard(context_.Instance(), &document, context_.PreviewPage(), nullptr, context_.Frame()))
        MessageBoxFromStrings(context_.Instance(), context_.Frame(), IDS_CANNOT_COPY_IMAGE, IDS_COPY_FAILED,
                              MB_OK | MB_ICONEXCLAMATION);
}
