/*
 * Runs a pass over the folder's items on a separate thread, at a pace the GUI thread sets.
 * StartWorker copies what the pass needs and starts RunPass; each IdleStep then signals runEvent_
 * to allow another slice, while redraws and the finish come back as posted messages. For an item,
 * ProcessItem reads the header first and then, where needed, makes a thumbnail or an icon cell.
 * The stop, progress and visible-row values shared by both threads are atomic, but the item fields
 * are not, so RebuildThumbnailList, ViewOptionsChanged and RenameItem call StopWorker before they
 * touch them.
 */
#include "browser/thumbnail_worker.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "browser/browser_commands.h"
#include "browser/text_compare.h"
#include "imagelib/image.h"
#include "imagelib/exif_orientation.h"
#include "imagelib/image_document.h"
#include "imagelib/probes.h"
#include "ui/screen.h"
#include "resources/resource.h"

namespace {

constexpr DWORD kSliceMs = 25;
constexpr DWORD kStopWaitMs = 10000;

DriveClass ClassOfDrive(char letter) {
    char root[4] = {letter, ':', '\\', '\0'};
    switch (GetDriveTypeA(root)) {
    case DRIVE_FIXED: return DriveClass::Fixed;
    case DRIVE_CDROM: return DriveClass::CdRom;
    // Removable, network and RAM drives end up here too.
    default: return DriveClass::Other;
    }
}

// The first page of a file loaded to fit the thumbnail box; the Image of
// whichever bitmap the load produced (empty when none).
Image LoadAtThumbnailSize(const char* name, const LoadRequest& request) {
    ImageDocument document(name);
    Image image;
    if (document.LoadAll(request)) image.FromPage(document);
    return image;
}

// Gamma comes separately from the settings because the database path asks for 1.0: its records are
// written without the user's gamma, which ThumbnailRead supplies when they are read.
LoadRequest ThumbnailRequest(const WorkerSettings& settings, double gamma, int screenBits) {
    LoadRequest request;
    request.maxWidth = settings.thumbWidth;
    request.maxHeight = settings.thumbHeight;
    request.ditherMode = settings.PreviewDither();
    request.dither16 = settings.dither16Preview;
    request.gamma = gamma;
    request.colorProfiles = settings.colorProfiles ? 1 : 0;
    request.bottomUp = 1;
    request.forceHalftone = 1;
    request.wantMain = 1;
    request.wantSource = 0;
    request.deviceDependent = 0;
    request.displayBits = screenBits;  // read once by the GUI thread when the pass started
    request.autoOrient = settings.autoOrient ? 1 : 0;
    return request;
}

std::string LoadedString(UINT id) {
    wchar_t wide[256];
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, wide, 256);
    if (length <= 0) return std::string();
    // Room for three bytes for each of the 256 wide characters, the most a UTF-8 code page needs.
    char text[768];
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, length, text, sizeof(text) - 1, nullptr, nullptr);
    return std::string(text, bytes > 0 ? static_cast<size_t>(bytes) : 0);
}

}  // namespace

ThumbnailWorker::ThumbnailWorker(FolderModel& folder, FolderStores* stores, WorkerListView& view,
                                 WorkerOwner& owner)
    : folder_(folder),
      stores_(stores),
      view_(view),
      owner_(owner),
      runEvent_(CreateEventW(nullptr, FALSE, TRUE, nullptr)),
      stopEvent_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

// The thread works on this object through a plain pointer, so it must have ended before the
// members go.
ThumbnailWorker::~ThumbnailWorker() { StopWorker(); }

void ThumbnailWorker::DecideReadHeaders(int readImgHdrs) {
    const std::string& path = folder_.Folder();
    // toupper is defined only for unsigned char values and EOF, hence the cast for letters outside
    // ASCII.
    const char letter = path.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    readHeadersHere_ = ReadHeadersOn(readImgHdrs, letter, ClassOfDrive(letter));
}

void ThumbnailWorker::ViewOptionsChanged() {
    // The loop below writes fields that a running pass writes as well.
    StopWorker();
    readHeadersHere_ = true;
    for (FileItem* item : folder_.Items()) {
        item->smallIcon = -1;
        item->largeIcon = -1;
        // These files show an icon cell, whose picture depends on UseSysIcons; with -1 ProcessItem
        // makes it again.
        if (settings_.ThumbnailView() && item->kind < 0 && item->IsPlainFile()) item->thumbIndex = -1;
    }
    StartWorker();
}

