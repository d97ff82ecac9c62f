// The browser's clipboard commands: cut and copy of the selected files,
// paste into the folder shown, copy picture of the focused image. The frame
// routes the commands here and asks CanPaste for the paste enablement.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "browser/window/browser_context.h"
#include "filedata/file_operations.h"

class BrowserClipboard {
public:
    explicit BrowserClipboard(BrowserContext& context) : context_(context) {}
    BrowserClipboard(const BrowserClipboard&) = delete;
    BrowserClipboard& operator=(const BrowserClipboard&) = delete;

    // 20287 and 20103: the selection on the clipboard as a file list, the
    // rows ghosted for a cut. Nothing happens without a selection or when the
    // clipboard cannot be opened.
    void Cut() { Put(true); }
    void Copy() { Put(false); }
    // 20286: the files on the clipboard moved (after a cut) or copied into
    // the folder shown, then a quick refresh selecting the new items.
    void Paste();
    // The file list on the clipboard and a loaded, writable folder.
    bool CanPaste();
    // 20297: the picture of focusedPath (the preview's page) copied; failure
    // shows string 514 titled 515.
    void CopyPicture(const std::string& focusedPath);

    // Runs the file operation that moves, copies or links sources into
    // folder, with the watcher and the worker stopped around it; true when
    // it ran to the end. sourceFolder may be empty (full paths).
    static bool TransferInto(BrowserContext& context, HWND owner, TransferOperation operation,
                             const std::vector<std::string>& sources, const std::string& sourceFolder,
                             const std::string& folder);

private:
    void Put(bool cut);

    BrowserContext& context_;
};
