// The file list's changes to the folder: renaming by label editing,
// describing, deleting and making a new folder.
#include "browser/window/file_list_view.h"

#include <shellapi.h>
#include <cstdio>

#include "browser/file_list.h"
#include "browser/folder_model.h"
#include "browser/folder_stores.h"
#include "browser/item_platform.h"
#include "browser/window/file_list_rules.h"
#include "common/options.h"
#include "filedata/description_dialog.h"
#include "imagelib/image_kind.h"
#include "resources/resource.h"
#include "ui/message_boxes.h"

namespace {

// The text of string id; empty when missing.
std::string LoadText(HINSTANCE instance, UINT id) {
    // The buffer starts empty, so a failed load gives an empty string. LoadStringA cuts a longer
    // text to the 511 characters that fit before the ending null.
    char text[512] = "";
    LoadStringA(instance, id, text, sizeof(text));
    return text;
}

// The last component of a path.
std::string LeafOf(const std::string& path) {
    // Either kind of slash counts: "C:\pics\a.jpg" gives "a.jpg", a path without a slash comes
    // back whole, and one that ends in a slash gives an empty string.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True for a folder as well as a file, so NewFolder also steps past a file that already has the
// name.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

std::string FileListView::FullPathOf(const FileItem& item, bool resolveShortcut) const {
    return item.FullPath(context_.Folder().Folder(), resolveShortcut);
}

// Writes nothing unless the stores were marked as changed. Rename and Describe therefore call
// MarkDescriptionsChanged before they call this.
void FileListView::WriteDescriptions() {
    FolderStores* stores = context_.Stores();
    if (stores && stores->DescriptionsChanged()) stores->WriteDescriptions(context_.Folder().Folder(), context_.Folder().Items());
}

// --- rename

void FileListView::StartRename() {
    // The focused row is renamed, whether or not it is selected.
    const int row = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
    if (row < 0) return;
    // Without ClickRename the style is on for this one edit only.
    if (!(GetWindowLongPtrA(list_, GWL_STYLE) & LVS_EDITLABELS)) {
        // The flag has to be set before ListView_EditLabel, because that call sends the begin
        // notice while it runs and OnBeginLabelEdit may already need to undo the style.
        ApplyEditLabels(true);
        forcedEditLabels_ = true;
    }
    // The list view must have the focus before it accepts a request to edit a label.
    SetFocus(list_);
    // No edit control means that no end notice will come to restore the style, so it is restored
    // here. If OnBeginLabelEdit refused the edit and has done so already, the second call does
    // nothing.
    if (!ListView_EditLabel(list_, row)) EndForcedEditLabels();
}

// Puts the style back to what the ClickRename option asks for. The flag makes it harmless to call
// on every way out of an edit, also when the style was never forced.
void FileListView::EndForcedEditLabels() {
    if (!forcedEditLabels_) return;
    forcedEditLabels_ = false;
    ApplyEditLabels(context_.Settings().ClickRename != 0);
}

bool FileListView::OnBeginLabelEdit(NMLVDISPINFOA* info) {
    FileItem* item = ItemAt(info->item.iItem);
    // The parent entry and drives have no name that can be changed in this folder. Each refusal
    // ends the forced style first, since a refused edit has no end notice.
    if (!item || item->type == FileItemType::Parent || item->type == FileItemType::Drive) {
        EndForcedEditLabels();
        return false;
    }
    // If the attributes can't be read the edit still goes ahead; a real problem then shows up as
    // the error of the move in Rename.
    const DWORD attributes = GetFileAttributesA(FullPathOf(*item, false).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        EndForcedEditLabels();
        MessageBoxFromStrings(context_.Instance(), context_.Frame(), IDS_READ_ONLY_RENAME, IDS_RENAME,
                              MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Both marks stay set until OnEndLabelEdit clears them, which it does first of all, before any
    // of its early returns.
    editing_ = true;
    context_.SetLabelEditing(true);
    return true;
}

// Keeps the rejected text in the row and asks for a new edit through a timer. The current edit is
// still ending inside its notice, so the next one has to wait until the message loop runs again.
void FileListView::RetypeLater(FileItem& item, const std::string& typed) {
    item.SetDisplayName(typed);
    if (item.listIndex >= 0) ListView_RedrawItems(list_, item.listIndex, item.listIndex);
    SetTimer(context_.Frame(), kRenameTimer, 1, nullptr);
}

void FileListView::OnEndLabelEdit(NMLVDISPINFOA* info) {
    editing_ = false;
    context_.SetLabelEditing(false);
    EndForcedEditLabels();
    FileItem* item = ItemAt(info->item.iItem);
    if (!item) return;
    // A null text means that the edit was cancelled. Any text kept from an earlier rejected
    // attempt is dropped, and the row shows its own name again.
    if (!info->item.pszText) {
        item->ClearDisplayName();
        ListView_RedrawItems(list_, info->item.iItem, info->item.iItem);
        return;
    }
    // Copied because the text belongs to the notice, while message boxes and the rename still need
    // it.
    const std::string typed = info->item.pszText;
    switch (CheckTypedName(typed)) {
    case TypedNameProblem::NoName:
        MessageBoxA(context_.Frame(), "You must enter a file name", "Rename", MB_OK | MB_ICONEXCLAMATION);
        RetypeLater(*item, typed);
        return;
    case TypedNameProblem::BadCharacter:
        MessageBoxFromStrings(context_.Instance(), context_.Frame(), IDS_NAME_CHARACTERS, IDS_RENAME,
                              MB_OK | MB_ICONEXCLAMATION);
        RetypeLater(*item, typed);
        return;
    case TypedNameProblem::None: break;
    }
    Rename(*item, typed);
}

// Moves the file first and changes the item, thumbnails and descriptions after that, so a failed
// move leaves them as they were. On failure the typed text stays as the display name and a posted
// command starts the edit again.
bool FileListView::Rename(FileItem& item, const std::string& typed) {
    const std::string& folder = context_.Folder().Folder();
    // RenameTarget gets the real name and the displayed one as well as the typed text, because
    // what the user edited may differ from the name on disk.
    const std::string target = RenameTarget(item.name, itemplatform::BuildDisplayName(item), typed);
    const std::string oldPath = FullPathOf(item, false);
    char full[MAX_PATH * 2] = "";
    const std::string joined = folder + (folder.empty() || folder.back() == '\\' ? "" : "\\") + target;
    // Windows normalises the path here, for example by dropping dots at the end of the name. A
    // result as long as the buffer or longer was not stored, so it is treated as too long.
    const DWORD length = GetFullPathNameA(joined.c_str(), sizeof(full), full, nullptr);
    if (length == 0 || length >= sizeof(full)) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        ShowLastErrorTitled(context_.Instance(), context_.Frame(), IDS_RENAME);
        item.SetDisplayName(typed);
        PostMessageA(context_.Frame(), WM_COMMAND, IDM_BROWSER_RENAME, 0);
        return false;
    }
    // The same name as before changes nothing.
    if (lstrcmpA(full, oldPath.c_str()) == 0) {
        item.ClearDisplayName();
        ListView_RedrawItems(list_, item.listIndex, item.listIndex);
        return true;
    }
    // A handle held open on the file can make the move fail, so the release comes first.
    context_.ReleaseFile(oldPath);
    if (!MoveFileA(oldPath.c_str(), full)) {
        ShowLastErrorTitled(context_.Instance(), context_.Frame(), IDS_RENAME);
        item.SetDisplayName(typed);
        ListView_RedrawItems(list_, item.listIndex, item.listIndex);
        PostMessageA(context_.Frame(), WM_COMMAND, IDM_BROWSER_RENAME, 0);
        return false;
    }
    // Taken from the normalised path and not from the typed text, so that the item carries the
    // name the file system was given.
    const std::string newName = LeafOf(full);
    if (ThumbnailWorker* worker = context_.Worker()) {
        // With a worker running the item's change goes through it. Without one the thumbnail is
        // renamed first, since its lookup needs the old name that item.Rename replaces.
        worker->RenameItem(item, newName);
    } else {
        FolderStores* stores = context_.Stores();
        if (ThumbnailFolder* database = stores ? stores->DatabaseFolder() : nullptr)
            database->RenameThumbnail(item.name.c_str(), newName.c_str());
        item.Rename(newName);
    }
    ListView_RedrawItems(list_, item.listIndex, item.listIndex);
    // An item that had no image kind may gain one through its new extension. This looks at
    // item.name and so has to follow the rename.
    if (item.IsPlainFile() && item.kind < 0 && IsImageFileName(item.name.c_str())) item.kind = itemkind::kByExtension;
    FolderStores* stores = context_.Stores();
    // The stored descriptions go by name, so a described item makes them out of date even though
    // its text is the same.
    if (stores && item.description && !item.description->IsEmpty()) stores->MarkDescriptionsChanged();
    WriteDescriptions();
    if (context_.Settings().AutoSizeColumns) FitColumn(0);
    if (item.type == FileItemType::Folder) context_.FolderTreeChanged();
    context_.UpdateCommandStates();
    context_.DiscountFolderChange();
    return true;
}

// --- describe

void FileListView::DescribeSelection() {
    std::vector<FileItem*> items = SelectedItems();
    // Without a selection the focused item is described instead.
    if (items.empty())
        if (FileItem* focused = FocusedItem()) items.push_back(focused);
    Describe(items);
}

// Asks for a text per item until one answer is applied to all. Cancelling ends the loop, but texts
// entered before that stay and are written.
void FileListView::Describe(const std::vector<FileItem*>& chosen) {
    std::vector<FileItem*> items;
    for (FileItem* item : chosen)
        if (item->type == FileItemType::File || item->type == FileItemType::Folder) items.push_back(item);
    FolderStores* stores = context_.Stores();
    bool changed = false;
    bool forAll = false;
    std::string allText;
    for (FileItem* item : items) {
        if (item->listIndex >= 0) {
            // Shows which item the dialog is asking about by making it the selected row.
            rows_.DeselectAll();
            SelectRow(item->listIndex);
        }
        // Once forAll is set, this text is used without opening the dialog. With three items and
        // "apply to all" on the second, the first keeps its own text and the third gets the
        // second's.
        std::string text = allText;
        if (!forAll) {
            DescriptionDialogResult result;
            const std::string current = item->description ? item->description->text : std::string();
            if (!ShowDescriptionDialog(context_.Instance(), context_.Frame(), FullPathOf(*item, false).c_str(), current,
                                       items.size() > 1, &result))
                break;
            text = result.text;
            if (result.applyToAll) {
                forAll = true;
                allText = text;
            }
        }
        if (!item->description) {
            // A new description needs the item's name, which ties it to the file.
            item->description = std::make_unique<ItemDescription>();
            item->description->name = item->name;
        }
        item->description->text = text;
        if (stores) stores->MarkDescriptionsChanged();
        changed = true;
        if (item->listIndex >= 0) ListView_RedrawItems(list_, item->listIndex, item->listIndex);
    }
    if (!changed) return;
    WriteDescriptions();
    if (context_.Settings().AutoSizeColumns) FitColumn(5);
    context_.UpdateCommandStates();
}

// --- delete

void FileListView::Delete() {
    const Options& options = context_.Settings();
    // A negative key state means that the key is down: Ctrl skips the confirmation and Shift
    // bypasses the recycle bin, whatever the options say.
    const bool confirm = options.ConfirmDelete && GetKeyState(VK_CONTROL) >= 0;
    const bool recycle = !options.NoRecycle && GetKeyState(VK_SHIFT) >= 0;
    std::vector<FileItem*> items;
    bool folders = false;
    for (FileItem* item : SelectedItems()) {
        if (item->type != FileItemType::File && item->type != FileItemType::Folder) continue;
        items.push_back(item);
        folders = folders || item->type == FileItemType::Folder;
    }
    if (items.empty()) return;
    // The worker and the watcher stop before files go, so that neither works on the folder during
    // the deletion.
    if (ThumbnailWorker* worker = context_.Worker()) worker->StopWorker();
    context_.StopFolderWatcher();
    std::string from;
    for (FileItem* item : items) {
        const std::string path = FullPathOf(*item, false);
        context_.ReleaseFile(path);
        from += path;
        from += '\0';
    }
    // The shell expects a list in which each path ends in a null and one more null ends the list:
    // "C:\a" and "C:\b" become C:\a, null, C:\b, null, null.
    from += '\0';
    SHFILEOPSTRUCTA operation{};
    operation.hwnd = context_.Frame();
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = static_cast<FILEOP_FLAGS>((recycle ? FOF_ALLOWUNDO : 0) | (confirm ? 0 : FOF_NOCONFIRMATION));
    SHFileOperationA(&operation);
    // The user can decline or the deletion can stop halfway, so the items are handed over for
    // checking and not simply dropped.
    RemoveVanished(items, true);
    WriteDescriptions();
    if (folders) context_.FolderTreeChanged();
    if (options.AutoPreview) context_.RefreshPreview(false);
    context_.StartFolderWatcher();
    context_.ClearFolderNotices();
}

// --- new folder

void FileListView::NewFolder() {
    const std::string& folder = context_.Folder().Folder();
    if (folder.empty()) return;
    const std::string base = folder + (folder.back() == '\\' ? "" : "\\");
    std::string name = LoadText(context_.Instance(), IDS_NEW_FOLDER);
    const std::string numbered = LoadText(context_.Instance(), IDS_NEW_FOLDER_N);
    // The plain name is tried first, then numbers from 2. If the plain name, 2 and 3 are taken,
    // the loop ends with 4. Should even 9999 be taken, the loop gives up and CreateDirectoryA
    // reports the clash.
    for (int n = 2; Exists(base + name) && n < 10000; ++n) {
        char text[600];
        std::snprintf(text, sizeof(text), numbered.c_str(), n);
        name = text;
    }
    context_.StopFolderWatcher();
    const BOOL made = CreateDirectoryA((base + name).c_str(), nullptr);
    // Saved at once, because restarting the watcher can overwrite the thread's last error before
    // it is shown.
    const DWORD error = GetLastError();
    context_.StartFolderWatcher();
    if (!made) {
        SetLastError(error);
        ShowLastErrorTitled(context_.Instance(), context_.Frame(), IDS_CREATE_FOLDER);
        return;
    }
    context_.FolderTreeChanged();
    const Options& options = context_.Settings();
    // With folder thumbnails turned off, the thumbnail view is left as it is: no row is selected
    // and no rename starts.
    if (viewStyle_ == kThumbnailViewStyle && !options.ShowFolderThumbs) return;
    // A full reload is the fallback when the quick refresh fails. Either way the list is brought
    // up to date before the new row is looked up by name.
    if (!context_.QuickRefreshSelectingNew()) context_.ChangeFolder(folder, false);
    SelectByName(name, true);
    SetFocus(list_);
    StartRename();
}
