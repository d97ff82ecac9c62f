// The output pipeline: Begin chooses depths, palettes, colour reduction and
// bitmaps for the page; PutRow and PutColumn push each delivered line through
// widening, scaling, the second bitmap, gamma and the quantizer into the main
// bitmap; ReadRows runs the second pass of optimized palettes. Every buffer
// is allocated in Begin.
#include <algorithm>
#include <cstring>

#include "imagelib/exif_orientation.h"
#include "imagelib/gamma_table.h"
#include "imagelib/image_decoder.h"
#include "imagelib/pipeline_pixels.h"
#include "imagelib/pipeline_state.h"
#include "imagelib/scaling.h"

namespace {

// Longest line the pipeline buffers; wider output would need gigabytes.
constexpr int kMaxLine = 1 << 24;

// Delivered depths as the rows are laid out: 2..7 bits come one byte per
// pixel, 9..16 bits as 5-5-5, wider as blue, green, red.
int RowBitsOf(int delivered) {
    // The answer is one of 1, 8, 16 or 24: a depth of 4 gives 8, 15 gives 16 and 32 gives 24,
    // while 0 or less counts as 1.
    if (delivered <= 1) return 1;
    if (delivered <= 8) return 8;
    if (delivered <= 16) return 16;
    return 24;
}

void GammaPalette(const GammaTable& gamma, const RgbTriple* in, int count, RgbTriple* out) {
    for (int i = 0; i < count; ++i)
        out[i] = RgbTriple{gamma.Map8(in[i].red), gamma.Map8(in[i].green), gamma.Map8(in[i].blue)};
}

// The local table holds 256 entries, so count must not exceed that. The new handle belongs to the
// caller, and both callers turn a null one into kNoPalette.
gfx::PaletteHandle CreateGammaPalette(const GammaTable& gamma, const RgbTriple* entries, int count) {
    RgbTriple corrected[256];
    GammaPalette(gamma, entries, count, corrected);
    return gfx::CreatePalette(corrected, count);
}

// Modes 3 and 4 also get an optimizer in Begin. Ordered dithering is then just their first-pass
// picture, which RemapRows later overwrites with the optimized colours.
int QuantizerMethod(int ditherMode) {
    switch (ditherMode) {
        case 2: return quantize::kDiffusion;
        case 1:
        case 3:
        case 4: return quantize::kOrdered;
        default: return quantize::kNone;
    }
}

}  // namespace

