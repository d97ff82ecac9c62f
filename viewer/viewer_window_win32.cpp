#include "viewer/viewer_window.h"

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/options.h"
#include "output/external_programs.h"
#include "output/options_sheet.h"
#include "output/print_options_dialog.h"
#include "resources/resource.h"
#include "ui/command_tips.h"
#include "ui/home_page.h"
#include "ui/message_boxes.h"
#include "ui/window_helpers.h"
#include "ui/window_messages.h"
#include "viewer/file_icon.h"
#include "viewer/viewer_timers.h"
#include "viewer/viewer_wallpaper.h"
#include "viewer/zoom_rules.h"

namespace {

constexpr char kVersion[] = "2.3";

}  // namespace

// The options are held by reference, so the caller's object must outlive the viewer. The view gets
// this pointer while the viewer is still being built, which works because its constructor only
// stores it.
ViewerWindow::ViewerWindow(HINSTANCE instance, Options& options)
    : instance_(instance), options_(options), view_(this) {}

ViewerWindow::~ViewerWindow() {
    StopSlideShow();
    view_.SetDocument(nullptr, false, false, false);
    view_.Destroy();
    loads_.ForgetReadAhead();
    for (int i = 0; i < list_.Count(); ++i) {
        if (list_.At(i)->IsLoading()) list_.At(i)->EndLoad(false);
    }
    list_.Clear();
    statusIcon_.reset();
    // A menu bar taken off the frame is not destroyed with it.
    const bool menuDetached = menuBar_ && !(hwnd_ && GetMenu(hwnd_));
    DestroyHandle();
    if (menuDetached) DestroyMenu(menuBar_);
}

bool ViewerWindow::Create(HWND owner, HICON classIcon) {
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.hInstance = instance_;
    wc.hIcon = classIcon;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszMenuName = MAKEINTRESOURCEA(IDR_VIEWER_MENU);
    wc.lpszClassName = kClassName;
    RegisterWindowClass(wc);
    const bool small = options_.AutoSizeWindow != 0;
    RECT r = {0, 0, small ? 455 : 630, small ? 150 : 470};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    const int width = r.right - r.left + 1;
    const int height = r.bottom - r.top + GetSystemMetrics(SM_CYBORDER) + 1;
    if (!CreateHandle(WS_EX_ACCEPTFILES, kClassName, "Viewer", WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, width, height, owner, nullptr, instance_)) {
        MessageBoxA(nullptr, "Failed to create Viewer window!", "Error", MB_OK | MB_ICONSTOP);
        return false;
    }
    accelerators_ = LoadAcceleratorsA(instance_, MAKEINTRESOURCEA(IDR_VIEWER_ACCELERATORS));
    selectCursor_ = LoadCursorA(instance_, MAKEINTRESOURCEA(IDC_SELECT_CURSOR));
    overSelectionCursor_ = LoadCursorA(instance_, MAKEINTRESOURCEA(IDC_OVER_SELECTION_CURSOR));
    if (!selectCursor_) selectCursor_ = LoadCursorA(nullptr, IDC_CROSS);
    if (!overSelectionCursor_) overSelectionCursor_ = LoadCursorA(nullptr, IDC_SIZEALL);

    view_.Create(instance_, hwnd_, IDC_VIEWER_VIEW);
    view_.SetDeviceDependent(options_.UseDDB != 0);
    view_.SetAnimate(!options_.DisableGIFAnim);

    menuBar_ = GetMenu(hwnd_);
    if (!options_.ViewerMenu) SetMenu(hwnd_, nullptr);
    HMENU system = GetSystemMenu(hwnd_, FALSE);
    AppendMenuA(system, MF_STRING | (options_.AlwaysOnTop ? MF_CHECKED : 0), IDM_ALWAYS_ON_TOP, "Always on &Top");
    if (options_.AlwaysOnTop) SetTopmost(true);
    exitAfterDelete_ = options_.ExitAfterDelete != 0;
    toolBarShown_ = options_.ViewerToolBar != 0;
    statusBarShown_ = options_.ViewerStatBar != 0;
    CreateBars();
    RemoveDisabledCommands();
    SetFrameTitle();
    RefreshStatus();
    RefreshStates();
    Layout();
    return true;
}

