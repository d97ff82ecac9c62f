// The animation record of GIF and WebP files: the logical screen, one
// FrameDescriptor per frame read and the FrameControl values in force for
// each frame, plus (GIF) the shared palette made from the global colour
// table. The decoder builds it while it walks the frames; the document takes
// it over at the end of a load and the display control plays the animation
// from it. The layouts are GIF's; a WebP frame's delay is rounded to them.
#pragma once

#include <cstdint>
#include <vector>

#include "imagelib/gfx.h"
#include "imagelib/image_decoder.h"

#pragma pack(push, 1)
// The logical screen descriptor as stored in the file (7 bytes).
struct LogicalScreen {
    uint16_t width;
    uint16_t height;
    uint8_t flags;  // bit 7 global colour table, bits 0-2 its size code
    uint8_t background;
    uint8_t aspect;
};

// Graphic control values of one frame (6 bytes).
struct FrameControl {
    uint8_t flags;  // bit 0 transparent colour given, bits 2-4 disposal method
    uint8_t unused;
    uint16_t delay;  // hundredths of a second
    uint16_t transparentIndex;

    bool Transparent() const { return (flags & 1) != 0; }
    int Disposal() const { return (flags >> 2) & 7; }
};

// An image descriptor as stored in the file (9 bytes).
struct FrameDescriptor {
    uint16_t left;
    uint16_t top;
    uint16_t width;
    uint16_t height;
    uint8_t flags;  // bit 7 local colour table, bit 6 interlaced, bits 0-2 table size code

    bool HasLocalTable() const { return (flags & 0x80) != 0; }
    bool Interlaced() const { return (flags & 0x40) != 0; }
};
#pragma pack(pop)

static_assert(sizeof(LogicalScreen) == 7, "logical screen descriptor is 7 bytes");
static_assert(sizeof(FrameControl) == 6, "frame control is 6 bytes");
static_assert(sizeof(FrameDescriptor) == 9, "frame descriptor is 9 bytes");

class AnimationInfo : public DecoderRecord {
public:
    AnimationInfo() {
        controls.reserve(32);
        frames.reserve(32);
    }
    ~AnimationInfo() override {
        if (sharedPalette) gfx::DeletePalette(sharedPalette);
    }
    AnimationInfo(const AnimationInfo&) = delete;
    AnimationInfo& operator=(const AnimationInfo&) = delete;

    int FrameCount() const { return static_cast<int>(frames.size()); }
    // The control values of frame i, or null when no graphic control
    // extension came before it. Controls start at the first frame that had
    // one, so the list can be shorter than the frame list.
    const FrameControl* ControlOf(int i) const {
        const int first = FrameCount() - static_cast<int>(controls.size());
        if (i < first || i >= FrameCount()) return nullptr;
        return &controls[static_cast<size_t>(i - first)];
    }

    LogicalScreen screen{};
    std::vector<FrameControl> controls;
    std::vector<FrameDescriptor> frames;
    // Repeat count from a looping application extension: 0 loops forever,
    // -1 when the file has none.
    int loopCount = -1;
    // Made from the global colour table through the gamma of the load that
    // first shows a frame; owned here, never by a page. Pages composed in
    // full colour have no palette.
    gfx::PaletteHandle sharedPalette = nullptr;
};
