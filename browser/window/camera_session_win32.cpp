/*
 * Lists a camera's pictures as rows of the file list, supplies their thumbnails, and copies,
 * moves, views or deletes them. Work on the camera needs the library loaded first and then record_
 * opened; open_ remembers the latter, so OpenCamera can be called again before each use. A
 * transfer goes out through RunTransfer to the general file operations and comes back by
 * TransferCallback to TransferOne, which fetches a picture into memory and then writes it.
 * Pictures are addressed by number, and a deletion shifts the higher numbers, so the code
 * afterwards renumbers its list or reads it again.
 */
#include "browser/window/camera_session.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "browser/camera_status.h"
#include "browser/file_list.h"
#include "browser/shell_types.h"
#include "browser/thumbnail_worker.h"
#include "browser/window/browser_context.h"
#include "browser/worker_settings.h"
#include "common/path_helpers.h"
#include "common/staged_file.h"
#include "common/string_list.h"
#include "filedata/dialog_controls_win32.h"
#include "resources/resource.h"
#include "ui/message_boxes.h"
#include "ui/progress_dialog.h"

using namespace camera;

namespace {

// Not a library status: the list could not be allocated (already said).
constexpr int16_t kNoMemory = 1;

std::string LoadText(HINSTANCE instance, UINT id) {
    char text[512] = {};
    LoadStringA(instance, id, text, sizeof text);
    return text;
}

// The progress dialog of a connection, destroyed with the object.
class ConnectProgress {
public:
    // The dialog is optional: without one, Bar and Close do nothing and the connection goes on.
    // Messages are pumped at once so that it can paint before the blocking calls to the camera.
    ConnectProgress(HINSTANCE instance, HWND owner) {
        const std::string caption = LoadText(instance, IDS_CAMERA);
        dialog_ = OpenProgressDialog(instance, owner, caption.c_str(), 0);
        if (!dialog_) return;
        SetDlgItemTextA(dialog_, IDC_PROGRESS_TEXT, LoadText(instance, IDS_CAMERA_CONNECTING).c_str());
        SendDlgItemMessageA(dialog_, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, 100);
        PumpProgressMessages(dialog_);
    }
    ~ConnectProgress() {
        if (dialog_) DestroyWindow(dialog_);
    }
    ConnectProgress(const ConnectProgress&) = delete;
    ConnectProgress& operator=(const ConnectProgress&) = delete;