bool ViewerWindow::TranslateAccelerator(MSG* msg) {
    if (!hwnd_ || !accelerators_) return false;
    if (msg->hwnd != hwnd_ && !IsChild(hwnd_, msg->hwnd)) return false;
    return ::TranslateAcceleratorW(hwnd_, accelerators_, msg) != 0;
}

bool ViewerWindow::IsFullScreen() const {
    return hwnd_ && !(GetWindowLongA(hwnd_, GWL_STYLE) & WS_CAPTION);
}

void ViewerWindow::StartStartupTimer() {
    if (hwnd_) SetTimer(hwnd_, timer::kStartupTimer, 500, nullptr);
}

bool ViewerWindow::IdleNeeded() const {
    if (!hwnd_ || !IsWindowVisible(hwnd_)) return false;
    if (arrows_[0] || arrows_[1] || arrows_[2] || arrows_[3]) return true;
    return loads_.Loading(CurrentDocument()) != nullptr;
}

// Hooks: the application's viewer fills them in; the defaults keep the
// viewer usable on its own.
void ViewerWindow::FileDeleted(const char*) {}
void ViewerWindow::FileChanged(const char*) {}
void ViewerWindow::OptionsDialog() {
    const Options before = options_;
    if (ShowOptionsSheet(instance_, hwnd_, options_, OptionsCaller::kViewer) != options_result::kCancelled)
        ApplyOptions(before);
}
void ViewerWindow::ListBecameNonEmpty() {
    if (hwnd_) SetFocus(hwnd_);
}
void ViewerWindow::AboutBox() {
    char text[128];
    std::snprintf(text, sizeof(text), "%s v%s", kProgramCaption, kVersion);
    MessageBoxA(hwnd_, text, kProgramCaption, MB_OK | MB_ICONINFORMATION);
}
void ViewerWindow::Exit() {
    view_.SetDocument(nullptr, false, true, false);
    PostQuitMessage(0);
}
// A viewer on its own has no browser to go to.
void ViewerWindow::Browse(bool) { MessageBeep(MB_OK); }
void ViewerWindow::Escape() {
    if (view_.Selecting() || view_.SelectionMode()) {
        view_.CancelSelection();
        zoom_.SetZoomToSelectionArmed(false);
        return;
    }
    if (cameFromBrowser_)
        Browse(true);
    else
        Exit();
}

