// PCDLib32.dll, the outside Photo CD library that reads the two highest
// resolutions (1536 × 1024 and 3072 × 2048). Users may not have it: the
// decoder then offers the three base resolutions only.
//
// Which library is used, whether it was tried and the loaded one are one
// object behind a lock, so decoders on several threads may ask for it. A
// decoder keeps the library it was given until it is done with it: the
// module stays loaded while anyone holds it, even after a release. Calls
// into the library take turns (nothing says it is safe to call from two
// threads at once).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "imagelib/gfx.h"

class PhotoCdLibrary {
public:
    // The library, loaded by name the first time it is asked for; null when
    // it is missing or lacks any of its six entry points (it is then released
    // and not tried again).
    static std::shared_ptr<PhotoCdLibrary> Get();

    bool Open(const char* fileName, void** handle) const;
    // Bit (1 << code) is set for every resolution code (1..5) the file holds.
    bool ResolutionMask(void* handle, uint32_t* mask) const;
    bool SetResolution(void* handle, int code) const;
    // Reads the block of lines [first, first + count) (rows, or columns of a
    // turned image) of `lineLength` 3-byte pixels into buffer.
    bool GetBlock(void* handle, const ImageRect& block, uint8_t* buffer, uint32_t bufferSize) const;
    void Close(void* handle) const;

    struct Entries;
    explicit PhotoCdLibrary(std::unique_ptr<Entries> entries);
    ~PhotoCdLibrary();  // releases the module
    PhotoCdLibrary(const PhotoCdLibrary&) = delete;
    PhotoCdLibrary& operator=(const PhotoCdLibrary&) = delete;

private:
    std::unique_ptr<Entries> entries_;
    mutable std::mutex calls_;
};

// Where the library is looked for; the default is the plain name
// "PCDLib32.dll" (the program's folder and the system path). Tests point it
// at a stand-in. Resets the cached load.
void SetPhotoCdLibraryName(const char* name);
// Releases the library if it was loaded (at the program's end); a later use
// loads it again.
void ReleasePhotoCdLibrary();
