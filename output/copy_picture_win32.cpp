/*
 * Puts a picture on the clipboard in up to three forms: a packed bitmap, an enhanced metafile and
 * a file list. The document is loaded in full under a progress window, the wanted rectangle is cut
 * out, and the blocks are made before the clipboard is opened, so that a failure up to then leaves
 * its old contents alone. Each block belongs to this code until SetClipboardData accepts it, and
 * is freed here when it does not.
 */
#include "output/copy_picture.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "imagelib/codecs/wmf.h"
#include "imagelib/image_document.h"
#include "imagelib/image_kind.h"
#include "output/clipboard_files.h"
#include "output/full_depth_load.h"
#include "output/picture_output.h"
#include "output/progress_pacer.h"
#include "resources/resource.h"
#include "ui/progress_dialog.h"

namespace {

// The picture as a packed device-independent bitmap: the 40-byte header,
// the colour table, the rows padded to 4 bytes. Null on failure.
HGLOBAL PackedBitmapOf(HBITMAP bitmap) {
    DIBSECTION dib{};
    // GetObject fills a whole DIBSECTION only for a bitmap made as a DIB section; a
    // device-dependent one gives a shorter structure and is refused, as its pixels cannot be read
    // through bmBits.
    if (GetObjectA(bitmap, sizeof(dib), &dib) != sizeof(dib) || !dib.dsBm.bmBits) return nullptr;
    BITMAPINFOHEADER header = dib.dsBmih;
    header.biSize = sizeof(BITMAPINFOHEADER);
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // Rows are rounded up to whole 32-bit words: 10 pixels of 24 bits are 240 bits, (240 + 31) /
    // 32 = 8 words, 32 bytes.
    const size_t stride = ((static_cast<size_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
    const size_t pixelBytes = stride * static_cast<size_t>(height);
    int colours = static_cast<int>(header.biClrUsed);
    // Zero in biClrUsed means a full table at 8 bits or fewer, so 4 bits give 16 entries; above 8
    // bits it means no table.
    if (colours == 0 && header.biBitCount <= 8) colours = 1 << header.biBitCount;
    if (colours > 256) colours = 256;
    std::vector<RGBQUAD> table(static_cast<size_t>(colours));
    if (colours > 0) {
        const HDC dc = CreateCompatibleDC(nullptr);
        if (!dc) return nullptr;
        // GetDIBColorTable reads from the bitmap selected into a DC, hence the temporary one.
        const HGDIOBJ old = SelectObject(dc, bitmap);
        const UINT got = GetDIBColorTable(dc, 0, static_cast<UINT>(colours), table.data());
        SelectObject(dc, old);
        DeleteDC(dc);
        if (got == 0) return nullptr;
    }
    // With BI_BITFIELDS three colour masks stand between the header and the table or pixels.
    const size_t masks = header.biCompression == BI_BITFIELDS ? 3 * sizeof(DWORD) : 0;
    header.biSizeImage = static_cast<DWORD>(pixelBytes);
    header.biClrUsed = static_cast<DWORD>(colours);
    const size_t total = sizeof(header) + masks + table.size() * sizeof(RGBQUAD) + pixelBytes;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, total);
    if (!block) return nullptr;
    auto* out = static_cast<uint8_t*>(GlobalLock(block));
    if (!out) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(out, &header, sizeof(header));
    size_t at = sizeof(header);
    if (masks) {
        std::memcpy(out + at, dib.dsBitfields, masks);
        at += masks;
    }
    if (!table.empty()) std::memcpy(out + at, table.data(), table.size() * sizeof(RGBQUAD));
    at += table.size() * sizeof(RGBQUAD);
    std::memcpy(out + at, dib.dsBm.bmBits, pixelBytes);
    GlobalUnlock(block);
    return block;
}

// An enhanced metafile made from the document's metafile bits, sized as the
// picture at the screen's resolution; null when there is none.
HENHMETAFILE EnhancedMetafileOf(const ImageDocument& document, int width, int height) {
    const HMETAFILE metafile = MetafileHandle(document.Animation());
    if (!metafile) return nullptr;
    const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    if (size == 0) return nullptr;
    std::vector<BYTE> bits(size);
    if (GetMetaFileBitsEx(metafile, size, bits.data()) != size) return nullptr;
    const HDC screen = GetDC(nullptr);
    METAFILEPICT picture{};
    picture.mm = MM_ANISOTROPIC;
    // MM_ANISOTROPIC takes its extents in hundredths of a millimetre, 2540 to the inch: 192 pixels
    // at 96 per inch become 5080.
    picture.xExt = MulDiv(width, 2540, GetDeviceCaps(screen, LOGPIXELSX));
    picture.yExt = MulDiv(height, 2540, GetDeviceCaps(screen, LOGPIXELSY));
    const HENHMETAFILE enhanced = SetWinMetaFileBits(size, bits.data(), screen, &picture);
    ReleaseDC(nullptr, screen);
    return enhanced;
}

// Closes the clipboard on whichever return is taken; create it only after OpenClipboard has
// succeeded.
struct ClipboardCloser {
    ~ClipboardCloser() { CloseClipboard(); }
};

enum class Loaded { Complete, Failed, Cancelled };

Loaded LoadWithProgress(HINSTANCE instance, HWND window, ImageDocument& document) {
    char title[128] = {}, text[256] = {};
    LoadStringA(instance, IDS_COPY, title, sizeof(title));
    LoadStringA(instance, IDS_COPYING_TO_CLIPBOARD, text, sizeof(text));
    HWND progress = OpenProgressDialog(instance, window, title, 500);
    if (progress) {
        SetDlgItemTextA(progress, IDC_PROGRESS_TEXT, text);
        SendDlgItemMessageA(progress, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, 10000);
    }
    ProgressPacer pacer(progress);
    const LoadStep step = [&pacer](int position) {
        pacer.SetBar(position);
        return pacer.Cancelled();
    };
    const int height = std::max(1, document.NativeHeight());
    // The last argument is a hundredth of the height, rounded and at least 1: 480 rows give 5, 30
    // rows give 1.
    const LoadOutcome outcome = LoadFullDepth(document, &step, std::max(1, (height + 50) / 100));
    if (progress) DestroyWindow(progress);
    if (outcome == LoadOutcome::Cancelled) return Loaded::Cancelled;
    return outcome == LoadOutcome::Complete ? Loaded::Complete : Loaded::Failed;
}

}  // namespace

bool CopyPictureToClipboard(HINSTANCE instance, ImageDocument* document, int page, const RECT* region, HWND window) {
    if (!window || !document) return false;
    std::unique_ptr<ImageDocument> fresh;
    const std::string fileName = document->FileName();
    if (!fileName.empty()) {
        // From here on document means the fresh copy, so the page change and the load leave the
        // caller's object alone; fresh keeps it alive until the return.
        fresh = std::make_unique<ImageDocument>(fileName.c_str());
        document = fresh.get();
    }
    if (!document->Identify()) return false;
    if (document->Kind() != kind::kGif) document->SetCurrentPage(page);

    const Loaded loaded = LoadWithProgress(instance, window, *document);
    if (loaded == Loaded::Cancelled) return true;
    if (loaded != Loaded::Complete) return false;
    const HBITMAP source = document->SourceBitmap();
    BITMAP info{};
    if (!source || !GetObjectA(source, sizeof(info), &info)) return false;
    const LONG width = info.bmWidth, height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    RECT r{0, 0, width - 1, height - 1};
    if (region) r = *region;
    // Right and bottom are inclusive: in a picture 100 wide the largest right is 99, and equal
    // left and right mean one column, which is why the sizes below add 1.
    if (r.left < 0 || r.top < 0 || r.right >= width || r.bottom >= height || r.right < r.left || r.bottom < r.top)
        return false;

    HGLOBAL fileList = fileName.empty() ? nullptr : MakeFileListBlock({fileName});
    HBITMAP part = static_cast<HBITMAP>(
        CopyDibRect(source, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1));
    HGLOBAL packed = part ? PackedBitmapOf(part) : nullptr;
    if (part) DeleteObject(part);
    // Made from the whole picture's size, also when region selects a part.
    HENHMETAFILE enhanced = document->Kind() == kind::kMetafile ? EnhancedMetafileOf(*document, width, height) : nullptr;
    auto discard = [&] {
        if (fileList) GlobalFree(fileList);
        if (packed) GlobalFree(packed);
        if (enhanced) DeleteEnhMetaFile(enhanced);
    };
    if (!packed || !OpenClipboard(window)) {
        discard();
        return false;
    }
    ClipboardCloser closer;
    // EmptyClipboard makes window the owner and drops older formats, which would otherwise remain
    // beside the new ones.
    EmptyClipboard();
    // The clipboard owns what it accepted; the last offer decides.
    bool accepted = SetClipboardData(CF_DIB, packed) != nullptr;
    if (!accepted) GlobalFree(packed);
    if (enhanced) {
        accepted = SetClipboardData(CF_ENHMETAFILE, enhanced) != nullptr;
        if (!accepted) DeleteEnhMetaFile(enhanced);
    }
    if (fileList) {
        accepted = SetClipboardData(CF_HDROP, fileList) != nullptr;
        if (!accepted) GlobalFree(fileList);
    }
    return accepted;
}
