// The browser's tool commands: the selection handed to conversion, printing,
// the wallpaper, the transfer engine, finding images, sequence rename and
// the folder listing; the list brought up to date after each.
#include "browser/window/browser_tools.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>

#include "browser/column_text.h"
#include "browser/item_order.h"
#include "browser/list_texts.h"
#include "browser/window/browser_window.h"
#include "common/options.h"
#include "common/string_list.h"
#include "filedata/description_file.h"
#include "filedata/file_operations.h"
#include "filedata/find_images.h"
#include "filedata/folder_contents.h"
#include "filedata/sequence_rename.h"
#include "output/convert_files.h"
#include "output/print_job.h"
#include "output/print_options_dialog.h"
#include "output/wallpaper.h"
#include "resources/resource.h"
#include "ui/home_page.h"
#include "ui/message_boxes.h"

namespace {

// The high bit of GetKeyState says the key is down, as of the input message being handled and not
// of this very instant, so the state belongs to the click or keystroke that raised the command.
bool KeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Folds case by the system's ANSI rules, in place on its own copy. ListedNames and
// RefreshSelectingNew both put names through it; a name folded on one side only would look new
// after a refresh.
std::string Lower(std::string text) {
    if (!text.empty()) CharLowerBuffA(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// The output's description is the source's, read and written as they stand.
void CopyDescription(const std::string& source, const std::string& target) {
    std::string text;
    // A failed read or an empty text leaves the target's description as it is.
    if (DescriptionFile::ReadOne(source.c_str(), false, &text) && !text.empty())
        DescriptionFile::WriteOne(target.c_str(), text, true, false);
}

// Types without a case of their own, plain files among them, are listed as files.
ListingEntry EntryOf(const FileItem& item) {
    switch (item.type) {
    case FileItemType::Folder: return ListingEntry::Folder;
    case FileItemType::Parent: return ListingEntry::Parent;
    case FileItemType::Drive: return ListingEntry::Drive;
    default: return ListingEntry::File;
    }
}

// A searched folder's entries in the list's order, as far as their names
// tell it (the search knows no sizes or dates: those orders fall back on
// the names).
FolderOrder ListOrder(const SortOrder& order) {
    // The order is captured by value: the function returned is called after this one has ended,
    // when the reference may be gone.
    return [order](std::vector<FolderEntry>* entries) {
        // Less compares FileItems, so the entries are dressed up as items. Item i stands for entry
        // i, and the index sort below depends on that pairing.
        std::vector<FileItem> items(entries->size());
        for (size_t i = 0; i < entries->size(); ++i) {
            const FolderEntry& entry = (*entries)[i];
            items[i].type = entry.type == FolderEntry::Parent   ? FileItemType::Parent
                            : entry.type == FolderEntry::Folder ? FileItemType::Folder
                                                                : FileItemType::File;
            items[i].isContainer = entry.isContainer;
            items[i].isShortcut = entry.isShortcut;
            items[i].attributes = entry.attributes;
            items[i].name = entry.name;
        }
        // Positions are sorted instead of the entries, which keeps items and entries in step. With
        // entries c, a, b and an ascending name order, at becomes 1, 2, 0 and the entries are then
        // taken in that order.
        std::vector<size_t> at(entries->size());
        std::iota(at.begin(), at.end(), size_t{0});
        // The stable sort leaves entries that compare equal in the order the search found them.
        std::stable_sort(at.begin(), at.end(), [&](size_t a, size_t b) { return Less(items[a], items[b], order); });
        std::vector<FolderEntry> sorted;
        sorted.reserve(at.size());
        // A position occurs once in at, so no entry is moved from twice.
        for (size_t i : at) sorted.push_back(std::move((*entries)[i]));
        *entries = std::move(sorted);
    };
}

// Holds the folder watcher (and, when asked, the thumbnail worker) while a
// command changes the folder shown; its own notices are no news afterwards.
class HeldFolder {
public:
    // worker_ stays null when the worker is not to be stopped or there is none, and the destructor
    // then starts nothing. The hold lasts as long as the object, so callers put it in a block that
    // ends before they refresh.
    HeldFolder(BrowserContext& context, bool stopWorker) : context_(context), worker_(stopWorker ? context.Worker() : nullptr) {
        if (worker_) worker_->StopWorker();
        context_.StopFolderWatcher();
    }
    // Runs on every way out of the block, an early return included. The notices are cleared before
    // the worker starts again.
    ~HeldFolder() {
        context_.StartFolderWatcher();
        context_.ClearFolderNotices();
        if (worker_) worker_->StartWorker();
    }
    // A copy would start the watcher and the worker a second time, and too early.
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

private:
    BrowserContext& context_;
    // Null when this hold did not stop the worker.
    ThumbnailWorker* worker_;
};

}  // namespace

// True means the command is dealt with, even if it found nothing to do; false leaves it to others.
bool BrowserTools::OnCommand(int command) {
    // The administrator's switches take these commands away altogether.
    const Options& options = frame_.options_;
    const bool printing = command == IDM_BROWSER_PRINT || command == IDM_BROWSER_PRINT_SETUP;
    const bool wallpaper = command == IDM_BROWSER_WALLPAPER || command == IDM_BROWSER_WALLPAPER_CENTRE ||
                           command == IDM_BROWSER_WALLPAPER_TILE || command == IDM_BROWSER_WALLPAPER_RESTORE;
    // A switched-off command still answers true, so it counts as handled although nothing happens.
    if ((printing && options.DisablePrint) || (wallpaper && options.DisableWallpaper)) return true;
    switch (command) {
    case IDM_BROWSER_CONVERT: Convert(); return true;
    case IDM_BROWSER_PRINT: Print(); return true;
    case IDM_BROWSER_PRINT_SETUP: PrintSetup(); return true;
    case IDM_BROWSER_WALLPAPER: {
        // Alt restores the previous wallpaper, Shift tiles, else centred.
        const bool restore = KeyHeld(VK_MENU);
        // Restoring wins over tiling: with Alt and Shift both down, tile is passed as false.
        Wallpaper(restore, !restore && KeyHeld(VK_SHIFT));
        return true;
    }
    case IDM_BROWSER_WALLPAPER_CENTRE: Wallpaper(false, false); return true;
    case IDM_BROWSER_WALLPAPER_TILE: Wallpaper(false, true); return true;
    case IDM_BROWSER_WALLPAPER_RESTORE: Wallpaper(true, false); return true;
    case IDM_BROWSER_COPY_TO: Transfer(false); return true;
    case IDM_BROWSER_MOVE_TO: Transfer(true); return true;
    case IDM_BROWSER_FIND_IMAGES: FindImages(); return true;
    case IDM_BROWSER_SEQUENCE_RENAME: SequenceRename(); return true;
    case IDM_BROWSER_FOLDER_LISTING: FolderListing(); return true;
    case IDM_BROWSER_HOME_PAGE: OpenHomePage(frame_.instance_, frame_.hwnd_); return true;
    default: return false;
    }
}

// Full paths of the selected plain files; folders, drives and the parent entry are passed over.
// The result may be empty although rows are selected, and Convert and Print then stop without a
// word. Being copies, the paths stay good after the items are replaced.
std::vector<std::string> BrowserTools::SelectedFilePaths() const {
    std::vector<std::string> paths;
    const std::string& folder = frame_.folder_.Folder();
    for (FileItem* item : frame_.fileList_.SelectedItems())
        if (item->IsPlainFile()) paths.push_back(item->FullPath(folder, false));
    return paths;
}

// A case-folded snapshot of the listed names, taken before a command so that RefreshSelectingNew
// can tell afterwards which items were added.
std::set<std::string> BrowserTools::ListedNames() const {
    std::set<std::string> names;
    for (FileItem* item : frame_.folder_.Items()) names.insert(Lower(item->name));
    return names;
}

// Writes only when there are stores, a change is marked and a folder is shown. The commands call
// it before their work because descriptions are also read from the files on disk, by
// CopyDescription and by the print job's describe, where an unsaved edit would be missed.
void BrowserTools::WriteChangedDescriptions() {
    FolderStores* stores = frame_.stores_.get();
    if (stores && stores->DescriptionsChanged() && !frame_.folder_.Folder().empty())
        stores->WriteDescriptions(frame_.folder_.Folder(), frame_.folder_.Items());
}

void BrowserTools::RefreshSelectingNew(const std::set<std::string>& before) {
    if (!frame_.refresh_) return;
    Options& options = frame_.options_;
    // The user's setting is borrowed: it is 1 for the length of the QuickRefresh call and then put
    // back. A return added between the two assignments would leave it changed.
    const int32_t selectSetting = options.AutoRefreshSelect;
    options.AutoRefreshSelect = 1;
    frame_.refresh_->QuickRefresh();
    options.AutoRefreshSelect = selectSetting;
    HWND list = frame_.fileList_.Handle();
    for (FileItem* item : frame_.folder_.Items()) {
        // A negative listIndex means the item has no row to select.
        if (item->listIndex < 0 || before.count(Lower(item->name))) continue;
        ListView_SetItemState(list, item->listIndex, LVIS_SELECTED, LVIS_SELECTED);
    }
    // The selection was changed from code, so the command states and the status bar are marked for
    // the next idle step.
    frame_.CommandStatesStale();
}

// --- output

void BrowserTools::Convert() {
    const std::vector<std::string> paths = SelectedFilePaths();
    if (paths.empty()) return;
    WriteChangedDescriptions();
    // The snapshot must come before the conversion, or the new files would count as old ones.
    const std::set<std::string> before = ListedNames();
    bool converted = false;
    {
        // Converting may remove or replace the sources.
        HeldFolder held(frame_, true);
        // The preview lets go of the sources first, so that an open file does not stand in the way
        // of replacing or deleting it.
        for (const std::string& path : paths) frame_.ReleaseFile(path);
        converted = ConvertFiles(frame_.instance_, frame_.hwnd_, paths, &frame_.options_.Convert, CopyDescription);
    }
    // Done after the block, when the watcher runs again and the notices of the conversion's own
    // writes are cleared. A conversion that reports false leaves the list alone.
    if (converted) RefreshSelectingNew(before);
}

void BrowserTools::Print() {
    PrintJob job;
    job.instance = frame_.instance_;
    job.owner = frame_.hwnd_;
    // The job works on a copy of the print options; they are copied back after PrintFiles,
    // whatever its outcome.
    job.options = frame_.options_.Print;
    job.showOptionsDialog = frame_.options_.ShowPrintSetup != 0;
    job.files = SelectedFilePaths();
    if (job.files.empty()) return;
    const bool oem = frame_.options_.OemConvertDesc != 0;
    // The OEM choice is captured by value, so the reader does not depend on this function's
    // locals.
    job.describe = [oem](const char* path, std::string* text) { return DescriptionFile::ReadOne(path, oem, text); };
    WriteChangedDescriptions();
    PrintFiles(&job);
    frame_.options_.Print = job.options;
}

void BrowserTools::PrintSetup() {
    // The setup offers every choice, one picture per page among them.
    RunPrintOptionsDialog(frame_.instance_, frame_.hwnd_, &frame_.options_.Print, false, true);
}

void BrowserTools::Wallpaper(bool restore, bool tile) {
    // The pane with the focus is noted before SetWallpaper, to get the focus back at the end; when
    // the focus is in none of the panes, the last one that had it is taken.
    HWND pane = frame_.PaneOf(GetFocus());
    if (!pane) pane = frame_.lastFocus_;
    const Options& options = frame_.options_;
    // A gamma of 1.0 leaves the colours unchanged.
    const double gamma = options.GammaCorrect ? options.GammaValue : 1.0;
    std::string picture;
    if (!restore) {
        FileItem* focused = frame_.fileList_.FocusedItem();
        // Restoring needs no picture, so these checks apply to setting one only: the focused item
        // must be a plain file whose kind is not negative, else the command ends quietly.
        if (!focused || !focused->IsPlainFile() || focused->kind < 0) return;
        picture = focused->FullPath(frame_.folder_.Folder(), false);
    }
    // The preview's palette must not stand in the way of the new desktop.
    if (frame_.screenBits_ <= 8) frame_.preview_.ClearPreview();
    SetWallpaper(frame_.instance_, frame_.hwnd_, kProgramCaption, restore ? nullptr : picture.c_str(), tile, gamma,
                 nullptr);
    // The pane may have been destroyed or hidden in the meantime, hence the checks before it gets
    // the focus.
    if (pane && IsWindow(pane) && IsWindowVisible(pane)) SetFocus(pane);
}

// --- files

void BrowserTools::Transfer(bool move) {
    const std::string& folder = frame_.folder_.Folder();
    // Only files and folders can be transferred; a selected drive or parent entry is left out.
    std::vector<FileItem*> items;
    for (FileItem* item : frame_.fileList_.SelectedItems())
        if (item->type == FileItemType::File || item->type == FileItemType::Folder) items.push_back(item);
    if (items.empty() || folder.empty()) return;
    StringList names;
    std::vector<DescriptionRecord> records;
    // Both facts are gathered while the item pointers are good. After the QuickRefresh below these
    // flags are used and the items are not touched again.
    bool folders = false, described = false;
    for (FileItem* item : items) {
        names.Add(item->name.c_str());
        // names and records run in parallel, so an item without a description still adds an empty
        // record; skipping it would shift the later descriptions onto the wrong files.
        records.push_back(item->description ? *item->description : DescriptionRecord{});
        folders = folders || item->type == FileItemType::Folder;
        described = described || (item->description && !item->description->IsEmpty());
    }
    FileOpsHost host;
    host.instance = frame_.instance_;
    host.options = &frame_.options_;
    const TransferOperation operation = move ? TransferOperation::Move : TransferOperation::Copy;
    DestinationHistory history = LoadDestinationHistory(kOptionsKeyPath);
    TransferRequest request;
    if (!ShowTransferDialog(host, frame_.hwnd_, operation, folder, names, &history, &request.destinationFolder,
                            &request.newName))
        return;
    // Reached only when the dialog was accepted; cancelling leaves the stored history as it was.
    SaveDestinationHistory(history, kOptionsKeyPath);
    request.operation = operation;
    request.owner = frame_.hwnd_;
    request.sourceFolder = folder;
    // The request holds pointers to names and records, which must live until ::Transfer returns.
    request.names = &names;
    request.records = &records;
    FolderStores* stores = frame_.stores_.get();
    request.sourceThumbnails = stores ? stores->DatabaseFolder() : nullptr;
    WriteChangedDescriptions();
    {
        HeldFolder held(frame_, true);
        // A move takes the sources away, so the preview must release them; a copy leaves them in
        // place.
        if (move)
            for (FileItem* item : items) frame_.ReleaseFile(item->FullPath(folder, false));
        ::Transfer(host, request);
    }
    if (frame_.refresh_) frame_.refresh_->QuickRefresh();
    // The moved items' lines leave the folder's description file.
    if (move && described && stores) {
        // The mark is needed because WriteChangedDescriptions does nothing without it. It comes
        // after the refresh, so the file is written from the items that are left.
        stores->MarkDescriptionsChanged();
        WriteChangedDescriptions();
    }
    if (folders) frame_.FolderTreeChanged();
}

void BrowserTools::FindImages() {
    FindRequest request;
    // The pane with the focus decides where to search: the tree's folder, the shortcut's target,
    // or what is selected in the list.
    switch (frame_.FocusedPane()) {
    case FocusPane::Tree: {
        const std::string folder = frame_.folderTree_.CommandFolder();
        if (!folder.empty()) request.sources.push_back(folder);
        break;
    }
    case FocusPane::Shortcuts: {
        const std::string folder = frame_.shortcutsPane_.FolderTarget();
        if (!folder.empty()) request.sources.push_back(folder);
        break;
    }
    default: {
        const std::string& folder = frame_.folder_.Folder();
        // Selected containers are searched, the parent entry excepted. Two folders and a picture
        // selected give two sources; a picture alone gives none, and the folder shown is searched
        // instead.
        for (FileItem* item : frame_.fileList_.SelectedItems())
            if (item->isContainer && item->type != FileItemType::Parent)
                request.sources.push_back(item->FullPath(folder, true));
        if (request.sources.empty() && !folder.empty()) request.sources.push_back(folder);
        break;
    }
    }
    WriteChangedDescriptions();
    // The results are viewed from the first one on, without a slide show, if the search reports
    // success and found something.
    if (RunFindImages(frame_.instance_, frame_.hwnd_, &request, frame_.options_, kOptionsKeyPath,
                      ListOrder(frame_.CurrentOrder())) &&
        !request.results.empty())
        frame_.ViewFiles(request.results, 0, false);
}

void BrowserTools::SequenceRename() {
    std::vector<FileItem*> items;
    std::vector<std::string> names;
    for (FileItem* item : frame_.fileList_.SelectedItems()) {
        if (!item->IsPlainFile()) continue;
        items.push_back(item);
        names.push_back(item->name);
    }
    // A sequence takes at least two files; folders in the selection do not count towards it.
    if (names.size() < 2) return;
    const std::string& folder = frame_.folder_.Folder();
    WriteChangedDescriptions();
    std::vector<RenamedFile> renamed;
    {
        // No thumbnail or header is read while files wear temporary names.
        HeldFolder held(frame_, true);
        for (FileItem* item : items) frame_.ReleaseFile(item->FullPath(folder, false));
        // This early return still ends the hold, so the watcher and the worker start again.
        if (!RunSequenceRename(frame_.instance_, frame_.hwnd_, names, kOptionsKeyPath, &renamed)) return;
        FolderStores* stores = frame_.stores_.get();
        ThumbnailFolder* database = stores ? stores->DatabaseFolder() : nullptr;
        // Streams go through names of their own, as the files did: new names may be old ones.
        std::vector<std::pair<FileItem*, std::string>> moves;
        // The reported pairs are matched to items by old name, ignoring case as Windows does for
        // file names. A pair that matches no item is passed over.
        for (const RenamedFile& pair : renamed) {
            for (FileItem* item : items) {
                if (lstrcmpiA(item->name.c_str(), pair.oldName.c_str()) != 0) continue;
                moves.emplace_back(item, pair.newName);
                break;
            }
        }
        if (database) {
            // With a.jpg and b.jpg swapping names, this pass turns the streams into ~sr0 and ~sr1
            // and the next one into b.jpg and a.jpg. Renamed directly, the first would run into
            // the name the second still has.
            for (size_t i = 0; i < moves.size(); ++i)
                database->RenameThumbnail(moves[i].first->name.c_str(), ("~sr" + std::to_string(i)).c_str());
            for (size_t i = 0; i < moves.size(); ++i)
                database->RenameThumbnail(("~sr" + std::to_string(i)).c_str(), moves[i].second.c_str());
        }
        HWND list = frame_.fileList_.Handle();
        // The items take their new names only now, since the first pass above looks the streams up
        // by the old ones.
        for (auto& move : moves) {
            move.first->Rename(move.second);
            if (move.first->listIndex >= 0) ListView_RedrawItems(list, move.first->listIndex, move.first->listIndex);
        }
        if (stores) {
            // Descriptions are stored by file name, so the file is written again from the renamed
            // items, still under the hold so that this write's notices are cleared too.
            stores->MarkDescriptionsChanged();
            WriteChangedDescriptions();
        }
    }
    // The new names take their sorted places.
    frame_.Refill(true);
    frame_.UpdateStatusBar();
}

void BrowserTools::FolderListing() {
    const Options& options = frame_.options_;
    // The control's columns are the present ones in id order.
    std::vector<int> present;
    // present maps a column's index in the control to its id. The name column is there whatever
    // the options say.
    for (int id = 0; id < kListColumns; ++id)
        if (id == kListName || options.ShowColumns[id]) present.push_back(id);
    // Id order is the fallback when the control's order cannot be read.
    std::vector<int> columns = present;
    HWND list = frame_.fileList_.Handle();
    HWND header = ListView_GetHeader(list);
    const int count = header ? Header_GetItemCount(header) : 0;
    // The order is used only if the control has as many columns as the options imply; otherwise
    // its indexes could not be mapped to ids.
    if (count == static_cast<int>(present.size())) {
        std::vector<int> order(static_cast<size_t>(count));
        if (ListView_GetColumnOrderArray(list, count, order.data())) {
            // The order array gives the column index at each place from left to right. With ids 0,
            // 2, 5 present and the order 2, 0, 1, the listing gets the columns 5, 0, 2.
            for (int i = 0; i < count; ++i)
                if (order[i] >= 0 && order[i] < count) columns[i] = present[order[i]];
        }
    }
    std::vector<FileItem*> rows(static_cast<size_t>(ListView_GetItemCount(list)));
    for (size_t row = 0; row < rows.size(); ++row) rows[row] = frame_.fileList_.ItemAt(static_cast<int>(row));
    // Shared because cellText keeps its own hold on the formats. The functions below take rows by
    // reference instead, so source must not be used after this method ends.
    auto formats = std::make_shared<LocaleColumnFormats>(frame_.instance_);
    ThumbnailWorker* worker = frame_.worker_.get();
    ListingSource source;
    source.rows = rows.size();
    // A row without an item passes for a parent entry, and its cells stay empty.
    source.entry = [&rows](size_t row) { return rows[row] ? EntryOf(*rows[row]) : ListingEntry::Parent; };
    source.cellText = [&rows, formats](size_t row, int column) {
        char text[260] = "";
        if (rows[row]) ColumnText(*rows[row], column, *formats, text, sizeof(text));
        return std::string(text);
    };
    // Headers are read on demand, and just for plain files whose kind is still unknown; without a
    // worker the row is listed with what is already known.
    source.refreshImageInfo = [&rows, worker](size_t row) {
        FileItem* item = rows[row];
        if (worker && item && item->IsPlainFile() && item->kind == itemkind::kUnknown) worker->ReadHeader(*item);
    };
    ExportFolderContents(frame_.instance_, frame_.hwnd_, columns, source);
}

