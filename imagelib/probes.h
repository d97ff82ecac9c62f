// Header probes: identify an image source from its first bytes, whatever the
// file is called, and report its size and colour class without decoding.
// Every probe looks at the same buffer (at most kProbeBytes from the start of
// the source); where a quick look is not enough the format's own decoder is
// built over the source and reads its header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "imagelib/gfx.h"
#include "imagelib/image_decoder.h"
#include "imagelib/image_kind.h"

constexpr size_t kProbeBytes = 4095;

// What a probe found. A top-down bitmap reports its negative height. The
// size is the upright picture's: a file that records an orientation of 5..8
// (Exif or TIFF) reports its stored width as the height.
struct ImageInfo {
    ImageKind kind = kind::kFailed;
    int width = 0;
    int height = 0;
    ColorClass colorClass = 0;
    int orientation = 1;  // as the file records it, 1..8
};

// One probe run: the first bytes of the source, and the source itself for
// decoder checks (a file name, a file slice, or a memory block with its full
// length; resources are probed as memory).
struct ProbeInput {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    ImageSource source;
};

// Each returns false, leaving *info untouched, when the source is not an
// image of a known kind. Shortcuts (.lnk) are followed where the platform
// has them.
bool ProbeFile(const char* path, ImageInfo* info);
// Reads from offset of the caller's open handle and leaves it there again.
bool ProbeFileSlice(gfx::FileHandle file, int64_t offset, int64_t length, ImageInfo* info);
bool ProbeResource(gfx::ModuleHandle module, const char* name, ImageInfo* info);
bool ProbeMemory(const void* data, size_t length, ImageInfo* info);

// Runs the probes in their fixed order and stops at the first that accepts.
bool DispatchProbes(const ProbeInput& input, ImageInfo* info);

// Platform services of the probes and the document (probes_win32.cpp,
// probes_native.cpp).
namespace probe_platform {
// The target of a shortcut when path ends in ".lnk" and resolves; else path.
std::string ResolveShortcut(const char* path);
bool IsReadable(const char* path);
// Reads up to max bytes from the start of a file; false when it cannot be
// opened or read.
bool ReadFileHead(const char* path, uint8_t* buffer, size_t max, size_t* got);
// Reads up to max bytes at offset of an open handle, then seeks back there.
bool ReadSliceHead(gfx::FileHandle file, int64_t offset, uint8_t* buffer, size_t max, size_t* got);
bool SeekHandle(gfx::FileHandle file, int64_t offset);
// The data of an RCDATA resource; it stays valid while the module is loaded.
bool FindResourceData(gfx::ModuleHandle module, const char* name, const void** data, size_t* size);
// Screen resolution used to size metafiles.
void ScreenPixelsPerInch(int* x, int* y);
}  // namespace probe_platform
