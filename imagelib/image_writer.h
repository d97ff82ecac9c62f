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

class ImageWriter {
public:
    ImageWriter();
    virtual ~ImageWriter();
    ImageWriter(const ImageWriter&) = delete;
    ImageWriter& operator=(const ImageWriter&) = delete;

    void SetFileName(const char* name);
    void SetStream(WriterStream* stream);  // takes one reference
    bool SetSourceImage(const Image& image);
    bool SetSourceBitmap(gfx::BitmapHandle bitmap);
    // Raw source: rows of DibStride(width, bits) bytes; colours for ≤ 8 bits.
    void SetSource(int width, int height, bool bottomUp, int bits, const uint8_t* pixels, const RgbQuad* colors,
                   int colorCount);

    int32_t Open();        // create the sink, then WriteHeader
    int32_t Write(int n);  // WriteRows(n)
    int32_t Close();       // WriteTrailer, then close or commit the sink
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

    std::string fileName_;
    WriterStream* stream_ = nullptr;
#ifdef _WIN32
    HANDLE file_ = INVALID_HANDLE_VALUE;
#else
    int file_ = -1;
#endif
    std::vector<uint8_t> buffer_;
    std::vector<uint8_t> ownedPixels_;
};