    void Bar(int position) {
        if (!dialog_) return;
        SendDlgItemMessageA(dialog_, IDC_PROGRESS_BAR, PBM_SETPOS, position, 0);
        PumpProgressMessages(dialog_);
    }
    // Lets BrowseCamera take the dialog down before it shows an error box. The handle is cleared
    // so that the destructor does not destroy the window again.
    void Close() {
        if (dialog_) DestroyWindow(dialog_);
        dialog_ = nullptr;
    }

private:
    HWND dialog_ = nullptr;
};

// What the library's progress callback reaches.
struct TransferProgress {
    // May be null; the callback then only answers whether to go on.
    HWND dialog;
    int barId;
};

// Runs inside GetNativePicture, where 1 means go on and 0 means stop. Messages are pumped before
// ProgressCancelled is asked, so a click on Cancel handled in this very call already counts.
int32_t WINAPI OnTransferProgress(int32_t kind, int32_t value, void* context) {
    const auto* progress = static_cast<const TransferProgress*>(context);
    if (progress->dialog) {
        if (kind == kProgressValue)
            SendDlgItemMessageA(progress->dialog, progress->barId, PBM_SETPOS, std::clamp(value, 0, 100), 0);
        PumpProgressMessages(progress->dialog);
    }
    return ProgressCancelled() ? 0 : 1;
}

// The picture's date as a file time in UTC (the camera keeps local time);
// false for a date that is not one.
bool PictureTime(const PictureInfo& info, FILETIME* utc) {
    SYSTEMTIME t = {};
    t.wSecond = static_cast<WORD>(info.date[0]);
    t.wMinute = static_cast<WORD>(info.date[1]);
    t.wHour = static_cast<WORD>(info.date[2]);
    t.wDay = static_cast<WORD>(info.date[3]);
    // The month counts from 0 and the year from 1900, while SYSTEMTIME wants 1 to 12 and the full
    // year: 11 and 99 become December 1999.
    t.wMonth = static_cast<WORD>(info.date[4] + 1);
    t.wYear = static_cast<WORD>(info.date[5] + 1900);
    FILETIME local;
    // The first conversion rejects impossible fields, such as month 13, and utc is then left
    // unset.
    return SystemTimeToFileTime(&t, &local) && LocalFileTimeToFileTime(&local, utc);
}

// Writes every byte and closes; the error code, 0 when all is on disk.
DWORD WriteWhole(HANDLE file, const uint8_t* bytes, uint32_t size, const FILETIME* time) {
    DWORD error = 0;
    uint32_t done = 0;
    while (done < size && !error) {
        DWORD written = 0;
        // Pieces of at most 1 MiB: 2,500,000 bytes go out as 1,048,576, again 1,048,576, and
        // 402,848.
        const DWORD chunk = std::min<uint32_t>(size - done, 1u << 20);
        if (!WriteFile(file, bytes + done, chunk, &written, nullptr)) {
            error = GetLastError();
        } else if (written == 0) {
            // A write that succeeds with no bytes would otherwise repeat for ever.
            error = ERROR_DISK_FULL;
        }
        done += written;
    }
    // Must happen while the handle is open. The date becomes both creation and last-write time;
    // the null leaves the access time alone.
    if (!error && time && !SetFileTime(file, time, nullptr, time)) error = GetLastError();
    // The handle is closed whatever happened before, but a failed close is reported only when
    // there is no earlier error to keep.
    if (!CloseHandle(file) && !error) error = GetLastError();
    return error;
}

}  // namespace

CameraSession::CameraSession(BrowserContext& context) : context_(context) {}

// The library is freed last, because leaving camera mode still calls it to close the camera.
CameraSession::~CameraSession() {
    LeaveCameraMode();
    library_.Free();
}

HWND CameraSession::Owner() const { return context_.Frame(); }

std::string CameraSession::Text(UINT id) const { return LoadText(context_.Instance(), id); }

bool CameraSession::Load() { return library_.Load(libraryPath_.empty() ? nullptr : libraryPath_.c_str()); }

bool CameraSession::LibraryPresent() { return Load(); }

// A status for which CameraStatusString gives 0 brings up no box.
void CameraSession::ShowStatus(int16_t status) const {
    const unsigned text = CameraStatusString(status);
    if (text) MessageBoxFromStrings(context_.Instance(), Owner(), text, IDS_CAMERA, MB_OK | MB_ICONEXCLAMATION);
}

