// ImageWriter: the base of the BMP, GIF, JPEG and PCX writers. A writer takes
// a source picture (a packed Image or a DIB section), writes to a file or a
// stream sink, and runs header → rows → trailer. Statuses are 0 for success
// and kWriteFailed for failure; the file written so far stays on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "imagelib/gfx.h"

#ifdef _WIN32
#include <objidl.h>
using WriterStream = IStream;
#else
// The smallest stream the writers need where there is no COM.
class WriterStream {
public:
    virtual ~WriterStream() = default;
    virtual void AddRef() = 0;
    virtual void Release() = 0;
    virtual bool Write(const void* data, size_t count) = 0;
    virtual bool Commit() = 0;
};
#endif

class Image;

constexpr int32_t kWriteFailed = static_cast<int32_t>(0x80004005u);  // E_FAIL

// Where writer failures that need the user's attention are shown (the
// program installs its common error box). Without one they are dropped.
using WriterErrorReporter = void (*)(const char* message);
void SetWriterErrorReporter(WriterErrorReporter reporter);

class ImageWriter {
public:
    ImageWriter();
    virtual ~ImageWriter();
    ImageWriter(const ImageWriter&) = delete;
    ImageWriter& operator=(const ImageWriter&) = delete;

    // The sink: a file (created or truncated by Open) or a stream; setting
    // one drops the other.
    void SetFileName(const char* name);
    void SetStream(WriterStream* stream);  // takes one reference
    // The source picture; its pixels must outlive the writer's use of them
    // (the colour table is copied). False for an empty or unusable source.
    bool SetSourceImage(const Image& image);
    bool SetSourceBitmap(gfx::BitmapHandle bitmap);
    // Raw source: rows of DibStride(width, bits) bytes; colours for ≤ 8 bits.
    void SetSource(int width, int height, bool bottomUp, int bits, const uint8_t* pixels, const RgbQuad* colors,
                   int colorCount);

    int32_t Open();        // create the sink, then WriteHeader
    int32_t Write(int n);  // WriteRows(n)
    // WriteTrailer, then close the file or commit and release the stream.
    // A trailer, flush or commit failure is reported; the file stays.
    int32_t Close();
    int Progress() const { return progress_; }

protected:
    virtual int32_t WriteHeader() = 0;
    virtual int32_t WriteRows(int n) = 0;
    virtual int32_t WriteTrailer() = 0;

    // Buffered output to the sink.
    int32_t Put(const void* data, size_t count);
    // Row r of the picture, top row first.
    const uint8_t* SourceRow(int r) const;

    int width_ = 0;
    int height_ = 0;
    bool bottomUp_ = true;
    int bits_ = 0;
    const uint8_t* pixels_ = nullptr;
    RgbQuad colors_[256] = {};
    int colorCount_ = 0;
    int rowsWritten_ = 0;
    int progress_ = 0;

private:
    int32_t Flush();
    bool SinkWrite(const void* data, size_t count);
    void ReleaseSink();

    // Platform parts (image_writer_sink_*.cpp).
    bool CreateFileSink();
    bool FileWrite(const void* data, size_t count);
    void CloseFileSink();
    bool StreamWrite(const void* data, size_t count);
    bool StreamCommit();
    static void AddRefStream(WriterStream* stream);
    static void ReleaseStream(WriterStream* stream);

    std::string fileName_;
    WriterStream* stream_ = nullptr;
#ifdef _WIN32
    HANDLE file_ = INVALID_HANDLE_VALUE;
#else
    int file_ = -1;
#endif
    bool open_ = false;
    bool failed_ = false;  // a write to the sink failed; later writes fail too
    std::vector<uint8_t> buffer_;
};
