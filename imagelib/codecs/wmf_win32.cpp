// Placeable metafile decoder: the system plays the metafile into both
// bitmaps at the output size, on the window background colour.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imagelib/checked_size.h"
#include "imagelib/codecs/wmf.h"
#include "imagelib/gfx.h"
#include "imagelib/probes.h"
#include "imagelib/win32_handles.h"

namespace {

// MetafileRecord carries the state between the steps: ReadHeader creates it with the headers,
// BeginDecode gives it a block for the bits, and ReadLines fills the block and turns it into a
// system metafile. The picture is drawn whole in a single ReadLines call, so progress_ jumps
// straight to 10000 and the requested row count is ignored.
class MetafileDecoder : public ImageDecoder {
public:
    explicit MetafileDecoder(const ImageSource& source) : ImageDecoder(source) {}

    bool ReadHeader() override {
        PlaceableHeader placeable;
        if (!Read(&placeable, sizeof(placeable)) || placeable.signature != kPlaceableSignature ||
            PlaceableChecksum(placeable) != placeable.checksum)
            return Fail(imgerr::kBadImageHeader);
        MetafileHeader header;
        if (!Read(&header, sizeof(header))) return Fail(imgerr::kCannotStart);

        int ppiX = 96, ppiY = 96;
        probe_platform::ScreenPixelsPerInch(&ppiX, &ppiY);
        PlaceableNativeSize(placeable, ppiX, ppiY, &nativeWidth_, &nativeHeight_);
        kind_ = kind::kMetafile;
        colorClass_ = 24;
        grayscale_ = false;
        deliveredBits_ = 24;
        rowLength_ = nativeWidth_;

        auto record = std::make_unique<MetafileRecord>();
        std::memcpy(record->placeable, &placeable, sizeof(record->placeable));
        record->checksum = placeable.checksum;
        record->header = header;
        record_ = std::move(record);
        box_ = placeable;
        // The metafile's bits begin with the header just read, so the position goes back to it, 22
        // bytes into the file.
        if (!Seek(sizeof(PlaceableHeader), 0)) return Fail(imgerr::kCannotStart);
        return Succeed();
    }

    bool BeginDecode() override {
        MetafileRecord* record = Metafile();
        if (!record) return Fail(imgerr::kCannotStart);
        // A block the file cannot fill is never allocated; ReadLines reports the short metafile.
        size_t bytes = 0;
        const uint64_t fileBytes = static_cast<uint64_t>(std::max<int64_t>(SourceLength(), 0));
        // The limit is the whole file length although the bits start 22 bytes in, so a metafile
        // that passes may still come up as much as 22 bytes short; ReadLines allows for that.
        if (!CheckedSize(&bytes, {2, static_cast<int64_t>(record->header.sizeInWords)}, 0, fileBytes) || bytes == 0)
            return Succeed();
        // Rows fed back for the palette statistics are output rows already.
        size_t rowBytes = 0;
        if (!CheckedSize(&rowBytes, {outputWidth_, 3})) return Fail(imgerr::kCannotStart);
        rowLength_ = outputWidth_;
        row_.assign(rowBytes, 0);
        // GMEM_FIXED makes the handle usable as a pointer, so ReadLines reads into it without
        // locking. The zero fill matters when the read falls short, since the whole block is
        // handed to the system.
        record->block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, static_cast<SIZE_T>(bytes));
        if (!record->block) return Fail(imgerr::kCannotStart);
        record->blockBytes = static_cast<SIZE_T>(bytes);
        return Succeed();
    }

    bool ReadLines(int, int* rectCount, ImageRect* rects) override {
        if (progress_ >= 10000) return Fail(imgerr::kInvalidOperation);
        MetafileRecord* record = Metafile();
        const uint64_t wanted = 2ull * record->header.sizeInWords;
        // block is null when BeginDecode refused the size. With wanted under 22 the unsigned
        // subtraction below would wrap to a huge number.
        if (!record->block || wanted < 22) return Fail(imgerr::kBadLines);
        size_t got = 0;
        Read(record->block, record->blockBytes, &got);
        // With sizeInWords 5000, wanted is 10000: 9978 bytes read are enough, 9977 are not.
        if (got < wanted - 22) return Fail(imgerr::kBadLines);
        if (record->metafile) DeleteMetaFile(record->metafile);
        record->metafile =
            SetMetaFileBitsEx(static_cast<UINT>(record->blockBytes), static_cast<const BYTE*>(record->block));
        if (!record->metafile) return Fail(imgerr::kBadLines);

        for (gfx::BitmapHandle bitmap : {MainBitmap(), SourceBitmap()}) {
            if (bitmap && !Play(record->metafile, bitmap)) return Fail(imgerr::kBadLines);
        }
        if (HasOptimizer() && SourceBitmap()) FeedOptimizer();

        updated_ = {0, 0, outputWidth_, outputHeight_};
        if (rectCount) {
            *rectCount = 1;
            if (rects) rects[0] = updated_;
        }
        progress_ = 10000;
        RowsComplete();
        return Succeed();
    }

