// GIF 87a/89a decoder. Every image in the file is a page; frames after the
// first (or any that do not cover the screen, or that carry timing or a
// disposal method) are composed on a canvas the size of the logical screen,
// with a backup that holds what the next frame starts from. While every
// pixel there comes from one colour table the canvas holds indices into it
// and the pages stay 8-bit; once frames with different tables share it, it
// holds the colours themselves and the pages are 24-bit, so every pixel
// keeps the colour its own frame gave it. Frames are visited forwards only,
// one at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "imagelib/animation_info.h"
#include "imagelib/byte_source.h"
#include "imagelib/codecs/gif_lzw.h"
#include "imagelib/image_decoder.h"

class GifDecoder : public ImageDecoder {
public:
    explicit GifDecoder(const ImageSource& source);
    ~GifDecoder() override;

    bool ReadHeader() override;
    bool SelectPage(int n) override;
    bool BeginDecode() override;
    bool ReadLines(int n, int* rectCount, ImageRect* rects) override;
    bool EndDecode() override;

protected:
    void PrepareSharedPalette() override;

private:
    enum class FrameStatus { Read, Missing, Broken };

    // The record while this decoder still holds it, else null.
    AnimationInfo* Animation() const { return static_cast<AnimationInfo*>(Record()); }
    FrameStatus ReadFrameHeader();
    bool ReadExtension(uint8_t label);
    // One data sub-block into block_; *length 0 is the terminator.
    bool ReadBlock(int* length);
    bool SkipBlocks();
    bool SkipFrameData();
    bool ReadColorTable(int entries);
    void ApplyPreviousDisposal();
    bool NeedsCanvas() const;
    bool CreateCanvas();
    void RedrawFirstFrame();
    void DropCanvas();
    bool SameTableAsCanvas() const;
    void ChooseCanvasDepth();
    void TakeFrameTableForCanvas();
    bool CanvasToColour();
    void ComposeRow(int r);
    void AdvanceFrameRow();
    const uint8_t* OutputRow(int r);

    bool is87a_ = false;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    uint8_t background_ = 0;
    RgbTriple global_[256] = {};
    int globalSize_ = 0;
    ColorClass globalClass_ = 8;

    // Current frame.
    int frame_ = -1;
    int64_t frameData_ = 0;  // file position of the code size byte
    bool frameDataRead_ = false;
    int left_ = 0;
    int top_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    bool interlaced_ = false;
    bool localTable_ = false;
    FrameControl control_{};  // in force for the current frame
    bool hasControl_ = false;
    // Graphic control values waiting for the next frame; fresh until a frame
    // takes them (the extension belongs to the one image after it).
    FrameControl pending_{};
    bool seen_ = false;
    bool pendingFresh_ = false;
    int frameTableSize_ = 0;  // entries of the current frame's table (in palette_)

    std::unique_ptr<uint8_t[]> rowBuffer_;  // screen width bytes
    std::unique_ptr<uint8_t[]> packed_;     // one row at 1 bit per pixel
    // Canvas and backup: screen height rows of screen width bytes.
    std::unique_ptr<uint8_t[]> canvas_;
    std::unique_ptr<uint8_t[]> backup_;
    // The canvas's representation: indices into canvasTable_ (every pixel on
    // canvas and backup refers to it), or blue, green, red once colourCanvas_.
    bool colourCanvas_ = false;   // chosen for this frame and every later one
    int canvasBytes_ = 1;         // bytes per pixel the buffers hold now
    bool canvasTableKnown_ = false;
    RgbTriple canvasTable_[256] = {};
    int canvasTableSize_ = 0;
    uint8_t backgroundColour_[3] = {};  // blue, green, red of the background index
    uint8_t frameColours_[256 * 3] = {};  // the frame's table as blue, green, red
    // A first frame shown without a canvas (it covers the screen exactly) is
    // decoded again into a canvas made for a later frame, which then starts
    // from it rather than from the background.
    bool firstFrameShown_ = false;
    int64_t firstFrameData_ = 0;
    bool firstFrameInterlaced_ = false;

    uint8_t block_[255] = {};
    ByteSource input_;
    GifLzwDecoder lzw_;
    // Row walk: rows above the frame, the frame's rows (interlace order), the
    // rows below it.
    int step_ = 0;
    int steps_ = 0;
    int aboveRows_ = 0;
    int frameRow_ = 0;
    int pass_ = 0;
    int emitted_ = 0;
    // Rows shown so far of an interlaced frame.
    int shownTop_ = 0;
    int shownBottom_ = 0;
};
