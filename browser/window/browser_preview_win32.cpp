/*
 * Shows the focused image of the file list in a child control with a thin frame, and keeps
 * picture, list item and placement in step. FollowFocus clears the pane when the focus moves and
 * starts a delay; OnTimer then runs ShowPreview, which identifies the file, copies its header
 * values to the item, hands the document to the control and starts the paced load. PlaceControl
 * positions or hides the two windows. The shared state is shownPath_, which decides whether a load
 * can be skipped and whether changed settings or a resized area need a new one.
 */
#include "browser/window/browser_preview.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "browser/file_item.h"
#include "browser/file_list.h"
#include "browser/folder_model.h"
#include "browser/folder_stores.h"
#include "browser/window/browser_context.h"
#include "common/options.h"
#include "resources/resource.h"
#include "ui/screen.h"

namespace {

preview::Box ToBox(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// An id the menu does not hold is passed over, so menus with only some of the commands can be
// given.
void Check(HMENU menu, int id, bool on) {
    CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}


}  // namespace

BrowserPreview::BrowserPreview(BrowserContext& context) : context_(context) {}

BrowserPreview::~BrowserPreview() { Destroy(); }

// Windows that already exist are kept, so a second call fills in what is missing. If the control
// cannot be made, the frame stays until Destroy removes it; without a frame the picture can still
// be placed, as the other methods test frame_ first.
bool BrowserPreview::Create() {
    HWND parent = context_.Frame();
    if (!parent) return false;
    if (!frame_) {
        frame_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_CLIPSIBLINGS | SS_BLACKFRAME, 0, 0, 0, 0, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_BROWSER_PREVIEW_FRAME)),
                                 context_.Instance(), nullptr);
    }
    if (!view_.Handle() && !view_.Create(context_.Instance(), parent, IDC_BROWSER_PREVIEW_IMAGE)) return false;
    ShowWindow(view_.Handle(), SW_HIDE);
    // The picture lies above its frame.
    SetWindowPos(view_.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ApplySettings();
    return frame_ != nullptr;
}

void BrowserPreview::Destroy() {
    // The timer belongs to the browser window and would outlive the control, so it is stopped
    // first.
    StopDelay();
    view_.Destroy();
    if (frame_) DestroyWindow(frame_);
    frame_ = nullptr;
    shownPath_.clear();
}

void BrowserPreview::ApplySettings() {
    const Options& o = context_.Settings();
    view_.SetDither(o.Dither8Preview, o.Dither16Preview);
    view_.SetGamma(o.GammaCorrect ? o.GammaValue : 1.0);
    view_.SetDeviceDependent(o.UseDDB != 0);
    view_.SetAnimate(o.DisableGIFAnim == 0);
    if (!shownPath_.empty()) ShowPreview(true);
}

std::string BrowserPreview::FocusedPath(FileItem** item) {
    *item = context_.FocusedItem();
    if (!*item) return std::string();
    return (*item)->FullPath(context_.Folder().Folder(), false);
}

void BrowserPreview::ShowPreview(bool force) {
    FileItem* item = nullptr;
    const std::string path = FocusedPath(&item);
    const Options& o = context_.Settings();
    // An item whose kind is negative is not opened at all; the pane is just cleared.
    if (!preview::IsShown(o) || !item || item->kind < 0 || path.empty()) {
        ClearPreview();
        return;
    }
    if (!force && view_.Document() && _stricmp(path.c_str(), shownPath_.c_str()) == 0) return;
    view_.SetDocument(nullptr, true, true, false);
    // Must be set before the calls below: UpdateCommandStates leads to FollowFocus, which would
    // otherwise see a different path, clear the pane and start the delay again.
    shownPath_ = path;

    const bool camera = context_.CameraMode() && item->thumbnail && !item->thumbnail->Empty();
    auto document = std::make_unique<ImageDocument>();
    if (camera) {
        const Image& picture = *item->thumbnail;
        PackedBitmap packed;
        packed.info = picture.Header();
        packed.pixels = picture.Pixels();
        packed.size = static_cast<size_t>(picture.Stride()) * static_cast<size_t>(picture.Height());
        // On failure the control gets no document and PlaceControl hides it, yet shownPath_ stays
        // set, so FollowFocus does not try the same item again.
        if (!document->AdoptBitmaps(&packed, nullptr)) document.reset();
    } else {
        document->SetFileName(path.c_str());
        document->Identify();
        // Has to come before LoadLimit, which works from the width and height that the header has
        // just given the item.
        TakeHeader(*item, *document);
    }

    const RECT& a = area_;
    const preview::Size limit = preview::LoadLimit(o.PreviewMode, {item->width, item->height},
                                                   {a.right - a.left, a.bottom - a.top});
    view_.SetMaximumSize(limit.width, limit.height);
    view_.SetHalftone(ScreenBitsPerPixel() == 8 && o.LVStyle == kThumbnailViewStyle);
    // Ownership passes to the control here, so the local pointer is empty from now on and later
    // steps ask the control for its document.
    view_.SetDocument(document.release(), true, true, true);
    context_.UpdateCommandStates();

    if (item->kind < 0) {
        ClearPreview();
        MarkNotImage(*item);
        return;
    }
    if (!camera) {
        // The first step begins the load at the size asked for; the pacing
        // thread asks for the rest.
        view_.LoadStep(1, true);
        if (view_.Document()) view_.StartPacing(THREAD_PRIORITY_NORMAL);
    }
    PlaceControl();
}

