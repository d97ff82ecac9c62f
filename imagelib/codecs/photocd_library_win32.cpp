// Loading PCDLib32.dll by name and resolving its entry points.
#include "imagelib/codecs/photocd_library.h"

#include <string>

#include "imagelib/codecs/photocd_abi.h"

// Loads the library on the first Get, keeps its function pointers in one static table, and turns
// the status codes of those functions into bool for callers. Get must return an object before the
// other methods are used, since they call through the table without testing its pointers. The
// outcome of a load, good or bad, is remembered until ReleasePhotoCdLibrary resets it.
struct PhotoCdLibrary::Entries {
    HMODULE module = nullptr;
    PcdOpenFn open = nullptr;
    PcdGetCountFn getCount = nullptr;
    PcdSetResolutionFn setResolution = nullptr;
    PcdCloseFn close = nullptr;
    PcdGetBlockFn getBlock = nullptr;
    PcdLoadImageFn loadImage = nullptr;  // resolved so an incomplete library is refused; never called
};

namespace {

std::string gLibraryName = "PCDLib32.dll";
bool gTried = false;
PhotoCdLibrary::Entries gEntries;
PhotoCdLibrary gLibrary(&gEntries);

// Emptying the table makes Get return null and leaves no pointers into the freed module.
void Unload() {
    if (gEntries.module) FreeLibrary(gEntries.module);
    gEntries = PhotoCdLibrary::Entries();
}

template <typename Fn>
bool Resolve(HMODULE module, const char* name, Fn* out) {
    *out = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return *out != nullptr;
}

}  // namespace

PhotoCdLibrary* PhotoCdLibrary::Get() {
    if (!gTried) {
        gTried = true;
        // A missing library must not make the system complain to the user.
        UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
        HMODULE module = LoadLibraryA(gLibraryName.c_str());
        SetErrorMode(oldMode);
        if (module) {
            gEntries.module = module;
            // The chain stops at the first missing export and Unload drops the partly filled
            // table, so callers get all six functions or none.
            bool complete = Resolve(module, "PCDgetCount", &gEntries.getCount) &&
                            Resolve(module, "PCDopen", &gEntries.open) &&
                            Resolve(module, "PCDsetResolution", &gEntries.setResolution) &&
                            Resolve(module, "PCDclose", &gEntries.close) &&
                            Resolve(module, "PCDgetBlock", &gEntries.getBlock) &&
                            Resolve(module, "PCDloadImage", &gEntries.loadImage);
            if (!complete) Unload();
        }
    }
    return gEntries.module ? &gLibrary : nullptr;
}

bool PhotoCdLibrary::Open(const char* fileName, void** handle) const {
    *handle = nullptr;
    return entries_->open(fileName, handle) == 0 && *handle != nullptr;
}

bool PhotoCdLibrary::ResolutionMask(void* handle, uint32_t* mask) const {
    long bits = 0, second = 0;
    entries_->getCount(handle, &bits, &second);
    *mask = static_cast<uint32_t>(bits);
    return true;
}

bool PhotoCdLibrary::SetResolution(void* handle, int code) const { return entries_->setResolution(handle, code) == 0; }

bool PhotoCdLibrary::GetBlock(void* handle, const ImageRect& block, uint8_t* buffer, uint32_t bufferSize) const {
    RECT rect = {block.left, block.top, block.right, block.bottom};
    long status = entries_->getBlock(handle, &rect, buffer, static_cast<long>(bufferSize));
    // Only the low 16 bits decide: a status of 0x10000 passes, a status of 1 fails.
    return (status & 0xFFFF) == 0;
}

void PhotoCdLibrary::Close(void* handle) const { entries_->close(handle); }

void ReleasePhotoCdLibrary() {
    Unload();
    gTried = false;
}

// Handles must be closed first, because the emptied table no longer has a close function. The
// release also clears gTried, so the next Get loads under the new name.
void SetPhotoCdLibraryName(const char* name) {
    ReleasePhotoCdLibrary();
    gLibraryName = name ? name : "PCDLib32.dll";
}