void CameraSession::ShowText(const char* text) const {
    MessageBoxA(Owner(), text, LoadText(context_.Instance(), IDS_CAMERA).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// Reports a failure itself, so callers just return. open_ is set only on success, which keeps
// CloseCamera from closing a record that was never opened.
bool CameraSession::OpenCamera() {
    if (open_) return true;
    WaitCursor wait;
    const int16_t status = library_.OpenCamera(&record_);
    if (status != kStatusOk) {
        ShowStatus(status);
        return false;
    }
    open_ = true;
    return true;
}

void CameraSession::CloseCamera() {
    if (!open_) return;
    WaitCursor wait;
    library_.CloseCamera(&record_);
    open_ = false;
}

// The worker stops first: as its camera source this session can be asked for thumbnails, which use
// record_. Only then is the source withdrawn, if it is still this session, and the camera closed.
void CameraSession::LeaveCameraMode() {
    if (ThumbnailWorker* worker = context_.Worker()) {
        worker->StopWorker();
        if (worker->CameraSource() == this) worker->SetCameraSource(nullptr);
    }
    CloseCamera();
    cameraMode_ = false;
}

int16_t CameraSession::ReadPictures(std::vector<CameraPicture>* pictures) {
    StatusRecord status;
    int16_t result = library_.GetStatus(&record_, &status);
    if (result != kStatusOk) return result;
    const size_t count = status.PictureCount();
    // One zeroed entry more than the count, so the array is never empty, even for a camera without
    // pictures.
    std::unique_ptr<NameEntry[]> entries(new (std::nothrow) NameEntry[count + 1]());
    if (!entries) {
        ShowText("There is not enough memory for the camera's list of pictures.");
        return kNoMemory;
    }
    // An empty camera is not asked for names; it simply yields an empty list.
    result = count ? library_.GetAllPictureName(&record_, entries.get()) : kStatusOk;
    // Reaching the end of the list is success too, and is returned as kStatusOk so that callers
    // test a single value.
    if (result != kStatusOk && result != kStatusEndOfList) return result;
    *pictures = CameraPictures(entries.get(), count);
    return kStatusOk;
}

// For callers with nothing to tidy up before the message. BrowseCamera uses ReadPictures directly,
// as it must first close the camera and its dialog.
bool CameraSession::ReadPicturesShown(std::vector<CameraPicture>* pictures) {
    const int16_t status = ReadPictures(pictures);
    if (status != kStatusOk) ShowStatus(status);
    return status == kStatusOk;
}

bool CameraSession::BrowseCamera(FileList& items) {
    if (!Load()) {
        ShowLastError(Owner(), kLibraryName);
        return false;
    }
    // The worker must be at rest before the list it serves is cleared and refilled.
    if (context_.Worker()) context_.Worker()->StopWorker();
    context_.StopFolderWatcher();
    context_.PrepareForCamera();

    // A local object, so each return below also takes the dialog down.
    ConnectProgress progress(context_.Instance(), Owner());
    if (!OpenCamera()) return false;
    progress.Bar(50);
    std::vector<CameraPicture> pictures;
    const int16_t status = ReadPictures(&pictures);
    if (status != kStatusOk) {
        CloseCamera();
        progress.Close();
        ShowStatus(status);
        return false;
    }
    progress.Bar(100);
    // Cleared only with the pictures in hand; a failed connection has returned before this.
    items.Clear();
    for (const CameraPicture& p : pictures) {
        auto item = std::make_unique<FileItem>();
        item->name = p.name;
        item->size = p.size;
        item->kind = itemkind::kByExtension;
        item->cameraNumber = p.number;
        // The shell is asked for a type name once per cache key; further pictures with the same
        // key reuse the answer.
        FileTypeEntry& type = items.TypeCache().Get(FileTypeCache::KeyOf(p.name));
        if (!type.typeKnown) {
            type.typeName = ShellTypeName(p.name, FILE_ATTRIBUTE_NORMAL, true);
            type.typeKnown = true;
        }
        item->typeName = type.typeName;
        items.Add(std::move(item));
    }
    cameraMode_ = true;
    // Set last, when the rows already carry the numbers that CameraThumbnail needs.
    if (context_.Worker()) context_.Worker()->SetCameraSource(this);
    context_.SetPathBoxText(kCameraFolder);
    return true;
}

// Needs an open camera and a picture number from 1 up; it never opens the camera itself. The item
// is changed only after the image has been built, so a failure leaves it as it was.
bool CameraSession::CameraThumbnail(FileItem& item, const WorkerSettings& settings, int screenBits) {
    if (!open_ || item.cameraNumber < 1) return false;
    std::vector<uint8_t> pixels(kThumbnailBytes);
    ThumbnailRequest request = {pixels.data(), kThumbnailBytes};
    PictureInfo info;
    if (library_.GetPictureInfo(&record_, item.cameraNumber, &request, &info) != kStatusOk) return false;
    auto image = std::make_unique<Image>();
    // Gamma is applied once: here above 8 bits, or by ReduceColors below for 8 bits. That is why
    // the 16-bit reduction passes 1.0.
    const double gamma = screenBits > 8 ? settings.Gamma() : 1.0;
    if (!image->FromPixels(kThumbnailWidth, kThumbnailHeight, 24, pixels.data(), gamma, nullptr)) return false;
    if (screenBits == 8) {
        image->ReduceColors(settings.PreviewDither(), 240, settings.Gamma(), nullptr, nullptr, nullptr);
    } else if (screenBits == 16) {
        image->ReduceColors(settings.dither16Preview, 65536, 1.0, nullptr, nullptr, nullptr);
    }
    item.thumbnail = std::move(image);
    item.width = info.width;
    item.height = info.height;
    item.colourClass = 24;
    // lastWrite is kept in local time, the form HeldAlready compares. A date that cannot be
    // converted leaves the old value.
    FILETIME utc, local;
    if (PictureTime(info, &utc) && FileTimeToLocalFileTime(&utc, &local))
        item.lastWrite = (static_cast<uint64_t>(local.dwHighDateTime) << 32) | local.dwLowDateTime;
    return true;
}

// Returns 0 with the picture in bytes, kTransferReported when the user has already been told, or a
// Windows error that is still to be shown by a caller.
DWORD CameraSession::FetchPicture(int number, std::unique_ptr<uint8_t[]>* bytes, PictureInfo* info, HWND progress,
                                  int barId) {
    // The null request asks for the facts without a thumbnail.
    int16_t status = library_.GetPictureInfo(&record_, number, nullptr, info);
    if (status != kStatusOk) {
        ShowStatus(status);
        return kTransferReported;
    }
    // The size comes from the camera, so it is checked before it decides how much memory to
    // allocate.
    if (info->size == 0 || info->size > kLargestPicture) {
        char text[200];
        wsprintfA(text, "The camera reports a size of %lu bytes for this picture; it cannot be transferred.",
                  static_cast<unsigned long>(info->size));
        ShowText(text);
        return kTransferReported;
    }
    bytes->reset(new (std::nothrow) uint8_t[info->size]);
    if (!*bytes) return ERROR_NOT_ENOUGH_MEMORY;
    TransferRecord transfer = {bytes->get(), info->size};
    TransferProgress state = {progress, barId};
    ProgressRecord callback = {OnTransferProgress, &state};
    status = library_.GetNativePicture(&record_, info, &transfer, &callback);
    // The callback's 0 comes back as this status and is passed on as a cancel, without a message.
    if (status == kStatusStopped) return ERROR_CANCELLED;
    if (status != kStatusOk) {
        ShowStatus(status);
        return kTransferReported;
    }
    return 0;
}

DWORD CameraSession::TransferPicture(int number, const std::string& target, HWND progress, int barId) {
    PictureInfo info;
    std::unique_ptr<uint8_t[]> bytes;
    // The whole picture is in memory before a file is created, so a cancelled or failed fetch
    // leaves the disk untouched.
    if (const DWORD fetched = FetchPicture(number, &bytes, &info, progress, barId)) return fetched;

    // Written beside the target and put in its place only once complete,
    // so a full disk or a failed close leaves neither half a picture nor a
    // lost earlier file.
    StagedFile staged(target);
    // Stays invalid when either the staged name or the file cannot be made, so one test covers
    // both.
    HANDLE file = INVALID_HANDLE_VALUE;
    if (staged.Create("cam"))
        file = CreateFileA(staged.TemporaryPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ShowLastError(progress ? progress : Owner(), "CreateFile()");
        return kTransferReported;
    }
    FILETIME time;
    // Without a usable date the file keeps the time at which it was written.
    const DWORD error = WriteWhole(file, bytes.get(), info.size, PictureTime(info, &time) ? &time : nullptr);
    if (error) return error;
    // A last error of 0 would read as success to the caller, so a write fault is returned in its
    // place.
    if (!staged.Commit()) return GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
    return 0;
}

// The operation must be set in the request before this call, as moveRun_ is taken from it.
// Dropping the previous run's list makes the first picture read a fresh one.
void CameraSession::PrepareTransfer(TransferRequest* request) {
    request->sourceFolder = kCameraFolder;
    request->records = &noRecords_;
    request->customTransfer = TransferCallback;
    request->customContext = this;
    runRead_ = false;
    runPictures_.clear();
    moveRun_ = request->operation == TransferOperation::Move;
}

// Static so that it can serve as a plain callback; context is the session stored by
// PrepareTransfer.
DWORD CameraSession::TransferCallback(void* context, const char* source, const char* target, HWND progress) {
    return static_cast<CameraSession*>(context)->TransferOne(source, target, progress);
}

DWORD CameraSession::TransferOne(const char* source, const char* target, HWND progress) {
    if (!Load()) {
        ShowLastError(progress ? progress : Owner(), kLibraryName);
        return kTransferReported;
    }
    if (!OpenCamera()) return kTransferReported;
    // The camera's list is read once for the run, at its first picture, and then kept up to date
    // here.
    if (!runRead_) {
        if (!ReadPicturesShown(&runPictures_)) return kTransferReported;
        runRead_ = true;
    }
    const char* name = FileNamePart(source);
    const auto picture = std::find_if(runPictures_.begin(), runPictures_.end(), [&](const CameraPicture& p) {
        // The request knows pictures by name, the library by number; case is ignored in matching
        // them.
        return lstrcmpiA(p.name.c_str(), name) == 0;
    });
    if (picture == runPictures_.end()) return ERROR_FILE_NOT_FOUND;

    if (progress) {
        // The bar for a single file takes the place of the bar for the run while this picture is
        // fetched, and the two are swapped back below.
        HWND bar = GetDlgItem(progress, IDC_PROGRESS_FILE_BAR);
        SendMessageA(bar, PBM_SETRANGE32, 0, 100);
        SendMessageA(bar, PBM_SETPOS, 0, 0);
        ShowWindow(GetDlgItem(progress, IDC_PROGRESS_FILES_BAR), SW_HIDE);
        ShowWindow(bar, SW_SHOW);
    }
    DWORD result = TransferPicture(picture->number, target, progress, IDC_PROGRESS_FILE_BAR);
    if (progress) {
        HWND bar = GetDlgItem(progress, IDC_PROGRESS_FILE_BAR);
        SendMessageA(bar, PBM_SETPOS, 0, 0);
        ShowWindow(bar, SW_HIDE);
        ShowWindow(GetDlgItem(progress, IDC_PROGRESS_FILES_BAR), SW_SHOW);
    }
    // A copy ends here, and so does a failed or cancelled move, with the picture still on the
    // camera.
    if (result != 0 || !moveRun_) return result;

    // The file is complete: only now may the picture leave the camera.
    const int16_t status = library_.DeletePicture(&record_, picture->number);
    // The file on disk stays, but the move counts as failed because the picture could not be
    // deleted.
    if (status != kStatusOk) {
        ShowStatus(status);
        return kTransferReported;
    }
    // Saved first, since erasing invalidates the iterator.
    const int number = picture->number;
    runPictures_.erase(picture);
    // Pictures behind the deleted one move up: after deleting 2 of 1 to 4, the old 3 and 4 are 2
    // and 3. Without this the next move would address the wrong picture.
    for (CameraPicture& p : runPictures_)
        if (p.number > number) --p.number;
    return 0;
}

namespace {

// The temporary copy of item is the picture already: same size, and the same
// last-write time as far as its upper 32 bits go.
bool HeldAlready(const std::string& path, const FileItem& item) {
    WIN32_FILE_ATTRIBUTE_DATA facts;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &facts)) return false;
    const uint64_t size = (static_cast<uint64_t>(facts.nFileSizeHigh) << 32) | facts.nFileSizeLow;
    FILETIME local;
    // The file's time is UTC and the item's is local, so one has to be converted.
    if (!FileTimeToLocalFileTime(&facts.ftLastWriteTime, &local)) return false;
    // One step of the upper half is 2^32 times 100 ns, about 429 seconds, so small rounding of
    // stored times seldom matters. A mismatch only means another transfer.
    return size == item.size && local.dwHighDateTime == static_cast<DWORD>(item.lastWrite >> 32);
}

// The length test demands a character before the extension and keeps the subtraction from reaching
// before the start.
bool IsJpegName(const std::string& name) {
    return name.size() > 4 && lstrcmpiA(name.c_str() + name.size() - 4, ".jpg") == 0;
}

}  // namespace

