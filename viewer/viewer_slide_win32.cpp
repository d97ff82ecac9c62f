// The slide show: the timer, its ticks (waiting for the read-ahead picture
// when asked), the slide-next and slide-previous steps, and the reaction to
// a changed set of options.
#include <cstdlib>

#include "common/options.h"
#include "resources/resource.h"
#include "viewer/viewer_timers.h"
#include "viewer/viewer_window.h"

namespace {

// The mask keeps the result within 0 to 32767, however large RAND_MAX is.
int ProcessRandom() { return std::rand() & 0x7FFF; }

}  // namespace

void ViewerWindow::StartSlideShow() {
    const int n = list_.Count();
    if (n < 2) return;
    // A new random order is built when there is none, or when a random show would start on the
    // order's last entry (position 4 of 5) with nothing left to follow.
    if (!slide_.Order().HasRandomOrder() ||
        (options_.SSSequenceMode == direction::kRandom && slide_.Order().RandomPosition(current_) == n - 1)) {
        std::srand(GetTickCount());
        slide_.Order().BuildRandom(n, current_, ProcessRandom);
    }
    // Without a timer there is no show, so a failure returns before the running state is set.
    if (!SetTimer(hwnd_, timer::kSlideTimer, options_.SSDelayMS, nullptr)) return;
    slide_.SetMove(options_.SSSequenceMode, options_.SSWrap != 0);
    ChooseReadAhead();
    slide_.SetRunning(true);
    RefreshStates();
}

// Can be called with no show running: the states are refreshed only if one was, and the window may
// already be gone.
void ViewerWindow::StopSlideShow() {
    if (hwnd_) KillTimer(hwnd_, timer::kSlideTimer);
    const bool was = slide_.Running();
    slide_.SetRunning(false);
    slide_.SetWaitingForReadAhead(false);
    if (was) RefreshStates();
}

void ViewerWindow::SlideTick() {
    RECT button = {};
    const bool snap = SnapCursorBefore(IDM_SLIDE_SHOW, &button);
    ImageDocument* d = CurrentDocument();
    if (d && d->IsLoading()) return;  // the periodic timer ticks again
    // With SSAutoFlipReady set, the show holds the present picture until the next is decoded. The
    // periodic timer is stopped meanwhile, so it will not retry by itself; the show still counts
    // as running and the waiting flag marks the pause.
    if (options_.SSAutoFlipReady && loads_.ReadAhead() && loads_.ReadAhead()->IsLoading()) {
        slide_.SetWaitingForReadAhead(true);
        KillTimer(hwnd_, timer::kSlideTimer);
        return;
    }
    slide_.SetWaitingForReadAhead(false);
    // Set again at each move, so changed options take effect and the reversed direction left by a
    // step back does not last.
    slide_.SetMove(options_.SSSequenceMode, options_.SSWrap != 0);
    std::srand(GetTickCount());
    const int next = slide_.Order().NextIndex(slide_.Direction(), slide_.Wrap(), list_.Count(), current_, ProcessRandom);
    // An unchanged index means there is nowhere to go; the picture is not shown again, but
    // AfterMove still runs.
    if (next != current_) {
        ShowIndex(next);
        AfterMove();
    } else {
        AfterMove();
    }
    exitAfterDelete_ = false;
    if (snap) SnapCursorAfter(IDM_SLIDE_SHOW, button);
}

void ViewerWindow::SlideStep(bool previous) {
    const int n = list_.Count();
    if (n < 2) return;
    const bool random = options_.SSSequenceMode == direction::kRandom;
    // Random order without wrap has two ends: with 5 files, a step forward is refused at position
    // 4 and a step back at position 0 or before any order exists. The refusal comes before the
    // timer is touched, so a running show keeps its rhythm.
    if (random && !options_.SSWrap) {
        if (!previous && slide_.Order().HasRandomOrder() && slide_.Order().RandomPosition(current_) == n - 1) return;
        if (previous && (!slide_.Order().HasRandomOrder() || slide_.Order().RandomPosition(current_) == 0)) return;
    }
    // Stopped here and set again at the end, so that the picture stepped to gets a full delay
    // instead of what was left of the old one.
    if (slide_.Running()) KillTimer(hwnd_, timer::kSlideTimer);
    slide_.SetWaitingForReadAhead(false);
    slide_.SetMove(previous ? SlideShowState::Reverse(options_.SSSequenceMode) : options_.SSSequenceMode, options_.SSWrap != 0);
    std::srand(GetTickCount());
    const int next = slide_.Order().NextIndex(slide_.Direction(), slide_.Wrap(), n, current_, ProcessRandom);
    if (next != current_) ShowIndex(next);
    AfterMove();
    if (slide_.Running()) SetTimer(hwnd_, timer::kSlideTimer, options_.SSDelayMS, nullptr);
}

