/*
 * Turns change notices into refreshes of the list. A watcher's message raises a count and restarts
 * a timer, and the timer runs QuickRefresh or reloads the shortcuts pane. While the frame is
 * hidden a folder change is only held, and OnActivate runs it. QuickRefresh reads the folder into
 * a new list and merges that into the model's, while FullRefresh has the context open the folder
 * again. pendingNotices_ may go below zero, which lets the program's own changes cancel notices
 * still to come.
 */
#include "browser/window/refresh_controller.h"

#include <memory>
#include <vector>

#include "browser/browser_commands.h"
#include "browser/folder_model.h"
#include "browser/folder_stores.h"
#include "browser/refresh_merge.h"
#include "browser/thumbnail_worker.h"
#include "browser/window/browser_context.h"
#include "common/options.h"
#include "common/path_helpers.h"
#include "imagelib/probes.h"
#include "output/external_programs.h"  // WaitCursor
#include "resources/resource.h"

namespace {

// A frame without a list view: the list is still merged.
class NoRows : public RefreshRows {
public:
    // Answers as an empty list with no focus and refuses inserts with -1, so that QuickRefresh can
    // hand the merge a rows object in either case.
    int RowCount() const override { return 0; }
    FileItem* RowItem(int) const override { return nullptr; }
    int InsertRow(int, FileItem&) override { return -1; }
    void DeleteRow(int) override {}
    void RedrawRow(int) override {}
    void RedrawAll() override {}
    void SetRedraw(bool) override {}
    int FocusedRow() const override { return -1; }
    int SelectedCount() const override { return 0; }
    void DeselectAll() override {}
    void SelectRow(int) override {}
    void SelectFocusShow(int) override {}
};

// The merge's reach into the folder's stores and the image probe.
class StoreHooks : public RefreshHooks {
public:
    explicit StoreHooks(BrowserContext& context) : context_(context) {}
    void RemoveThumbnail(const FileItem& item) override {
        // Both the stores and their database may be absent; then there is no thumbnail to remove.
        FolderStores* stores = context_.Stores();
        if (ThumbnailFolder* database = stores ? stores->DatabaseFolder() : nullptr)
            database->RemoveThumbnail(item.name.c_str());
    }
    void AttachDescriptions(FileList& items) override {
        if (FolderStores* stores = context_.Stores()) stores->AttachDescriptions(context_.Folder().Folder(), items);
    }
    bool Identify(FileItem& item) override {
        // With a worker, its header reading fills the item, and the item counts as identified only
        // when its kind is neither negative nor still the one given by extension. Without a worker
        // the file is probed here and the fields are copied over.
        if (ThumbnailWorker* worker = context_.Worker()) {
            worker->ReadHeader(item);
            return item.kind >= 0 && item.kind != itemkind::kByExtension;
        }
        ImageInfo info;
        if (!ProbeFile(item.name.c_str(), &info)) return false;
        item.kind = info.kind;
        item.width = info.width;
        // A negative height loses its sign: -480 is stored as 480.
        item.height = info.height < 0 ? -info.height : info.height;
        item.colourClass = info.colorClass;
        return true;
    }

private:
    BrowserContext& context_;
};

// The program file's folder followed by "Shortcuts".
std::string ProgramShortcutsFolder() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // 0 is a failure and MAX_PATH means a truncated path. Either gives an empty folder, for which
    // StartShortcutsWatcher starts nothing.
    if (n == 0 || n >= MAX_PATH) return {};
    std::string folder(path, n);
    const size_t slash = folder.find_last_of('\\');
    if (slash == std::string::npos) return {};
    folder.resize(slash + 1);
    return folder + "Shortcuts";
}

// The folder part of an absolute path ("C:\" for a file in a root).
std::string FolderOf(const std::string& path, std::string* name) {
    const size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos) return {};
    if (name) *name = path.substr(slash + 1);
    // A root keeps its backslash, because "C:" alone would mean the current folder of that drive.
    // "C:\a.jpg" gives "C:\", and "C:\Pics\a.jpg" gives "C:\Pics" with the name "a.jpg".
    const bool root = slash > 0 && path[slash - 1] == ':' && path.find('\\') == slash;
    return path.substr(0, root ? slash + 1 : slash);
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // The failure value has all bits set, the directory bit too, so it must be ruled out
    // separately.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsIconView(int viewStyle) { return viewStyle == 0 || viewStyle == 1 || viewStyle == kThumbnailViewStyle; }

}  // namespace

