/*
 * Prepares two 32-bit strips of button images, one in the system's button colours and one greyed,
 * and copies a single 16 x 16 cell from them for each button the tool bar asks about.
 * CreateStripToolBar makes the control and has the art object load the same bitmap resource; the
 * NM_CUSTOMDRAW notifications then have to be passed to Draw, whose result tells the control
 * whether to draw by itself. The strips keep the system colours read in Load, so changed colours
 * reach them only when Load runs again.
 */
#include "ui/tool_bar_art.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int kImage = 16;

// A 32-bit DIB pixel (blue, green, red, unused) from a colour reference.
uint32_t PixelOf(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// The negative height makes row 0 the top one, so pixel (x, y) is at index y * width + x; 32-bit
// rows need no padding.
BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The pixels must number exactly width * height, since all of them are copied into the section.
// The caller owns the result, which is null on failure.
HBITMAP MakeTopDownSection(int width, int height, const std::vector<uint32_t>& pixels) {
    BITMAPINFO info = TopDown32(width, height);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section) std::copy(pixels.begin(), pixels.end(), static_cast<uint32_t*>(bits));
    return section;
}

}  // namespace

// The contexts go first: a bitmap cannot be deleted while it is selected into one.
void ToolBarArt::Free() {
    normal_.reset();
    disabled_.reset();
    normalBitmap_.reset();
    disabledBitmap_.reset();
    checkedBrush_.reset();
    count_ = 0;
}

