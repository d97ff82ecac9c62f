// The pages only the browser's Options sheet shows.
#include "output/options_pages.h"

#include <commdlg.h>

#include <cstring>

#include "output/options_sheet.h"
#include "resources/resource.h"
#include "ui/handles.h"
#include "ui/message_boxes.h"

namespace {

// The range goes in before the position, because a trackbar cuts a position to its current range,
// and a new one runs from 0 to 100: a thumbnail width of 150 sent first would end up as 100. Only
// the last message asks for a redraw, so the control is painted once with its final state.
void SetSlider(HWND slider, int low, int high, int ticks, int page, int position) {
    SendMessageW(slider, TBM_SETRANGE, FALSE, MAKELPARAM(low, high));
    SendMessageW(slider, TBM_SETTICFREQ, ticks, 0);
    SendMessageW(slider, TBM_SETPAGESIZE, 0, page);
    SendMessageW(slider, TBM_SETPOS, TRUE, position);
}

int SliderPosition(HWND slider) { return static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0)); }

// Purely table-driven: it overrides no hook, so OptionsPage alone moves these settings between the
// controls and the record. A further check box needs a control in the template and a row in
// checks_.
class BrowserPage : public OptionsPage {
public:
    explicit BrowserPage(OptionsSheetState& state) : OptionsPage(IDD_OPTIONS_BROWSER, 0, state) {
        checks_ = {Flag(IDC_OPT_REMEMBER_DIR, &Options::RememberDir),
                   Flag(IDC_OPT_BROWSER_TOOL_BAR, &Options::BrowserToolBar),
                   Flag(IDC_OPT_BROWSER_STATUS_BAR, &Options::BrowserStatBar),
                   Flag(IDC_OPT_BROWSER_MENU, &Options::BrowserMenu),
                   Flag(IDC_OPT_BROWSER_PATH_BOX, &Options::BrowserPathBox),
                   Flag(IDC_OPT_BROWSER_FOLDER_TREE, &Options::BrowserFolderTree),
                   Flag(IDC_OPT_BROWSER_SHORTCUTS, &Options::BrowserShortcuts),
                   Flag(IDC_OPT_BROWSER_PREVIEW, &Options::BrowserPreview),
                   Flag(IDC_OPT_AUTO_HIDE_PREVIEW, &Options::AutoHidePreview),
                   Flag(IDC_OPT_BROWSER_FULL_PATH, &Options::BrowserShowFullPath),
                   Flag(IDC_OPT_CLICK_RENAME, &Options::ClickRename),
                   Flag(IDC_OPT_CLICK_DESCRIBE, &Options::ClickDescribe)};
        // The three buttons share one field. On apply the checked one writes its value, so
        // SaveBrowserWindow becomes 0, 1 or 2. A stored value outside these checks no button, and
        // the field then stays as it was unless the user picks one.
        radios_ = {{IDC_OPT_SAVE_WINDOW_NEITHER, &Options::SaveBrowserWindow, 0},
                   {IDC_OPT_SAVE_WINDOW_SIZE, &Options::SaveBrowserWindow, 1},
                   {IDC_OPT_SAVE_WINDOW_PLACE, &Options::SaveBrowserWindow, 2}};
    }
};

// The tables carry most settings; the hooks add the preview delay slider, which no table type
// covers, and a question about the highlight colours on 8-bit screens.
class FileListPage : public OptionsPage {
public:
    explicit FileListPage(OptionsSheetState& state) : OptionsPage(IDD_OPTIONS_FILE_LIST, 1, state) {
        checks_ = {Flag(IDC_OPT_SHOW_IMAGES_ONLY, &Options::ShowImgOnly),
                   Flag(IDC_OPT_SHOW_HIDDEN, &Options::ShowHidden),
                   Flag(IDC_OPT_SHOW_DRIVES, &Options::ShowDrives),
                   Flag(IDC_OPT_USE_SYSTEM_ICONS, &Options::UseSysIcons),
                   Flag(IDC_OPT_AUTO_SIZE_COLUMNS, &Options::AutoSizeColumns),
                   Flag(IDC_OPT_AUTO_PREVIEW, &Options::AutoPreview),
                   Flag(IDC_OPT_CACHE_DIMENSIONS, &Options::CacheImgDim),
                   Flag(IDC_OPT_GRID_LINES, &Options::GridLines),
                   Flag(IDC_OPT_FULL_ROW_SELECT, &Options::FullRowSelect),
                   Flag(IDC_OPT_AUTO_REFRESH, &Options::AutoRefresh),
                   Flag(IDC_OPT_AUTO_REFRESH_SELECT, &Options::AutoRefreshSelect)};
        // The blanks pad the shorter items to the width of the longest.
        lists_ = {
            {IDC_OPT_PREVIEW_MODE, &Options::PreviewMode, {L"满屏", L"1/2", L"1/4", L"1/8", L"自动"}},
            {IDC_OPT_READ_HEADERS,
             &Options::ReadImgHdrs,
             {L"从不            ", L"总是            ", L"只在硬盘上      ", L"除软盘和光盘以外"}},
            {IDC_OPT_HILITE_FILES,
             &Options::HiliteImageFiles,
             {L"不突出        ", L"一种颜色      ", L"每种图片一种颜色"}},
            {IDC_OPT_REFRESH_PLACEMENT, &Options::RefreshNewPlacement, {L"列表顶部  ", L"列表底部  ", L"排序位置  "}}};
    }

private:
    // Index of the third item of the highlight list, one colour for each kind of picture. It has
    // to follow any reordering of that list, as does the fallback to the item before it in
    // OnCommand.
    static constexpr int kSeveralColours = 2;

