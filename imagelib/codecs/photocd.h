// Kodak Photo CD: the three base resolutions decoded here from their
// luminance and chrominance planes, the two highest through PCDLib32.dll.
#pragma once

#include <memory>
#include <vector>

#include "imagelib/image_decoder.h"
#include "imagelib/scaling.h"

class PhotoCdLibrary;

class PhotoCdDecoder : public ImageDecoder {
public:
    explicit PhotoCdDecoder(const ImageSource& source) : ImageDecoder(source) {}
    ~PhotoCdDecoder() override;

    bool ReadHeader() override;
    bool BeginDecode() override;
    bool ReadLines(int n, int* rectCount, ImageRect* rects) override;
    bool EndDecode() override;

    int FileRotation() const { return fileRotation_; }
    int ChosenResolution() const { return resolution_; }
    bool UsesLibrary() const { return libraryHandle_ != nullptr && resolution_ > 3; }

private:
    bool FillPairs();
    bool FillBlock();
    const uint8_t* NextLine();
    void ConvertLine(int lineInPair, const uint8_t* pair, uint8_t* out) const;
    void ReverseLine(const uint8_t* line);
    void CloseLibrary();
    // Rotation codes 1 and 3 are quarter turns; 2 is a half turn.
    bool Turned() const { return fileRotation_ == 1 || fileRotation_ == 3; }

    int fileRotation_ = 0;
    int available_ = 3;
    int resolution_ = 3;
    // The library this decoder opened its picture with, held until it closes it.
    std::shared_ptr<PhotoCdLibrary> library_;
    void* libraryHandle_ = nullptr;

    int lineWidth_ = 0;   // pixels per line of the chosen resolution
    int lineCount_ = 0;   // lines of the chosen resolution
    int linesNeeded_ = 0; // output lines (rows, or columns when turned)
    int sourceLine_ = 0;  // next line to read
    int emitted_ = 0;
    VerticalBand band_;

    // YCC → colour tables, each term truncated.
    int yTable_[256] = {};
    int redC2_[256] = {};
    int greenC1_[256] = {};
    int greenC2_[256] = {};
    int blueC1_[256] = {};

    std::vector<uint8_t> input_;  // whole row pairs (native) or a 16-line block (library)
    int bufferFirst_ = 0;         // first line held in input_
    int bufferLines_ = 0;         // lines held in input_
    std::vector<uint8_t> line_;   // the converted line, blue, green, red
};

std::unique_ptr<ImageDecoder> CreatePhotoCdDecoder(const ImageSource& source);
