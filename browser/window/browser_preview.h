// BrowserPreview: the browser's preview pane. An ImageView control shows the
// file list's focused image, loading it in the background on its own pacing
// thread, inside a thin frame (child 106), centred in the area the frame's
// layout gives it. It follows the focus after AutoPrevDelay ms (timer 1 of
// the browser window), so quick moves through the list load only the item
// the focus rests on.
//
// Both windows are children of the browser window, so their notices reach
// the frame, which forwards them. What the frame calls:
//   - Create() after its own window exists; Destroy() before it goes.
//   - SetArea(rect) from every layout (the rectangle where the preview may
//     sit, already inset); an empty rectangle, or the pane not shown, hides it.
//   - FollowFocus() each time it recomputes the command states.
//   - OnTimer() for WM_TIMER kDelayTimer.
//   - OnCommand(id) for 20101, 20137 to 20142 and 20168 (true when taken);
//     the frame itself keeps 20241 and 20244 to 20246 and calls
//     ShowPreview(true) after them.
//   - OnNotify(header) for WM_NOTIFY (a double click in the control views
//     the selection: the frame gets WM_COMMAND 20100).
//   - OnContextMenu(window, point) for WM_CONTEXTMENU over the control
//     (menu 20101) or over the frame's own background and child 106 (menu
//     20158); false for any other window. The chosen command is sent to the
//     frame as WM_COMMAND.
//   - ReleaseFile(path) from BrowserContext::ReleaseFile, before a file is
//     deleted, moved or renamed; ClearPreview() before an 8-bit wallpaper.
//   - ApplySettings() when the options change dithering, gamma, device
//     bitmaps or animation, and on a display depth change.
//   - ShowPreview(true) for BrowserContext::RefreshPreview(true): after the
//     pane is shown, moved or hidden (a hidden pane clears itself), after the
//     tree or shortcuts pane is toggled with AutoPreview on, after a delete
//     in the list with AutoPreview on, on entering the thumbnail view.
//   - ClearPreview() from hide(), when the viewer takes over.
//   - UpdateCheckMarks(menu) when a menu holding the pane's commands opens.
//
// Lifetime: the object lives as long as the browser window; it owns the
// control, the document it shows and the frame window.
#pragma once

#include <windows.h>

#include <string>

#include "browser/window/preview_rules.h"
#include "ui/image_view.h"

class BrowserContext;
struct FileItem;

class BrowserPreview {
public:
    static constexpr UINT_PTR kDelayTimer = 1;

    explicit BrowserPreview(BrowserContext& context);
    ~BrowserPreview();
    BrowserPreview(const BrowserPreview&) = delete;
    BrowserPreview& operator=(const BrowserPreview&) = delete;

    // The control and the frame, hidden, with the display settings.
    bool Create();
    void Destroy();

    // The focused item in the control: see the class comment. With force a
    // file already shown is loaded again.
    void ShowPreview(bool force);
    // No document (its bitmaps freed); control and frame hidden.
    void ClearPreview();
    // The focus may have moved: a different item clears the control and,
    // with AutoPreview, starts the delay timer (shown at once without one).
    void FollowFocus();
    void OnTimer();
    // A running load of path (any case) is stopped, so the file is no longer
    // held open; the delay timer is cancelled.
    void ReleaseFile(const std::string& path);

    // The area in frame client coordinates. At the fit mode a new size
    // loads the picture again at that size.
    void SetArea(const RECT& area);
    // Dithering, gamma, device bitmaps and animation from the options, then
    // the picture again.
    void ApplySettings();

    bool OnCommand(int id);
    bool OnNotify(const NMHDR& header);
    bool OnContextMenu(HWND window, POINT screen);
    void UpdateCheckMarks(HMENU menu) const;

    // The full path shown ("" when nothing is).
    const std::string& ShownPath() const { return shownPath_; }
    ImageView& View() { return view_; }
    HWND FrameWindow() const { return frame_; }

private:
    std::string FocusedPath(FileItem** item);
    // The header read by the new document against the item's values.
    void TakeHeader(FileItem& item, ImageDocument& document);
    void MarkNotImage(FileItem& item);
    void PlaceControl();
    void SetAutoPreview(bool on);
    void SetMode(int mode);
    void ShowMenu(int menuId, POINT screen);
    void StopDelay();

    BrowserContext& context_;
    ImageView view_;
    HWND frame_ = nullptr;
    RECT area_ = {0, 0, 0, 0};
    std::string shownPath_;
    bool delayRunning_ = false;
};