    void OnInit() override {
        // The slider counts in tenths of the stored value, so its 0 to 99 stand for 0 to 990.
        // OnApply multiplies by 10 again: a stored 255 shows as 25 and is written back as 250, and
        // anything above 990 comes back as 990.
        SetSlider(Item(IDC_OPT_PREVIEW_DELAY), 0, 99, 10, 10, Record().AutoPrevDelay / 10);
        const bool extras = state_.services->listViewExtras;
        // A disabled control still holds what ReadRecord put in it, so WriteRecord stores these
        // three settings again without losing the user's choice.
        for (int id : {IDC_OPT_GRID_LINES, IDC_OPT_FULL_ROW_SELECT, IDC_OPT_HILITE_FILES}) Enable(id, extras);
    }

    void OnApply() override { Record().AutoPrevDelay = SliderPosition(Item(IDC_OPT_PREVIEW_DELAY)) * 10; }

    void OnCommand(int id, int code) override {
        // Asks only when the user picks a new item on a 256-colour screen. Other depths have
        // enough colours and pass without a question.
        if (id != IDC_OPT_HILITE_FILES || code != CBN_SELCHANGE || state_.screenBits != 8) return;
        HWND list = Item(IDC_OPT_HILITE_FILES);
        if (SendMessageW(list, CB_GETCURSEL, 0, 0) != kSeveralColours) return;
        // Cancel falls back to the single colour, index 1. CB_SETCURSEL sends no CBN_SELCHANGE, so
        // this doesn't bring the question up again.
        if (MessageBoxFromStrings(state_.instance, hwnd_, IDS_HILITE_KINDS_NEED_COLOURS, IDS_HILITE_KINDS_CAPTION,
                                  MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL)
            SendMessageW(list, CB_SETCURSEL, kSeveralColours - 1, 0);
    }
};

// The three size sliders drive a live sample: a slider message invalidates the owner-drawn frame,
// and the WM_DRAWITEM that follows draws it from the slider positions. The record isn't touched
// until OnApply.
class ThumbnailsPage : public OptionsPage {
public:
    explicit ThumbnailsPage(OptionsSheetState& state) : OptionsPage(IDD_OPTIONS_THUMBNAILS, 2, state) {
        checks_ = {Flag(IDC_OPT_FOLDER_THUMBS, &Options::ShowFolderThumbs),
                   Flag(IDC_OPT_FILE_THUMBS, &Options::ShowFileThumbs),
                   Flag(IDC_OPT_CACHE_THUMBS, &Options::CacheThumbnails)};
    }

private:
    static constexpr int kImageDbLength = 256;

    void OnInit() override {
        const Options& o = Record();
        SetSlider(Item(IDC_OPT_THUMB_WIDTH), 32, 170, 20, 20, o.ThumbSize[0]);
        SetSlider(Item(IDC_OPT_THUMB_HEIGHT), 32, 130, 20, 20, o.ThumbSize[1]);
        SetSlider(Item(IDC_OPT_THUMB_BORDER), 0, 10, 1, 1, o.ThumbBorderSize);
        // EM_LIMITTEXT holds back typing only. Text put in by code, here or after the file dialog,
        // may be longer, which is why OnApply bounds its copy by the same length.
        SendMessageW(Item(IDC_OPT_IMAGE_DB), EM_LIMITTEXT, kImageDbLength, 0);
        SetDlgItemTextA(hwnd_, IDC_OPT_IMAGE_DB, o.ImageDB);
    }

    void OnApply() override {
        Options& o = Record();
        o.ThumbSize[0] = SliderPosition(Item(IDC_OPT_THUMB_WIDTH));
        o.ThumbSize[1] = SliderPosition(Item(IDC_OPT_THUMB_HEIGHT));
        o.ThumbBorderSize = SliderPosition(Item(IDC_OPT_THUMB_BORDER));
        const std::string path = ItemText(IDC_OPT_IMAGE_DB);
        // Clears the whole field first, so that no tail of a longer old path stays behind a
        // shorter new one.
        std::memset(o.ImageDB, 0, sizeof(o.ImageDB));
        std::strncpy(o.ImageDB, path.c_str(), kImageDbLength);
    }

