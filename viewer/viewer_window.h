// ViewerWindow: the program's viewer (window class "QRNViewer"). It holds a
// ViewList, shows one file at a time in a ViewerImageView, navigates between
// files and pages, zooms and fits, shows full screen, runs slide shows and
// decodes the shown and the read-ahead file in steps from the program's idle
// processing. One object lives for the whole run; its window starts hidden.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>

#include "app/string_list.h"
#include "output/tool_bar_art.h"
#include "viewer/file_icon.h"
#include "viewer/slide_order.h"
#include "viewer/view_list.h"
#include "viewer/viewer_image_view.h"

struct Options;

// How an opened list is placed into the current one.
namespace placement {
constexpr int kReplace = 0;
constexpr int kAppend = 1;
constexpr int kInsertBefore = 2;
constexpr int kInsertAfter = 3;
}  // namespace placement

namespace openflag {
constexpr unsigned kExpandFolder = 1;       // one name brings in its folder's images
constexpr unsigned kReplaceDuplicates = 2;  // names already listed move instead of doubling
}  // namespace openflag

class ViewerWindow {
public:
    static constexpr const char* kClassName = "QRNViewer";
    // The registry value under the settings key that keeps the window placement.
    static constexpr const char* kPlacementValue = "ViewerWndPos";

    ViewerWindow(HINSTANCE instance, Options& options);
    virtual ~ViewerWindow();
    ViewerWindow(const ViewerWindow&) = delete;
    ViewerWindow& operator=(const ViewerWindow&) = delete;

    // Registers the class and creates the (hidden) frame. False, after the
    // "Failed to create Viewer window!" box, when it cannot be created.
    bool Create(HWND owner, HICON classIcon);
    HWND Window() const { return frame_; }

    // Opens names; `show` is the index of the name to show first.
    bool OpenList(const StringList& names, int show, int placementMode, unsigned flags);
    bool ShowIndex(int index);
    void CloseCurrent();
    void CloseAll();
    // The start-up timer (armed when the viewer starts empty).
    void StartStartupTimer();

    bool IdleNeeded() const;
    void IdleStep();
    bool TranslateAccelerator(MSG* msg);
    void ApplyOptions(const Options& before);

    void SetCameFromBrowser(bool on) { cameFromBrowser_ = on; }
    bool CameFromBrowser() const { return cameFromBrowser_; }

    // State for tests and for the application.
    ViewList& List() { return list_; }
    int CurrentIndex() const { return current_; }
    ImageDocument* CurrentDocument() const { return list_.At(current_); }
    ImageDocument* ReadAheadDocument() const { return readAhead_; }
    double ZoomFactor() const { return zoomFactor_; }
    bool ZoomLocked() const { return zoomLocked_; }
    // In 1/10000 of the full picture's width and height; empty for none.
    const RECT& Selection() const { return selection_; }
    bool SlideShowRunning() const { return slideRunning_; }
    bool WaitingForReadAhead() const { return waitingForReadAhead_; }
    const SlideOrder& Order() const { return order_; }
    bool IsFullScreen() const;
    ViewerImageView& View() { return view_; }
    HWND StatusBar() const { return statusBar_; }
    HWND ToolBar() const { return toolBar_; }
    // The text of status-bar part n as last set.
    const char* StatusText(int part) const;
    bool CommandEnabled(int command) const;
    bool CommandChecked(int command) const;
    // Writes the list to a sequence file; false (after the system's error
    // text) when it cannot be written. The save command asks for the path.
    bool WriteSequenceFile(const char* path);
    const char* SequenceFile() const { return sequenceFile_; }

    // Commands (menu ids) as the frame dispatches them.
    void OnCommand(int command);

protected:
    // Hooks the application fills in.
    virtual void FileDeleted(const char* path);
    virtual void FileChanged(const char* path);
    virtual void ListBecameNonEmpty();
    virtual void UpdateTitle();
    virtual void AboutBox();
    virtual void Exit();
    virtual void Browse(bool selectCurrentFile);
    virtual void OptionsDialog();
    virtual void SlideShowStartStop();
    virtual void Reload();
    virtual void Escape();

    // A command whose work is not part of the viewer yet says so.
    void NotAvailable(int command);

