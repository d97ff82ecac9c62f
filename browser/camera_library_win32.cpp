/*
 * Binds seven functions of the camera DLL at run time and forwards calls to them. Load finds the
 * entry points and stores the module handle last, so a handle means a full set. The forwarding
 * methods call through their pointers without a check, so Load must have succeeded before any of
 * them, and Free ends their use. Some clear their output record first.
 */
#include "browser/camera_library.h"

#include <cstring>

using namespace camera;

namespace {

template <typename F>
bool Resolve(HMODULE module, const char* name, F* entry) {
    *entry = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return *entry != nullptr;
}

}  // namespace

bool CameraLibrary::Load(const char* path) {
    if (module_) return true;
    HMODULE module = LoadLibraryA(path ? path : kLibraryName);
    if (!module) return false;
    // The number after @ is the bytes of stack arguments in the 32-bit stdcall name, so @24 stands
    // for six 4-byte arguments; each function type must agree with it. The chain stops at the
    // first name not found.
    const bool complete = Resolve(module, "_DC210_OpenCamera@8", &open_) &&
                          Resolve(module, "_DC210_CloseCamera@4", &close_) &&
                          Resolve(module, "_DC210_GetAllPictureName@8", &names_) &&
                          Resolve(module, "_DC210_GetStatus@12", &status_) &&
                          Resolve(module, "_DC210_GetCameraPictInfo@24", &info_) &&
                          Resolve(module, "_DC210_GetNativePicture@16", &native_) &&
                          Resolve(module, "_DC210_DeletePicture@8", &delete_);
    if (!complete) {
        // Read before FreeLibrary, which may overwrite the thread's error code.
        const DWORD error = GetLastError();
        FreeLibrary(module);
        open_ = nullptr;
        SetLastError(error ? error : ERROR_PROC_NOT_FOUND);
        return false;
    }
    module_ = module;
    return true;
}

void CameraLibrary::Free() {
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
    open_ = nullptr;
    close_ = nullptr;
    names_ = nullptr;
    status_ = nullptr;
    info_ = nullptr;
    native_ = nullptr;
    delete_ = nullptr;
}

int16_t CameraLibrary::OpenCamera(CameraRecord* record) const {
    std::memset(record, 0, sizeof *record);
    record->fields[0] = 0;
    record->fields[1] = 5;
    record->fields[2] = 106;
    // A local copy, because the library takes a non-const pointer.
    int32_t connection = kConnection;
    return open_(&connection, record);
}

int16_t CameraLibrary::CloseCamera(CameraRecord* record) const { return close_(record); }

int16_t CameraLibrary::GetStatus(CameraRecord* record, StatusRecord* status) const {
    std::memset(status, 0, sizeof *status);
    return status_(record, status, nullptr);
}

int16_t CameraLibrary::GetAllPictureName(CameraRecord* record, NameEntry* entries) const {
    return names_(record, entries);
}

int16_t CameraLibrary::GetPictureInfo(CameraRecord* record, int number, ThumbnailRequest* thumbnail,
                                      PictureInfo* info) const {
    std::memset(info, 0, sizeof *info);
    // The flag and the pointer agree: 1 with a request, 0 with null.
    return info_(record, number, thumbnail ? 1 : 0, thumbnail, info, nullptr);
}

int16_t CameraLibrary::GetNativePicture(CameraRecord* record, PictureInfo* info, TransferRecord* transfer,
                                        ProgressRecord* progress) const {
    return native_(record, info, transfer, progress);
}

int16_t CameraLibrary::DeletePicture(CameraRecord* record, int number) const { return delete_(record, number); }