bool ThumbnailWorker::RebuildThumbnailList() {
    StopWorker();
    CellGeometry geometry;
    geometry.width = settings_.thumbWidth;
    geometry.height = settings_.thumbHeight;
    geometry.border = settings_.thumbBorderSize;
    return cells_.Rebuild(geometry, settings_.ownerDrawnThumbs, settings_.useSysIcons, folder_.Items());
}

void ThumbnailWorker::StartWorker() {
    // Ending the old pass first makes a start during a pass a restart with the current settings.
    StopWorker();
    // An empty list must not reach RunPass, which takes positions modulo the item count.
    if (folder_.Items().Count() == 0 || running_.load() || !runEvent_ || !stopEvent_) return;
    stop_.store(false);
    // A stop that the thread noticed through stop_ alone leaves this event set, and it would end
    // the new pass at its first wait. The run event is set so that this wait needs no idle step.
    ResetEvent(stopEvent_.get());
    SetEvent(runEvent_.get());
    // Set before the thread can run, because RunPass clears it at its end; set later, it could
    // overwrite that.
    running_.store(true);
    firstVisible_.store(0);
    progress_.store(0);
    // The pass works on this copy, so SetSettings can be called while it runs without changing it
    // halfway.
    pass_ = settings_;
    passReadsHeaders_ = readHeadersHere_;
    database_ = stores_ ? stores_->DatabaseFolder() : nullptr;
    listWindow_ = view_.Window();
    ownerWindow_ = owner_.Window();
    screenBits_ = ScreenBitsPerPixel();
    if (screenBits_ == 0) screenBits_ = 24;
    // Created suspended so that its priority is in place before it handles the first item.
    thread_ = KernelHandle(CreateThread(nullptr, 0, ThreadMain, this, CREATE_SUSPENDED, nullptr));
    if (!thread_) {
        running_.store(false);
        return;
    }
    SetThreadPriority(thread_.get(), active_ ? THREAD_PRIORITY_ABOVE_NORMAL : THREAD_PRIORITY_NORMAL);
    shownProgress_ = -1;
    UpdateStatus();
    ResumeThread(thread_.get());
}

void ThumbnailWorker::StopWorker() {
    // thread_ stays set after a pass has ended by itself; then the wait returns at once and only
    // the handle is released.
    if (thread_) {
        // Both signals are needed: the flag is seen between items, the event wakes a thread that
        // waits for its next slice.
        stop_.store(true);
        SetEvent(stopEvent_.get());
        HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        if (WaitForSingleObject(thread_.get(), kStopWaitMs) != WAIT_OBJECT_0) {
            MessageBeep(MB_ICONASTERISK);
            // The thread still reads the list and writes its items: nothing
            // it uses may change or go before it has ended.
            WaitForSingleObject(thread_.get(), INFINITE);
        }
        thread_.reset();
        SetCursor(previous);
    }
    running_.store(false);
}

bool ThumbnailWorker::ThreadEnded() const {
    // A wait of 0 ms only tests the handle.
    return !thread_ || WaitForSingleObject(thread_.get(), 0) == WAIT_OBJECT_0;
}

bool ThumbnailWorker::HasIdleWork() const {
    return owner_.Shown() && (running_.load() || owner_.SelectionChangeWaiting());
}

void ThumbnailWorker::IdleStep() {
    if (owner_.SelectionChangeWaiting()) owner_.HandleSelection();
    NoteRowsShown();
    if (!running_.load()) return;
    // The event does not count: several idle steps during one slice allow just one more.
    SetEvent(runEvent_.get());
    const int percent = progress_.load();
    if (percent != shownProgress_) ShowProgress(percent);
}

// Only stores the row; RunPass compares it with the one it last acted on before it picks its next
// item.
void ThumbnailWorker::NoteRowsShown() {
    const int row = view_.FirstVisibleRow();
    firstVisible_.store(row < 0 ? 0 : row);
}

void ThumbnailWorker::ShowProgress(int percent) {
    shownProgress_ = percent;
    std::string text;
    if (percent == 0) {
        text = LoadedString(IDS_PROCESSING);
    } else {
        char line[300];
        // The string from LoadedString lives until the end of this statement, long enough for its
        // c_str().
        std::snprintf(line, sizeof(line), LoadedString(IDS_PROGRESS_PERCENT).c_str(), percent);
        text = line;
    }
    owner_.ShowProgress(text.c_str());
}

void ThumbnailWorker::UpdateStatus() {
    if (running_.load()) {
        ShowProgress(progress_.load());
    } else {
        // No percentage equals -1, so the next idle step of a running pass shows its progress
        // afresh.
        shownProgress_ = -1;
        owner_.ShowProgress(nullptr);
    }
}