// Order matters throughout: depths decide the sizes and the quantizer, the quantizer supplies the
// palette, the palette goes into the bitmaps, and the row buffers wait for BeginDecode. A failure
// part way leaves the pipeline and whatever was already created in place; the FreeOutput call at
// the start of the next Begin comes before a new pipeline is made.
bool ImageDecoder::Begin(const DecodeSettings& settings) {
    FreeOutput();
    pipeline_ = std::make_unique<Pipeline>();
    Pipeline& p = *pipeline_;
    settings_ = settings;
    settings_.displayBits = NormalizeDisplayBits(settings.displayBits);
    DecodeSettings& s = settings_;

    // Rotation 1 or 2 means lines arrive through PutColumn. Such a page asks for the placement of
    // orientation 1, so the applied orientation plays no part in it.
    p.rotated = rotation_ == 1 || rotation_ == 2;
    const OrientationPlacement place = PlacementOf(p.rotated ? 1 : AppliedOrientation());
    p.transpose = place.transpose;
    p.flipLines = place.flipLines;
    p.mirror = place.mirror;
    // In both cases a delivered line runs down the bitmap, so its scaled length is the output
    // height and not the width.
    p.columns = p.rotated || p.transpose;
    if (s.legacyDisplay) {
        s.deviceDependent = true;
        if (s.ditherMode == 4) s.ditherMode = 2;
    }
    // Once changed to 2, the mode creates no optimizer further down, so these pages finish in a
    // single pass.
    if (s.ditherMode == 4 && (kind_ == kind::kMetafile || s.forceHalftone)) s.ditherMode = 2;
    // PlaceColumn writes straight into the bitmap's memory, which a device-dependent bitmap does
    // not offer here. This has to follow the legacyDisplay step, which may just have switched
    // deviceDependent on.
    if (kind_ == kind::kFif || p.columns) s.deviceDependent = false;

    // Negative limits make Begin return false with kNone as the error, unlike the failures below,
    // which report a code through Fail.
    if (s.maxWidth < 0 || s.maxHeight < 0) {
        lastError_ = imgerr::kNone;
        return false;
    }
    updated_ = ImageRect{};
    progress_ = 0;

    // Depths.
    p.rowBits = RowBitsOf(deliveredBits_);
    // PrepareLine widens 5-5-5 rows to 24 bits, so the working depth is 1, 8 or 24. The output
    // depth is still capped by rowBits: a 16-bit row on a 24-bit display gives a 16-bit bitmap.
    p.workBits = p.rowBits == 16 ? 24 : p.rowBits;
    outputBits_ = std::min(s.displayBits, p.rowBits);
    sourceBits_ = p.workBits;

    // The bitmap is the upright picture; the format delivers it as stored.
    const int uprightWidth = p.transpose ? nativeHeight_ : nativeWidth_;
    const int uprightHeight = p.transpose ? nativeWidth_ : nativeHeight_;
    const FittedSize fitted = FitSize(s.maxWidth, s.maxHeight, uprightWidth, uprightHeight);
    // At least one pixel each way keeps the line buffers non-empty and the division by
    // outputHeight_ in RemapRows valid.
    outputWidth_ = std::max(fitted.width, 1);
    outputHeight_ = std::max(fitted.height, 1);
    p.lineLength = p.columns ? outputHeight_ : outputWidth_;
    if (p.lineLength > kMaxLine || rowLength_ > kMaxLine) return Fail(imgerr::kTooWide);
    // This has to come before palette_ is copied into the pipeline or passed to the quantizer,
    // because it may convert those colours.
    if (!PrepareColorProfile()) return false;

    if (grayscale_ && p.rowBits <= 8 && !grayLevelsGiven_) {
        // The ramp spreads black to white evenly over the levels. With colorClass_ 4 there are 16
        // entries, and entry 5 becomes 5 * 255 / 15 = 85. The lower clamp gives at least two
        // entries, so the divisor cannot be zero.
        const int n = std::clamp<int>(colorClass_, 1, 8);
        const int count = 1 << n;
        for (int i = 0; i < count; ++i) {
            const uint8_t v = static_cast<uint8_t>(i * 255 / (count - 1));
            palette_[i] = RgbTriple{v, v, v};
        }
        paletteSize_ = count;
    }
    paletteSize_ = std::clamp(paletteSize_, 0, 256);

    gamma_.Set(s.gamma);
    // 0 and 1 both mean no correction of row pixels. Palettes go through gamma_ regardless of this
    // flag.
    const bool gammaOn = s.gamma != 1.0 && s.gamma != 0.0;

    // Colour reduction.
    if (s.wantMain) {
        // Outputs of 8 bits or less get their gamma through the palette and need no buffer.
        // CreateBitmaps takes a non-empty buffer as the sign that pixel gamma is on.
        if (gammaOn && outputBits_ >= 9) p.gamma.assign(static_cast<size_t>(p.lineLength) * 3, 0);
        if (p.rowBits == 24 && outputBits_ == 16 && s.dither16) {
            p.quantizer = std::make_unique<ColorQuantizer>();
            // The legacy device-dependent path hands the driver 24-bit rows.
            const int method = s.legacyDisplay && s.deviceDependent ? quantize::kTo24Of5 : quantize::kTo555;
            if (!p.quantizer->Init(0, method, p.lineLength)) return Fail(imgerr::kInvalidOutput);
        } else if (p.rowBits >= 9 && outputBits_ == 8) {
            // 5-5-5 rows take this branch too; PrepareLine has widened them to 24 bits by the time
            // the quantizer sees them.
            p.quantizer = std::make_unique<ColorQuantizer>();
            if (!p.quantizer->Init(240, QuantizerMethod(s.ditherMode), p.lineLength))
                return Fail(imgerr::kInvalidOutput);
            if (s.ditherMode == 3 || s.ditherMode == 4) {
                // The optimizer is sized by outputWidth_, not lineLength, because it is fed whole
                // bitmap rows even when the page arrives in columns.
                p.optimizer = std::make_unique<PaletteOptimizer>();
                if (!p.optimizer->Init(236, s.ditherMode == 4, outputWidth_)) return Fail(imgerr::kInvalidOutput);
                s.wantSource = true;  // the second pass maps the full-colour rows kept there
            }
        } else if (p.rowBits == 8 && s.forceHalftone && s.displayBits <= 8) {
            // An indexed picture is forced onto the quantizer's colours, so palette_ goes along to
            // tell it what each index means. sourceOwnColors later makes the second bitmap keep
            // the picture's own table.
            p.quantizer = std::make_unique<ColorQuantizer>();
            const int method = s.ditherMode == 1 ? quantize::kOrdered : quantize::kDiffusion;
            if (!p.quantizer->Init(240, method, p.lineLength, palette_)) return Fail(imgerr::kInvalidOutput);
            p.sourceOwnColors = true;
        }
        // RemapRows borrows this buffer for device-dependent bitmaps. That works because an
        // optimizer is created only alongside a quantizer, and such pages have lines as long as
        // the bitmap is wide.
        if (p.quantizer)
            p.quantized.assign(static_cast<size_t>(p.lineLength) * p.quantizer->OutputBytes(), 0);
    }

    // By default pixel value n stands for palette entry n; the reduced gray case below replaces
    // this mapping.
    for (int i = 0; i < 256; ++i) p.mainIndices[i] = static_cast<uint16_t>(i);
    if (p.quantizer && outputBits_ <= 8) {
        p.paletteUsed = p.quantizer->Palette(p.palette);
        p.usedColors = p.paletteUsed;
    } else if (grayscale_ && p.rowBits <= 8) {
        if (p.rowBits == 8 && paletteSize_ >= 237 && s.displayBits == 8) {
            // 236 grays leave the system colours free; gray levels reach them
            // through the colour table.
            for (int i = 0; i < 236; ++i) {
                const uint8_t v = static_cast<uint8_t>(i * 1.0851063829787233);
                p.palette[i] = RgbTriple{v, v, v};
            }
            // Gray 200 maps to entry 184 (184.3 cut down), which the loop above filled with 199,
            // so levels shift slightly while the pixel bytes stay unchanged.
            for (int g = 0; g < 256; ++g) p.mainIndices[g] = static_cast<uint16_t>(g * 0.9215686274509804);
            p.paletteUsed = 236;
            // The palette has 236 entries, but the colour table needs all 256 because pixels still
            // hold the original gray levels.
            p.usedColors = 256;
        } else {
            // rowBits is 1 or 8 here, so 2 or 256 entries are copied, covering every index a row
            // can hold, whatever paletteSize_ says.
            p.paletteUsed = 1 << p.rowBits;
            std::copy_n(palette_, p.paletteUsed, p.palette);
            p.usedColors = p.paletteUsed;
        }
    } else if (paletteSize_ > 0 && colorClass_ <= 8) {
        p.paletteUsed = paletteSize_;
        std::copy_n(palette_, p.paletteUsed, p.palette);
        p.usedColors = p.paletteUsed;
    }

    // The shared palette must be ready before CreateOutputPalette looks for it, and the palette
    // handle must exist before CreateBitmaps passes it on.
    PrepareSharedPalette();
    if (!CreateOutputPalette()) return false;
    if (!CreateBitmaps()) return false;
    if (s.wantMain && !mainBitmap_) return Fail(imgerr::kNoBitmap);
    if (s.wantSource && !sourceBitmap_) return Fail(imgerr::kNoSourceBitmap);

    if (!BeginDecode()) return false;

    // Row buffers, sized now that the format has settled its row length.
    if (rowLength_ > kMaxLine) return Fail(imgerr::kTooWide);
    // The buffers double as switches: PrepareLine runs the profile, padding and scaling steps only
    // if their buffer is non-empty. That is why profiled is at least one pixel long even for empty
    // rows.
    const int inLength = std::max(rowLength_, 0);
    if (p.profile && p.rowBits == 24) p.profiled.assign(static_cast<size_t>(std::max(inLength, 1)) * 3, 0);
    if (p.rowBits == 16) p.widened.assign(static_cast<size_t>(std::max(inLength, 1)) * 3, 0);
    // A row shorter than the line is padded and a longer one is scaled down, so at most one of
    // these two buffers exists; equal lengths need neither.
    if (inLength < p.lineLength) p.padded.assign(RowBytes(p.lineLength, p.workBits) + 4, 0);
    if (p.lineLength < inLength) p.scaled.assign(static_cast<size_t>(p.lineLength) * 3 + 4, 0);
    if (p.stage == Pipeline::Stage::Pack555) p.packed.assign(static_cast<size_t>(p.lineLength), 0);
    if (p.mirror && !p.columns) p.mirrored.assign(RowBytes(p.lineLength, p.workBits) + 4, 0);
    return Succeed();
}