    HINSTANCE instance_;
    Options& options_;

private:
    friend class ViewerImageView;
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Frame parts (viewer_frame_win32.cpp).
    void CreateBars();
    void RemoveDisabledCommands();
    void Layout();
    void RefreshStates();
    void ApplyTopmost();
    void SetTopmost(bool on);
    // Title, auto-size or the saved placement, shown and focused: the frame
    // with no picture to show (start-up timer, a sequence file of missing files).
    void ShowWithoutPicture(bool toFront);
    void RefreshStatus();
    void ApplyStatusParts(const int* edges, const int* logical, int parts);
    void SetStatusPart(int part, const char* text);
    void DrawProgressPart(const DRAWITEMSTRUCT& item);
    void RefreshProgress(ImageDocument* loading);
    // Pixels of a progress part `width` wide filled for loading (0 when done).
    static int ProgressFilled(ImageDocument* loading, int width);
    void SetFrameTitle();
    void ShowContextMenu(POINT screen);
    bool SnapCursorBefore(int command, RECT* button);
    void SnapCursorAfter(int command, const RECT& button);

    // About, options and the file commands that ask first: their dialog
    // holds a running slide show.
    void RunDialogCommand(int command);
    // Prints the current file at the current zoom, page and selection.
    void PrintCurrent();

    // Files (viewer_files_win32.cpp).
    void GoTo(int index);
    void ShowPage(int page);
    void ChooseReadAhead();
    void BeginReadAhead();
    void ForgetReadAhead();
    void ResetOrder();
    void ReleaseOthers();
    void DropFiles(HDROP drop);
    void SaveSequence();
    void OpenFilesCommand();
    void ReloadCurrent();

    // Geometry (viewer_zoom_win32.cpp).
    // The area pictures are fitted into and decoded for. Without
    // maximisedWhenAutoSized an auto-sized window counts as it is now.
    SIZE AvailableArea(bool maximisedWhenAutoSized = true) const;
    void ComputeMaximumDecodeSize();
    void ApplyZoom();
    // causedByUserResize: fits the window as the user sized it.
    void ApplyFit(bool causedByUserResize, bool command = false);
    void ZoomStep(bool in);
    void SetZoomPercent(int percent);
    void AutoSize();
    void EnterFullScreen();
    // keepMode leaves FullScreenMode set, so the next file shown goes back
    // to full screen.
    void LeaveFullScreen(bool keepMode = false);
    void ToggleFullScreen();
    void ZoomToSelection(const RECT& zoomedRect);

    // Slide show (viewer_slide_win32.cpp).
    void StartSlideShow();
    void StopSlideShow();
    void SlideTick();
    void SlideStep(bool previous);
    void AfterMove();

    HWND frame_ = nullptr;
    HWND toolBar_ = nullptr;
    ToolBarArt toolBarArt_;  // draws the tool bar's buttons
    HWND statusBar_ = nullptr;
    HMENU menuBar_ = nullptr;
    HACCEL accelerators_ = nullptr;
    HICON statusIcon_ = nullptr;
    std::string statusIconPath_;  // the file statusIcon_ belongs to
    std::string statusIconAsked_;  // the file whose icon was last asked for
    FileIconAsker iconAsker_;
    HCURSOR selectCursor_ = nullptr;
    HCURSOR overSelectionCursor_ = nullptr;
    ViewerImageView view_;
    ViewList list_;
    ImageDocument* readAhead_ = nullptr;
    SIZE readAheadMax_ = {0, 0};
    bool waitingForReadAhead_ = false;
    int current_ = 0;
    SlideOrder order_;
    int direction_ = 0;
    bool wrap_ = false;
    bool slideRunning_ = false;
    bool cameFromBrowser_ = true;
    bool arrows_[4] = {};  // up, down, left, right
    DWORD lastScrollTick_ = 0;
    int meanScrollInterval_ = 0;
    std::string description_;
    bool exitAfterDelete_ = false;
    bool toolBarShown_ = true;
    bool statusBarShown_ = true;
    bool placementRestored_ = false;
    bool autoSized_ = false;
    bool userResized_ = false;
    double zoomFactor_ = 1.0;
    bool zoomLocked_ = false;
    RECT selection_ = {0, 0, 0, 0};  // 1/10000 of the full image
    bool zoomToSelectionArmed_ = false;
    char sequenceFile_[MAX_PATH] = {};
    bool displayChangePending_ = false;
    bool fullScreenPlacementSaved_ = false;
    WINDOWPLACEMENT fullScreenPlacement_ = {};
    int progressDrawn_ = -1;  // filled pixels of the progress part as last drawn
    ULONGLONG nextLoadPaint_ = 0;  // GetTickCount64 before which decoded rows wait unpainted
    int showCommand_ = SW_SHOWDEFAULT;
    char status_[7][300] = {};
    // What the status bar was last given, so that a refresh sends only what
    // changed: every text set repaints the bar at once.
    struct ShownStatus {
        int parts = -1;
        int edges[7] = {};
        char text[7][300] = {};
        HICON icon = nullptr;
    } shownStatus_;
    // The frame's client size and the bars' visibility at the last layout.
    struct BarsLayout {
        LONG width, height;
        bool toolBar, statusBar;
    } barsLayout_ = {-1, -1, false, false};
};
