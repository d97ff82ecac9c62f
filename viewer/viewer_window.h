// ViewerWindow: the program's viewer (window class "QRNViewer"). It holds a
// ViewList, shows one file at a time in a ViewerImageView, navigates between
// files and pages, zooms and fits, shows full screen, runs slide shows and
// decodes the shown and the read-ahead file in steps from the program's idle
// processing. Its state is in parts with one job each: ZoomState,
// SlideShowState, the LoadScheduler and the StatusModel; the frame applies
// them to its windows. One object lives for the whole run; its window starts
// hidden and the object outlives it (ui::Window's rules).
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>

#include "common/string_list.h"
#include "ui/handles.h"
#include "ui/load_scheduler.h"
#include "ui/tool_bar_art.h"
#include "ui/window.h"
#include "viewer/file_icon.h"
#include "viewer/slide_show_state.h"
#include "viewer/status_model.h"
#include "viewer/view_list.h"
#include "viewer/viewer_image_view.h"
#include "viewer/zoom_state.h"

struct Options;
struct FileOpsHost;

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

class ViewerWindow : public ui::Window, private ViewerImageView::Host {
public:
    static constexpr const char* kClassName = "QRNViewer";
    // The registry value under the settings key that keeps the window placement.
    static constexpr const char* kPlacementValue = "ViewerWndPos";

    ViewerWindow(HINSTANCE instance, Options& options);
    ~ViewerWindow() override;
    ViewerWindow(const ViewerWindow&) = delete;
    ViewerWindow& operator=(const ViewerWindow&) = delete;

    // Registers the class and creates the (hidden) frame. False, after the
    // "Failed to create Viewer window!" box, when it cannot be created.
    bool Create(HWND owner, HICON classIcon);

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

    // The parts, for tests and for the application.
    ViewList& List() { return list_; }
    int CurrentIndex() const { return current_; }
    ImageDocument* CurrentDocument() const { return list_.At(current_); }
    const ZoomState& Zoom() const { return zoom_; }
    const SlideShowState& SlideShow() const { return slide_; }
    const LoadScheduler& Loads() const { return loads_; }
    // The status-bar texts as last set.
    const StatusModel& Status() const { return status_; }
    bool IsFullScreen() const;
    ViewerImageView& View() { return view_; }
    HWND StatusBar() const { return statusBar_; }
    HWND ToolBar() const { return toolBar_; }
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
    virtual void Exit();
    virtual void Browse(bool selectCurrentFile);
    // Gives a file written by Save As the description of the file it came from.
    virtual void CopyDescription(const char* from, const char* to);
    // The Options sheet with the viewer's five pages; the viewer applies
    // what changed. The application adds what only it can lend the sheet.
    virtual void OptionsDialog();

    HINSTANCE instance_;
    Options& options_;

private:
    // What the view asks of the frame (ViewerImageView::Host).
    ZoomState& ViewZoom() override { return zoom_; }
    void ZoomToSelection(const RECT& zoomedRect) override;
    void ToggleFullScreenFromView() override;
    bool CursorBlanked() const override;
    HCURSOR SelectCursor() const override { return selectCursor_; }
    HCURSOR OverSelectionCursor() const override { return overSelectionCursor_; }

    void AboutBox();
    void Escape();
    // Commands with more to do than one call.
    void OnImageCommand(int command);
    void OnLockZoom();
    void OnToggleAutoFit(int32_t& option);
    void OnZoomToSelectionCommand();
    void OnShowBar(int32_t& option, bool& shown, HWND bar);
    void OnShowMenuBar();
    void OnCloseAllCommand();
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnWheelRoll(WPARAM wParam, LPARAM lParam);
    bool OnSysCommand(WPARAM command);  // true when handled
    void OnSize(WPARAM type);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnTimer(WPARAM id);
    void OnKey(UINT key, bool down, LPARAM flags);
    void ClearArrows();
    void OnMenuLoop(bool entering);
    void OnMenuSelect(UINT item, UINT flags);
    void OnInitMenuPopup(HMENU menu);
    void OnMouseWheel(int delta, UINT keys);
    void OnContextMenu(LPARAM where);
    bool OnNotify(NMHDR* header, LRESULT* result);  // true when answered
    void OnActivate(bool active);
    void OnMouseMove(WPARAM keys);
    void OnSysColorChange(WPARAM wParam, LPARAM lParam);
    void OnDisplayChange();
    LRESULT OnPaletteChange(bool foreground);
    void OnFileIcon(FileIconAnswer answer);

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
    void SaveAsCommand();  // viewer_save_as_win32.cpp
    // Prints the current file at the current zoom, page and selection.
    void PrintCurrent();

    // The file commands on the current file (viewer_file_commands_win32.cpp).
    void DeleteCommand();
    void TransferCommand(bool move);
    void RenameCommand();
    void DescribeCommand();
    // The clipboard commands (viewer_clipboard_win32.cpp).
    void CutCommand();
    void CopyPictureCommand();
    void PasteFilesCommand();
    // The selection in full-picture pixels (right and bottom exclusive);
    // false when nothing is selected.
    bool SelectionPixels(ImageDocument* document, RECT* pixels) const;
    // After the current file disappeared from path: the hook told, then the
    // program ends, the browser comes back or the next file is shown.
    void LeaveRemovedFile(const std::string& path);
    FileOpsHost EngineHost();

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

    // Slide show (viewer_slide_win32.cpp).
    void StartSlideShow();
    void StopSlideShow();
    void SlideTick();
    void SlideStep(bool previous);
    void AfterMove();

    HWND toolBar_ = nullptr;
    ToolBarArt toolBarArt_;  // draws the tool bar's buttons
    HWND statusBar_ = nullptr;
    HMENU menuBar_ = nullptr;
    HACCEL accelerators_ = nullptr;
    ui::Icon statusIcon_;
    std::string statusIconPath_;  // the file statusIcon_ belongs to
    std::string statusIconAsked_;  // the file whose icon was last asked for
    FileIconAsker iconAsker_;
    HCURSOR selectCursor_ = nullptr;
    HCURSOR overSelectionCursor_ = nullptr;
    ViewerImageView view_;
    ViewList list_;
    int current_ = 0;
    ZoomState zoom_;
    SlideShowState slide_;
    LoadScheduler loads_;
    StatusModel status_;
    bool cameFromBrowser_ = true;
    bool arrows_[4] = {};  // up, down, left, right
    DWORD lastScrollTick_ = 0;
    int meanScrollInterval_ = 0;
    std::string description_;
    bool exitAfterDelete_ = false;
    bool toolBarShown_ = true;
    bool statusBarShown_ = true;
    bool placementRestored_ = false;
    char sequenceFile_[MAX_PATH] = {};
    bool displayChangePending_ = false;
    bool fullScreenPlacementSaved_ = false;
    WINDOWPLACEMENT fullScreenPlacement_ = {};
    int progressDrawn_ = -1;  // filled pixels of the progress part as last drawn
    int showCommand_ = SW_SHOWDEFAULT;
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
