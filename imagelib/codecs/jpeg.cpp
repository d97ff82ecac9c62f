/*
 * Decodes JPEG pictures through libjpeg, which pulls its bytes from the decoder's own source by
 * way of the callbacks here. ReadHeader builds the library state and reads orientation and colour
 * profile; BeginDecode picks a reduced size, the output colours and the number of display passes;
 * ReadLines then hands out rows. Larger progressive files may be shown in two or three passes,
 * each drawing the whole picture again from more scans. Library errors come back by longjmp, so
 * each entry point sets its own jump target before calling in. EndDecode destroys the library
 * state, and a further decode has to begin with ReadHeader.
 */
#include "imagelib/codecs/jpeg.h"

#include <cmath>
#include <cstring>

#include <jerror.h>

#include "imagelib/codecs/codec_factories.h"
#include "imagelib/codec_messages.h"
#include "imagelib/exif_orientation.h"
#include "imagelib/icc_chunks.h"

namespace {

// Scans shown by the passes of a progressive display, indexed from the end.
constexpr int kPassScan[3] = {1, 3, 1000};
// APP2, the marker that carries ICC profile chunks.
constexpr int kIccMarker = JPEG_APP0 + 2;
// A file with more scans than "everything" can name is refused; it also
// bounds the time spent on streams of empty scans.
constexpr int kMaxScans = 1000;
// libjpeg's working memory (whole-image coefficient buffers of progressive
// files) is capped; more than that is an undecodable file, not an allocation.
constexpr long kMaxLibraryMemory = 1L << 30;

// The table is used from its end: three passes show scans 1, 3, 1000, two show 3, 1000, and one
// shows 1000.
int PassScan(int pass, int passes) { return kPassScan[3 - passes + pass]; }

// libjpeg requires that this handler never returns. The cast relies on pub being the first member
// of JpegErrorManager.
void ErrorExit(j_common_ptr cinfo) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(manager->jump, 1);
}

void OutputMessage(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    CodecDebugMessage(text);
}

// Nothing to prepare: ReadHeader leaves the buffer empty, so the library's first read goes to
// FillInput.
void InitSource(j_decompress_ptr) {}

