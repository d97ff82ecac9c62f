// ThumbnailWorker: the browser's background pass over the folder's items. It
// reads image headers where the folder allows and, in the thumbnail view,
// makes each item's thumbnail (from the thumbnail database or a reduced
// load), starting with the rows on screen. The thread works in slices of
// about 25 ms, each allowed by one signal of the auto-reset run event that
// the GUI thread's idle step sets; it talks back only by posted messages.
//
// Threads: every method is the GUI thread's. While a pass runs the thread
// reads the folder's list and writes its items' fields; the GUI thread
// changes the list's membership, frees items or uses the database folder
// only after StopWorker, which waits for the thread to end.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "browser/folder_model.h"
#include "browser/folder_stores.h"
#include "browser/thumbnail_cells.h"
#include "browser/worker_settings.h"
#include "common/handles.h"

// The list view as the worker sees it.
class WorkerListView {
public:
    virtual ~WorkerListView() = default;
    // Gets a posted LVM_REDRAWITEMS for each finished listed row.
    virtual HWND Window() const = 0;
    // The row shown first: the top index in the details and list views, the
    // row nearest the client origin in the icon views.
    virtual int FirstVisibleRow() = 0;
};

// The browser window's part in a pass.
class WorkerOwner {
public:
    virtual ~WorkerOwner() = default;
    // Gets the posted kWorkerFinishedMessage.
    virtual HWND Window() const = 0;
    virtual bool Shown() const = 0;
    // A selection change waits to be handled (handled by HandleSelection).
    virtual bool SelectionChangeWaiting() const { return false; }
    virtual void HandleSelection() {}
    // The status bar's last part, drawn raised; null removes it.
    virtual void ShowProgress(const char* text) = 0;
    virtual void RefitColumn(int columnId) = 0;
    // Fills the list view again (default focus, centred), which starts a pass.
    virtual void FillList() = 0;
    virtual void UpdateCommandStates() {}
};

// Camera mode: the camera supplies the items' thumbnails (and no header is
// read). Called on the worker's thread.
class CameraThumbnails {
public:
    virtual ~CameraThumbnails() = default;
    // Fills item.thumbnail and the item's image facts; false when the camera
    // failed, which ends the pass.
    virtual bool Thumbnail(FileItem& item, const WorkerSettings& settings, int screenBits) = 0;
};

// What one header read found.
struct HeaderRead {
    bool read = false;          // a probe identified the file
    bool imageChanged = false;  // the item became an image or stopped being one, where that matters
};

class ThumbnailWorker {
public:
    // stores may be null (no descriptions, no database).
    ThumbnailWorker(FolderModel& folder, FolderStores* stores, WorkerListView& view, WorkerOwner& owner);
    ~ThumbnailWorker();  // StopWorker
    ThumbnailWorker(const ThumbnailWorker&) = delete;
    ThumbnailWorker& operator=(const ThumbnailWorker&) = delete;

    // Used from the next pass on.
    void SetSettings(const WorkerSettings& settings) { settings_ = settings; }
    const WorkerSettings& Settings() const { return settings_; }

    // At a folder load: whether headers are read there, by ReadImgHdrs and
    // the folder's drive.
    void DecideReadHeaders(int readImgHdrs);
    bool ReadHeadersHere() const { return readHeadersHere_; }
    // The view style or UseSysIcons changed: headers are read here, icon
    // indexes are asked for again (in the thumbnail view non-images lose
    // their cell), and a pass starts.
    void ViewOptionsChanged();
    // Stops any pass and makes the thumbnail image list anew (folder loaded,
    // thumbnail options or screen depth changed).
    bool RebuildThumbnailList();
    const ThumbnailCells& Cells() const { return cells_; }

    void StartWorker();
    // Ends the pass and waits for the thread. After 10 s without an end it
    // beeps, and still waits: the thread's items stay untouched until then.
    void StopWorker();
    bool Running() const { return running_.load(); }
    // No thread, or its last act is done (its finished message, if any, is
    // in the queue).
    bool ThreadEnded() const;
    int Progress() const { return progress_.load(); }

    bool HasIdleWork() const;
    void IdleStep();
    // The list's rows on screen may have moved (it scrolled or is being
    // painted): a running pass turns to the first of them at its next item,
    // without waiting for the end of its slice.
    void NoteRowsShown();

    // The header step for one item (also for the folder listing export).
    HeaderRead ReadHeader(FileItem& item);

    // Enters camera mode with source, or leaves it with null; from the next
    // pass on (call it with no pass running).
    void SetCameraSource(CameraThumbnails* source) { camera_ = source; }
    CameraThumbnails* CameraSource() const { return camera_; }

    // The worker-finished message as the browser window handles it.
    void OnWorkerFinished(WPARAM columnId, LPARAM refill);
    // 20157: stops, then finishes as a pass that refits and refills nothing.
    void StopCommand();
    // 20296.
    void StartCommand() { StartWorker(); }
    // A double click on the status bar: the one or the other.
    void ToggleCommand();
    // The browser window was activated or deactivated: the thread runs above
    // normal priority while it is active, at normal priority while not.
    void OnActivate(bool active);
    // The thread's priority; THREAD_PRIORITY_ERROR_RETURN without a thread.
    int ThreadPriority() const;
    // Renames a listed item and its stored thumbnail with no pass running.
    void RenameItem(FileItem& item, const std::string& newName);

private:
    struct ItemResult {
        bool redraw = false;
        bool headerRead = false;
        bool imageChanged = false;
    };

    static DWORD WINAPI ThreadMain(void* self);
    void RunPass();
    // The position of the listed item of each row (-1 where none), from the
    // items' listIndex, which no change alters while a pass runs.
    static std::vector<int> PositionsOfRows(const FileList& items);
    ItemResult ProcessItem(FileItem& item);
    HeaderRead ReadHeaderWith(FileItem& item, const WorkerSettings& settings);
    void MakeThumbnail(FileItem& item);
    void ThumbnailThroughDatabase(FileItem& item, ThumbnailFolder& database);
    void MakeIconCell(FileItem& item);
    void ShowProgress(int percent);
    void UpdateStatus();

    FolderModel& folder_;
    FolderStores* stores_;
    WorkerListView& view_;
    WorkerOwner& owner_;
    WorkerSettings settings_;
    bool readHeadersHere_ = true;
    ThumbnailCells cells_;

    // The pass's own copies, fixed while it runs.
    WorkerSettings pass_;
    bool passReadsHeaders_ = true;
    ThumbnailFolder* database_ = nullptr;
    HWND listWindow_ = nullptr;
    HWND ownerWindow_ = nullptr;
    int screenBits_ = 24;

    KernelHandle thread_;
    KernelHandle runEvent_;   // auto-reset, signalled at creation
    KernelHandle stopEvent_;  // auto-reset
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    std::atomic<int> firstVisible_{0};  // stored by the GUI thread, read after each item
    std::atomic<int> progress_{0};
    int shownProgress_ = -1;
    bool active_ = true;
    CameraThumbnails* camera_ = nullptr;
    bool cameraFailed_ = false;  // the pass's camera step failed: the pass ends
};