void ViewerWindow::ApplyTopmost() {
    // Moving a window that is not topmost behind the topmost ones changes
    // nothing, but still costs a trip to the window system.
    const bool topmost = (GetWindowLongA(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    if (options_.AlwaysOnTop || topmost) SetTopmost(options_.AlwaysOnTop != 0);
}

void ViewerWindow::SetTopmost(bool on) {
    // Wine leaves a window that owns pop-ups (the bars' tool tips) out of the
    // topmost band when asked to move it there, so they are let go of for
    // the move and taken back after it; they are topmost themselves.
    std::vector<HWND> owned;
    struct Search {
        HWND owner;
        std::vector<HWND>* found;
    } search = {hwnd_, &owned};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (GetWindow(window, GW_OWNER) == s->owner) s->found->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    for (HWND window : owned) SetWindowLongPtrA(window, GWLP_HWNDPARENT, 0);
    SetWindowPos(hwnd_, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (HWND window : owned) SetWindowLongPtrA(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(hwnd_));
}

void ViewerWindow::ShowWithoutPicture(bool toFront) {
    SetFrameTitle();
    if (options_.AutoSizeWindow)
        AutoSize();
    else
        RestoreWindowPlacement(kOptionsKeyPath, kPlacementValue, hwnd_, SW_SHOW);
    ShowWindow(hwnd_, SW_SHOW);
    if (toFront) SetForegroundWindow(hwnd_);
    SetFocus(hwnd_);
}

void ViewerWindow::SetFrameTitle() {
    char program[64];
    if (options_.VersionTitle)
        std::snprintf(program, sizeof(program), "%s v%s", kProgramCaption, kVersion);
    else
        std::snprintf(program, sizeof(program), "%s", kProgramCaption);
    char title[MAX_PATH + 80];
    ImageDocument* d = CurrentDocument();
    if (!d) {
        std::snprintf(title, sizeof(title), "%s", program);
    } else {
        char name[MAX_PATH] = {};
        if (options_.ViewerShowFullPath || GetFileTitleA(d->FileName(), name, sizeof(name)) != 0)
            std::snprintf(name, sizeof(name), "%s", d->FileName());
        std::snprintf(title, sizeof(title), "%s - %s", name, program);
    }
    // Setting a title repaints the caption, even the same title.
    char shown[sizeof(title)] = {};
    GetWindowTextA(hwnd_, shown, sizeof(shown));
    if (std::strcmp(shown, title) != 0) SetWindowTextA(hwnd_, title);
}

void ViewerWindow::OnCommand(int command) {
    RECT button = {};
    const bool snap = SnapCursorBefore(command, &button);
    ImageDocument* d = CurrentDocument();
    switch (command) {
    case IDM_NEXT_IMAGE:
    case IDM_PREVIOUS_IMAGE:
    case IDM_FIRST_IMAGE:
    case IDM_LAST_IMAGE:
        OnImageCommand(command);
        break;
    case IDM_NEXT_PAGE:
        if (d) ShowPage(d->CurrentPageIndex() + 1);
        break;
    case IDM_PREVIOUS_PAGE:
        if (d) ShowPage(d->CurrentPageIndex() - 1);
        break;
    case IDM_FIRST_PAGE:
        ShowPage(0);
        break;
    case IDM_LAST_PAGE:
        if (d) ShowPage(d->PageCount() - 1);
        break;
    case IDM_ZOOM_IN:
        ZoomStep(true);
        break;
    case IDM_ZOOM_OUT:
        ZoomStep(false);
        break;
    case IDM_ACTUAL_SIZE:
        SetZoomPercent(100);
        break;
    case IDM_FIT:
        ApplyFit(false, true);
        break;
    case IDM_LOCK_ZOOM:
        OnLockZoom();
        break;
    case IDM_TOGGLE_AUTO_SHRINK:
    case IDM_TOGGLE_AUTO_ZOOM:
        OnToggleAutoFit(command == IDM_TOGGLE_AUTO_SHRINK ? options_.AutoShrink : options_.AutoZoom);
        break;
    case IDM_ZOOM_TO_SELECTION:
        OnZoomToSelectionCommand();
        break;
    case IDM_REMOVE_SELECTION:
        zoom_.ClearSelection();
        InvalidateRect(view_.Handle(), nullptr, FALSE);
        break;
    case IDM_FULL_SCREEN:
        ToggleFullScreen();
        break;
    case IDM_SHOW_TOOL_BAR:
        OnShowBar(options_.ViewerToolBar, toolBarShown_, toolBar_);
        break;
    case IDM_SHOW_STATUS_BAR:
        OnShowBar(options_.ViewerStatBar, statusBarShown_, statusBar_);
        break;
    case IDM_SHOW_MENU_BAR:
        OnShowMenuBar();
        break;
    case IDM_CLOSE:
        CloseCurrent();
        break;
    case IDM_CLOSE_ALL:
        OnCloseAllCommand();
        break;
    case IDM_RELOAD:
        ReloadCurrent();
        break;
    case IDM_SLIDE_SHOW:
        if (slide_.Running())
            StopSlideShow();
        else
            StartSlideShow();
        RefreshStates();
        break;
    case IDM_SLIDE_NEXT:
        SlideStep(false);
        break;
    case IDM_SLIDE_PREVIOUS:
        SlideStep(true);
        break;
    case IDM_BROWSE:
        if (!options_.DisableBrowser) Browse(true);
        break;
    case IDM_ESCAPE:
        Escape();
        break;
    case IDM_EXIT:
        Exit();
        break;
    case IDM_MINIMIZE:
        ShowWindow(hwnd_, SW_MINIMIZE);
        break;
    case IDM_SAVE_WINDOW_POSITION:
        if (!IsFullScreen()) SaveWindowPlacement(kOptionsKeyPath, kPlacementValue, hwnd_);
        break;
    case IDM_SAVE_SEQUENCE:
        SaveSequence();
        break;
    case IDM_ABOUT:
    case IDM_OPTIONS:
    case IDM_COPY_TO:
    case IDM_MOVE_TO:
    case IDM_DELETE:
        RunDialogCommand(command);
        break;
    case IDM_HELP_CONTENTS:
        WinHelpA(hwnd_, "Pixora32.hlp", HELP_FINDER, 0);
        break;
    case IDM_HELP_TOPIC:
        WinHelpA(hwnd_, "Pixora32.hlp", HELP_CONTEXT, 3);
        break;
    case IDM_OPEN:
        OpenFilesCommand();
        break;
    case IDM_WALLPAPER:
    case IDM_WALLPAPER_CENTRED:
    case IDM_WALLPAPER_TILED:
    case IDM_WALLPAPER_RESTORE:
        ViewerWallpaperCommand(instance_, *this, options_, command);
        break;
    case IDM_SAVE_AS:
        SaveAsCommand();
        break;
    case IDM_PRINT:
        PrintCurrent();
        break;
    case IDM_PAGE_SETUP:
        RunPrintOptionsDialog(instance_, hwnd_, &options_.Print, true, false);
        break;
    case IDM_OPEN_DEFAULT:
    case IDM_EDIT_DEFAULT:
    case IDM_OPEN_WITH:
    case IDM_EDIT_WITH:
        if (d) RunExternalProgramCommand(hwnd_, command, d->FileName());
        break;
    case IDM_RENAME:
        if (!options_.DisableFileOps) RenameCommand();
        break;
    case IDM_DESCRIBE:
        if (!options_.DisableFileOps) DescribeCommand();
        break;
    case IDM_CUT:
        CutCommand();
        break;
    case IDM_COPY_PICTURE:
        CopyPictureCommand();
        break;
    case IDM_PASTE:
        PasteFilesCommand();
        break;
    case IDM_HOME_PAGE:
        OpenHomePage(instance_, hwnd_);
        break;
    default:
        break;
    }
    if (snap) SnapCursorAfter(command, button);
}

// Next, previous, first and last image: the manual moves, which stop the
// show and head away from the end they reach.
void ViewerWindow::OnImageCommand(int command) {
    StopSlideShow();
    // Once the user moves on, a delete no longer ends the viewing.
    exitAfterDelete_ = false;
    const int n = list_.Count();
    int target = current_;
    int heading = direction::kForward;
    if (command == IDM_NEXT_IMAGE) {
        target = current_ + 1;
        heading = target >= n - 1 ? direction::kBackward : direction::kForward;
    } else if (command == IDM_PREVIOUS_IMAGE) {
        target = current_ - 1;
        heading = target <= 0 ? direction::kForward : direction::kBackward;
    } else if (command == IDM_FIRST_IMAGE) {
        target = 0;
    } else {
        target = n - 1;
        heading = direction::kBackward;
    }
    slide_.SetMove(heading, false);
    if (target >= 0 && target < n) GoTo(target);
}

void ViewerWindow::OnLockZoom() {
    zoom_.SetLocked(!zoom_.Locked());
    if (!zoom_.Locked()) ApplyFit(false);
    RefreshStates();
    RefreshStatus();
}

void ViewerWindow::OnToggleAutoFit(int32_t& option) {
    option = !option;
    if (!option)
        zoom_.SetFactor(1.0);
    else
        zoom_.SetLocked(false);
    if (loads_.ReadAhead() && !loads_.ReadAhead()->IsLoading()) loads_.ReadAhead()->ReleaseAll();
    ComputeMaximumDecodeSize();
    ApplyFit(false);
    RefreshStates();
}

void ViewerWindow::OnZoomToSelectionCommand() {
    if (view_.Selecting()) {
        view_.CancelSelection();
        return;
    }
    view_.SetSelectionMode(true);
    zoom_.SetZoomToSelectionArmed(true);
    SetCapture(view_.Handle());
    SetCursor(selectCursor_);
}

void ViewerWindow::OnShowBar(int32_t& option, bool& shown, HWND bar) {
    option = !option;
    shown = option != 0;
    ShowWindow(bar, shown && !IsFullScreen() ? SW_SHOW : SW_HIDE);
    Layout();
    RefreshStates();
}

void ViewerWindow::OnShowMenuBar() {
    options_.ViewerMenu = !options_.ViewerMenu;
    if (!IsFullScreen()) SetMenu(hwnd_, options_.ViewerMenu ? menuBar_ : nullptr);
    if (options_.AutoSizeWindow) AutoSize();
    Layout();
}

void ViewerWindow::OnCloseAllCommand() {
    CloseAll();
    if (options_.AutoSizeWindow && !IsZoomed(hwnd_))
        AutoSize();
    else if (IsFullScreen())
        LeaveFullScreen();
}

void ViewerWindow::RunDialogCommand(int command) {
    // No picture may change behind the dialog; the show goes on afterwards
    // while there is still more than one file to show.
    const bool wasRunning = slide_.Running();
    StopSlideShow();
    switch (command) {
    case IDM_ABOUT:
        AboutBox();
        break;
    case IDM_OPTIONS:
        if (!options_.DisableOptions) OptionsDialog();
        break;
    case IDM_DELETE:
        if (!options_.DisableFileOps) DeleteCommand();
        break;
    case IDM_COPY_TO:
    case IDM_MOVE_TO:
        if (!options_.DisableFileOps) TransferCommand(command == IDM_MOVE_TO);
        break;
    default:
        break;
    }
    if (wasRunning && !slide_.Running() && list_.Count() > 1) StartSlideShow();
}

LRESULT ViewerWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const UINT wheelRoll = WheelRollMessage();
    if (wheelRoll && message == wheelRoll) return OnWheelRoll(wParam, lParam);
    switch (message) {
    case WM_COMMAND:
        if (lParam == 0 || reinterpret_cast<HWND>(lParam) == toolBar_) {
            OnCommand(LOWORD(wParam));
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        if (OnSysCommand(wParam)) return 0;
        break;
    case WM_SIZING:
        zoom_.SetUserResized(true);
        break;
    case WM_SIZE:
        OnSize(wParam);
        return 0;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        OnKey(static_cast<UINT>(wParam), message == WM_KEYDOWN, lParam);
        return 0;
    case WM_EXITMENULOOP:
        OnMenuLoop(false);
        return 0;
    case WM_ENTERMENULOOP:
        OnMenuLoop(true);
        return 0;
    case WM_MENUSELECT:
        OnMenuSelect(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_KILLFOCUS:
        ClearArrows();
        break;
    case WM_MOUSEWHEEL:
        OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam), GET_KEYSTATE_WPARAM(wParam));
        return 0;
    case WM_DROPFILES:
        DropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_CONTEXTMENU:
        OnContextMenu(lParam);
        return 0;
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (OnNotify(reinterpret_cast<NMHDR*>(lParam), &result)) return result;
        break;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->hwndItem == statusBar_) {
            DrawProgressPart(*item);
            return TRUE;
        }
        break;
    }
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam) != WA_INACTIVE);
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(wParam);
        return 0;
    case WM_SYSCOLORCHANGE:
        OnSysColorChange(wParam, lParam);
        break;
    case WM_DISPLAYCHANGE:
        OnDisplayChange();
        return 0;
    case WM_QUERYNEWPALETTE:
        return OnPaletteChange(true);
    case WM_PALETTECHANGED:
        return reinterpret_cast<HWND>(wParam) == hwnd_ ? 0 : OnPaletteChange(false);
    // Around the picture (or with none) the frame's own client shows: the
    // middle button and a double click work there as over the picture.
    case WM_MBUTTONDOWN:
        OnCommand(IDM_FULL_SCREEN);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (!options_.DisableBrowser) Browse(true);
        return 0;
    case WM_CLOSE:
        Escape();
        return 0;
    case kFileIconMessage:
        OnFileIcon(TakeFileIconAnswer(lParam));
        return 0;
    }
    return DefaultProc(message, wParam, lParam);
}