// Returns how many pictures were handed to a viewer, which may be fewer than selected: other names
// are skipped, and a failure ends the loop.
int CameraSession::ViewCameraPictures(const std::vector<const FileItem*>& selected) {
    if (!Load()) {
        ShowLastError(Owner(), kLibraryName);
        return 0;
    }
    ThumbnailWorker* worker = context_.Worker();
    const bool wasRunning = worker && worker->Running();
    if (worker) worker->StopWorker();
    // GetTempPathA ends the path with a backslash, so the name can be appended directly.
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    HWND progress = nullptr;
    int handed = 0;
    for (const FileItem* item : selected) {
        if (!IsJpegName(item->name) || item->cameraNumber < 1) continue;
        const std::string target = std::string(temp) + item->name;
        // A copy already held is viewed without opening the camera.
        if (!HeldAlready(target, *item)) {
            if (!OpenCamera()) break;
            // Created at the first real transfer and reused for the rest.
            if (!progress) {
                const std::string caption = LoadText(context_.Instance(), IDS_CAMERA_TRANSFER);
                progress = OpenProgressDialog(context_.Instance(), Owner(), caption.c_str(), 0);
                if (progress) SendDlgItemMessageA(progress, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, 100);
            }
            if (progress) {
                SetDlgItemTextA(progress, IDC_PROGRESS_TEXT, item->name.c_str());
                SendDlgItemMessageA(progress, IDC_PROGRESS_BAR, PBM_SETPOS, 0, 0);
            }
            const DWORD result = TransferPicture(item->cameraNumber, target, progress, IDC_PROGRESS_BAR);
            // Both end the batch silently: the user either cancelled or has seen the message.
            if (result == ERROR_CANCELLED || result == kTransferReported) break;
            if (result != 0) {
                // ShowLastError takes its code from the thread, so the result is put back there.
                SetLastError(result);
                ShowLastError(Owner(), kProgramCaption);
                break;
            }
        }
        if (context_.ViewInNewInstance(target)) ++handed;
    }
    if (progress) DestroyWindow(progress);
    if (wasRunning) worker->StartWorker();
    return handed;
}

