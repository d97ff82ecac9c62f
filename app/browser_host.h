// The browser as start-up, the message loop, the DDE connect rule and the
// viewer's hooks see it. The browser window is created on first need and
// kept until shutdown; the host gives it the viewer through ViewerLink.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "browser/window/viewer_link.h"

struct Options;
class BrowserWindow;
class ViewerWindow;

class BrowserHost : private ViewerLink {
public:
    BrowserHost(HINSTANCE instance, Options& options);
    ~BrowserHost() override;
    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

    // The viewer the browser hands files to, and the icon of its class.
    void SetViewer(ViewerWindow* viewer, HICON icon) {
        viewer_ = viewer;
        icon_ = icon;
    }

    bool Exists() const;
    bool Visible() const;
    // Creates the browser (when it does not exist yet) and shows it with
    // showCommand; false when there is no browser to show.
    bool Create(int showCommand);
    // Lets a new browser open its start folder.
    bool OpenStartFolder();
    // Browses to folder; false when it cannot.
    bool BrowseTo(const char* folder);
    // Shows the browser again from the viewer, selecting file when given.
    bool ShowFromViewer(const char* file);
    void Hide();
    void Destroy();
    // The program is ending: the message loop is asked to end at every idle
    // step until it does (a modal loop may take a quit message on the way).
    void RequestQuit() { quitting_ = true; }

    bool TranslateAccelerator(MSG* msg);
    bool IdleNeeded() const;
    void IdleStep();

    // The viewer deleted, renamed or wrote a file the browser may list.
    void FileDeleted(const char* path);
    void FileChanged(const char* path);

    // The browser window, null before it exists (for tests).
    BrowserWindow* Window() const { return window_.get(); }

private:
    // ViewerLink
    bool ShowFiles(const std::vector<std::string>& paths, int startIndex, bool slideShow) override;
    HWND ViewerHandle() const override;
    void OptionsChanged(const Options& before) override;
    bool AssociationsDialog(HWND owner, Options& options) override;
    bool HasAssociationsDialog() const override { return true; }
    bool SendToNewInstance(const std::vector<std::string>& paths) override;
    bool SendPictureToNewInstance(const std::string& path) override;

    HINSTANCE instance_;
    Options& options_;
    ViewerWindow* viewer_ = nullptr;
    HICON icon_ = nullptr;
    std::unique_ptr<BrowserWindow> window_;
    bool quitting_ = false;
};
