// The program's viewer: ViewerWindow with its hooks wired to the browser and
// to the end of the program.
#pragma once

#include "viewer/viewer_window.h"

class BrowserHost;

class AppViewer : public ViewerWindow {
public:
    AppViewer(HINSTANCE instance, Options& options, BrowserHost& browser)
        : ViewerWindow(instance, options), browser_(browser) {}

protected:
    void FileDeleted(const char* path) override;
    void FileChanged(const char* path) override;
    void ListBecameNonEmpty() override;
    void Exit() override;
    void Browse(bool selectCurrentFile) override;
    // The viewer's sheet with the associations dialog on its Misc page.
    void OptionsDialog() override;

private:
    BrowserHost& browser_;
};