// Returns TRUE even at the end of the data, so the library never suspends. A source that gives
// nothing at all is an error, since there is no picture to show.
boolean FillInput(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<JpegDecoder::Source*>(cinfo->src);
    size_t got = 0;
    src->decoder->Read(src->buffer, sizeof(src->buffer), &got);
    if (got == 0) {
        if (!src->started) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // Out of data: warn and end the stream so what was read still shows.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        // An invented end-of-image marker makes libjpeg finish normally.
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        got = 2;
    }
    src->started = true;
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = got;
    return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count) {
    jpeg_source_mgr* src = cinfo->src;
    if (count <= 0) return;
    // A skip may span several buffers. Past the end of the source each refill still supplies the
    // two marker bytes, so the loop ends.
    while (count > static_cast<long>(src->bytes_in_buffer)) {
        count -= static_cast<long>(src->bytes_in_buffer);
        FillInput(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

// libjpeg calls this monitor while it works. ERREXIT leaves through ErrorExit, so the call in
// progress fails at its jump target.
void LimitScans(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) ERREXIT(cinfo, JERR_NOT_COMPILED);
}

}  // namespace

// The library defaults are filled in first and then two are replaced. The caller must arm
// manager->jump with setjmp before the next library call, or an error jumps to an invalid target.
jpeg_error_mgr* InitJpegErrorManager(JpegErrorManager* manager) {
    jpeg_error_mgr* err = jpeg_std_error(&manager->pub);
    err->error_exit = ErrorExit;
    err->output_message = OutputMessage;
    return err;
}

JpegDecoder::~JpegDecoder() { Destroy(); }

// Can be called repeatedly: created_ lets the library state be released once per creation.
void JpegDecoder::Destroy() {
    if (!created_) return;
    // jpeg_destroy cannot fail, but a jump target keeps a stray exit harmless.
    if (setjmp(error_.jump) == 0) jpeg_destroy_decompress(&cinfo_);
    created_ = false;
}

int JpegDecoder::CurrentScan() const { return passes_ > 1 ? PassScan(pass_, passes_) : 1000; }

bool JpegDecoder::ReadHeader() {
    Destroy();
    uint8_t head[1024];
    size_t got = 0;
    Read(head, sizeof(head), &got);
    // Looks for the start marker FF D8 within the first 1024 bytes, so leading foreign bytes are
    // tolerated, and rewinds to it because libjpeg insists on it first.
    size_t start = 0;
    while (start + 1 < got && !(head[start] == 0xFF && head[start + 1] == 0xD8)) ++start;
    if (start + 1 >= got || !Seek(static_cast<int64_t>(start), 0)) return Fail(imgerr::kBadImageHeader);

    // The error manager and the jump target come before creation, which can itself fail. created_
    // is still false then, so Destroy leaves the unfinished state alone.
    cinfo_.err = InitJpegErrorManager(&error_);
    if (setjmp(error_.jump)) {
        Destroy();
        return Fail(imgerr::kBadImageHeader);
    }
    jpeg_create_decompress(&cinfo_);
    created_ = true;
    // Creation clears the structure apart from a few fields such as err, so the memory limit,
    // progress monitor and source have to be set after it.
    cinfo_.mem->max_memory_to_use = kMaxLibraryMemory;
    scanLimit_ = jpeg_progress_mgr{};
    scanLimit_.progress_monitor = LimitScans;
    cinfo_.progress = &scanLimit_;
    source_.decoder = this;
    source_.started = false;
    source_.pub.init_source = InitSource;
    source_.pub.fill_input_buffer = FillInput;
    source_.pub.skip_input_data = SkipInput;
    source_.pub.resync_to_restart = jpeg_resync_to_restart;
    source_.pub.term_source = TermSource;
    source_.pub.bytes_in_buffer = 0;
    source_.pub.next_input_byte = nullptr;
    cinfo_.src = &source_.pub;
    // Markers are kept only if requested before jpeg_read_header; 0xFFFF keeps them at full
    // length.
    jpeg_save_markers(&cinfo_, kIccMarker, 0xFFFF);
    // Exif blocks are kept for their orientation; the first one counts.
    jpeg_save_markers(&cinfo_, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo_, TRUE);
    int orientation = 1;
    for (jpeg_saved_marker_ptr m = cinfo_.marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1) continue;
        // APP1 also carries other data, so blocks that are not Exif are passed over until one is.
        if (ReadExifOrientation(m->data, m->data_length, &orientation) != ExifStatus::kNotExif) break;
    }
    SetFileOrientation(orientation);

    kind_ = kind::kJpeg;
    nativeWidth_ = static_cast<int>(cinfo_.image_width);
    nativeHeight_ = static_cast<int>(cinfo_.image_height);
    grayscale_ = cinfo_.num_components == 1;
    colorClass_ = grayscale_ ? 8 : 24;
    deliveredBits_ = grayscale_ ? 8 : 24;
    rowLength_ = nativeWidth_;
    paletteSize_ = 0;
    ReadProfile();
    return Succeed();
}

void JpegDecoder::ReadProfile() {
    std::vector<IccChunk> chunks;
    for (jpeg_saved_marker_ptr m = cinfo_.marker_list; m; m = m->next)
        if (m->marker == kIccMarker) chunks.push_back(IccChunk{m->data, m->data_length});
    colorProfile_ = JoinIccChunks(chunks);
    const bool cmyk = cinfo_.jpeg_color_space == JCS_CMYK || cinfo_.jpeg_color_space == JCS_YCCK;
    // An Adobe marker means the CMYK samples are taken as inverted; BeginDecode sets inverted_ by
    // the same test.
    profilePixels_ = !cmyk ? ProfilePixels::Bgr
                     : cinfo_.saw_Adobe_marker ? ProfilePixels::CmykInverted
                                               : ProfilePixels::Cmyk;
}

