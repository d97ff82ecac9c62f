#include "app/app_viewer.h"

#include "app/browser_host.h"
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
    ViewerWindow::Exit();
}

void AppViewer::Browse(bool selectCurrentFile) {
    const ImageDocument* current = selectCurrentFile ? CurrentDocument() : nullptr;
    if (!browser_.ShowFromViewer(current ? current->FileName() : nullptr)) NotAvailable(IDM_BROWSE);
}