// One transform for the page, made before the palette and the rows need
// it. Gray pictures and 5-5-5 rows keep their colours.
bool ImageDecoder::PrepareColorProfile() {
    Pipeline& p = *pipeline_;
    const bool fullColor = p.rowBits == 24;
    // An indexed picture is converted through its palette, which is handed over as blue, green,
    // red bytes, so the profile has to work on that layout.
    const bool indexedColor = p.rowBits <= 8 && !grayscale_ && profilePixels_ == ProfilePixels::Bgr;
    if (settings_.colorProfiles && !colorProfile_.empty() && (fullColor || indexedColor))
        p.profile = ProfileTransform::Create(colorProfile_.data(), colorProfile_.size(), profilePixels_);
    // The transform is made first so that ProfileConverts already gives its answer during this
    // call. The palette is converted after it, so colours set here are included.
    if (!PrepareColors()) return false;
    if (p.profile && !fullColor) {
        // Begin clamps paletteSize_ only after this method returns, so the bound for the 256-entry
        // buffer is enforced here as well.
        const int count = std::clamp(paletteSize_, 0, 256);
        uint8_t bgr[256 * 3];
        for (int i = 0; i < count; ++i) {
            bgr[3 * i] = palette_[i].blue;
            bgr[3 * i + 1] = palette_[i].green;
            bgr[3 * i + 2] = palette_[i].red;
        }
        // Converting the palette once, in place, is enough for indexed pictures; their index rows
        // pass through PrepareLine without the transform.
        p.profile->Apply(bgr, bgr, count);
        for (int i = 0; i < count; ++i) palette_[i] = RgbTriple{bgr[3 * i + 2], bgr[3 * i + 1], bgr[3 * i]};
    }
    return true;
}