bool JpegDecoder::BeginDecode() {
    if (!created_) return Fail(imgerr::kCannotStart);
    // The smaller ratio decides, so neither side shrinks below the delivered size. 4000x3000
    // delivered at 900x700 gives ratio 4, scale 4 and 1000x750 from the library.
    const int ratio =
        std::min(nativeWidth_ / std::max(DeliveredWidth(), 1), nativeHeight_ / std::max(DeliveredHeight(), 1));
    scale_ = ratio < 2 ? 1 : ratio < 4 ? 2 : ratio < 8 ? 4 : 8;
    // Rounded down, whereas libjpeg rounds its output size up: 1001 at scale 8 is 125 here and 126
    // there. The row buffers below are therefore sized from output_width.
    scaledWidth_ = std::max(nativeWidth_ / scale_, 1);
    scaledHeight_ = std::max(nativeHeight_ / scale_, 1);
    rowLength_ = scaledWidth_;

    passes_ = 1;
    if (cinfo_.progressive_mode && !HasOptimizer()) {
        const double area = static_cast<double>(nativeWidth_) * nativeHeight_;
        // 1000x1000 at scale 1 gives 2 passes, 600x400 gives 0, raised to 1, and 4000x3000 is cut
        // to 3. With an optimizer there is a single pass.
        const int p = static_cast<int>(std::sqrt(area)) / 500 + scale_ - 1;
        passes_ = std::min(std::max(p, 1), 3);
    }
    pass_ = 0;

    if (setjmp(error_.jump)) return Fail(imgerr::kCannotStart);
    cinfo_.scale_num = 1;
    cinfo_.scale_denom = static_cast<unsigned>(scale_);
    cinfo_.quantize_colors = FALSE;
    cinfo_.dct_method = JDCT_IFAST;
    cinfo_.do_fancy_upsampling = TRUE;
    // Has to be set before jpeg_start_decompress, which behaves differently for buffered output:
    // the passes are then opened one by one through StartOutput.
    cinfo_.buffered_image = passes_ > 1 ? TRUE : FALSE;
    inverted_ = false;
    cmyk_.reset();
    if (cinfo_.jpeg_color_space == JCS_GRAYSCALE) {
        cinfo_.out_color_space = JCS_GRAYSCALE;
    } else if (cinfo_.jpeg_color_space == JCS_CMYK || cinfo_.jpeg_color_space == JCS_YCCK) {
        cinfo_.out_color_space = JCS_CMYK;
        // A CMYK profile replaces the plain conversion.
        if (!ProfileConverts()) cmyk_ = std::make_unique<CmykConverter>();
        // Tells the converter which way round the samples are.
        inverted_ = cinfo_.saw_Adobe_marker != 0;
    } else {
        cinfo_.out_color_space = JCS_EXT_BGR;
    }
    // The output size, component count and recommended row count are valid only after this call.
    jpeg_start_decompress(&cinfo_);
    if (passes_ > 1) StartOutput();

    components_ = cinfo_.output_components;
    groupHeight_ = std::min(std::max(cinfo_.rec_outbuf_height, 1), 8);
    const size_t stride = static_cast<size_t>(cinfo_.output_width) * static_cast<size_t>(components_);
    group_.assign(stride * static_cast<size_t>(groupHeight_), 0);
    for (int i = 0; i < groupHeight_; ++i) groupRows_[i] = group_.data() + stride * static_cast<size_t>(i);

    groupFill_ = groupNext_ = 0;
    sourceRow_ = 0;
    rowsEmitted_ = 0;
    fullRect_ = false;
    band_.Reset(scaledHeight_, DeliveredHeight());
    return Succeed();
}

// The jump target is armed on each call, since one set in an earlier function is dead once that
// function has returned. A longjmp skips destructors, so DecodeLines must not hold locals that
// need them across library calls.
bool JpegDecoder::ReadLines(int n, int* rectCount, ImageRect* rects) {
    if (rectCount) *rectCount = 0;
    if (!created_ || rowsEmitted_ >= DeliveredHeight()) return Fail(imgerr::kInvalidOperation);
    if (setjmp(error_.jump)) return Fail(imgerr::kBadLines);
    return DecodeLines(n, rectCount, rects);
}

