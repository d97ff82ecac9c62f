#include "viewer/viewer_window.h"

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/options.h"
#include "output/command_tips.h"
#include "output/message_boxes.h"
#include "output/print_options_dialog.h"
#include "output/window_helpers.h"
#include "viewer/file_icon.h"
#include "viewer/viewer_commands.h"
#include "viewer/zoom_rules.h"

namespace {

constexpr char kVersion[] = "2.3";

}  // namespace

ViewerWindow::ViewerWindow(HINSTANCE instance, Options& options)
    : instance_(instance), options_(options), view_(this) {}

ViewerWindow::~ViewerWindow() {
    StopSlideShow();
    view_.SetDocument(nullptr, false, false, false);
    view_.Destroy();
    readAhead_ = nullptr;
    for (int i = 0; i < list_.Count(); ++i) {
        if (list_.At(i)->IsLoading()) list_.At(i)->EndLoad(false);
    }
    list_.Clear();
    if (statusIcon_) DestroyIcon(statusIcon_);
    if (frame_) {
        SetWindowLongPtrA(frame_, 0, 0);
        DestroyWindow(frame_);
    }
    if (menuBar_ && !GetMenu(frame_)) DestroyMenu(menuBar_);
}

bool ViewerWindow::Create(HWND owner, HICON classIcon) {
    WNDCLASSA wc = {};
    if (!GetClassInfoA(instance_, kClassName, &wc)) {
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = WindowProc;
        wc.cbWndExtra = sizeof(void*);
        wc.hInstance = instance_;
        wc.hIcon = classIcon;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszMenuName = MAKEINTRESOURCEA(viewer_res::kMenuBar);
        wc.lpszClassName = kClassName;
        RegisterClassA(&wc);
    }
    const bool small = options_.AutoSizeWindow != 0;
    RECT r = {0, 0, small ? 455 : 630, small ? 150 : 470};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    const int width = r.right - r.left + 1;
    const int height = r.bottom - r.top + GetSystemMetrics(SM_CYBORDER) + 1;
    frame_ = CreateWindowExA(WS_EX_ACCEPTFILES, kClassName, "Viewer", WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW,
                             CW_USEDEFAULT, CW_USEDEFAULT, width, height, owner, nullptr, instance_, this);
    if (!frame_) {
        MessageBoxA(nullptr, "Failed to create Viewer window!", "Error", MB_OK | MB_ICONSTOP);
        return false;
    }
    accelerators_ = LoadAcceleratorsA(instance_, MAKEINTRESOURCEA(viewer_res::kAccelerators));
    selectCursor_ = LoadCursorA(instance_, MAKEINTRESOURCEA(viewer_res::kSelectCursor));
    overSelectionCursor_ = LoadCursorA(instance_, MAKEINTRESOURCEA(viewer_res::kOverSelectionCursor));
    if (!selectCursor_) selectCursor_ = LoadCursorA(nullptr, IDC_CROSS);
    if (!overSelectionCursor_) overSelectionCursor_ = LoadCursorA(nullptr, IDC_SIZEALL);

    view_.Create(instance_, frame_, viewer_res::kViewId);
    view_.SetDeviceDependent(options_.UseDDB != 0);
    view_.SetAnimate(!options_.DisableGIFAnim);

    menuBar_ = GetMenu(frame_);
    if (!options_.ViewerMenu) SetMenu(frame_, nullptr);
    HMENU system = GetSystemMenu(frame_, FALSE);
    AppendMenuA(system, MF_STRING | (options_.AlwaysOnTop ? MF_CHECKED : 0), cmd::kAlwaysOnTop, "Always on &Top");
    if (options_.AlwaysOnTop) SetTopmost(true);
    exitAfterDelete_ = options_.ExitAfterDelete != 0;
    toolBarShown_ = options_.ViewerToolBar != 0;
    statusBarShown_ = options_.ViewerStatBar != 0;
    CreateBars();
    RemoveDisabledCommands();
    UpdateTitle();
    RefreshStatus();
    RefreshStates();
    Layout();
    return true;
}