// Before the first Begin there is no pipeline, and the answer is false.
bool ImageDecoder::ProfileConverts() const { return pipeline_ && pipeline_->profile; }

bool ImageDecoder::CreateOutputPalette() {
    Pipeline& p = *pipeline_;
    if (kind_ == kind::kGif && !settings_.forceHalftone && sharedPalette_) {
        paletteHandle_ = sharedPalette_;  // belongs to the animation
        ownsPalette_ = false;
        return true;
    }
    // Having no colours is a success: full-colour output simply gets no palette.
    if (p.paletteUsed <= 0) return true;
    paletteHandle_ = CreateGammaPalette(gamma_, p.palette, p.paletteUsed);
    if (!paletteHandle_) return Fail(imgerr::kNoPalette);
    ownsPalette_ = true;
    return true;
}

// Fills the header, picks the stage that MainPixels will follow, then creates the bitmaps asked
// for. A bitmap that cannot be created is left null with a true result, and Begin chooses the
// error code.
bool ImageDecoder::CreateBitmaps() {
    Pipeline& p = *pipeline_;
    const DecodeSettings& s = settings_;
    const bool dd = s.deviceDependent;

    BitmapInfoHeader& h = p.mainHeader;
    h = BitmapInfoHeader{};
    h.size = sizeof(BitmapInfoHeader);
    h.width = outputWidth_;
    // A negative height marks a top-down DIB. Device-dependent output keeps it positive because
    // its rows are sent with scan lines counted from the bottom.
    h.height = (s.bottomUp || dd) ? outputHeight_ : -outputHeight_;
    h.planes = 1;
    h.bitCount = static_cast<uint16_t>(outputBits_);
    h.compression = kBiRgb;
    if (outputBits_ <= 8) h.clrUsed = static_cast<uint32_t>(std::min(p.usedColors, 1 << outputBits_));

    // How working rows become main pixels.
    using Stage = Pipeline::Stage;
    // This is the depth of the rows handed to the bitmap. On the device-dependent path it can
    // exceed outputBits_, and the header's bitCount is then set from it.
    p.mainRowBits = outputBits_;
    if (p.quantizer) {
        p.stage = Stage::Quantize;
        p.mainRowBits = p.quantizer->OutputBytes() * 8;
    } else if (p.workBits == 24 && outputBits_ == 16) {
        // A device-dependent bitmap takes the full-colour row and lets the
        // driver reduce it.
        p.stage = dd ? Stage::Copy : Stage::Pack555;
        if (dd) p.mainRowBits = 24;
    } else if (outputBits_ == p.workBits) {
        p.stage = Stage::Copy;
    } else {
        // No conversion fits, so MainPixels returns null and the main bitmap is left untouched.
        p.stage = Stage::Skip;
    }
    if (!p.gamma.empty()) {
        // At most one of the two is set. 5-5-5 rows that are packed again get gamma on the packed
        // values; other full-colour work gets it before any reduction.
        p.gamma16 = p.rowBits == 16 && p.stage == Stage::Pack555;
        p.gamma24 = !p.gamma16 && p.workBits == 24;
    }

    const bool indexed = outputBits_ <= 8;
    if (s.wantMain) {
        if (dd) {
            h.bitCount = static_cast<uint16_t>(p.mainRowBits);
            mainBitmap_ = gfx::CreateDeviceBitmap(h, paletteHandle_);
        } else {
            void* bits = nullptr;
            mainBitmap_ = gfx::CreateDibSection(h, indexed ? p.mainIndices : nullptr,
                                                indexed ? gfx::ColorUse::PaletteIndices : gfx::ColorUse::Rgb,
                                                paletteHandle_, &bits);
            p.mainBits = static_cast<uint8_t*>(bits);
            p.mainStride = DibStride(outputWidth_, outputBits_);
            // A section without pixel memory counts as a failure and is freed at once, so a
            // surviving DIB section comes with a usable mainBits.
            if (mainBitmap_ && !bits) {
                gfx::DeleteBitmap(mainBitmap_);
                mainBitmap_ = nullptr;
            }
        }
        ownsMain_ = mainBitmap_ != nullptr;
        if (!mainBitmap_) return true;  // reported by Begin
    }

    if (s.wantSource) {
        BitmapInfoHeader& sh = p.sourceHeader;
        // Starting from the main header is a shortcut; height and depth are set again because this
        // bitmap is a DIB section even when the main one is device-dependent.
        sh = h;
        sh.height = s.bottomUp ? outputHeight_ : -outputHeight_;
        sh.bitCount = static_cast<uint16_t>(sourceBits_);
        std::copy_n(p.mainIndices, 256, p.sourceIndices);
        const void* table = nullptr;
        gfx::ColorUse use = gfx::ColorUse::Rgb;
        if (sourceBits_ > 8) {
            sh.clrUsed = 0;
        } else if (p.sourceOwnColors) {
            // The main bitmap shows the halftone cube; this one keeps the
            // image's own colours.
            RgbTriple corrected[256];
            GammaPalette(gamma_, palette_, paletteSize_, corrected);
            for (int i = 0; i < paletteSize_; ++i)
                p.sourceColors[i] = RgbQuad{corrected[i].blue, corrected[i].green, corrected[i].red, 0};
            sh.clrUsed = static_cast<uint32_t>(std::min(paletteSize_, 1 << sourceBits_));
            table = p.sourceColors;
        } else {
            table = p.sourceIndices;
            use = gfx::ColorUse::PaletteIndices;
        }
        void* bits = nullptr;
        sourceBitmap_ = gfx::CreateDibSection(sh, table, use, paletteHandle_, &bits);
        if (sourceBitmap_ && !bits) {
            gfx::DeleteBitmap(sourceBitmap_);
            sourceBitmap_ = nullptr;
        }
        p.sourceBits = static_cast<uint8_t*>(bits);
        p.sourceStride = DibStride(outputWidth_, sourceBits_);
        ownsSource_ = sourceBitmap_ != nullptr;
    }
    return true;
}