    bool EndDecode() override { return Succeed(); }

private:
    MetafileRecord* Metafile() const { return static_cast<MetafileRecord*>(Record()); }

    bool Play(HMETAFILE metafile, HBITMAP bitmap) {
        const UniqueHandle<NullIsNone<HDC, DeleteDC>> owner(CreateCompatibleDC(nullptr));
        const HDC dc = owner.get();
        if (!dc) return false;
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all = {0, 0, outputWidth_, outputHeight_};
        // Filled before the mapping mode changes, while the rectangle still counts in pixels.
        FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
        SetMapMode(dc, MM_ANISOTROPIC);
        // The metafile normally sets its own window; the bounding box covers those that do not.
        SetWindowOrgEx(dc, box_.left, box_.top, nullptr);
        // The extents take effect only in the anisotropic mode set above. With a box of 6000 by
        // 3000 units and an output of 600 by 300, ten units make one pixel.
        SetWindowExtEx(dc, box_.right - box_.left, box_.bottom - box_.top, nullptr);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SetViewportExtEx(dc, outputWidth_, outputHeight_, nullptr);
        BOOL played = PlayMetaFile(dc, metafile);
        // GDI may batch its drawing; the flush completes it before FeedOptimizer reads the
        // bitmap's bits directly.
        GdiFlush();
        // The bitmap has to leave the DC before owner deletes it on return.
        SelectObject(dc, old);
        return played != FALSE;
    }

    // The two-pass palette needs the colour statistics of the full-colour picture.
    void FeedOptimizer() {
        gfx::DibInfo info;
        if (!gfx::GetDibInfo(SourceBitmap(), &info) || !info.bits) return;
        const bool bottomUp = info.header.height > 0;
        const auto* bits = static_cast<const uint8_t*>(info.bits);
        for (int y = 0; y < outputHeight_; ++y) {
            // Rows are fed top first: in a bottom-up bitmap of 300 rows, y 0 is stored row 299.
            const int m = bottomUp ? outputHeight_ - 1 - y : y;
            // row_ has three bytes a pixel and no padding: at width 5, 15 bytes are copied while a
            // 24-bit bitmap row takes 16.
            std::memcpy(row_.data(), bits + static_cast<size_t>(m) * info.stride, row_.size());
            PutRow(row_.data(), y);
        }
    }

    PlaceableHeader box_{};
    std::vector<uint8_t> row_;
};

}  // namespace

std::unique_ptr<ImageDecoder> CreateMetafileDecoder(const ImageSource& source) {
    if (source.type != SourceType::FileName) return nullptr;
    return std::make_unique<MetafileDecoder>(source);
}

// The handle still belongs to the record and dies with it; it is null until ReadLines has built
// the metafile.
HMETAFILE MetafileHandle(const DecoderRecord* record) {
    const MetafileRecord* metafile = dynamic_cast<const MetafileRecord*>(record);
    return metafile ? metafile->metafile : nullptr;
}

bool PlayMetafileRecord(HDC dc, const DecoderRecord* record, int x, int y, int width, int height) {
    const MetafileRecord* metafile = dynamic_cast<const MetafileRecord*>(record);
    if (!metafile || !metafile->metafile) return false;
    PlaceableHeader header{};
    std::memcpy(&header, metafile->placeable, sizeof(metafile->placeable));
    // Playing the metafile can change the mapping and other settings of dc, so the caller's state
    // is saved here and restored afterwards.
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, header.left, header.top, nullptr);
    SetWindowExtEx(dc, header.right - header.left, header.bottom - header.top, nullptr);
    SetViewportOrgEx(dc, x, y, nullptr);
    SetViewportExtEx(dc, width, height, nullptr);
    const BOOL played = PlayMetaFile(dc, metafile->metafile);
    RestoreDC(dc, saved);
    return played != FALSE;
}