LRESULT CALLBACK ViewerWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* viewer = static_cast<ViewerWindow*>(create->lpCreateParams);
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(viewer));
        viewer->frame_ = window;
    }
    auto* viewer = reinterpret_cast<ViewerWindow*>(GetWindowLongPtrA(window, 0));
    if (!viewer) return DefWindowProcA(window, message, wParam, lParam);
    return viewer->HandleMessage(message, wParam, lParam);
}

bool ViewerWindow::TranslateAccelerator(MSG* msg) {
    if (!frame_ || !accelerators_) return false;
    if (msg->hwnd != frame_ && !IsChild(frame_, msg->hwnd)) return false;
    return ::TranslateAcceleratorA(frame_, accelerators_, msg) != 0;
}

bool ViewerWindow::IsFullScreen() const {
    return frame_ && !(GetWindowLongA(frame_, GWL_STYLE) & WS_CAPTION);
}

void ViewerWindow::StartStartupTimer() {
    if (frame_) SetTimer(frame_, viewer_res::kStartupTimer, 500, nullptr);
}

bool ViewerWindow::IdleNeeded() const {
    if (!frame_ || !IsWindowVisible(frame_)) return false;
    if (arrows_[0] || arrows_[1] || arrows_[2] || arrows_[3]) return true;
    ImageDocument* d = CurrentDocument();
    return (d && d->IsLoading()) || (readAhead_ && readAhead_->IsLoading());
}

const char* ViewerWindow::StatusText(int part) const {
    return part >= 0 && part < 7 ? status_[part] : "";
}

void ViewerWindow::NotAvailable(int command) {
    char text[160];
    std::snprintf(text, sizeof(text), "This command (%d) is not available in this version of Pixora 32 yet.",
                  command);
    MessageBoxA(frame_, text, kProgramCaption, MB_OK | MB_ICONINFORMATION);
}