RefreshController::RefreshController(BrowserContext& context)
    : context_(context), shortcutsFolder_(ProgramShortcutsFolder()) {}

RefreshController::~RefreshController() {
    folderWatcher_.Stop(INFINITE);
    shortcutsWatcher_.Stop(INFINITE);
}

void RefreshController::StartFolderWatcher() {
    // Stopped before the checks, so that no watcher stays on the former folder when AutoRefresh is
    // off or no folder is shown.
    folderWatcher_.Stop();
    const std::string& folder = context_.Folder().Folder();
    if (!context_.Settings().AutoRefresh || folder.empty()) return;
    folderWatcher_.Start(folder, context_.Frame(), kFolderChangedMessage);
}

void RefreshController::StopFolderWatcher() { folderWatcher_.Stop(); }

void RefreshController::StartShortcutsWatcher() {
    shortcutsWatcher_.Stop();
    if (!shortcutsFolder_.empty()) shortcutsWatcher_.Start(shortcutsFolder_, context_.Frame(), kShortcutsChangedMessage);
}

void RefreshController::StopShortcutsWatcher() { shortcutsWatcher_.Stop(); }

bool RefreshController::FrameShown() const { return IsWindowVisible(context_.Frame()) != FALSE; }

void RefreshController::OnFolderNotice() {
    // The count stops at INT_MAX instead of overflowing.
    if (pendingNotices_ == INT_MAX) return;
    ++pendingNotices_;
    // Setting a timer that is already running restarts it: notices at 0, 300 and 600 ms lead to
    // one refresh at about 1100 ms.
    if (FrameShown())
        SetTimer(context_.Frame(), kQuickRefreshTimer, kQuickRefreshDelayMs, nullptr);
    else
        refreshHeld_ = true;
}

void RefreshController::OnShortcutsNotice() {
    // Notices are dropped while the shortcuts pane is not shown.
    if (!context_.ShortcutsShown() || shortcutNotices_ == INT_MAX) return;
    ++shortcutNotices_;
    SetTimer(context_.Frame(), kShortcutsTimer, kShortcutsDelayMs, nullptr);
}

bool RefreshController::OnTimer(UINT_PTR id) {
    if (id == kQuickRefreshTimer) {
        // A window timer repeats until it is killed, and one run is wanted for each burst of
        // notices.
        KillTimer(context_.Frame(), kQuickRefreshTimer);
        // The count can be zero or negative here when the notices came from discounted operations;
        // then the list is left as it is.
        if (pendingNotices_ > 0) QuickRefresh();
        return true;
    }
    if (id == kShortcutsTimer) {
        KillTimer(context_.Frame(), kShortcutsTimer);
        if (shortcutNotices_ > 0) {
            // The watcher rests while the pane is loaded again, and the count is cleared before it
            // starts anew.
            StopShortcutsWatcher();
            context_.ReloadShortcuts();
            shortcutNotices_ = 0;
            StartShortcutsWatcher();
        }
        return true;
    }
    return false;
}

void RefreshController::OnActivate() {
    FolderModel& model = context_.Folder();
    if (!model.Folder().empty()) {
        const uint64_t time = FolderModel::DescriptionFileTimeOf(model.Folder());
        // The file time remembered in the model tells whether the descriptions changed since they
        // were last read or written here. The new time is stored after the reading, so the next
        // activation does not repeat it.
        if (time != model.DescriptionFileTime()) {
            RereadDescriptions();
            model.SetDescriptionFileTime(time);
        }
    }
    if (refreshHeld_) {
        // Lowered here because QuickRefresh returns before its own reset of the flag when the
        // folder has vanished.
        refreshHeld_ = false;
        pendingNotices_ = 1;
        QuickRefresh();
    }
}

bool RefreshController::OnCommand(int id) {
    switch (id) {
    case IDM_BROWSER_REFRESH:
        // A negative key state means that the key is down.
        if (GetKeyState(VK_SHIFT) < 0)
            QuickRefresh();
        else
            FullRefresh();
        return true;
    case IDM_BROWSER_QUICK_REFRESH: QuickRefresh(); return true;
    case IDM_BROWSER_AUTO_REFRESH: {
        Options& options = context_.Settings();
        options.AutoRefresh = options.AutoRefresh ? 0 : 1;
        if (options.AutoRefresh) {
            // Notices counted before automatic refresh was switched on must not set off a refresh
            // now.
            pendingNotices_ = 0;
            StartFolderWatcher();
        } else {
            StopFolderWatcher();
        }
        // The frame may have no menu; the option is switched all the same.
        if (HMENU menu = GetMenu(context_.Frame()))
            CheckMenuItem(menu, IDM_BROWSER_AUTO_REFRESH, MF_BYCOMMAND | (options.AutoRefresh ? MF_CHECKED : MF_UNCHECKED));
        return true;
    }
    default: return false;
    }
}

