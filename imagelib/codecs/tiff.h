// TIFF decoder over libtiff: every directory is a page. Strips of 1 to 16
// bits per sample are read row by row and converted to the pipeline's
// formats; tiles, JPEG and other layouts libtiff can only give as a whole
// are read once as an RGBA raster (full-image mode).
#pragma once

#include <memory>
#include <vector>

#include <tiffio.h>

#include "imagelib/cmyk_converter.h"
#include "imagelib/image_decoder.h"
#include "imagelib/scaling.h"

class TiffDecoder : public ImageDecoder {
public:
    using ImageDecoder::ImageDecoder;
    ~TiffDecoder() override;

    bool ReadHeader() override;
    bool SelectPage(int n) override;
    bool BeginDecode() override;
    bool ReadLines(int n, int* rectCount, ImageRect* rects) override;
    bool EndDecode() override;

    bool FullImageMode() const { return fullImage_; }
    int RowRepeat() const { return repeat_; }

    // Source adapters for libtiff's client interface.
    static tmsize_t ReadProc(thandle_t handle, void* data, tmsize_t size);
    static tmsize_t WriteProc(thandle_t handle, void* data, tmsize_t size);
    static toff_t SeekProc(thandle_t handle, toff_t offset, int whence);
    static int CloseProc(thandle_t handle);
    static toff_t SizeProc(thandle_t handle);

private:
    bool AnalyseDirectory();
    void ReadProfile();
    // The first value of a SHORT or LONG tag as the current directory stores
    // it, for values libtiff refuses to keep; false when it is not there.
    bool StoredTagValue(uint16_t tag, int* value);
    void ConvertRow(uint8_t* src, uint8_t* dst) const;
    void ConvertRasterRow(int r, uint8_t* dst) const;
    void CloseTiff();

    TIFF* tiff_ = nullptr;
    int64_t fileSize_ = 0;
    int directory_ = 0;
    bool valid_ = false;  // the current directory analysed without fault
    int width_ = 0;
    int height_ = 0;
    int compression_ = 1;
    int bits_ = 1;
    int samples_ = 1;
    int photometric_ = 0;
    int planar_ = 1;
    int orientation_ = 1;
    bool fullImage_ = false;
    int deliveredSamples_ = 1;
    int deliveredDepth_ = 1;
    int repeat_ = 1;
    bool topDown_ = true;
    bool rasterAsStored_ = false;  // full-image raster in the file's row order, top row first
    bool colorMap_ = false;

    std::vector<uint8_t> scanline_;  // one row as libtiff gives it
    std::vector<uint8_t> row_;       // the row in the delivered format
    std::vector<uint32_t> raster_;   // full-image mode, bottom row first unless rasterAsStored_
    std::unique_ptr<CmykConverter> cmyk_;
    int sourceRow_ = 0;    // rows of the file read
    int repeatLeft_ = 0;   // further uses of the row read last
    bool pending_ = false; // the row read last is not converted yet
    int rowsEmitted_ = 0;
    VerticalBand band_;
};