// The profile's transform, widening, padding and horizontal scaling: the
// line at the working depth and the scaled length.
const uint8_t* ImageDecoder::PrepareLine(const uint8_t* line, int length) {
    // The result points at the caller's line or at one of the pipeline's buffers, so it holds only
    // until the next call. Each step reads what the one before it produced, and lines that need no
    // step are passed through uncopied.
    Pipeline& p = *pipeline_;
    const uint8_t* cur = line;
    if (!p.profiled.empty()) {
        p.profile->Apply(cur, p.profiled.data(), length);
        cur = p.profiled.data();
    }
    if (p.rowBits == 16 && length > 0) {
        Widen555(cur, p.widened.data(), length);
        cur = p.widened.data();
    }
    if (!p.padded.empty()) {
        const size_t bytes = RowBytes(length, p.workBits);
        // Bytes past the copied part keep the zeros set in Begin, since each row of the page
        // writes the same leading bytes.
        if (bytes > 0) std::memcpy(p.padded.data(), cur, bytes);
        // Clears the unused low bits of the last byte so that stray bits do not show as pixels.
        // For a length of 10, 0xFF00 >> 2 has the low byte 0xC0, which keeps the top two pixels.
        if (p.workBits == 1 && (length & 7)) p.padded[bytes - 1] &= static_cast<uint8_t>(0xFF00 >> (length & 7));
        cur = p.padded.data();
    }
    if (!p.scaled.empty()) {
        ResampleRow(cur, p.scaled.data(), length, p.lineLength, p.workBits, grayscale_);
        cur = p.scaled.data();
    }
    // A column runs backwards by being placed from the other end.
    if (p.mirror && !p.columns) {
        MirrorLine(cur, p.mirrored.data(), p.lineLength, p.workBits);
        cur = p.mirrored.data();
    }
    return cur;
}