bool RefreshController::AutoRefreshChecked() const { return context_.Settings().AutoRefresh != 0; }

void RefreshController::DiscountFolderNotices(int count) {
    // The test avoids overflow by comparing before subtracting, and the result stops at INT_MIN;
    // count must not be negative. Discounting 1 from 0 gives -1, the notice of that operation
    // brings it back to 0, and OnTimer then skips the refresh.
    pendingNotices_ = pendingNotices_ >= INT_MIN + count ? pendingNotices_ - count : INT_MIN;
}

void RefreshController::WriteChangedDescriptions() {
    FolderStores* stores = context_.Stores();
    if (!stores || !stores->DescriptionsChanged()) return;
    FolderModel& model = context_.Folder();
    // The watcher is stopped around the write so that the program's own change raises no notice,
    // and it is started again only if it was running.
    const bool watching = folderWatcher_.Started();
    StopFolderWatcher();
    stores->WriteDescriptions(model.Folder(), model.Items());
    // Remembering the time of the file just written keeps OnActivate from reading it back as a
    // foreign change.
    model.SetDescriptionFileTime(FolderModel::DescriptionFileTimeOf(model.Folder()));
    if (watching) StartFolderWatcher();
}

void RefreshController::RereadDescriptions() {
    FolderModel& model = context_.Folder();
    // Emptied first, so that an item whose description is gone from the disk does not keep the old
    // text.
    FolderModel::GiveEmptyDescriptions(model.Items());
    if (FolderStores* stores = context_.Stores()) stores->AttachDescriptions(model.Folder(), model.Items());
    if (RefreshRows* rows = context_.ListRows()) rows->RedrawAll();
}

void RefreshController::GoUpFromVanishedFolder() {
    // The nearest folder above that still exists, with the one below it
    // (on the way to the folder that went) selected.
    std::string folder = context_.Folder().Folder();
    std::string name;
    std::string parent = FolderOf(folder, &name);
    // With "D:\a\b\c" and "D:\a\b" gone, the loop climbs to "D:\a" and leaves name as "b". It must
    // end at three characters: FolderOf("D:\") is "D:\" again, and the loop would not finish on a
    // missing drive.
    while (!parent.empty() && !IsFolder(parent) && parent.size() > 3) {
        folder = parent;
        parent = FolderOf(folder, &name);
    }
    if (parent.empty() || !IsFolder(parent)) return;
    context_.ChangeFolderSelecting(parent, name);
}

void RefreshController::QuickRefresh() {
    // Keeps a second refresh from starting inside a call made by the first, while the list is half
    // merged.
    if (refreshing_) return;
    refreshing_ = true;
    const WaitCursor wait;
    ThumbnailWorker* worker = context_.Worker();
    // The worker is halted before the merge touches the items, and started again at the end.
    if (worker) worker->StopWorker();
    WriteChangedDescriptions();
    // Cleared before the folder is read, so a change posted during the reading still counts
    // towards the next refresh.
    pendingNotices_ = 0;
    KillTimer(context_.Frame(), kQuickRefreshTimer);

    FolderModel& model = context_.Folder();
    std::vector<std::unique_ptr<FileItem>> fresh;
    {
        FileList reading(false);
        if (!reading.Enumerate(model.Folder(), model.Filter(), true)) {
            // This path skips the end of the method; with the flag left set, every later quick
            // refresh would return at once.
            refreshing_ = false;
            GoUpFromVanishedFolder();
            return;
        }
        fresh.reserve(reading.Count());
        // The unique_ptrs take over the items, so the list, made with false, must not delete them
        // when the block ends.
        for (FileItem* item : reading) fresh.emplace_back(item);
    }

    const Options& options = context_.Settings();
    RefreshSettings settings;
    settings.newPlacement = options.RefreshNewPlacement;
    settings.selectNew = options.AutoRefreshSelect != 0;
    settings.order = SortOrder{options.SortMethod, options.SortReverse != 0};
    settings.rules = ListRules::From(options.ShowImgOnly != 0, options.ShowHidden != 0, options.ShowDrives != 0,
                                     options.LVStyle, options.ShowFileThumbs != 0, options.ShowFolderThumbs != 0);
    settings.iconView = IsIconView(options.LVStyle);
    NoRows noRows;
    RefreshRows* rows = context_.ListRows();
    StoreHooks hooks(context_);
    // The new items are moved into the merge, so fresh must not be used after this. The result
    // says whether the list needs filling again and whether the preview has to follow a new focus.
    const RefreshResult result = MergeRefresh(model.Items(), std::move(fresh), rows ? *rows : noRows, hooks, settings);
    model.SetDescriptionFileTime(FolderModel::DescriptionFileTimeOf(model.Folder()));

    if (options.AutoSizeColumns) context_.FitColumns();
    context_.UpdateStatusBar();
    context_.UpdateCommandStates();
    if (result.refillList) context_.FillList();
    if (result.focusChanged) context_.RefreshPreview(true);
    if (worker) worker->StartWorker();
    refreshHeld_ = false;
    refreshing_ = false;
}

