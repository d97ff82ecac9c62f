// The calling contract of PCDLib32.dll's exports, shared by the decoder's
// loader and the test stand-in.
#pragma once

#include <windows.h>

extern "C" {
// 0 on success; *handle receives the image handle.
typedef short(WINAPI* PcdOpenFn)(const char* fileName, void** handle);
// *mask: bit (1 << code) for every resolution the file holds.
typedef short(WINAPI* PcdGetCountFn)(void* handle, long* mask, long* second);
// Non-zero on failure.
typedef short(WINAPI* PcdSetResolutionFn)(void* handle, int code);
// Fills buffer with the lines of `block` (16 rows, or 16 columns of a turned
// image) as 3-byte pixels, blue, green, red; the low 16 bits are 0 on success.
typedef long(WINAPI* PcdGetBlockFn)(void* handle, RECT* block, void* buffer, long bufferSize);
typedef void(WINAPI* PcdCloseFn)(void* handle);
typedef long(WINAPI* PcdLoadImageFn)(void* handle, void* reserved);
}