void BrowserPreview::TakeHeader(FileItem& item, ImageDocument& document) {
    const int kind = document.Kind();
    const int width = kind >= 0 ? document.NativeWidth(0) : 0;
    const int height = kind >= 0 ? document.NativeHeight(0) : 0;
    const int colourClass = kind >= 0 ? document.ColorClassOf(0) : 0;
    // Unchanged values end here, so showing a known picture neither marks the stored descriptions
    // as changed nor notifies the context.
    if (item.kind == kind && item.width == width && item.height == height && item.colourClass == colourClass) return;
    item.kind = kind;
    item.width = width;
    item.height = height;
    item.colourClass = colourClass;
    if (context_.Settings().CacheImgDim && context_.Stores()) context_.Stores()->MarkDescriptionsChanged();
    context_.ItemInfoChanged(item);
}

void BrowserPreview::MarkNotImage(FileItem& item) {
    item.width = item.height = item.colourClass = 0;
    item.kind = itemkind::kNotImage;
    context_.ItemInfoChanged(item);
}

void BrowserPreview::ClearPreview() {
    view_.SetDocument(nullptr, true, true, false);
    // With no path kept, the next FollowFocus treats even the same item as new.
    shownPath_.clear();
    if (view_.Handle()) ShowWindow(view_.Handle(), SW_HIDE);
    if (frame_) ShowWindow(frame_, SW_HIDE);
}