bool ToolBarArt::Load(HINSTANCE instance, int bitmapId, int imageCount) {
    // Dropping the old strips first allows repeated loading, and leaves count_ at 0 and the
    // contexts empty on every early return.
    Free();
    ui::Bitmap mapped(static_cast<HBITMAP>(
        LoadImageA(instance, MAKEINTRESOURCEA(bitmapId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!mapped) return false;
    const int width = imageCount * kImage;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * kImage);
    BITMAPINFO info = TopDown32(width, kImage);
    // GetDIBits converts the resource from whatever depth it has to 32 bits, so the colour tests
    // below need only one pixel format. Fewer than 16 rows count as failure.
    const int rows =
        GetDIBits(ui::WindowDC(nullptr).get(), mapped.get(), 0, kImage, pixels.data(), &info, DIB_RGB_COLORS);
    mapped.reset();
    if (rows != kImage) return false;

    // The colours a tool bar maps in the bitmaps it is given: the light grey
    // background becomes the button face, and black, grey and white the
    // button's text, shadow and highlight.
    const uint32_t face = PixelOf(GetSysColor(COLOR_BTNFACE));
    const uint32_t highlight = PixelOf(GetSysColor(COLOR_BTNHIGHLIGHT));
    const uint32_t shadow = PixelOf(GetSysColor(COLOR_BTNSHADOW));
    const uint32_t text = PixelOf(GetSysColor(COLOR_BTNTEXT));
    for (uint32_t& p : pixels) {
        // The unused top byte is cleared, as the comparisons are with whole values.
        p &= 0xFFFFFF;
        if (p == 0xC0C0C0)
            p = face;
        else if (p == 0x000000)
            p = text;
        else if (p == 0x808080)
            p = shadow;
        else if (p == 0xFFFFFF)
            p = highlight;
    }

    // Greyed images, etched as the system draws disabled buttons: the dark
    // pixels become shadow, with a highlight copy one pixel down and to the
    // right; light ones vanish into the face.
    std::vector<uint32_t> greyed(pixels.size(), face);
    // Says whether a pixel is dark enough to show in the greyed image. Pure red gives 255 * 30 /
    // 100 = 76 and counts; pure yellow gives 255 * 89 / 100 = 226 and does not. Face is excluded
    // by itself because a colour scheme may make it dark.
    auto ink = [&](int x, int y) {
        const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
        const uint32_t luminance = (((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
        return p != face && luminance < 160;
    };
    // Highlights are laid down before the shadows, so a shadow wins where both fall on one pixel.
    // The last column of each image is left out, or its highlight would spill into the next
    // button's image; the last row has no row below it.
    for (int y = 0; y < kImage - 1; ++y)
        for (int x = 0; x < width; ++x)
            if (x % kImage != kImage - 1 && ink(x, y)) greyed[static_cast<size_t>(y + 1) * width + x + 1] = highlight;
    for (int y = 0; y < kImage; ++y)
        for (int x = 0; x < width; ++x)
            if (ink(x, y)) greyed[static_cast<size_t>(y) * width + x] = shadow;

    normalBitmap_.reset(MakeTopDownSection(width, kImage, pixels));
    disabledBitmap_.reset(MakeTopDownSection(width, kImage, greyed));
    normal_ = ui::MemoryDC(nullptr);
    disabled_ = ui::MemoryDC(nullptr);
    // A checked button shows the classic half-tone of highlight and face.
    static const WORD kHalftone[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    // Each WORD is one row of the 1-bit pattern, of which 8 pixels are used. The brush keeps its
    // own copy, so the bitmap may go at the end of this function.
    ui::Bitmap pattern(CreateBitmap(8, 8, 1, 1, kHalftone));
    if (pattern) checkedBrush_.reset(CreatePatternBrush(pattern.get()));
    // All or nothing: Draw tests only normal_ and then relies on the other strip and the brush.
    if (!normalBitmap_ || !disabledBitmap_ || !normal_ || !disabled_ || !checkedBrush_) {
        Free();
        return false;
    }
    normal_.Select(normalBitmap_.get());
    disabled_.Select(disabledBitmap_.get());
    count_ = imageCount;
    return true;
}

LRESULT ToolBarArt::Draw(NMTBCUSTOMDRAW* draw) const {
    NMCUSTOMDRAW& item = draw->nmcd;
    if (!normal_) return CDRF_DODEFAULT;
    if (item.dwDrawStage == CDDS_PREPAINT) {
        // A flat tool bar lets its parent's background through.
        RECT client;
        GetClientRect(item.hdr.hwndFrom, &client);
        FillRect(item.hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
        // Without this answer the control would not send the per-button notifications handled
        // below.
        return CDRF_NOTIFYITEMDRAW;
    }
    if (item.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    TBBUTTONINFOA button = {};
    button.cbSize = sizeof(button);
    button.dwMask = TBIF_IMAGE | TBIF_STYLE;
    // For a button dwItemSpec is its command id, which this message takes; it returns -1 for an
    // unknown one. Separators and images outside the strip are left to the control.
    if (SendMessageA(item.hdr.hwndFrom, TB_GETBUTTONINFOA, item.dwItemSpec, reinterpret_cast<LPARAM>(&button)) < 0 ||
        (button.fsStyle & BTNS_SEP) || button.iImage < 0 || button.iImage >= count_)
        return CDRF_DODEFAULT;

    HDC dc = item.hdc;
    RECT r = item.rc;
    const UINT state = item.uItemState;
    const bool pressed = (state & CDIS_SELECTED) != 0;
    const bool checked = (state & CDIS_CHECKED) != 0;
    const bool disabled = (state & (CDIS_DISABLED | CDIS_GRAYED)) != 0;
    if (checked && !pressed) {
        // A 1-bit pattern brush takes the text colour for its 0 bits and the background colour for
        // its 1 bits, so both are set for the fill and put back afterwards.
        const COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNFACE));
        const COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        FillRect(dc, &r, checkedBrush_.get());
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBack);
    } else {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    }
    if (pressed || checked)
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    else if ((state & CDIS_HOT) && !disabled)
        DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    // A sunken button's image moves one pixel right and down. In a button 24 wide the image starts
    // at (24 - 16) / 2 = 4, or 5 when sunken.
    const int shift = pressed || checked ? 1 : 0;
    const int x = r.left + (r.right - r.left - kImage) / 2 + shift;
    const int y = r.top + (r.bottom - r.top - kImage) / 2 + shift;
    HDC strip = disabled ? disabled_.get() : normal_.get();
    const int sx = button.iImage * kImage;
    // Over the half-tone the image's face pixels must let the pattern through; elsewhere the
    // button is already filled with face, so a plain copy gives the same picture.
    if (checked && !pressed)
        GdiTransparentBlt(dc, x, y, kImage, kImage, strip, sx, 0, kImage, kImage, GetSysColor(COLOR_BTNFACE));
    else
        BitBlt(dc, x, y, kImage, kImage, strip, sx, 0, SRCCOPY);
    return CDRF_SKIPDEFAULT;
}

HWND CreateStripToolBar(HWND parent, int id, HINSTANCE instance, int bitmapId, int imageCount,
                        const ToolButton* buttons, size_t count, bool visible, ToolBarArt* art) {
    HWND bar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "",
                               WS_CHILD | TBSTYLE_TOOLTIPS | TBSTYLE_FLAT | CCS_TOP | (visible ? WS_VISIBLE : 0), 0,
                               0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (!bar) return nullptr;
    // The control needs the structure's size before it is given any buttons.
    SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 16));
    TBADDBITMAP bitmap = {instance, static_cast<UINT_PTR>(bitmapId)};
    // The control gets the bitmap too, so it can still draw the buttons when Draw answers
    // CDRF_DODEFAULT.
    SendMessageA(bar, TB_ADDBITMAP, imageCount, reinterpret_cast<LPARAM>(&bitmap));
    if (art) art->Load(instance, bitmapId, imageCount);
    std::vector<TBBUTTON> added(count);
    for (size_t i = 0; i < count; ++i) {
        const ToolButton& b = buttons[i];
        TBBUTTON& t = added[i];
        // For a separator this field is a width, not an image index, so the -1 must not be passed
        // on.
        t.iBitmap = b.image < 0 ? 0 : b.image;
        t.idCommand = b.command;
        t.fsState = TBSTATE_ENABLED;
        t.fsStyle = b.image < 0 ? BTNS_SEP : b.style;
    }
    SendMessageA(bar, TB_ADDBUTTONSA, added.size(), reinterpret_cast<LPARAM>(added.data()));
    SendMessageA(bar, TB_AUTOSIZE, 0, 0);
    return bar;
}