// Hooks: the application's viewer fills them in; the defaults keep the
// viewer usable on its own.
void ViewerWindow::FileDeleted(const char*) {}
void ViewerWindow::FileChanged(const char*) {}
void ViewerWindow::ListBecameNonEmpty() {
    if (frame_) SetFocus(frame_);
}
void ViewerWindow::UpdateTitle() { SetFrameTitle(); }
void ViewerWindow::AboutBox() {
    char text[128];
    std::snprintf(text, sizeof(text), "%s v%s", kProgramCaption, kVersion);
    MessageBoxA(frame_, text, kProgramCaption, MB_OK | MB_ICONINFORMATION);
}
void ViewerWindow::Exit() {
    view_.SetDocument(nullptr, false, true, false);
    PostQuitMessage(0);
}
void ViewerWindow::Browse(bool) { NotAvailable(cmd::kBrowse); }
void ViewerWindow::OptionsDialog() { NotAvailable(cmd::kOptions); }
void ViewerWindow::SlideShowStartStop() {
    if (slideRunning_)
        StopSlideShow();
    else
        StartSlideShow();
}
void ViewerWindow::Reload() { ReloadCurrent(); }
void ViewerWindow::Escape() {
    if (view_.Selecting() || view_.SelectionMode()) {
        view_.CancelSelection();
        zoomToSelectionArmed_ = false;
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
    const bool topmost = (GetWindowLongA(frame_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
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
    } search = {frame_, &owned};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (GetWindow(window, GW_OWNER) == s->owner) s->found->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    for (HWND window : owned) SetWindowLongPtrA(window, GWLP_HWNDPARENT, 0);
    SetWindowPos(frame_, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (HWND window : owned) SetWindowLongPtrA(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(frame_));
}

void ViewerWindow::ShowWithoutPicture(bool toFront) {
    UpdateTitle();
    if (options_.AutoSizeWindow)
        AutoSize();
    else
        RestoreWindowPlacement(kOptionsKeyPath, kPlacementValue, frame_, SW_SHOW);
    ShowWindow(frame_, SW_SHOW);
    if (toFront) SetForegroundWindow(frame_);
    SetFocus(frame_);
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
    GetWindowTextA(frame_, shown, sizeof(shown));
    if (std::strcmp(shown, title) != 0) SetWindowTextA(frame_, title);
}

void ViewerWindow::OnCommand(int command) {
    RECT button = {};
    const bool snap = SnapCursorBefore(command, &button);
    ImageDocument* d = CurrentDocument();
    switch (command) {
    case cmd::kNextImage:
    case cmd::kPreviousImage:
    case cmd::kFirstImage:
    case cmd::kLastImage: {
        StopSlideShow();
        const int n = list_.Count();
        int target = current_;
        if (command == cmd::kNextImage) {
            target = current_ + 1;
            direction_ = target >= n - 1 ? direction::kBackward : direction::kForward;
        } else if (command == cmd::kPreviousImage) {
            target = current_ - 1;
            direction_ = target <= 0 ? direction::kForward : direction::kBackward;
        } else if (command == cmd::kFirstImage) {
            target = 0;
            direction_ = direction::kForward;
        } else {
            target = n - 1;
            direction_ = direction::kBackward;
        }
        wrap_ = false;
        if (target >= 0 && target < n) GoTo(target);
        break;
    }
    case cmd::kNextPage:
        if (d) ShowPage(d->CurrentPageIndex() + 1);
        break;
    case cmd::kPreviousPage:
        if (d) ShowPage(d->CurrentPageIndex() - 1);
        break;
    case cmd::kFirstPage:
        ShowPage(0);
        break;
    case cmd::kLastPage:
        if (d) ShowPage(d->PageCount() - 1);
        break;
    case cmd::kZoomIn:
        ZoomStep(true);
        break;
    case cmd::kZoomOut:
        ZoomStep(false);
        break;
    case cmd::kActualSize:
        SetZoomPercent(100);
        break;
    case cmd::kFit:
        ApplyFit(false, true);
        break;
    case cmd::kLockZoom:
        zoomLocked_ = !zoomLocked_;
        if (!zoomLocked_) ApplyFit(false);
        RefreshStates();
        RefreshStatus();
        break;
    case cmd::kToggleAutoShrink:
    case cmd::kToggleAutoZoom: {
        int32_t& option = command == cmd::kToggleAutoShrink ? options_.AutoShrink : options_.AutoZoom;
        option = !option;
        if (!option)
            zoomFactor_ = 1.0;
        else
            zoomLocked_ = false;
        if (readAhead_ && !readAhead_->IsLoading()) readAhead_->ReleaseAll();
        ComputeMaximumDecodeSize();
        ApplyFit(false);
        RefreshStates();
        break;
    }
    case cmd::kZoomToSelection:
        if (view_.Selecting()) {
            view_.CancelSelection();
        } else {
            view_.SetSelectionMode(true);
            zoomToSelectionArmed_ = true;
            SetCapture(view_.Window());
            SetCursor(selectCursor_);
        }
        break;
    case cmd::kRemoveSelection:
        SetRectEmpty(&selection_);
        InvalidateRect(view_.Window(), nullptr, FALSE);
        break;
    case cmd::kFullScreen:
        ToggleFullScreen();
        break;
    case cmd::kShowToolBar:
        options_.ViewerToolBar = !options_.ViewerToolBar;
        toolBarShown_ = options_.ViewerToolBar != 0;
        ShowWindow(toolBar_, toolBarShown_ && !IsFullScreen() ? SW_SHOW : SW_HIDE);
        Layout();
        RefreshStates();
        break;
    case cmd::kShowStatusBar:
        options_.ViewerStatBar = !options_.ViewerStatBar;
        statusBarShown_ = options_.ViewerStatBar != 0;
        ShowWindow(statusBar_, statusBarShown_ && !IsFullScreen() ? SW_SHOW : SW_HIDE);
        Layout();
        RefreshStates();
        break;
    case cmd::kShowMenuBar:
        options_.ViewerMenu = !options_.ViewerMenu;
        if (!IsFullScreen()) SetMenu(frame_, options_.ViewerMenu ? menuBar_ : nullptr);
        if (options_.AutoSizeWindow) AutoSize();
        Layout();
        break;
    case cmd::kClose:
        CloseCurrent();
        break;
    case cmd::kCloseAll:
        CloseAll();
        if (options_.AutoSizeWindow && !IsZoomed(frame_))
            AutoSize();
        else if (IsFullScreen())
            LeaveFullScreen();
        break;
    case cmd::kReload:
        Reload();
        break;
    case cmd::kSlideShow:
        SlideShowStartStop();
        RefreshStates();
        break;
    case cmd::kSlideNext:
        SlideStep(false);
        break;
    case cmd::kSlidePrevious:
        SlideStep(true);
        break;
    case cmd::kBrowse:
        if (!options_.DisableBrowser) Browse(true);
        break;
    case cmd::kEscape:
        Escape();
        break;
    case cmd::kExit:
        Exit();
        break;
    case cmd::kMinimize:
        ShowWindow(frame_, SW_MINIMIZE);
        break;
    case cmd::kSaveWindowPosition:
        if (!IsFullScreen()) SaveWindowPlacement(kOptionsKeyPath, kPlacementValue, frame_);
        break;
    case cmd::kSaveSequence:
        SaveSequence();
        break;
    case cmd::kAbout:
    case cmd::kOptions:
    case cmd::kCopyTo:
    case cmd::kMoveTo:
    case cmd::kDelete:
        RunDialogCommand(command);
        break;
    case cmd::kHelpContents:
        WinHelpA(frame_, "Pixora32.hlp", HELP_FINDER, 0);
        break;
    case cmd::kHelpTopic:
        WinHelpA(frame_, "Pixora32.hlp", HELP_CONTEXT, 3);
        break;
    case cmd::kOpen:
        OpenFilesCommand();
        break;
    case cmd::kPrint:
        PrintCurrent();
        break;
    case cmd::kPageSetup:
        RunPrintOptionsDialog(instance_, frame_, &options_.Print, true, false);
        break;
    case cmd::kSaveAs:
    case cmd::kRename:
    case cmd::kDescribe:
    case cmd::kCut:
    case cmd::kCopyPicture:
    case cmd::kPaste:
    case cmd::kWallpaper:
    case cmd::kWallpaperCentred:
    case cmd::kWallpaperTiled:
    case cmd::kWallpaperRestore:
    case cmd::kOpenDefault:
    case cmd::kEditDefault:
    case cmd::kOpenWith:
    case cmd::kEditWith:
    case cmd::kHomePage:
        NotAvailable(command);
        break;
    default:
        break;
    }
    if (snap) SnapCursorAfter(command, button);
}

void ViewerWindow::RunDialogCommand(int command) {
    // No picture may change behind the dialog; the show goes on afterwards
    // while there is still more than one file to show.
    const bool wasRunning = slideRunning_;
    StopSlideShow();
    switch (command) {
    case cmd::kAbout:
        AboutBox();
        break;
    case cmd::kOptions:
        if (!options_.DisableOptions) OptionsDialog();
        break;
    default:
        NotAvailable(command);
        break;
    }
    if (wasRunning && !slideRunning_ && list_.Count() > 1) StartSlideShow();
}

LRESULT ViewerWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Older systems' wheel driver posts its own registered message: the
    // delta alone in wParam, the keys read from the keyboard state.
    const UINT wheelRoll = WheelRollMessage();
    if (wheelRoll && message == wheelRoll) {
        const WORD keys = static_cast<WORD>((GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0) |
                                            (GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0));
        return HandleMessage(WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<WORD>(static_cast<short>(wParam))), lParam);
    }
    switch (message) {
    case WM_COMMAND:
        if (lParam == 0 || reinterpret_cast<HWND>(lParam) == toolBar_) {
            OnCommand(LOWORD(wParam));
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == cmd::kAlwaysOnTop || wParam == cmd::kAlwaysOnTop) {
            options_.AlwaysOnTop = !options_.AlwaysOnTop;
            SetTopmost(options_.AlwaysOnTop != 0);
            CheckMenuItem(GetSystemMenu(frame_, FALSE), cmd::kAlwaysOnTop,
                          MF_BYCOMMAND | (options_.AlwaysOnTop ? MF_CHECKED : MF_UNCHECKED));
            return 0;
        }
        if ((wParam & 0xFFF0) == SC_MAXIMIZE || ((wParam & 0xFFF0) == SC_RESTORE && !IsIconic(frame_)))
            userResized_ = true;
        break;
    case WM_SIZING:
        userResized_ = true;
        break;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED) {
            StopSlideShow();
            return 0;
        }
        if (toolBar_) SendMessageA(toolBar_, TB_AUTOSIZE, 0, 0);
        if (statusBar_) SendMessageA(statusBar_, WM_SIZE, 0, 0);
        Layout();
        if (userResized_ && !zoomLocked_) {
            ComputeMaximumDecodeSize();
            ApplyFit(true);
        }
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        const bool bars = toolBarShown_ || statusBarShown_;
        info->ptMinTrackSize.x = bars ? 455 : 330;
        info->ptMinTrackSize.y = bars ? 150 : 100;
        return 0;
    }
    case WM_TIMER:
        if (wParam == viewer_res::kSlideTimer) {
            SlideTick();
        } else if (wParam == viewer_res::kStartupTimer) {
            KillTimer(frame_, viewer_res::kStartupTimer);
            exitAfterDelete_ = false;
            if (list_.Empty()) ShowWithoutPicture(true);
        }
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: {
        const bool down = message == WM_KEYDOWN;
        int arrow = -1;
        switch (wParam) {
        case VK_UP: case VK_NUMPAD8: arrow = 0; break;
        case VK_DOWN: case VK_NUMPAD2: arrow = 1; break;
        case VK_LEFT: case VK_NUMPAD4: arrow = 2; break;
        case VK_RIGHT: case VK_NUMPAD6: arrow = 3; break;
        case 'B':
        case 'T': {
            // Held, the bar shows; released without Shift it goes back to its
            // option. Released with Shift (after Ctrl+Shift+B or T toggled
            // the option) it stays as the command left it.
            HWND bar = wParam == 'B' ? statusBar_ : toolBar_;
            const bool option = wParam == 'B' ? statusBarShown_ : toolBarShown_;
            if (bar && (down || GetKeyState(VK_SHIFT) >= 0)) {
                ShowWindow(bar, down || (option && !IsFullScreen()) ? SW_SHOW : SW_HIDE);
                Layout();
            }
            break;
        }
        case 'M':
            // Once per press, not again for the key's auto-repeat.
            if (down && !(lParam & (1 << 30))) {
                if (!GetMenu(frame_)) SetMenu(frame_, menuBar_);
                PostMessageA(frame_, WM_SYSCOMMAND, SC_KEYMENU, 0);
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
            if (view_.Window() && WindowFromPoint(p) == view_.Window()) {
                if (down) {
                    SetCursor(selectCursor_);
                } else {
                    ScreenToClient(view_.Window(), &p);
                    SendMessageA(view_.Window(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
                }
            }
            break;
        }
        }
        if (arrow >= 0) arrows_[arrow] = down;
        return 0;
    }
    case WM_EXITMENULOOP:
        if (!options_.ViewerMenu || IsFullScreen()) SetMenu(frame_, nullptr);
        if (statusBar_) SendMessageA(statusBar_, SB_SIMPLE, FALSE, 0);
        return 0;
    case WM_ENTERMENULOOP:
        if (statusBar_) SendMessageA(statusBar_, SB_SIMPLE, TRUE, 0);
        return 0;
    case WM_MENUSELECT:
        if (statusBar_) {
            char text[256] = {};
            if (!(HIWORD(wParam) & MF_POPUP)) LoadStringA(instance_, LOWORD(wParam), text, sizeof(text));
            SendMessageA(statusBar_, SB_SETTEXTA, 255 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(text));
        }
        return 0;
    case WM_INITMENUPOPUP:
        RefreshStates();
        EnableMenuItem(reinterpret_cast<HMENU>(wParam), cmd::kPaste,
                       MF_BYCOMMAND | (IsClipboardFormatAvailable(CF_HDROP) ? MF_ENABLED : MF_GRAYED));
        return 0;
    case WM_KILLFOCUS:
        arrows_[0] = arrows_[1] = arrows_[2] = arrows_[3] = false;
        break;
    case WM_MOUSEWHEEL: {
        const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        const UINT keys = GET_KEYSTATE_WPARAM(wParam);
        if (keys & MK_CONTROL)
            OnCommand(delta > 0 ? cmd::kZoomIn : cmd::kZoomOut);
        else if (keys & MK_SHIFT)
            OnCommand(delta > 0 ? cmd::kPreviousPage : cmd::kNextPage);
        else
            OnCommand(delta > 0 ? cmd::kPreviousImage : cmd::kNextImage);
        return 0;
    }
    case WM_DROPFILES:
        DropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_CONTEXTMENU: {
        POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (lParam == -1) {
            RECT client;
            GetClientRect(frame_, &client);
            p = {client.right / 2, client.bottom / 2};
            ClientToScreen(frame_, &p);
        }
        // With Shift or Ctrl the shell's own menu of the file is asked for;
        // until the shell's menus are wired in it cannot be shown: a beep.
        if (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0) {
            MessageBeep(MB_OK);
            return 0;
        }
        ShowContextMenu(p);
        return 0;
    }
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == view_.Window() && header->code == NM_DBLCLK && !options_.DisableBrowser) {
            Browse(true);
            return 0;
        }
        if (header->code == TTN_GETDISPINFOA && options_.ToolTips) {
            auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            if (const int text = ToolTipStringId(static_cast<int>(header->idFrom))) {
                info->hinst = instance_;
                info->lpszText = MAKEINTRESOURCEA(text);
            }
            return 0;
        }
        if (header->hwndFrom == toolBar_ && header->code == TBN_GETINFOTIPA) return 0;
        if (header->hwndFrom == toolBar_ && header->code == NM_CUSTOMDRAW)
            return toolBarArt_.Draw(reinterpret_cast<NMTBCUSTOMDRAW*>(lParam));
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
        if (LOWORD(wParam) != WA_INACTIVE && IsFullScreen() && options_.BlankCursor)
            SetCursor(nullptr);
        else if (LOWORD(wParam) == WA_INACTIVE)
            view_.CancelSelection();
        break;
    case WM_MOUSEMOVE:
        if (IsFullScreen() && options_.BlankCursor && GetFocus() == frame_ && IsRectEmpty(&selection_) &&
            !(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL)))
            SetCursor(nullptr);
        else if (view_.SelectionMode() || GetKeyState(VK_SHIFT) < 0)
            SetCursor(selectCursor_);
        else
            SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return 0;
    case WM_SYSCOLORCHANGE:
        if (toolBar_) SendMessageA(toolBar_, message, wParam, lParam);
        if (statusBar_) SendMessageA(statusBar_, message, wParam, lParam);
        if (view_.Window()) SendMessageA(view_.Window(), message, wParam, lParam);
        break;
    case WM_DISPLAYCHANGE:
        Reload();
        if (IsFullScreen()) {
            if (IsWindowVisible(frame_) && !IsIconic(frame_)) {
                LeaveFullScreen();
                EnterFullScreen();
            } else {
                displayChangePending_ = true;
            }
        }
        if (readAhead_ && !readAhead_->IsLoading()) readAhead_->ReleaseAll();
        return 0;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED: {
        if (message == WM_PALETTECHANGED && reinterpret_cast<HWND>(wParam) == frame_) return 0;
        ImageDocument* d = CurrentDocument();
        HPALETTE palette = d ? static_cast<HPALETTE>(d->Palette(view_.CurrentFrame())) : nullptr;
        if (!palette) return 0;
        HDC dc = GetDC(frame_);
        HPALETTE old = SelectPalette(dc, palette, message == WM_PALETTECHANGED);
        const UINT changed = RealizePalette(dc);
        SelectPalette(dc, old, TRUE);
        ReleaseDC(frame_, dc);
        if (changed) InvalidateRect(view_.Window(), nullptr, FALSE);
        return changed ? TRUE : FALSE;
    }
    // Around the picture (or with none) the frame's own client shows: the
    // middle button and a double click work there as over the picture.
    case WM_MBUTTONDOWN:
        OnCommand(cmd::kFullScreen);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (!options_.DisableBrowser) Browse(true);
        return 0;
    case WM_CLOSE:
        Escape();
        return 0;
    case viewer_res::kFileIconMessage: {
        FileIconAnswer answer = TakeFileIconAnswer(lParam);
        ImageDocument* d = CurrentDocument();
        if (!statusIcon_ && answer.icon && d && answer.path == d->FileName()) {
            statusIcon_ = answer.icon;
            statusIconPath_ = answer.path;
            RefreshStatus();
        } else if (answer.icon) {
            DestroyIcon(answer.icon);
        }
        return 0;
    }
    case WM_NCDESTROY:
        SetWindowLongPtrA(frame_, 0, 0);
        frame_ = nullptr;
        break;
    }
    return DefWindowProcA(frame_, message, wParam, lParam);
}