// Hands the view its settings, then compares with the former options to find the costlier work.
// Reasons to reload are collected in one flag, so several changes decode the picture again only
// once.
void ViewerWindow::ApplyOptions(const Options& before) {
    view_.SetDeviceDependent(options_.UseDDB != 0);
    view_.SetDither(options_.Dither8, options_.Dither16);
    view_.SetGamma(options_.GammaCorrect ? options_.GammaValue : 1.0);
    view_.SetColorProfiles(options_.ColorProfiles != 0);
    view_.SetAutoOrient(options_.AutoOrient != 0);
    toolBarShown_ = options_.ViewerToolBar != 0;
    statusBarShown_ = options_.ViewerStatBar != 0;
    // The flag keeps the user's wish while full screen hides the bar.
    if (toolBar_) ShowWindow(toolBar_, toolBarShown_ && !IsFullScreen() ? SW_SHOW : SW_HIDE);
    if (statusBar_) ShowWindow(statusBar_, statusBarShown_ && !IsFullScreen() ? SW_SHOW : SW_HIDE);
    bool reload = false;
    if (hwnd_ && IsWindowVisible(hwnd_)) {
        if (before.FullScreenMode != options_.FullScreenMode) {
            // Kept across the toggle, so the option ends with the chosen value whatever
            // ToggleFullScreen writes to it.
            const int wanted = options_.FullScreenMode;
            ToggleFullScreen();
            options_.FullScreenMode = wanted;
        }
        // The window is resized only where its size is free to follow the picture: not with a
        // locked zoom, maximised or in full screen.
        if ((before.AutoSizeWindow != options_.AutoSizeWindow || before.ViewerToolBar != options_.ViewerToolBar ||
             before.ViewerStatBar != options_.ViewerStatBar) &&
            !zoom_.Locked() && !IsZoomed(hwnd_) && !IsFullScreen())
            ApplyFit(false, false), AutoSize();
        exitAfterDelete_ = options_.ExitAfterDelete != 0;
        ImageDocument* d = CurrentDocument();
        const bool deep = d && d->CurrentPage() && d->CurrentPage()->colorClass > 8;
        // A change of dithering alone reloads only a picture whose colorClass is above 8.
        if ((before.Dither8 != options_.Dither8 || before.Dither16 != options_.Dither16) && deep) reload = true;
        if (before.GammaCorrect != options_.GammaCorrect || before.GammaValue != options_.GammaValue ||
            before.UseDDB != options_.UseDDB || before.ColorProfiles != options_.ColorProfiles)
            reload = true;
        if (before.DisableGIFAnim != options_.DisableGIFAnim) {
            view_.SetAnimate(!options_.DisableGIFAnim);
            if (loads_.ReadAhead() && IsAnimationKind(loads_.ReadAhead()->Kind())) reload = true;
        }
        if (before.AutoShrink != options_.AutoShrink || before.AutoZoom != options_.AutoZoom) {
            // A finished read-ahead is released before the decode size is worked out anew; one
            // still loading is left alone.
            if (loads_.ReadAhead() && !loads_.ReadAhead()->IsLoading()) loads_.ReadAhead()->ReleaseAll();
            ComputeMaximumDecodeSize();
            if (!zoom_.Locked()) ApplyFit(false);
        }
        ApplyTopmost();
    }
    if (before.ViewerMenu != options_.ViewerMenu && !IsFullScreen()) {
        SetMenu(hwnd_, options_.ViewerMenu ? menuBar_ : nullptr);
        if (options_.AutoSizeWindow) AutoSize();
    }
    if (reload) {
        ReloadCurrent();
        if (loads_.ReadAhead() && !loads_.ReadAhead()->IsLoading()) loads_.ReadAhead()->ReleaseAll();
    }
    // Comes last, after the bars, menu and picture have settled, and runs even when nothing was
    // reloaded.
    Layout();
    RefreshStatus();
    SetFrameTitle();
}