void RefreshController::FullRefresh() {
    const WaitCursor wait;
    FolderModel& model = context_.Folder();
    std::string focusedName;
    if (RefreshRows* rows = context_.ListRows()) {
        const int focused = rows->FocusedRow();
        // The name is copied because the item itself may not outlive the reopening of the folder.
        if (const FileItem* item = focused >= 0 ? rows->RowItem(focused) : nullptr) focusedName = item->name;
    }
    context_.RebuildTree();
    if (context_.ShortcutsShown()) {
        StopShortcutsWatcher();
        context_.ReloadShortcuts();
        shortcutNotices_ = 0;
        StartShortcutsWatcher();
    }
    std::string path = model.Folder();
    if (!model.Filter().empty()) {
        char joined[MAX_PATH];
        // If the joined path does not fit, the folder is opened without its filter.
        if (JoinPath(joined, sizeof(joined), path.c_str(), model.Filter().c_str())) path = joined;
    }
    // The folder is about to be read as a whole, so waiting notices, the held flag and the timer
    // have nothing left to ask for.
    pendingNotices_ = 0;
    refreshHeld_ = false;
    KillTimer(context_.Frame(), kQuickRefreshTimer);
    context_.ChangeFolderSelecting(path, focusedName);
}

bool RefreshController::InFolderShown(const std::string& path, std::string* name) const {
    const std::string& shown = context_.Folder().Folder();
    if (shown.empty() || path.empty()) return false;
    char full[MAX_PATH];
    // A relative path is completed from the current directory; a failure or a path too long counts
    // as not in the folder.
    const DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    if (n == 0 || n >= MAX_PATH) return false;
    const std::string folder = FolderOf(full, name);
    // Compared without regard to case, and only the folder itself matches, not its subfolders. The
    // name is filled in even when the answer is false, so callers must check the result first.
    return !folder.empty() && lstrcmpiA(folder.c_str(), shown.c_str()) == 0;
}

void RefreshController::ReportChangedFile(const std::string& path) {
    // Only the flag is raised; the refresh itself waits for OnActivate.
    if (InFolderShown(path, nullptr)) refreshHeld_ = true;
}

void RefreshController::ReportRemovedFile(const std::string& path) {
    std::string name;
    if (!InFolderShown(path, &name)) return;
    FileList& items = context_.Folder().Items();
    FileItem* item = items.Find(name);
    if (!item) return;
    ThumbnailWorker* worker = context_.Worker();
    if (worker) worker->StopWorker();
    RefreshRows* rows = context_.ListRows();
    if (rows) {
        const int row = RowOf(*rows, item);
        // The row goes before the item leaves the list, while the row can still be found by its
        // item. An item without a row is only taken from the list.
        if (row >= 0) rows->DeleteRow(row);
    }
    for (size_t i = 0; i < items.Count(); ++i) {
        if (items.At(i) != item) continue;
        items.Take(i);
        break;
    }
    // The rows after the deleted one have moved up by one, so their items need new row numbers.
    if (rows) RenumberRows(*rows);
    // The removal raises a notice of its own in the watched folder; the list already shows the
    // result.
    DiscountFolderNotices(1);
    context_.UpdateStatusBar();
    context_.CommandStatesStale();
    if (worker) worker->StartWorker();
}
