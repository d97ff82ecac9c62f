// The browser's path box (edit 107): one line showing the folder shown and
// its filter, where the user types a folder (with an optional filter) to go
// to. It converts typed text to the OEM code page and back and scrolls
// horizontally.
//
// An edit control, not a window class of ours: the frame
//   - calls ShowFolder(folder, filter) after every change of folder;
//   - routes Enter through its accelerator table as command 20171 and then
//     calls OnGo(): the typed path is opened through context.ChangeFolder with
//     the tree following; on success the focus goes to the file list
//     (context.FocusFileList), on failure (after ChangeFolder's message) it
//     stays here with the whole text selected;
//   - gives it the file list's font (SetFont).
// Lifetime: one per browser, its window destroyed with the object.
#pragma once

#include <windows.h>

#include <string>

class BrowserContext;

class PathBox {
public:
    explicit PathBox(BrowserContext& context) : context_(context) {}
    ~PathBox();
    PathBox(const PathBox&) = delete;
    PathBox& operator=(const PathBox&) = delete;

    // Child IDC_BROWSER_PATH_BOX of parent, hidden until the frame shows it.
    bool Create(HWND parent);
    HWND Handle() const { return edit_; }
    void SetFont(HFONT font);

    void ShowFolder(const std::string& folder, const std::string& filter);
    // Command 20171. True when the typed folder was opened.
    bool OnGo();

    // The folder and filter as shown: the filter joined to the folder.
    static std::string Text(const std::string& folder, const std::string& filter);

private:
    BrowserContext& context_;
    HWND edit_ = nullptr;
};
