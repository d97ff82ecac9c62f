// The camera's share of the clipboard and of dragging: copy picture from
// the camera, and the drag of camera pictures as a "QRN-KDC210" block.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstring>

#include "browser/camera_clip_format.h"
#include "browser/file_list.h"
#include "browser/window/browser_context.h"
#include "browser/window/camera_session.h"
#include "browser/window/drag_source.h"
#include "imagelib/image_document.h"
#include "output/copy_picture.h"
#include "resources/resource.h"
#include "ui/com_object.h"
#include "ui/message_boxes.h"
#include "ui/progress_dialog.h"

namespace {

// The worker stopped for the scope, started again when it was running.
class WorkerPause {
public:
    explicit WorkerPause(ThumbnailWorker* worker) : worker_(worker), running_(worker && worker->Running()) {
        if (worker_) worker_->StopWorker();
    }
    ~WorkerPause() {
        if (running_) worker_->StartWorker();
    }
    WorkerPause(const WorkerPause&) = delete;
    WorkerPause& operator=(const WorkerPause&) = delete;

private:
    ThumbnailWorker* worker_;
    bool running_;
};

// Offers one block in one format, global memory only. Enumeration comes
// from the shell's standard enumerator over that one format.
class CameraDataObject : public ui::ComObject<IDataObject, IID_IDataObject> {
public:
    CameraDataObject(CLIPFORMAT format, std::vector<uint8_t> block) : format_(format), block_(std::move(block)) {}

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        const HRESULT offered = QueryGetData(format);
        if (offered != S_OK) return offered;
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, block_.size());
        if (!memory) return E_OUTOFMEMORY;
        void* bytes = GlobalLock(memory);
        std::memcpy(bytes, block_.data(), block_.size());
        GlobalUnlock(memory);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = memory;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        if (!format) return E_INVALIDARG;
        if (format->cfFormat != format_) return DV_E_FORMATETC;
        if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out) out->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (direction != DATADIR_GET) return E_NOTIMPL;
        FORMATETC offered = {format_, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return SHCreateStdEnumFmtEtc(1, &offered, out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    CLIPFORMAT format_;
    std::vector<uint8_t> block_;
};

}  // namespace

bool CameraSession::CopyCameraPicture(const FileItem& item) {
    if (item.cameraNumber < 1) return false;
    if (!Load()) {
        ShowLastError(Owner(), camera::kLibraryName);
        return false;
    }
    WorkerPause pause(context_.Worker());
    if (!OpenCamera()) return false;
    const HINSTANCE instance = context_.Instance();
    const std::string caption = Text(IDS_CAMERA_COPY);
    HWND progress = OpenProgressDialog(instance, Owner(), caption.c_str(), 500);
    if (progress) {
        SendDlgItemMessageA(progress, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, 100);
        SetDlgItemTextA(progress, IDC_PROGRESS_TEXT, Text(IDS_CAMERA_CONNECTING).c_str());
        SetDlgItemTextA(progress, IDC_PROGRESS_TEXT, Text(IDS_CAMERA_TRANSFER).c_str());
    }
    camera::PictureInfo info;
    std::unique_ptr<uint8_t[]> bytes;
    const DWORD fetched = FetchPicture(item.cameraNumber, &bytes, &info, progress, IDC_PROGRESS_BAR);
    if (progress) DestroyWindow(progress);
    if (fetched == ERROR_CANCELLED || fetched == kTransferReported) return false;
    bool copied = false;
    if (fetched == 0) {
        ImageDocument document(bytes.get(), info.size);
        copied = CopyPictureToClipboard(instance, &document, 0, nullptr, Owner());
    }
    if (!copied)
        MessageBoxFromStrings(instance, Owner(), IDS_CANNOT_COPY_IMAGE, IDS_COPY_FAILED, MB_OK | MB_ICONEXCLAMATION);
    return copied;
}

DWORD CameraSession::DragCameraPictures(FileList& items, const std::vector<const FileItem*>& selected) {
    std::vector<CameraClipEntry> entries;
    for (const FileItem* item : selected)
        if (item->cameraNumber > 0) entries.push_back({item->name, item->cameraNumber});
    std::vector<uint8_t> block = EncodeCameraClip(entries);
    std::vector<CameraClipEntry> carried;
    if (!DecodeCameraClip(block.data(), block.size(), &carried) || carried.empty()) return DROPEFFECT_NONE;

    WorkerPause pause(context_.Worker());
    const auto format = static_cast<CLIPFORMAT>(RegisterClipboardFormatA(kCameraClipFormat));
    auto* data = new CameraDataObject(format, std::move(block));
    // A drop opens the camera for its transfer.
    CloseCamera();
    const DWORD effect = RunDrag(data, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    data->Release();
    if (effect == DROPEFFECT_MOVE) {
        RefreshCameraList(items);
    } else if (cameraMode_ && !open_) {
        OpenCamera();  // the thumbnails come from the open camera
    }
    return effect;
}