void ThumbnailWorker::OnWorkerFinished(WPARAM columnId, LPARAM refill) {
    // The pass only marks the descriptions as changed; they are written here, on the GUI thread.
    if (stores_ && stores_->DescriptionsChanged()) stores_->WriteDescriptions(folder_.Folder(), folder_.Items());
    if (static_cast<int>(columnId) != -1) owner_.RefitColumn(static_cast<int>(columnId));
    if (refill == 1) owner_.FillList();
    owner_.UpdateCommandStates();
    // FillList may have started a new pass, whose progress must not be reset.
    if (!running_.load()) progress_.store(0);
    UpdateStatus();
}

void ThumbnailWorker::StopCommand() {
    StopWorker();
    // A stopped pass posts no finished message, so its handling is called directly.
    OnWorkerFinished(static_cast<WPARAM>(-1), 0);
}

void ThumbnailWorker::ToggleCommand() {
    if (running_.load())
        StopCommand();
    else
        StartCommand();
}

void ThumbnailWorker::OnActivate(bool active) {
    active_ = active;
    if (thread_)
        SetThreadPriority(thread_.get(), active ? THREAD_PRIORITY_ABOVE_NORMAL : THREAD_PRIORITY_NORMAL);
}

int ThumbnailWorker::ThreadPriority() const {
    return thread_ ? GetThreadPriority(thread_.get()) : THREAD_PRIORITY_ERROR_RETURN;
}

void ThumbnailWorker::RenameItem(FileItem& item, const std::string& newName) {
    // Read before StopWorker, which clears it.
    const bool wasRunning = running_.load();
    StopWorker();
    ThumbnailFolder* database = stores_ ? stores_->DatabaseFolder() : nullptr;
    // Done while item.name is still the old name, under which the thumbnail is stored.
    if (database) database->RenameThumbnail(item.name.c_str(), newName.c_str());
    item.Rename(newName);
    if (wasRunning) StartWorker();
}

DWORD WINAPI ThumbnailWorker::ThreadMain(void* self) {
    ComApartment com;  // the shell's icon lookups
    static_cast<ThumbnailWorker*>(self)->RunPass();
    return 0;
}

// Inverts listIndex: items with the rows 2, -1 and 0 give {2, -1, 0}, that is, row 0 shows item 2,
// row 1 none and row 2 item 0.
std::vector<int> ThumbnailWorker::PositionsOfRows(const FileList& items) {
    std::vector<int> positions;
    for (size_t i = 0; i < items.Count(); ++i) {
        const int row = items.At(i)->listIndex;
        if (row < 0) continue;
        if (static_cast<size_t>(row) >= positions.size()) positions.resize(static_cast<size_t>(row) + 1, -1);
        positions[static_cast<size_t>(row)] = static_cast<int>(i);
    }
    return positions;
}