// Gamma comes before the stage, except for gamma16, which works in place on the packed row. The
// work line itself is not modified, so the second bitmap holds pixels without row gamma.
const uint8_t* ImageDecoder::MainPixels(const uint8_t* work) {
    Pipeline& p = *pipeline_;
    const uint8_t* src = work;
    if (p.gamma24) {
        gamma_.Apply24(src, p.gamma.data(), static_cast<size_t>(p.lineLength));
        src = p.gamma.data();
    }
    switch (p.stage) {
        case Pipeline::Stage::Copy:
            return src;
        case Pipeline::Stage::Quantize:
            p.quantizer->MapRow(src, p.quantized.data());
            return p.quantized.data();
        case Pipeline::Stage::Pack555:
            Pack555(src, p.packed.data(), p.lineLength);
            if (p.gamma16) gamma_.Apply16(p.packed.data(), p.packed.data(), p.packed.size());
            return reinterpret_cast<const uint8_t*>(p.packed.data());
        default:
            return nullptr;
    }
}

bool ImageDecoder::PutRow(const uint8_t* row, int y) {
    if (!pipeline_) return Fail(imgerr::kInvalidOperation);
    Pipeline& p = *pipeline_;
    if (p.rotated) return Fail(imgerr::kInvalidOperation);
    // On a transposed page each delivered row becomes a column, so there are outputWidth_ of them.
    const int lines = p.transpose ? outputWidth_ : outputHeight_;
    // A null row or an index out of range returns false without setting an error code, unlike the
    // misuse cases above.
    if (!row || y < 0 || y >= lines) return false;
    const uint8_t* work = PrepareLine(row, std::max(rowLength_, 0));
    const int line = p.flipLines ? lines - 1 - y : y;
    if (p.transpose) return PlaceColumn(work, line);

    // m is the row's position in memory. In a bottom-up bitmap 100 rows high, picture row 0 is
    // stored as row 99.
    const int m = settings_.bottomUp ? outputHeight_ - 1 - line : line;
    if (p.sourceBits)
        std::memcpy(p.sourceBits + static_cast<size_t>(m) * p.sourceStride, work, RowBytes(outputWidth_, sourceBits_));

    if (settings_.wantMain && mainBitmap_) {
        // The optimizer counts the working colours before gamma and quantizing. Transposed pages
        // have already left through PlaceColumn; RowsComplete supplies their rows.
        if (p.optimizer) p.optimizer->AddRow(work);
        const uint8_t* pixels = MainPixels(work);
        if (pixels && settings_.deviceDependent) {
            const bool indices = paletteHandle_ && p.mainRowBits <= 8;
            // The scan line is counted from the bottom whatever bottomUp says, matching the
            // positive height in the header.
            if (!gfx::SetDeviceBitmapRow(mainBitmap_, outputHeight_ - 1 - line, p.mainHeader,
                                         indices ? p.mainIndices : nullptr,
                                         indices ? gfx::ColorUse::PaletteIndices : gfx::ColorUse::Rgb,
                                         paletteHandle_, pixels))
                return Fail(imgerr::kSetBitsFailed);
        } else if (pixels) {
            std::memcpy(p.mainBits + static_cast<size_t>(m) * p.mainStride, pixels,
                        RowBytes(outputWidth_, outputBits_));
        }
    }
    return Succeed();
}