bool CameraSession::MoveAllFromCamera(const std::string& folder) {
    if (!Load()) {
        ShowLastError(Owner(), kLibraryName);
        return false;
    }
    if (context_.Worker()) context_.Worker()->StopWorker();
    // Remembered so that a camera opened just for this move is closed again, while one in use
    // stays open.
    const bool wasOpen = open_;
    if (!OpenCamera()) return false;
    std::vector<CameraPicture> pictures;
    bool done = false;
    if (ReadPicturesShown(&pictures)) {
        if (pictures.empty()) {
            if (!wasOpen) CloseCamera();
            MessageBeep(MB_OK);
            context_.ShowSimpleStatus(LoadText(context_.Instance(), IDS_CAMERA_EMPTY));
            return false;
        }
        std::vector<std::string> names;
        for (const CameraPicture& p : pictures) names.push_back(p.name);
        done = RunTransfer(names, folder, true);
        if (done) context_.RefreshFolderView();
    }
    if (!wasOpen) CloseCamera();
    return done;
}

// list and request live on this stack, which suffices because they are used only during Transfer.
// The watcher is stopped for the run and restarted whether or not it succeeded.
bool CameraSession::RunTransfer(const std::vector<std::string>& names, const std::string& folder, bool move) {
    StringList list;
    for (const std::string& name : names) list.Add(name.c_str());
    TransferRequest request;
    request.operation = move ? TransferOperation::Move : TransferOperation::Copy;
    request.owner = Owner();
    request.destinationFolder = folder;
    request.names = &list;
    PrepareTransfer(&request);
    FileOpsHost host;
    host.instance = context_.Instance();
    host.options = &context_.Settings();
    context_.StopFolderWatcher();
    const bool done = Transfer(host, request);
    moveRun_ = false;
    context_.StartFolderWatcher();
    return done;
}