// Goes round the list once, jumping to the first visible row whenever that changes. After a jump
// it carries on from there and wraps at the end, so the items it skipped still get their turn;
// done keeps an item from being processed twice, and the loop ends when all are counted.
void ThumbnailWorker::RunPass() {
    const FileList& items = folder_.Items();
    const size_t count = items.Count();
    const std::vector<int> positionOfRow = PositionsOfRows(items);
    std::vector<bool> done(count, false);
    size_t last = count - 1;  // so that the first position is 0
    size_t processed = 0;
    int lastFirstVisible = 0;
    bool headerRead = false;
    bool imageChanged = false;
    DWORD remembered = GetTickCount();
    const HANDLE events[2] = {stopEvent_.get(), runEvent_.get()};
    cameraFailed_ = false;
    while (!stop_.load() && !cameraFailed_) {
        size_t position = (last + 1) % count;
        if (GetTickCount() - remembered > kSliceMs) {
            // With both events set the wait reports the lower index, so a stop wins over a new
            // slice. StopWorker stores stop_ before it sets the event, so the test after the loop
            // sees the stop as well.
            if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) break;
            // A slice is the work one idle step allows: its time starts when
            // the step lets the pass go on. Renewed before the wait, a window
            // busy for 25 ms would get one item per step.
            remembered = GetTickCount();
            if (stop_.load()) break;
        }
        // The screen's rows come first: a scroll is acted on at the next
        // item, not only after a wait.
        const int first = firstVisible_.load();
        if (first != lastFirstVisible) {
            lastFirstVisible = first;
            // A row beyond the table or without an item leaves the pass at its next position in
            // order.
            if (first >= 0 && static_cast<size_t>(first) < positionOfRow.size() && positionOfRow[first] >= 0)
                position = static_cast<size_t>(positionOfRow[first]);
        }
        FileItem& item = *items.At(position);
        if (!done[position]) {
            done[position] = true;
            ++processed;
            const ItemResult result = ProcessItem(item);
            // Adding half the count rounds to the nearest percent: 1 of 8 gives (100 + 4) / 8 =
            // 13.
            progress_.store(static_cast<int>((processed * 100 + count / 2) / count));
            headerRead = headerRead || result.headerRead;
            imageChanged = imageChanged || result.imageChanged;
            const int row = item.listIndex;
            // Posted, not sent: a sent message would wait for the GUI thread, which may itself be
            // waiting in StopWorker for this thread to end.
            if (result.redraw && row >= 0) PostMessageW(listWindow_, LVM_REDRAWITEMS, row, row);
        }
        if (processed == count) break;
        last = position;
    }
    const bool stopped = stop_.load();
    // Cleared before the message is posted, so that OnWorkerFinished finds the pass over.
    running_.store(false);
    if (stopped) return;
    const bool refit = pass_.autoSizeColumns && headerRead && pass_.showImageColumn && pass_.viewStyle == 3;
    // New header facts can move rows when the list is sorted by them, and an item that became or
    // ceased to be an image may have to appear, vanish or change its cell.
    const bool refill = (headerRead && pass_.sortMethod == kSortByImage) || imageChanged;
    PostMessageW(ownerWindow_, kWorkerFinishedMessage, refit ? kImageColumn : static_cast<WPARAM>(-1),
                 refill ? 1 : 0);
}

ThumbnailWorker::ItemResult ThumbnailWorker::ProcessItem(FileItem& item) {
    ItemResult result;
    const bool listed = item.listIndex >= 0;
    if (camera_) {
        if (!item.thumbnail) {
            result.redraw = camera_->Thumbnail(item, pass_, screenBits_);
            // RunPass tests this before its next item and ends the pass.
            cameraFailed_ = !result.redraw;
        }
        return result;
    }
    bool needThumbnail = false;
    bool needHeader = passReadsHeaders_;
    // Items without a row get at most their header read, no icons and no thumbnail.
    if (listed) {
        if (pass_.useSysIcons) {
            if (item.smallIcon == -1) folder_.Items().SmallIconIndex(item);
            if (item.largeIcon == -1) folder_.Items().LargeIconIndex(item);
        }
        // The header is read here even in a folder that otherwise skips it, because the kind it
        // finds decides between a picture and an icon.
        if (pass_.ThumbnailView() && item.thumbIndex == -1 && !item.thumbnail) needThumbnail = needHeader = true;
    }
    if (needHeader) {
        const HeaderRead header = ReadHeaderWith(item, pass_);
        result.headerRead = header.read;
        result.imageChanged = header.imageChanged;
        result.redraw = header.read && listed;
    }
    if (!needThumbnail) return result;
    // Tested only now, since the header step may just have changed the kind.
    if (item.kind >= 0) {
        MakeThumbnail(item);
        result.redraw = true;
    } else if (!pass_.ownerDrawnThumbs) {
        MakeIconCell(item);
        result.redraw = true;
    }
    return result;
}

HeaderRead ThumbnailWorker::ReadHeader(FileItem& item) { return ReadHeaderWith(item, settings_); }

// The settings are a parameter because the pass uses its fixed copy, while a call through
// ReadHeader uses the current ones.
HeaderRead ThumbnailWorker::ReadHeaderWith(FileItem& item, const WorkerSettings& settings) {
    HeaderRead result;
    // Any other kind counts as settled, and the file is not opened again.
    const bool unknown = item.kind < 0 || item.kind == itemkind::kByExtension;
    if (!item.IsPlainFile() || !unknown || CompareNoCase(item.name.c_str(), kDescriptionFileName) == 0)
        return result;
    const bool wasImage = item.kind >= 0;
    ImageInfo info;
    if (ProbeFile(item.name.c_str(), &info)) {
        item.kind = info.kind;
        item.width = info.width;
        item.height = std::abs(info.height);  // a top-down bitmap reports a negative height
        // The probe gives the upright size; turned off, the stored one shows.
        if (!settings.autoOrient && SwapsAxes(info.orientation)) std::swap(item.width, item.height);
        item.colourClass = info.colorClass;
        result.read = true;
    } else {
        item.kind = itemkind::kNotImage;
    }
    // Only under these settings does the list depend on whether an item is an image.
    const bool matters = settings.showImgOnly || settings.ThumbnailView() || settings.sortMethod == kSortByImage;
    result.imageChanged = matters && wasImage != (item.kind >= 0);
    if (settings.cacheImgDim && stores_) stores_->MarkDescriptionsChanged();
    return result;
}