    void OnCommand(int id, int code) override {
        if (id == IDC_OPT_IMAGE_DB_BROWSE && code == BN_CLICKED) ChooseDatabase();
    }

    INT_PTR OnOtherMessage(UINT message, WPARAM, LPARAM lParam) override {
        switch (message) {
        case WM_HSCROLL:
            // Any slider on the page changes the sample, so the sender isn't checked. The
            // background needn't be erased, since DrawSample fills the whole frame itself; erasing
            // would only add flicker.
            InvalidateRect(Item(IDC_OPT_THUMB_SAMPLE), nullptr, FALSE);
            return TRUE;
        case WM_DRAWITEM:
            // The message goes to the dialog for each owner-drawn control, so only the sample's
            // own id is answered.
            if (reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->CtlID != IDC_OPT_THUMB_SAMPLE) return FALSE;
            DrawSample(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        default:
            return FALSE;
        }
    }

    // A thumbnail cell as the sliders make it, centred in the frame.
    void DrawSample(const DRAWITEMSTRUCT& item) const {
        // Reads the sliders rather than the record, so the sample shows sizes that are not yet
        // applied.
        const int width = SliderPosition(Item(IDC_OPT_THUMB_WIDTH));
        const int height = SliderPosition(Item(IDC_OPT_THUMB_HEIGHT));
        const int border = SliderPosition(Item(IDC_OPT_THUMB_BORDER));
        RECT frame = item.rcItem;
        FillRect(item.hDC, &frame, GetSysColorBrush(COLOR_3DFACE));
        DrawEdge(item.hDC, &frame, EDGE_ETCHED, BF_RECT);
        // The border counts on both sides, plus one pixel: width 100 and border 5 give a box 111
        // wide. In a frame from 0 to 200 it starts at (200 - 111) / 2 = 44 and ends at 155.
        const int boxWidth = width + 2 * border + 1, boxHeight = height + 2 * border + 1;
        RECT box;
        box.left = (frame.left + frame.right - boxWidth) / 2;
        box.top = (frame.top + frame.bottom - boxHeight) / 2;
        box.right = box.left + boxWidth;
        box.bottom = box.top + boxHeight;
        FillRect(item.hDC, &box, GetSysColorBrush(COLOR_WINDOW));
        FrameRect(item.hDC, &box, GetSysColorBrush(COLOR_WINDOWFRAME));
        // The picture's sunken edge begins two pixels before the border ends.
        RECT picture = {box.left + border - 2, box.top + border - 2, 0, 0};
        picture.right = picture.left + width;
        picture.bottom = picture.top + height;
        FillRect(item.hDC, &picture, GetSysColorBrush(COLOR_3DSHADOW));
        DrawEdge(item.hDC, &picture, BDR_SUNKENOUTER, BF_RECT);
    }

    // The file dialog starts from the path now in the edit box and puts the chosen one back there.
    // The record changes only on apply, so cancelling the sheet drops the choice.
    void ChooseDatabase() {
        char path[MAX_PATH] = {};
        GetDlgItemTextA(hwnd_, IDC_OPT_IMAGE_DB, path, sizeof(path));
        OPENFILENAMEA request = {};
        request.lStructSize = sizeof(request);
        request.hwndOwner = hwnd_;
        // The filter list must end with two zeros: one is written out, the literal's own
        // terminator is the second.
        request.lpstrFilter = "QRN Image Databases\0*.QID\0";
        request.lpstrFile = path;
        request.nMaxFile = sizeof(path);
        request.lpstrTitle = "Select thumbnail cache file";
        request.lpstrDefExt = "qid";
        // OFN_CREATEPROMPT lets the user name a file that doesn't exist yet, after a question,
        // while its folder must already be there.
        request.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_CREATEPROMPT;
        if (GetOpenFileNameA(&request)) SetDlgItemTextA(hwnd_, IDC_OPT_IMAGE_DB, path);
    }
};

}  // namespace

// The order has to match the indexes 0, 1 and 2 that the constructors hand to OptionsPage, since
// those are what activeIndex reports. Each page keeps a reference to state, which must therefore
// outlive pages.
void AddBrowserOptionsPages(OptionsSheetState& state, OptionsPages& pages) {
    pages.push_back(std::make_unique<BrowserPage>(state));
    pages.push_back(std::make_unique<FileListPage>(state));
    pages.push_back(std::make_unique<ThumbnailsPage>(state));
}