// Older systems' wheel driver posts its own registered message: the delta
// alone in wParam, the keys read from the keyboard state.
LRESULT ViewerWindow::OnWheelRoll(WPARAM wParam, LPARAM lParam) {
    const WORD keys = static_cast<WORD>((GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0) |
                                        (GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0));
    return HandleMessage(WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<WORD>(static_cast<short>(wParam))), lParam);
}

bool ViewerWindow::OnSysCommand(WPARAM command) {
    if ((command & 0xFFF0) == IDM_ALWAYS_ON_TOP || command == IDM_ALWAYS_ON_TOP) {
        options_.AlwaysOnTop = !options_.AlwaysOnTop;
        SetTopmost(options_.AlwaysOnTop != 0);
        CheckMenuItem(GetSystemMenu(hwnd_, FALSE), IDM_ALWAYS_ON_TOP,
                      MF_BYCOMMAND | (options_.AlwaysOnTop ? MF_CHECKED : MF_UNCHECKED));
        return true;
    }
    if ((command & 0xFFF0) == SC_MAXIMIZE || ((command & 0xFFF0) == SC_RESTORE && !IsIconic(hwnd_)))
        zoom_.SetUserResized(true);
    return false;
}

void ViewerWindow::OnSize(WPARAM type) {
    if (type == SIZE_MINIMIZED) {
        StopSlideShow();
        return;
    }
    if (toolBar_) SendMessageA(toolBar_, TB_AUTOSIZE, 0, 0);
    if (statusBar_) SendMessageA(statusBar_, WM_SIZE, 0, 0);
    Layout();
    if (zoom_.UserResized() && !zoom_.Locked()) {
        ComputeMaximumDecodeSize();
        ApplyFit(true);
    }
}

