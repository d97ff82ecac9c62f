// CameraLibrary: DC210_32.dll, loaded on first use, and its seven entry
// points. It counts as loaded only when every one of them was found. The
// calls pass the records through unchanged and return the library's 16-bit
// status. Windows only; the GUI thread loads and frees it, and the calls
// are made by one thread at a time.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "browser/camera_pictures.h"
#include "browser/camera_records.h"

namespace camera {

// Called by the library while it transfers; kind 1 carries a progress value
// (0 to 100). Returning 0 asks the library to stop (it then fails with
// kStatusStopped).
using ProgressCallback = int32_t(__stdcall*)(int32_t kind, int32_t value, void* context);
struct ProgressRecord {
    ProgressCallback callback;
    void* context;
};

}  // namespace camera

class CameraLibrary {
public:
    CameraLibrary() = default;
    ~CameraLibrary() { Free(); }
    CameraLibrary(const CameraLibrary&) = delete;
    CameraLibrary& operator=(const CameraLibrary&) = delete;

    // Loads path (null: "DC210_32.dll" by the system's search) unless loaded
    // already. False, with the system's error code in GetLastError
    // (ERROR_PROC_NOT_FOUND for a library without one of the exports), when
    // it cannot be used; the module is then released again.
    bool Load(const char* path = nullptr);
    void Free();
    bool Loaded() const { return module_ != nullptr; }

    // Sets the record's first fields to 0, 5 and 106 and opens with the
    // connection 0x203.
    int16_t OpenCamera(camera::CameraRecord* record) const;
    int16_t CloseCamera(camera::CameraRecord* record) const;
    int16_t GetStatus(camera::CameraRecord* record, camera::StatusRecord* status) const;
    // entries holds the count GetStatus reported.
    int16_t GetAllPictureName(camera::CameraRecord* record, camera::NameEntry* entries) const;
    // With thumbnail the 96 x 72 pixels come too; null asks for none.
    int16_t GetPictureInfo(camera::CameraRecord* record, int number, camera::ThumbnailRequest* thumbnail,
                           camera::PictureInfo* info) const;
    int16_t GetNativePicture(camera::CameraRecord* record, camera::PictureInfo* info,
                             camera::TransferRecord* transfer, camera::ProgressRecord* progress) const;
    int16_t DeletePicture(camera::CameraRecord* record, int number) const;

private:
    using OpenFn = int16_t(WINAPI*)(int32_t*, camera::CameraRecord*);
    using CloseFn = int16_t(WINAPI*)(camera::CameraRecord*);
    using NamesFn = int16_t(WINAPI*)(camera::CameraRecord*, camera::NameEntry*);
    using StatusFn = int16_t(WINAPI*)(camera::CameraRecord*, camera::StatusRecord*, void*);
    using InfoFn = int16_t(WINAPI*)(camera::CameraRecord*, int32_t, int32_t, camera::ThumbnailRequest*,
                                    camera::PictureInfo*, void*);
    using NativeFn = int16_t(WINAPI*)(camera::CameraRecord*, camera::PictureInfo*, camera::TransferRecord*,
                                      camera::ProgressRecord*);
    using DeleteFn = int16_t(WINAPI*)(camera::CameraRecord*, int32_t);

    HMODULE module_ = nullptr;
    OpenFn open_ = nullptr;
    CloseFn close_ = nullptr;
    NamesFn names_ = nullptr;
    StatusFn status_ = nullptr;
    InfoFn info_ = nullptr;
    NativeFn native_ = nullptr;
    DeleteFn delete_ = nullptr;
};