// Runs under ReadLines' jump target; keeps no state in that frame.
bool JpegDecoder::DecodeLines(int n, int* rectCount, ImageRect* rects) {
    const int firstRow = rowsEmitted_;
    const int rows = DeliveredHeight();
    int emitted = 0;
    while (emitted < n && rowsEmitted_ < rows) {
        // The library delivers rows in groups, and rows left over from one call are used by the
        // next.
        if (groupNext_ >= groupFill_) {
            if (cinfo_.output_scanline >= cinfo_.output_height) return Fail(imgerr::kBadLines);
            groupFill_ = static_cast<int>(jpeg_read_scanlines(&cinfo_, groupRows_, static_cast<JDIMENSION>(groupHeight_)));
            groupNext_ = 0;
            if (groupFill_ <= 0) return Fail(imgerr::kBadLines);
        }
        JSAMPROW row = groupRows_[groupNext_++];
        ++sourceRow_;
        // When the picture is delivered lower than it was decoded, some rows are dropped here,
        // before the cost of colour conversion.
        if (!band_.Take()) continue;
        if (cmyk_) cmyk_->Convert(row, scaledWidth_, inverted_);
        if (!PutRow(row, rowsEmitted_)) return Fail(imgerr::kBadLines);
        ++rowsEmitted_;
        ++emitted;
    }

    if (passes_ <= 1) {
        ReportRows(rowsEmitted_, emitted, false, rectCount, rects);
        return Succeed();
    }

    // Buffered-image display: progress spans all passes.
    const int share = 10000 / passes_;
    // With 3 passes the share is 3333, so row 50 of 100 in the second pass gives 1666 + 3333 =
    // 4999. The 64-bit product cannot overflow.
    progress_ = static_cast<int>(static_cast<int64_t>(rowsEmitted_) * share / rows) + pass_ * share;
    if (rectCount && rects && emitted > 0) {
        *rectCount = 1;
        rects[0] = DeliveredRect(firstRow, firstRow + emitted, false);
    }
    // From the second pass on the whole picture counts as updated, because the rows below still
    // show the previous pass.
    updated_ = DeliveredRect(0, fullRect_ ? rows : rowsEmitted_, false);
    if (rowsEmitted_ >= rows) {
        // A pass that started with the whole file read shows the final
        // picture; the last pass always does.
        if (passStartedComplete_ || pass_ >= passes_ - 1) {
            RowsComplete();
        } else if (!FinishPass() || !StartPass()) {
            return Fail(imgerr::kBadLines);
        }
    }
    return Succeed();
}

// These run under the caller's jump target.
//
// libjpeg chooses block smoothing when an output pass starts, from the
// coefficients read so far, and keeps it for the pass. So the last pass
// starts only once the rest of the file is read (its first rows would read
// it all anyway): its picture is then the one a one-pass decode gives.
void JpegDecoder::StartOutput() {
    if (pass_ >= passes_ - 1) {
        while (!jpeg_input_complete(&cinfo_)) {
            const int status = jpeg_consume_input(&cinfo_);
            if (status == JPEG_SUSPENDED || status == JPEG_REACHED_EOI) break;
        }
    }
    passStartedComplete_ = jpeg_input_complete(&cinfo_);
    // Once the file is read to its end, libjpeg lowers a scan number beyond the last to the last
    // one, which is how 1000 means everything.
    jpeg_start_output(&cinfo_, PassScan(pass_, passes_));
}

bool JpegDecoder::FinishPass() {
    // libjpeg needs each output pass closed before the next one is started.
    jpeg_finish_output(&cinfo_);
    return true;
}

bool JpegDecoder::StartPass() {
    pass_ = std::min(pass_ + 1, std::min(passes_ - 1, 2));
    StartOutput();
    // Rows left in the group belong to the old pass and are discarded along with the row counters.
    groupFill_ = groupNext_ = 0;
    sourceRow_ = 0;
    rowsEmitted_ = 0;
    band_.Reset(scaledHeight_, DeliveredHeight());
    fullRect_ = true;
    return true;
}

bool JpegDecoder::EndDecode() {
    // Destroying the state is allowed at any point, so decoding may stop partway through the
    // picture.
    Destroy();
    group_.clear();
    group_.shrink_to_fit();
    cmyk_.reset();
    return Succeed();
}

std::unique_ptr<ImageDecoder> CreateJpegDecoder(const ImageSource& source) {
    return std::make_unique<JpegDecoder>(source);
}
