// Platform file and resource calls behind the decoder's source I/O
// (image_decoder_io_win32.cpp, image_decoder_io_native.cpp). Each answers
// false on failure and leaves error codes to the caller.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imagelib/gfx.h"

namespace decoder_io {

// A handle that is not open.
gfx::FileHandle InvalidFile();
bool IsOpen(gfx::FileHandle file);

// Opens for reading, sharing allowed.
bool OpenForRead(const char* name, gfx::FileHandle* out);
void CloseFile(gfx::FileHandle file);
// Reads up to count bytes; *got is what arrived (fewer only at the end).
bool ReadFile(gfx::FileHandle file, void* buffer, size_t count, size_t* got);
// origin 0 start, 1 current, 2 end.
bool SeekFile(gfx::FileHandle file, int64_t offset, int origin, int64_t* newPosition);
bool FileSize(gfx::FileHandle file, int64_t* size);

// Finds, loads and locks an RCDATA resource (name, or an integer id when
// name is null). *handle is what FreeRcData releases.
bool LoadRcData(gfx::ModuleHandle module, const char* name, uintptr_t id, void** handle, const uint8_t** data,
                int64_t* size);
void FreeRcData(void* handle);

}  // namespace decoder_io
