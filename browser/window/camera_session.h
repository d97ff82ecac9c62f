// CameraSession: the browser's digital camera. It owns the camera library
// (loaded on first use) and the camera record, turns the camera's pictures
// into the items of a FileList (camera mode), supplies their thumbnails,
// and transfers, moves and deletes pictures. Messages use the caption
// string 162 and the library's statuses as strings 530 to 542.
//
// Lifetime: one per browser window, destroyed with it before its thumbnail
// worker (the camera is closed and the library freed). Threads: every method is the GUI thread's except
// CameraThumbnail, which the thumbnail worker calls; the GUI thread stops
// the worker before it opens, closes or transfers from the camera.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "browser/camera_library.h"
#include "browser/camera_pictures.h"
#include "browser/thumbnail_worker.h"
#include "filedata/description_record.h"
#include "filedata/file_operations.h"

class BrowserContext;
class FileList;
struct FileItem;
struct WorkerSettings;

class CameraSession : public CameraThumbnails {
public:
    explicit CameraSession(BrowserContext& context);
    ~CameraSession() override;
    CameraSession(const CameraSession&) = delete;
    CameraSession& operator=(const CameraSession&) = delete;

    // The library loaded instead of "DC210_32.dll" found by the system
    // (tests); takes effect while it is not loaded.
    void SetLibraryPath(const std::string& path) { libraryPath_ = path; }
    // Loads the library if it is not yet: whether commands 20337 and 20338
    // may be enabled. Shows nothing.
    bool LibraryPresent();
    bool InCameraMode() const { return cameraMode_; }
    bool IsOpen() const { return open_; }

    // Command 20337. Loads the library (failure: the system's error, caption
    // "DC210_32.dll"), stops the worker and the folder watcher, connects
    // with a progress dialog and replaces items with one item per picture
    // (name, size, kind 255, cameraNumber, type name); the path box shows
    // "[KDC210]"; the context's worker takes its thumbnails from this
    // session. True in camera mode, the camera open: the caller sorts and
    // fills the list and restarts the worker. False leaves items, the path
    // box and the mode as they were (the worker and watcher stopped).
    bool BrowseCamera(FileList& items);
    // Browsing to a folder or closing the browser: the worker is stopped and
    // reads headers again, the camera is closed.
    void LeaveCameraMode();

    // The thumbnail worker's step for a camera item: the 96 x 72 picture in
    // item.thumbnail (reduced for 8- and 16-bit screens), its width, height,
    // colour class 24 and date. False when the camera failed (the pass ends).
    bool CameraThumbnail(FileItem& item, const WorkerSettings& settings, int screenBits);
    // The worker's camera source (ThumbnailWorker::SetCameraSource(this)).
    bool Thumbnail(FileItem& item, const WorkerSettings& settings, int screenBits) override {
        return CameraThumbnail(item, settings, screenBits);
    }

    // Copies picture number into the file target, replacing it only once
    // the whole picture is written and closed; progress (may be null) is a
    // dialog whose bar barId follows the transfer and whose Cancel stops it.
    // 0; ERROR_CANCELLED after Cancel (no message); kTransferReported after
    // a message (a library status, the file not creatable: caption
    // "CreateFile()", a size the library cannot mean); or a system error
    // code of writing the file, not yet shown. The camera must be open.
    DWORD TransferPicture(int number, const std::string& target, HWND progress, int barId);

    // Viewing in camera mode: each selected ".jpg" picture is copied into
    // the temporary folder (unless a file of its name, size and last-write
    // time is there already; a progress dialog with caption string 161 the
    // first time) and handed to a viewer in another process. The worker is
    // paused meanwhile. The number of pictures handed over.
    int ViewCameraPictures(const std::vector<const FileItem*>& selected);

    // Command 20338: moves every picture into folder through the file
    // operations (source "[KDC210]"); a picture leaves the camera only after
    // its file is complete. With no pictures: a beep and string 164 in the
    // status bar. True when the transfer ran to its end; the folder view is
    // then refreshed.
    bool MoveAllFromCamera(const std::string& folder);

    // Deleting in camera mode: asks string 159 (caption 160), then deletes
    // the pictures from the highest number down, stopping at the first
    // failure; when any went, RefreshCameraList. The number deleted.
    int DeleteCameraPictures(FileList& items, const std::vector<const FileItem*>& selected);

    // Reads the camera's list again: items still present get their new
    // numbers, the others leave items; then the context's
    // CameraListChanged. False after a status message.
    bool RefreshCameraList(FileList& items);

    // Copy picture in camera mode: the item's picture fetched into memory
    // (a progress dialog after 500 ms) and put on the clipboard as a
    // picture; a failure shows string 514 titled 515. The worker is paused
    // meanwhile. False when nothing reached the clipboard.
    bool CopyCameraPicture(const FileItem& item);

    // Camera pictures (by name) dropped or pasted into folder: copied or
    // moved through the file operations; true when the run came to its end.
    // Outside camera mode the camera is closed again afterwards; in camera
    // mode a move reads the camera's list again.
    bool TransferPictures(FileList& items, const std::vector<std::string>& names, const std::string& folder,
                          bool move);

    // Dragging from the list in camera mode: a data object offering only
    // "QRN-KDC210" with the selected pictures' names and numbers; the camera
    // is closed while the drag runs (a drop opens it) and the worker paused.
    // After a move the camera's list is read again. The drag's effect.
    DWORD DragCameraPictures(FileList& items, const std::vector<const FileItem*>& selected);

    // Fills request for a copy or move of camera pictures (names as the
    // items' names) into a folder: source "[KDC210]", this session's
    // transfer callback, no descriptions.
    void PrepareTransfer(TransferRequest* request);
    // The file operations' callback for camera sources (context: the
    // session). Opens the camera when it is not.
    static DWORD TransferCallback(void* context, const char* source, const char* target, HWND progress);

private:
    bool Load();
    // With the wait cursor; a failure shows its status message.
    bool OpenCamera();
    void CloseCamera();
    // GetStatus and GetAllPictureName: 0, or the failing status (not yet
    // shown; kNoMemory after its own message).
    int16_t ReadPictures(std::vector<CameraPicture>* pictures);
    // Reads and shows the status of a failure; false then.
    bool ReadPicturesShown(std::vector<CameraPicture>* pictures);
    // The message of a library status (none for those without a string).
    void ShowStatus(int16_t status) const;
    void ShowText(const char* text) const;
    DWORD TransferOne(const char* source, const char* target, HWND progress);
    // Reads picture number into bytes (info.size of them): 0, ERROR_CANCELLED
    // or kTransferReported as TransferPicture, ERROR_NOT_ENOUGH_MEMORY.
    DWORD FetchPicture(int number, std::unique_ptr<uint8_t[]>* bytes, camera::PictureInfo* info, HWND progress,
                       int barId);
    // The file operations' copy or move of names from the camera into folder.
    bool RunTransfer(const std::vector<std::string>& names, const std::string& folder, bool move);
    HWND Owner() const;
    // A string of the program's resources.
    std::string Text(UINT id) const;

    BrowserContext& context_;
    CameraLibrary library_;
    std::string libraryPath_;
    camera::CameraRecord record_ = {};
    bool open_ = false;
    bool cameraMode_ = false;
    // The pictures of the transfer run under way.
    std::vector<CameraPicture> runPictures_;
    bool runRead_ = false;
    bool moveRun_ = false;  // the run moves: a picture is deleted once its file is complete
    const std::vector<DescriptionRecord> noRecords_;
};
