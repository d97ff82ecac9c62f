#include "app/app_viewer.h"

#include "app/associations_dialog.h"
#include "app/browser_host.h"
#include "output/options_sheet.h"
#include "resources/resource.h"

void AppViewer::FileDeleted(const char* path) { browser_.FileDeleted(path); }

void AppViewer::FileChanged(const char* path) { browser_.FileChanged(path); }

void AppViewer::ListBecameNonEmpty() {
    ViewerWindow::ListBecameNonEmpty();
    browser_.Hide();
}

// Closing the viewer ends the program; the browser goes with it.
void AppViewer::Exit() {
    browser_.Destroy();
    browser_.RequestQuit();
    ViewerWindow::Exit();
}

void AppViewer::Browse(bool selectCurrentFile) {
    const ImageDocument* current = selectCurrentFile ? CurrentDocument() : nullptr;
    // A browser that cannot be made has said so.
    browser_.ShowFromViewer(current ? current->FileName() : nullptr);
}

void AppViewer::OptionsDialog() {
    OptionsSheetServices services;
    services.associations = [this](HWND owner, Options& options) {
        return ShowAssociationsDialog(instance_, owner, options);
    };
    const Options before = options_;
    if (ShowOptionsSheet(instance_, hwnd_, options_, OptionsCaller::kViewer, services) == options_result::kCancelled)
        return;
    ApplyOptions(before);
}
