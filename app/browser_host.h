// The browser as start-up, the message loop, the DDE connect rule and the
// viewer's hooks see it. The browser window is created on first need and
// kept until shutdown. This build has no browser: every call answers
// "no browser", and the browser window plugs in here.
#pragma once

#include <windows.h>

struct Options;

class BrowserHost {
public:
    BrowserHost(HINSTANCE instance, Options& options) : instance_(instance), options_(options) {}
    ~BrowserHost() { Destroy(); }
    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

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

    bool TranslateAccelerator(MSG* msg);
    bool IdleNeeded() const;
    void IdleStep();

    // The viewer deleted, renamed or wrote a file the browser may list.
    void FileDeleted(const char* path);
    void FileChanged(const char* path);

private:
    HINSTANCE instance_;
    Options& options_;
};
