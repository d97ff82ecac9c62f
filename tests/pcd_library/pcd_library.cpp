// A stand-in for PCDLib32.dll used by the tests: the six exports with the
// calling contract the decoder relies on, over a synthetic picture. It does
// not read Photo CD image data; it only checks the file's signature and
// takes a few test switches from the file's first sector:
//   byte 16: resolution mask (bit 1 << code), 0 meaning codes 1..5;
//   byte 17: non-zero makes PCDsetResolution fail;
//   byte 18: non-zero makes PCDgetBlock fail from line 32 on.
// Pixel (x, y) of resolution `code` is blue x & 255, green y & 255, red
// code × 40.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

struct Picture {
    long mask = 0;
    bool refuseResolution = false;
    bool failBlocks = false;
    int code = 0;
};

const int kWidths[6] = {0, 192, 384, 768, 1536, 3072};
const int kHeights[6] = {0, 128, 256, 512, 1024, 2048};
long gOpen = 0;

}  // namespace

extern "C" {

__declspec(dllexport) short WINAPI PCDopen(const char* fileName, void** handle) {
    *handle = nullptr;
    FILE* f = std::fopen(fileName, "rb");
    if (!f) return 1;
    unsigned char header[2051] = {};
    const size_t got = std::fread(header, 1, sizeof(header), f);
    std::fclose(f);
    if (got < sizeof(header) || std::memcmp(header + 2048, "PCD", 3) != 0) return 2;
    Picture* p = new Picture;
    p->mask = header[16] ? header[16] : 0x3E;
    p->refuseResolution = header[17] != 0;
    p->failBlocks = header[18] != 0;
    *handle = p;
    ++gOpen;
    return 0;
}

__declspec(dllexport) short WINAPI PCDgetCount(void* handle, long* mask, long* second) {
    *mask = static_cast<Picture*>(handle)->mask;
    *second = 0;
    return 0;
}

__declspec(dllexport) short WINAPI PCDsetResolution(void* handle, int code) {
    Picture* p = static_cast<Picture*>(handle);
    if (p->refuseResolution || code < 1 || code > 5 || !(p->mask & (1L << code))) return 1;
    p->code = code;
    return 0;
}

// Lines block->top .. bottom - 1, pixels block->left .. right - 1, 3 bytes
// each (blue, green, red), at most 16 lines.
__declspec(dllexport) long WINAPI PCDgetBlock(void* handle, RECT* block, void* buffer, long bufferSize) {
    const Picture* p = static_cast<Picture*>(handle);
    if (!p || p->code == 0) return 0x10001;
    const long lines = block->bottom - block->top;
    const long width = block->right - block->left;
    if (lines <= 0 || lines > 16 || width <= 0 || block->left < 0 || block->top < 0 ||
        block->right > kWidths[p->code] || block->bottom > kHeights[p->code])
        return 0x10002;
    if (bufferSize < lines * width * 3) return 0x10003;
    if (p->failBlocks && block->bottom > 32) return 0x10004;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    for (long y = block->top; y < block->bottom; ++y) {
        for (long x = block->left; x < block->right; ++x) {
            *out++ = static_cast<unsigned char>(x);
            *out++ = static_cast<unsigned char>(y);
            *out++ = static_cast<unsigned char>(p->code * 40);
        }
    }
    return 0x70000;  // only the low 16 bits carry the status
}

__declspec(dllexport) void WINAPI PCDclose(void* handle) {
    if (!handle) return;
    delete static_cast<Picture*>(handle);
    --gOpen;
}

#ifndef PCD_STAND_IN_INCOMPLETE
__declspec(dllexport) long WINAPI PCDloadImage(void*, void*) { return 1; }
#endif

// For the tests only: pictures opened and not yet closed.
__declspec(dllexport) long WINAPI PCDstandInOpenCount() { return gOpen; }

}  // extern "C"