bool CameraSession::TransferPictures(FileList& items, const std::vector<std::string>& names,
                                     const std::string& folder, bool move) {
    if (names.empty() || folder.empty()) return false;
    if (!Load()) {
        ShowLastError(Owner(), kLibraryName);
        return false;
    }
    const bool done = RunTransfer(names, folder, move);
    // Outside camera mode the connection served only this transfer. Within it, a move refreshes
    // the rows even when not done, since some pictures may have left already.
    if (!cameraMode_) {
        CloseCamera();
    } else if (move) {
        RefreshCameraList(items);
    }
    return done;
}

int CameraSession::DeleteCameraPictures(FileList& items, const std::vector<const FileItem*>& selected) {
    if (selected.empty()) return 0;
    if (MessageBoxFromStrings(context_.Instance(), Owner(), IDS_CAMERA_DELETE_CONFIRM, IDS_CAMERA_DELETE_CAPTION,
                              MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return 0;
    if (!Load() || !OpenCamera()) return 0;
    std::vector<int> numbers;
    for (const FileItem* item : selected)
        if (item->cameraNumber > 0) numbers.push_back(item->cameraNumber);
    // Sorting through reverse iterators gives descending order. Deleting 5 before 2 leaves 2
    // valid, as only higher numbers shift.
    std::sort(numbers.rbegin(), numbers.rend());
    // With equal numbers side by side, {5, 2, 2} becomes {5, 2}; a repeated number would delete
    // the picture that moved into its place.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    int deleted = 0;
    {
        WaitCursor wait;
        for (int number : numbers) {
            const int16_t status = library_.DeletePicture(&record_, number);
            if (status != kStatusOk) {
                ShowStatus(status);
                break;
            }
            ++deleted;
        }
    }
    // Needed after a partial run too, because the remaining rows may hold shifted numbers.
    if (deleted) RefreshCameraList(items);
    return deleted;
}

// Matches rows to pictures by name, as the numbers may have changed, and stores the new ones. Rows
// are only renumbered or removed, never added; a failed read leaves them alone.
bool CameraSession::RefreshCameraList(FileList& items) {
    if (!Load() || !OpenCamera()) return false;
    std::vector<CameraPicture> pictures;
    if (!ReadPicturesShown(&pictures)) return false;
    // Collected first, so that the list is not altered while it is being walked.
    std::vector<FileItem*> gone;
    for (FileItem* item : items) {
        const auto p = std::find_if(pictures.begin(), pictures.end(), [&](const CameraPicture& c) {
            return lstrcmpiA(c.name.c_str(), item->name.c_str()) == 0;
        });
        if (p == pictures.end()) {
            gone.push_back(item);
        } else {
            item->cameraNumber = p->number;
        }
    }
    for (FileItem* item : gone) items.Remove(item);
    context_.CameraListChanged();
    return true;
}