void ViewerWindow::OnGetMinMaxInfo(MINMAXINFO* info) {
    const bool bars = toolBarShown_ || statusBarShown_;
    info->ptMinTrackSize.x = bars ? 455 : 330;
    info->ptMinTrackSize.y = bars ? 150 : 100;
}

void ViewerWindow::OnTimer(WPARAM id) {
    if (id == timer::kSlideTimer) {
        SlideTick();
    } else if (id == timer::kStartupTimer) {
        KillTimer(hwnd_, timer::kStartupTimer);
        exitAfterDelete_ = false;
        if (list_.Empty()) ShowWithoutPicture(true);
    }
}

void ViewerWindow::OnKey(UINT key, bool down, LPARAM flags) {
    int arrow = -1;
    switch (key) {
    case VK_UP: case VK_NUMPAD8: arrow = 0; break;
    case VK_DOWN: case VK_NUMPAD2: arrow = 1; break;
    case VK_LEFT: case VK_NUMPAD4: arrow = 2; break;
    case VK_RIGHT: case VK_NUMPAD6: arrow = 3; break;
    case 'B':
    case 'T': {
        // Held, the bar shows; released without Shift it goes back to its
        // option. Released with Shift (after Ctrl+Shift+B or T toggled
        // the option) it stays as the command left it.
        HWND bar = key == 'B' ? statusBar_ : toolBar_;
        const bool option = key == 'B' ? statusBarShown_ : toolBarShown_;
        if (bar && (down || GetKeyState(VK_SHIFT) >= 0)) {
            ShowWindow(bar, down || (option && !IsFullScreen()) ? SW_SHOW : SW_HIDE);
            Layout();
        }
        break;
    }
    case 'M':
        // Once per press, not again for the key's auto-repeat.
        if (down && !(flags & (1 << 30))) {
            if (!GetMenu(hwnd_)) SetMenu(hwnd_, menuBar_);
            PostMessageA(hwnd_, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        break;
    case 'P':
    case 'Z':
        RefreshStatus();
        break;
    case VK_SHIFT: {
        // Over the view, Shift shows the selection cursor; released, the
        // view sets its own again.
        POINT p;
        GetCursorPos(&p);
        if (view_.Handle() && WindowFromPoint(p) == view_.Handle()) {
            if (down) {
                SetCursor(selectCursor_);
            } else {
                ScreenToClient(view_.Handle(), &p);
                SendMessageA(view_.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
            }
        }
        break;
    }
    }
    if (arrow >= 0) arrows_[arrow] = down;
}

void ViewerWindow::ClearArrows() { arrows_[0] = arrows_[1] = arrows_[2] = arrows_[3] = false; }

void ViewerWindow::OnMenuLoop(bool entering) {
    if (!entering && (!options_.ViewerMenu || IsFullScreen())) SetMenu(hwnd_, nullptr);
    if (statusBar_) SendMessageA(statusBar_, SB_SIMPLE, entering ? TRUE : FALSE, 0);
}

void ViewerWindow::OnMenuSelect(UINT item, UINT flags) {
    if (!statusBar_) return;
    char text[256] = {};
    if (!(flags & MF_POPUP)) LoadStringA(instance_, item, text, sizeof(text));
    SendMessageA(statusBar_, SB_SETTEXTA, 255 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(text));
}

void ViewerWindow::OnInitMenuPopup(HMENU menu) {
    RefreshStates();
    EnableMenuItem(menu, IDM_PASTE, MF_BYCOMMAND | (IsClipboardFormatAvailable(CF_HDROP) ? MF_ENABLED : MF_GRAYED));
}

void ViewerWindow::OnMouseWheel(int delta, UINT keys) {
    if (keys & MK_CONTROL)
        OnCommand(delta > 0 ? IDM_ZOOM_IN : IDM_ZOOM_OUT);
    else if (keys & MK_SHIFT)
        OnCommand(delta > 0 ? IDM_PREVIOUS_PAGE : IDM_NEXT_PAGE);
    else
        OnCommand(delta > 0 ? IDM_PREVIOUS_IMAGE : IDM_NEXT_IMAGE);
}

void ViewerWindow::OnContextMenu(LPARAM where) {
    POINT p = {static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
    if (where == -1) {
        RECT client;
        GetClientRect(hwnd_, &client);
        p = {client.right / 2, client.bottom / 2};
        ClientToScreen(hwnd_, &p);
    }
    // With Shift or Ctrl the shell's own menu of the file; a beep when
    // there is none to show.
    if (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0) {
        ImageDocument* d = CurrentDocument();
        if (!d || !ShowShellContextMenu(hwnd_, {d->FileName()}, p)) MessageBeep(MB_OK);
        return;
    }
    ShowContextMenu(p);
}

bool ViewerWindow::OnNotify(NMHDR* header, LRESULT* result) {
    *result = 0;
    if (header->hwndFrom == view_.Handle() && header->code == NM_DBLCLK && !options_.DisableBrowser) {
        Browse(true);
        return true;
    }
    if (header->code == TTN_GETDISPINFOA && options_.ToolTips) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
        if (const int text = ToolTipStringId(static_cast<int>(header->idFrom))) {
            info->hinst = instance_;
            info->lpszText = MAKEINTRESOURCEA(text);
        }
        return true;
    }
    if (header->hwndFrom == toolBar_ && header->code == TBN_GETINFOTIPA) return true;
    if (header->hwndFrom == toolBar_ && header->code == NM_CUSTOMDRAW) {
        *result = toolBarArt_.Draw(reinterpret_cast<NMTBCUSTOMDRAW*>(header));
        return true;
    }
    return false;
}

void ViewerWindow::OnActivate(bool active) {
    if (active && IsFullScreen() && options_.BlankCursor)
        SetCursor(nullptr);
    else if (!active)
        view_.CancelSelection();
}

void ViewerWindow::OnMouseMove(WPARAM keys) {
    if (IsFullScreen() && options_.BlankCursor && GetFocus() == hwnd_ && zoom_.Selection().Empty() &&
        !(keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL)))
        SetCursor(nullptr);
    else if (view_.SelectionMode() || GetKeyState(VK_SHIFT) < 0)
        SetCursor(selectCursor_);
    else
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

void ViewerWindow::OnSysColorChange(WPARAM wParam, LPARAM lParam) {
    for (HWND child : {toolBar_, statusBar_, view_.Handle()})
        if (child) SendMessageA(child, WM_SYSCOLORCHANGE, wParam, lParam);
}

void ViewerWindow::OnDisplayChange() {
    ReloadCurrent();
    if (IsFullScreen()) {
        if (IsWindowVisible(hwnd_) && !IsIconic(hwnd_)) {
            LeaveFullScreen();
            EnterFullScreen();
        } else {
            displayChangePending_ = true;
        }
    }
    if (loads_.ReadAhead() && !loads_.ReadAhead()->IsLoading()) loads_.ReadAhead()->ReleaseAll();
}

LRESULT ViewerWindow::OnPaletteChange(bool foreground) {
    ImageDocument* d = CurrentDocument();
    HPALETTE palette = d ? static_cast<HPALETTE>(d->Palette(view_.CurrentFrame())) : nullptr;
    if (!palette) return 0;
    UINT changed = 0;
    {
        ui::WindowDC dc(hwnd_);
        HPALETTE old = SelectPalette(dc.get(), palette, foreground ? FALSE : TRUE);
        changed = RealizePalette(dc.get());
        SelectPalette(dc.get(), old, TRUE);
    }
    if (changed) InvalidateRect(view_.Handle(), nullptr, FALSE);
    return changed ? TRUE : FALSE;
}

void ViewerWindow::OnFileIcon(FileIconAnswer answer) {
    ui::Icon icon(answer.icon);
    ImageDocument* d = CurrentDocument();
    if (!statusIcon_ && icon && d && answer.path == d->FileName()) {
        statusIcon_ = std::move(icon);
        statusIconPath_ = answer.path;
        RefreshStatus();
    }
}

void ViewerWindow::ToggleFullScreenFromView() { OnCommand(IDM_FULL_SCREEN); }

bool ViewerWindow::CursorBlanked() const { return IsFullScreen() && options_.BlankCursor; }