bool ImageDecoder::PutColumn(const uint8_t* column, int x) {
    if (!pipeline_) return Fail(imgerr::kInvalidOperation);
    Pipeline& p = *pipeline_;
    if (!p.rotated || p.rowBits < 8) return Fail(imgerr::kInvalidOperation);
    if (!column || x < 0 || x >= outputWidth_) return false;
    return PlaceColumn(PrepareLine(column, std::max(rowLength_, 0)), x);
}

// A prepared line into column x of both bitmaps, from the top (from the
// bottom for a mirrored orientation).
bool ImageDecoder::PlaceColumn(const uint8_t* work, int x) {
    Pipeline& p = *pipeline_;
    // Bottom-up storage and a mirrored orientation each reverse the column, so when both apply
    // they cancel out.
    const bool bottomUp = settings_.bottomUp != p.mirror;
    if (p.sourceBits)
        ScatterColumn(work, p.lineLength, sourceBits_, p.sourceBits, p.sourceStride, x, bottomUp, outputHeight_);
    if (settings_.wantMain && mainBitmap_ && p.mainBits) {
        // Optimizer statistics come from the second bitmap once all columns are in.
        const uint8_t* pixels = MainPixels(work);
        if (pixels)
            ScatterColumn(pixels, p.lineLength, outputBits_, p.mainBits, p.mainStride, x, bottomUp, outputHeight_);
    }
    return Succeed();
}

void ImageDecoder::RowsComplete() {
    // Without an optimizer the page is finished: 10000 is full progress, and ReadRows refuses
    // further calls from there on.
    if (!pipeline_ || !pipeline_->optimizer) {
        progress_ = 10000;
        return;
    }
    Pipeline& p = *pipeline_;
    // Columns could not be counted as they arrived because the optimizer takes whole rows, so its
    // statistics are gathered here from the second bitmap.
    if (p.pass == 1 && p.columns && p.sourceBits) {
        for (int r = 0; r < outputHeight_; ++r) p.optimizer->AddRow(p.sourceBits + static_cast<size_t>(r) * p.sourceStride);
    }
    progress_ = 5000;
    // From here on ReadRows calls RemapRows instead of asking the format for more lines.
    p.pass = 2;
}

int ImageDecoder::Progress() const {
    // The first of two passes fills the lower half of the scale: 8000 is reported as 4000. The
    // second pass already counts from 5000 to 10000.
    if (pipeline_ && pipeline_->optimizer && pipeline_->pass == 1) return progress_ / 2;
    return progress_;
}

bool ImageDecoder::ReadRows(int n, int* rectCount, ImageRect* rects) {
    if (progress_ > 9999 || !pipeline_) return Fail(imgerr::kInvalidOperation);
    if (pipeline_->optimizer && pipeline_->pass == 2) return RemapRows(n, rectCount, rects);
    return ReadLines(n, rectCount, rects);
}