void ThumbnailWorker::MakeThumbnail(FileItem& item) {
    if (database_) {
        ThumbnailThroughDatabase(item, *database_);
        return;
    }
    Image image = LoadAtThumbnailSize(item.name.c_str(), ThumbnailRequest(pass_, pass_.Gamma(), screenBits_));
    // When the list view draws the thumbnails, the item keeps the picture itself; otherwise it
    // goes into a cell and only the index stays.
    if (pass_.ownerDrawnThumbs) {
        if (!image.Empty()) item.thumbnail = std::make_unique<Image>(std::move(image));
        return;
    }
    // An image that cannot be loaded shows the empty cell instead of being
    // tried again at every pass.
    const int index = image.Empty() ? -1 : cells_.AddImage(image);
    item.thumbIndex = index >= 0 ? index : kEmptyCell;
}

void ThumbnailWorker::ThumbnailThroughDatabase(FileItem& item, ThumbnailFolder& database) {
    item.thumbnail.reset();
    ThumbnailRead read;
    read.width = pass_.thumbWidth;
    read.height = pass_.thumbHeight;
    read.gamma = pass_.Gamma();
    read.ditherMode = pass_.PreviewDither();
    read.dither16 = pass_.dither16Preview;
    read.displayBits = screenBits_;
    ThumbnailEntry record;
    Image image;
    // A record whose stamp differs from the item's is passed over; the image stays empty, so the
    // thumbnail is loaded from the file and written anew.
    if (database.Lookup(item.name.c_str(), &record) && record.stamp == item.DatabaseStamp())
        database.ReadThumbnail(item.name.c_str(), read, &image);
    if (image.Empty()) {
        LoadRequest request = ThumbnailRequest(pass_, 1.0, screenBits_);
        // Below 24 bits the source image is requested and stored instead, then read back with the
        // screen's depth, dithering and gamma for display. If reading it back fails, the loaded
        // image is shown.
        const bool trueColour = screenBits_ >= 24;
        request.wantMain = trueColour ? 1 : 0;
        request.wantSource = trueColour ? 0 : 1;
        image = LoadAtThumbnailSize(item.name.c_str(), request);
        if (!image.Empty()) {
            const int quality = pass_.compressThumbnails ? pass_.thumbnailQuality : 0;
            if (SUCCEEDED(database.WriteThumbnail(item.name.c_str(), image, quality)) && !trueColour) {
                Image shown;
                if (SUCCEEDED(database.ReadThumbnail(item.name.c_str(), read, &shown))) image = std::move(shown);
            }
        }
    }
    if (pass_.ownerDrawnThumbs) {
        if (!image.Empty()) item.thumbnail = std::make_unique<Image>(std::move(image));
        return;
    }
    const int index = image.Empty() ? -1 : cells_.AddImage(image);
    item.thumbIndex = index >= 0 ? index : kEmptyCell;
}

void ThumbnailWorker::MakeIconCell(FileItem& item) {
    HICON icon = nullptr;
    bool owned = false;
    if (pass_.useSysIcons) {
        SHFILEINFOA info{};
        // The path serves only to obtain the system image list. That list belongs to the shell and
        // must not be destroyed here.
        HIMAGELIST system = reinterpret_cast<HIMAGELIST>(
            SHGetFileInfoA("C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_LARGEICON));
        const int index = folder_.Items().LargeIconIndex(item);
        if (system && index >= 0) {
            // ImageList_GetIcon creates a new icon that has to be destroyed after use, unlike the
            // shared ones below; owned keeps the two apart.
            icon = ImageList_GetIcon(system, index, ILD_TRANSPARENT);
            owned = icon != nullptr;
        }
    }
    // Also reached when the system icon could not be had.
    if (!icon) {
        switch (item.type) {
        case FileItemType::Parent: icon = ParentFolderIcon(); break;
        case FileItemType::Folder: icon = FolderIcon(); break;
        case FileItemType::Drive: icon = DriveIcon(); break;
        default: icon = PlainFileIcon(); break;
        }
    }
    const int index = cells_.AddIcon(icon);
    if (owned) DestroyIcon(icon);
    // On failure the index stays -1, so a later pass tries again.
    if (index >= 0) item.thumbIndex = index;
}
