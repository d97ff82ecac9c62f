// Loading PCDLib32.dll by name and resolving its entry points.
#include "imagelib/codecs/photocd_library.h"

#include <string>

#include "imagelib/codecs/photocd_abi.h"

// Loads the DLL on first demand and forwards calls to it through resolved function pointers. One
// process-wide LibraryState caches a shared PhotoCdLibrary and hands out further owners of it; the
// module is freed when the last owner lets go. Two locks divide the work: the state's mutex guards
// the name, the tried flag and the cached pointer, while the mutex inside a library object lets
// one call at a time through that object.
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

// The process's one record of the library: its name, whether loading was
// tried, and what was loaded.
class LibraryState {
public:
    std::shared_ptr<PhotoCdLibrary> Get() {
        std::lock_guard<std::mutex> lock(mutex_);
        // The flag is set whatever Load returns, so a failure is remembered as null and later
        // calls skip the search until Release or SetName clears it.
        if (!tried_) {
            tried_ = true;
            loaded_ = Load();
        }
        return loaded_;
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        loaded_.reset();
        tried_ = false;
    }
    void SetName(const char* name) {
        std::lock_guard<std::mutex> lock(mutex_);
        loaded_.reset();
        tried_ = false;
        name_ = name ? name : "PCDLib32.dll";
    }

private:
    // A missing export leaves *out null and returns false, which ends the && chain in Load with
    // the remaining pointers still null.
    template <typename Fn>
    static bool Resolve(HMODULE module, const char* name, Fn* out) {
        *out = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
        return *out != nullptr;
    }

    std::shared_ptr<PhotoCdLibrary> Load() const {
        // A missing library must not make the system complain to the user.
        UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
        HMODULE module = LoadLibraryA(name_.c_str());
        // The error mode belongs to the whole process, so it is restored before any return.
        SetErrorMode(oldMode);
        if (!module) return nullptr;
        auto entries = std::make_unique<PhotoCdLibrary::Entries>();
        entries->module = module;
        const bool complete = Resolve(module, "PCDgetCount", &entries->getCount) &&
                              Resolve(module, "PCDopen", &entries->open) &&
                              Resolve(module, "PCDsetResolution", &entries->setResolution) &&
                              Resolve(module, "PCDclose", &entries->close) &&
                              Resolve(module, "PCDgetBlock", &entries->getBlock) &&
                              Resolve(module, "PCDloadImage", &entries->loadImage);
        // An incomplete library is released at once by the owner made here.
        auto library = std::make_shared<PhotoCdLibrary>(std::move(entries));
        return complete ? library : nullptr;
    }

    std::mutex mutex_;
    std::string name_ = "PCDLib32.dll";
    bool tried_ = false;
    std::shared_ptr<PhotoCdLibrary> loaded_;
};

// Built on first use, which C++ guarantees happens once even when several threads arrive together.
LibraryState& State() {
    static LibraryState state;
    return state;
}

}  // namespace

PhotoCdLibrary::PhotoCdLibrary(std::unique_ptr<Entries> entries) : entries_(std::move(entries)) {}

PhotoCdLibrary::~PhotoCdLibrary() {
    if (entries_ && entries_->module) FreeLibrary(entries_->module);
}

std::shared_ptr<PhotoCdLibrary> PhotoCdLibrary::Get() { return State().Get(); }

bool PhotoCdLibrary::Open(const char* fileName, void** handle) const {
    std::lock_guard<std::mutex> lock(calls_);
    *handle = nullptr;
    // The handle was cleared beforehand, so a call that reports success without storing one still
    // counts as failure.
    return entries_->open(fileName, handle) == 0 && *handle != nullptr;
}

bool PhotoCdLibrary::ResolutionMask(void* handle, uint32_t* mask) const {
    std::lock_guard<std::mutex> lock(calls_);
    long bits = 0, second = 0;
    entries_->getCount(handle, &bits, &second);
    *mask = static_cast<uint32_t>(bits);
    return true;
}

bool PhotoCdLibrary::SetResolution(void* handle, int code) const {
    std::lock_guard<std::mutex> lock(calls_);
    return entries_->setResolution(handle, code) == 0;
}

bool PhotoCdLibrary::GetBlock(void* handle, const ImageRect& block, uint8_t* buffer, uint32_t bufferSize) const {
    std::lock_guard<std::mutex> lock(calls_);
    RECT rect = {block.left, block.top, block.right, block.bottom};
    long status = entries_->getBlock(handle, &rect, buffer, static_cast<long>(bufferSize));
    // The upper half of the status is ignored: 0x00010000 passes, 0x00010001 fails.
    return (status & 0xFFFF) == 0;
}

void PhotoCdLibrary::Close(void* handle) const {
    std::lock_guard<std::mutex> lock(calls_);
    entries_->close(handle);
}

void ReleasePhotoCdLibrary() { State().Release(); }

void SetPhotoCdLibraryName(const char* name) { State().SetName(name); }