void BrowserPreview::PlaceControl() {
    if (!view_.Handle()) return;
    const preview::Box control = preview::IsShown(context_.Settings()) && view_.Document()
                                     ? preview::PlaceInArea(ToBox(area_), {view_.ZoomedSize().cx, view_.ZoomedSize().cy})
                                     : preview::Box{};
    if (control.Width() <= 0 || control.Height() <= 0) {
        ShowWindow(view_.Handle(), SW_HIDE);
        if (frame_) ShowWindow(frame_, SW_HIDE);
        return;
    }
    view_.Place(control.left, control.top, control.Width(), control.Height());
    ShowWindow(view_.Handle(), SW_SHOWNA);
    if (!frame_) return;
    const preview::Box around = preview::FrameAround(control);
    // Below the picture, so only its one-pixel edge shows.
    SetWindowPos(frame_, view_.Handle(), around.left, around.top, around.Width(), around.Height(),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void BrowserPreview::SetArea(const RECT& area) {
    // Only the size matters, since the fit mode loads to suit it; a pane that merely moved keeps
    // its picture and is placed again. area_ is replaced before the reload because ShowPreview
    // reads it.
    const bool resized = area.right - area.left != area_.right - area_.left ||
                         area.bottom - area.top != area_.bottom - area_.top;
    area_ = area;
    if (resized && context_.Settings().PreviewMode == preview::kFit && !shownPath_.empty())
        ShowPreview(true);
    else
        PlaceControl();
}

void BrowserPreview::FollowFocus() {
    FileItem* item = nullptr;
    const std::string path = FocusedPath(&item);
    if (_stricmp(path.c_str(), shownPath_.c_str()) == 0) return;
    ClearPreview();
    if (!context_.Settings().AutoPreview) return;
    const UINT delay = static_cast<UINT>(std::max(0, context_.Settings().AutoPrevDelay));
    // Each move restarts the one timer: only the item the focus rests on loads.
    if (SetTimer(context_.Frame(), kDelayTimer, delay, nullptr)) {
        delayRunning_ = true;
    } else {
        // No timer could be had, so the item is shown without the delay.
        ShowPreview(false);
    }
}

void BrowserPreview::OnTimer() {
    // Windows timers repeat, so this one is stopped before the load and fires once for each start.
    StopDelay();
    ShowPreview(false);
}

void BrowserPreview::StopDelay() {
    if (delayRunning_ && context_.Frame()) KillTimer(context_.Frame(), kDelayTimer);
    delayRunning_ = false;
}

void BrowserPreview::ReleaseFile(const std::string& /*path*/) {
    // Any running load goes: the caller may be about to change several files.
    StopDelay();
    ImageDocument* d = view_.Document();
    if (!d || !d->IsLoading()) return;
    // Pacing stops first, so that no further step is asked of a load being ended. The document and
    // shownPath_ stay, so FollowFocus does not start the same file again.
    view_.StopPacing();
    d->EndLoad(false);
    if (view_.Handle()) InvalidateRect(view_.Handle(), nullptr, FALSE);
}

void BrowserPreview::SetAutoPreview(bool on) {
    context_.Settings().AutoPreview = on ? 1 : 0;
    if (on)
        ShowPreview(false);
    else
        ClearPreview();
    UpdateCheckMarks(GetMenu(context_.Frame()));
}

void BrowserPreview::SetMode(int mode) {
    context_.Settings().PreviewMode = mode;
    // Forced, since the path is the same but the size to load depends on the mode.
    ShowPreview(true);
    UpdateCheckMarks(GetMenu(context_.Frame()));
}

bool BrowserPreview::OnCommand(int id) {
    switch (id) {
    case IDM_BROWSER_PREVIEW:
        ShowPreview(true);
        return true;
    case IDM_BROWSER_AUTO_PREVIEW:
        SetAutoPreview(!context_.Settings().AutoPreview);
        return true;
    default:
        break;
    }
    const int mode = preview::ModeForCommand(id, context_.Settings().PreviewMode);
    // A negative mode means the id is not one of the pane's, and false leaves it to the caller.
    if (mode < 0) return false;
    SetMode(mode);
    return true;
}

bool BrowserPreview::OnNotify(const NMHDR& header) {
    if (!view_.Handle() || header.hwndFrom != view_.Handle()) return false;
    // SendMessage returns only after the frame has dealt with the command; the control's other
    // notices are taken without any action.
    if (header.code == NM_DBLCLK) SendMessageA(context_.Frame(), WM_COMMAND, MAKEWPARAM(IDM_BROWSER_VIEW, 0), 0);
    return true;
}

bool BrowserPreview::OnContextMenu(HWND window, POINT screen) {
    int menuId = 0;
    if (window && window == view_.Handle())
        menuId = IDR_BROWSER_PREVIEW_MENU;
    else if (window && (window == context_.Frame() || window == frame_))
        menuId = IDR_BROWSER_BACKGROUND_MENU;
    else
        return false;
    // Both coordinates are -1 when the menu was asked for from the keyboard; it then opens at the
    // mouse pointer.
    if (screen.x == -1 && screen.y == -1) GetCursorPos(&screen);
    ShowMenu(menuId, screen);
    return true;
}

void BrowserPreview::ShowMenu(int menuId, POINT screen) {
    HMENU bar = LoadMenuA(context_.Instance(), MAKEINTRESOURCEA(menuId));
    if (!bar) return;
    HMENU popup = GetSubMenu(bar, 0);
    UpdateCheckMarks(popup);
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, context_.Frame(), nullptr);
    // The popup belongs to bar and is destroyed with it. The choice reaches the frame as a
    // WM_COMMAND of its own, so the menu is no longer needed.
    DestroyMenu(bar);
}

void BrowserPreview::UpdateCheckMarks(HMENU menu) const {
    if (!menu) return;
    const Options& o = context_.Settings();
    const int checked = preview::CommandForMode(o.PreviewMode);
    // The loop needs the mode ids from fit to eighth to be consecutive. The location ids below
    // must likewise follow PreviewLoc: a value of 1 checks IDM_BROWSER_PREVIEW_LEFT + 1.
    for (int id = IDM_BROWSER_PREVIEW_FIT; id <= IDM_BROWSER_PREVIEW_EIGHTH; ++id) Check(menu, id, id == checked);
    Check(menu, IDM_BROWSER_AUTO_PREVIEW, o.AutoPreview != 0);
    Check(menu, IDM_BROWSER_PREVIEW_PANE, o.BrowserPreview != 0);
    for (int place = 0; place <= 2; ++place) Check(menu, IDM_BROWSER_PREVIEW_LEFT + place, o.PreviewLoc == place);
}