bool ImageDecoder::ApplyOptimizedPalette() {
    Pipeline& p = *pipeline_;
    p.optimizer->SelectColors();
    p.paletteUsed = p.optimizer->Palette(p.palette);
    gfx::PaletteHandle palette = CreateGammaPalette(gamma_, p.palette, p.paletteUsed);
    if (!palette) return Fail(imgerr::kNoPalette);
    // A palette this object owns is set aside rather than deleted at once; an earlier one set
    // aside is deleted first. A shared palette is not touched.
    if (ownsPalette_) {
        if (p.retiredPalette) gfx::DeletePalette(p.retiredPalette);
        p.retiredPalette = paletteHandle_;
    }
    paletteHandle_ = palette;
    ownsPalette_ = true;
    // A DIB section carries its own colour table, which must be replaced to match the new indices.
    // A device-dependent bitmap gets the new palette with each row sent.
    if (!settings_.deviceDependent) {
        RgbTriple corrected[256];
        GammaPalette(gamma_, p.palette, p.paletteUsed, corrected);
        RgbQuad table[256];
        for (int i = 0; i < p.paletteUsed; ++i)
            table[i] = RgbQuad{corrected[i].blue, corrected[i].green, corrected[i].red, 0};
        gfx::SetDibColorTable(mainBitmap_, 0, p.paletteUsed, table);
        if (sourceBits_ <= 8) gfx::SetDibColorTable(sourceBitmap_, 0, p.paletteUsed, table);
    }
    // The second pass starts again from the top, so the area reported for the first pass no longer
    // applies.
    updated_ = ImageRect{};
    p.paletteApplied = true;
    return true;
}

// Second pass of the optimized palette: the full-colour rows of the second
// bitmap are mapped onto the chosen colours.
bool ImageDecoder::RemapRows(int n, int* rectCount, ImageRect* rects) {
    Pipeline& p = *pipeline_;
    // The second pass reads the stored full-colour rows, so it cannot run without the second
    // bitmap.
    if (!p.sourceBits || !mainBitmap_) return Fail(imgerr::kInvalidOperation);
    if (!p.paletteApplied && !ApplyOptimizedPalette()) return false;
    const int first = p.remapRow;
    const bool dd = settings_.deviceDependent;
    // Handles up to n rows per call and continues from remapRow next time; an n of 0 or less maps
    // nothing.
    while (p.remapRow - first < n && p.remapRow < outputHeight_) {
        const int r = p.remapRow;
        const int m = settings_.bottomUp ? outputHeight_ - 1 - r : r;
        const uint8_t* src = p.sourceBits + static_cast<size_t>(m) * p.sourceStride;
        if (dd) {
            p.optimizer->MapRow(src, p.quantized.data());
            // A copy is changed so that mainHeader keeps describing the rows of the first pass.
            alignas(8) BitmapInfoHeader header = p.mainHeader;
            header.bitCount = 8;
            if (!gfx::SetDeviceBitmapRow(mainBitmap_, outputHeight_ - 1 - r, header, p.mainIndices,
                                         gfx::ColorUse::PaletteIndices, paletteHandle_, p.quantized.data()))
                return Fail(imgerr::kSetBitsFailed);
        } else {
            p.optimizer->MapRow(src, p.mainBits + static_cast<size_t>(m) * p.mainStride);
        }
        ++p.remapRow;
    }
    // With 25 of 100 rows done this gives 5000 + 1250 = 6250, and the last row brings exactly
    // 10000. The 64-bit product avoids overflow on tall pictures.
    progress_ = 5000 + static_cast<int>(static_cast<int64_t>(p.remapRow) * 5000 / outputHeight_);
    updated_ = ImageRect{0, 0, outputWidth_, p.remapRow};
    if (rectCount) {
        *rectCount = 1;
        // The call that finishes the page reports the whole bitmap; earlier ones report just the
        // rows they mapped, while updated_ grows from the top.
        if (rects) {
            rects[0] = progress_ >= 10000 ? ImageRect{0, 0, outputWidth_, outputHeight_}
                                          : ImageRect{0, first, outputWidth_, p.remapRow};
        }
    }
    return Succeed();
}
