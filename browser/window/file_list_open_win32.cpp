// The file list's ways out: opening, viewing, verbs and external programs,
// selection commands, slide shows and the context menus.
#include "browser/window/file_list_view.h"

#include <shellapi.h>
#include <commdlg.h>
#include <algorithm>
#include <cstdio>

#include "browser/file_list.h"
#include "browser/folder_model.h"
#include "common/options.h"
#include "imagelib/image_kind.h"
#include "output/external_programs.h"
#include "resources/resource.h"
#include "ui/message_boxes.h"
#include "ui/progress_dialog.h"

namespace {

// A plain file counts when it has an image kind or belongs to a sequence. Open uses this to choose
// between the viewer and a shell verb, and View to filter the selection.
bool IsViewable(const FileItem& item) { return item.IsPlainFile() && (item.kind >= 0 || item.IsSequenceFile()); }

std::string LoadText(HINSTANCE instance, UINT id) {
    char text[512] = "";
    LoadStringA(instance, id, text, sizeof(text));
    return text;
}

// Removes the item with that command (searching submenus too).
void RemoveCommand(HMENU menu, UINT id) { DeleteMenu(menu, id, MF_BYCOMMAND); }

// Separators at either end or next to each other go, so that a group whose
// entries all went takes its separator with it.
void TidySeparators(HMENU menu) {
    // Starting as if a separator came before makes a leading one count as a repeat. With S for a
    // separator, "S A S S B S" becomes "A S B S" in the loop and "A S B" after the last check.
    bool lastWasSeparator = true;
    for (int position = 0; position < GetMenuItemCount(menu);) {
        const bool separator = (GetMenuState(menu, position, MF_BYPOSITION) & MF_SEPARATOR) != 0;
        if (separator && lastWasSeparator) {
            DeleteMenu(menu, position, MF_BYPOSITION);
            // The next entry has moved into this position, so the position must not advance.
            continue;
        }
        lastWasSeparator = separator;
        ++position;
    }
    const int count = GetMenuItemCount(menu);
    // The loop has already reduced runs to one separator, so at most one can be left at the end.
    if (count > 0 && (GetMenuState(menu, count - 1, MF_BYPOSITION) & MF_SEPARATOR))
        DeleteMenu(menu, count - 1, MF_BYPOSITION);
}

// The position of the submenu that holds command id, or -1.
int SubmenuWith(HMENU menu, UINT id) {
    // Looks one level down; a command in a submenu of a submenu is not found.
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        HMENU sub = GetSubMenu(menu, position);
        if (!sub) continue;
        for (int inner = 0; inner < GetMenuItemCount(sub); ++inner)
            if (GetMenuItemID(sub, inner) == id) return position;
    }
    return -1;
}

// Gathers the images of folders for a slide show in the shared progress
// dialog; Cancel there stops it.
class ImageGathering {
public:
    ImageGathering(HINSTANCE instance, HWND owner, const SortOrder& order, bool showHidden)
        : order_(order), showHidden_(showHidden) {
        const std::string text = LoadText(instance, IDS_FINDING_IMAGES);
        std::string caption = text;
        // The text may start with line breaks and tabs that lay it out inside the dialog; the
        // title bar must not have them.
        caption.erase(0, caption.find_first_not_of("\n\t"));
        // The dialog may fail to open. The methods check for that, and gathering then goes on
        // without showing progress.
        dialog_ = OpenProgressDialog(instance, owner, caption.c_str(), 0);
        SetText(text);
    }
    ~ImageGathering() {
        // Leaving the scope closes the dialog, also when gathering was cancelled.
        if (dialog_) DestroyWindow(dialog_);
    }
    ImageGathering(const ImageGathering&) = delete;
    ImageGathering& operator=(const ImageGathering&) = delete;

    // Asking also handles waiting messages, which is what lets a click on Cancel be noticed.
    bool Cancelled() { return Pump(); }
    std::vector<std::string>& Found() { return found_; }

    void Step(int position, int count) {
        if (!dialog_) return;
        HWND bar = GetDlgItem(dialog_, IDC_PROGRESS_BAR);
        SendMessageA(bar, PBM_SETRANGE32, 0, count);
        SendMessageA(bar, PBM_SETPOS, position, 0);
    }

    // False when cancelled.
    bool GatherFolder(const std::string& folder, bool below) {
        // Adds the folder's images in the given sort order and then, when below is set, goes
        // through its subfolders. A folder's own images therefore come before those of its
        // subfolders.
        char text[1400];
        char title[MAX_PATH] = "";
        // GetFileTitleA fails for a path such as "C:\" that ends in a slash; the path itself is
        // shown then.
        if (GetFileTitleA(folder.c_str(), title, sizeof(title)) != 0) lstrcpynA(title, folder.c_str(), sizeof(title));
        if (found_.empty())
            std::snprintf(text, sizeof(text), "\n\tSearching %s...", title);
        else
            std::snprintf(text, sizeof(text), "Found %d images.\n\tSearching %s...", static_cast<int>(found_.size()),
                          title);
        SetText(text);
        FileList items;
        // A folder that can't be listed is skipped and does not end the search; false is returned
        // here only if the user has cancelled.
        if (!items.Enumerate(folder, "", false)) return !Pump();
        items.Sort(order_);
        const int count = static_cast<int>(items.Count());
        for (int index = 0; index < count; ++index) {
            const FileItem& item = *items.At(static_cast<size_t>(index));
            // Goes by the file name alone, so no file has to be opened to be counted as an image.
            if (item.IsPlainFile() && (showHidden_ || !item.IsHidden()) && IsImageFileName(item.name.c_str()))
                found_.push_back(item.FullPath(folder, false));
            Step(index + 1, count);
            // Checked after each entry, so that a large folder can be cancelled midway and the
            // dialog keeps responding.
            if (Pump()) return false;
        }
        if (!below) return true;
        for (const FileItem* item : items) {
            if (item->type != FileItemType::Folder || (!showHidden_ && item->IsHidden())) continue;
            // A cancel deep down returns false through all the levels above, so no further folder
            // is searched.
            if (!GatherFolder(item->FullPath(folder, false), true)) return false;
        }
        return true;
    }

private:
    void SetText(const std::string& text) {
        if (dialog_) SetDlgItemTextA(dialog_, IDC_PROGRESS_TEXT, text.c_str());
    }
    // True when cancelled.
    bool Pump() {
        // The cancelled state belongs to the progress dialog's own code and not to this object, so
        // it can be asked for even without a dialog.
        if (dialog_) PumpProgressMessages(dialog_);
        return ProgressCancelled();
    }

    SortOrder order_;
    bool showHidden_;
    HWND dialog_ = nullptr;
    std::vector<std::string> found_;
};

}  // namespace

// --- open and view

void FileListView::Open() {
    // Several selected items go to the viewer. A single one, or the focused one when nothing is
    // selected, is entered if it is a container, viewed if it is an image, and otherwise given to
    // the shell.
    const std::vector<FileItem*> selected = SelectedItems();
    if (selected.size() > 1) {
        View(false);
        return;
    }
    FileItem* item = selected.empty() ? FocusedItem() : selected.front();
    if (!item) return;
    if (item->isContainer) {
        if (item->type == FileItemType::Parent) {
            // Copied, because the folder model changes during ChangeFolder while the old path is
            // still needed to find the child's name.
            const std::string folder = context_.Folder().Folder();
            const size_t slash = folder.find_last_of('\\');
            // Going up from "C:\pics\trip" selects "trip" in "C:\pics", so the user lands on the
            // folder just left.
            const std::string child = slash == std::string::npos ? folder : folder.substr(slash + 1);
            // The rows go with the folder: nothing of item is used after this.
            if (context_.ChangeFolder(item->FullPath(folder, false), true)) SelectByName(child, true);
        } else {
            // Shortcuts are resolved here, so that a link to a folder leads to the folder itself.
            context_.ChangeFolder(FullPathOf(*item, true), true);
        }
        return;
    }
    // In camera mode even an item that is not viewable goes to the viewer instead of to a shell
    // verb; View then filters it.
    if (context_.CameraMode() || IsViewable(*item))
        View(false);
    else
        RunVerb(-1);
}

void FileListView::View(bool newWindow) {
    if (newWindow) {
        // The new window gets the selected plain files without a test for images. Folders are left
        // out, and with no files left nothing is opened.
        std::vector<std::string> paths;
        for (FileItem* item : SelectedItems())
            if (item->IsPlainFile()) paths.push_back(FullPathOf(*item, false));
        if (!paths.empty()) context_.OpenInNewInstance(paths);
        return;
    }
    const std::vector<FileItem*> selected = SelectedItems();
    FileItem* focused = FocusedItem();
    std::vector<FileItem*> shown;
    if (selected.size() == 1) {
        FileItem* item = selected.front();
        // Without ViewAll, or for a file of a sequence, just the selected item is shown. Otherwise
        // the viewer gets the images of the whole folder in row order.
        if (!context_.Settings().ViewAll || item->IsSequenceFile()) {
            if (IsViewable(*item)) shown.push_back(item);
        } else {
            // Every image of the folder; images whose header was not read
            // yet count too, so that folders never probed still view.
            for (FileItem* candidate : rows_.Items())
                if (candidate->IsPlainFile() && candidate->kind >= 0) shown.push_back(candidate);
            if (std::find(shown.begin(), shown.end(), item) == shown.end() && IsViewable(*item))
                shown.insert(shown.begin(), item);
            // Makes the viewer start at the selected item even if the focus is on another row.
            focused = item;
        }
    } else {
        for (FileItem* item : selected)
            if (IsViewable(*item)) shown.push_back(item);
    }
    if (shown.empty()) return;
    std::vector<std::string> paths;
    int start = 0;
    for (FileItem* item : shown) {
        // The size before the path is added is the item's own index: for a, b and c with the focus
        // on b, start becomes 1. If the focused item is not among those shown, start stays 0.
        if (item == focused) start = static_cast<int>(paths.size());
        paths.push_back(FullPathOf(*item, false));
    }
    if (!context_.ViewFiles(paths, start, false))
        MessageBoxFromString(context_.Instance(), context_.Frame(), IDS_IMAGE_UNREADABLE, kProgramCaption,
                             MB_OK | MB_ICONEXCLAMATION);
}

VerbMenu FileListView::VerbsOf(const FileItem& item) const {
    // Anything that is neither a drive nor a file, the parent entry included, gets the verbs of a
    // folder.
    const ShellItemKind kind = item.type == FileItemType::Drive ? ShellItemKind::kDrive
                               : item.type == FileItemType::File ? ShellItemKind::kFile
                                                                 : ShellItemKind::kFolder;
    return BuildVerbMenu(FullPathOf(item, false).c_str(), kind);
}

void FileListView::RunVerb(int index) {
    FileItem* item = FocusedItem();
    if (!item) return;
    // The verbs are built anew and not kept from a menu, so an index fits only while the same item
    // has the focus.
    const VerbMenu verbs = VerbsOf(*item);
    RunShellVerb(context_.Frame(), verbs, index, FullPathOf(*item, false).c_str(), context_.Folder().Folder().c_str());
}

void FileListView::RunProgramCommand(int id) {
    FileItem* item = FocusedItem();
    // Drives are left out; files and folders are both passed to the program.
    if (item && item->type != FileItemType::Drive)
        RunExternalProgramCommand(context_.Frame(), id, FullPathOf(*item, false).c_str());
}

void FileListView::OnDoubleClick(NMITEMACTIVATE* activate) {
    const Options& options = context_.Settings();
    // With ClickDescribe on, a double click in the description column edits the description
    // instead of opening the item. Anywhere else it falls through to Open.
    if (options.ClickDescribe && activate->iItem >= 0) {
        LVHITTESTINFO hit{};
        hit.pt = activate->ptAction;
        if (ListView_SubItemHitTest(list_, &hit) >= 0 && hit.iSubItem >= 0 && viewStyle_ == 3 &&
            ColumnAt(hit.iSubItem) == 5) {
            const FolderModel& folder = context_.Folder();
            // A description can't be stored in a folder that isn't writable, so this beeps before
            // any dialog opens.
            if (folder.Folder().empty() || !folder.Writable()) {
                MessageBeep(MB_OK);
                return;
            }
            FileItem* item = ItemAt(hit.iItem);
            if (!item) return;
            rows_.DeselectAll();
            SelectRow(hit.iItem);
            Describe({item});
            return;
        }
    }
    // The same test that governs the menu command applies here, so a double click can't open what
    // the command may not.
    if (context_.CommandEnabled(IDM_BROWSER_OPEN))
        Open();
    else
        MessageBeep(MB_OK);
}

// --- selection

void FileListView::SelectAll(bool withFolders) {
    const std::vector<FileItem*>& items = rows_.Items();
    auto wanted = [withFolders](const FileItem* item) {
        return item->IsPlainFile() || (withFolders && item->type == FileItemType::Folder);
    };
    // The control selects or deselects every row at once without a notice
    // per row: from there the fewer rows are changed one by one.
    const size_t wantedRows = static_cast<size_t>(std::count_if(items.begin(), items.end(), wanted));
    // With 100 rows and 80 wanted, all are selected and 20 are taken out again. With 10 wanted,
    // all are cleared and 10 are selected.
    const bool fromAll = wantedRows * 2 >= items.size();
    ListView_SetItemState(list_, -1, fromAll ? LVIS_SELECTED : 0, LVIS_SELECTED);
    int last = -1;
    for (size_t row = 0; row < items.size(); ++row) {
        const bool in = wanted(items[row]);
        // Remembers the last wanted row, which gets the focus and is scrolled into view below.
        if (in) last = static_cast<int>(row);
        if (in != fromAll) ListView_SetItemState(list_, static_cast<int>(row), in ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    if (last >= 0) {
        ListView_SetItemState(list_, last, LVIS_FOCUSED, LVIS_FOCUSED);
        ListView_EnsureVisible(list_, last, FALSE);
    }
    context_.UpdateCommandStates();
}

// --- slide shows

void FileListView::SlideShow(bool below) {
    const std::vector<FileItem*> selected = SelectedItems();
    // One selected image is not enough for a show of its own: without a container and with fewer
    // than two images, the current folder is shown instead.
    int images = 0;
    bool container = false;
    for (FileItem* item : selected) {
        if (item->IsPlainFile() && item->kind >= 0) ++images;
        if (item->isContainer && item->type != FileItemType::Parent) container = true;
    }
    std::vector<std::string> files;
    std::vector<std::string> folders;
    if (container || images >= 2) {
        for (FileItem* item : selected)
            if (item->IsPlainFile() && !item->isContainer && item->kind >= 0) files.push_back(FullPathOf(*item, false));
        for (FileItem* item : selected)
            if (item->isContainer && item->type != FileItemType::Parent) folders.push_back(FullPathOf(*item, true));
    } else {
        folders.push_back(context_.Folder().Folder());
    }
    SlideShowOf(files, folders, below);
}

void FileListView::SlideShowOf(const std::vector<std::string>& files, const std::vector<std::string>& folders,
                               bool below) {
    const Options& options = context_.Settings();
    // Remembered before the progress dialog opens, since that can take the focus away.
    HWND focus = GetFocus();
    std::vector<std::string> found;
    bool cancelled = false;
    {
        // Lives in a block of its own, so that the progress dialog is gone before a message box or
        // the viewer appears.
        ImageGathering gathering(context_.Instance(), context_.Frame(),
                                 SortOrder{options.SortMethod, options.SortReverse != 0}, options.ShowHidden != 0);
        // Chosen files go in before those found in folders and keep the order of the list, without
        // being sorted again.
        for (size_t index = 0; index < files.size() && !cancelled; ++index) {
            gathering.Found().push_back(files[index]);
            gathering.Step(static_cast<int>(index + 1), static_cast<int>(files.size()));
            cancelled = gathering.Cancelled();
        }
        for (size_t index = 0; index < folders.size() && !cancelled; ++index)
            cancelled = !gathering.GatherFolder(folders[index], below);
        // The list has to be moved out before the block ends, because it is destroyed along with
        // the gatherer.
        found = std::move(gathering.Found());
    }
    // Cancelling drops what was found so far: no show starts and no message appears.
    if (cancelled) return;
    if (found.empty()) {
        MessageBoxFromStrings(context_.Instance(), context_.Frame(),
                              below ? IDS_NO_IMAGES_BELOW_SELECTION : IDS_NO_IMAGES_IN_SELECTION,
                              below ? IDS_SLIDE_SHOW_LOOP : IDS_SLIDE_SHOW, MB_OK | MB_ICONINFORMATION);
        if (focus) SetFocus(focus);
        return;
    }
    if (!context_.ViewFiles(found, 0, true))
        MessageBoxFromString(context_.Instance(), context_.Frame(), IDS_IMAGE_UNREADABLE, kProgramCaption,
                             MB_OK | MB_ICONEXCLAMATION);
}

// --- context menus

bool FileListView::OnContextMenu(HWND window, POINT screen) {
    if (!list_) return false;
    HWND header = ListView_GetHeader(list_);
    // A menu asked for by the keyboard comes with the position -1, -1 instead of a point, so the
    // place is worked out below.
    const bool keyboard = screen.x == -1 && screen.y == -1;
    if (!keyboard && header && IsWindowVisible(header)) {
        RECT headerRect{};
        GetWindowRect(header, &headerRect);
        // The point is tested too, because the message may name the list although the mouse is
        // over the header.
        if (window == header || PtInRect(&headerRect, screen)) {
            ShowHeaderMenu(screen);
            return true;
        }
    }
    if (window != list_ && window != header) return false;
    if (keyboard) {
        const int row = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
        RECT rect{};
        if (row >= 0 && ListView_GetItemRect(list_, row, &rect, LVIR_BOUNDS)) {
            // The menu opens at the middle of the focused row: a row from 0 to 200 across and 40
            // to 60 down gives 100, 50. Without such a row it opens at the middle of the list.
            screen = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        } else {
            GetClientRect(list_, &rect);
            screen = POINT{rect.right / 2, rect.bottom / 2};
        }
        // Both rectangles are relative to the list, while the menu needs a position on the screen.
        ClientToScreen(list_, &screen);
    }
    if (ListView_GetSelectedCount(list_) == 0) {
        ShowBackgroundMenu(screen);
        return true;
    }
    // Holding Shift or Ctrl brings up the shell's own menu for the selected paths in place of the
    // program's.
    if (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0) {
        std::vector<std::string> paths;
        for (FileItem* item : SelectedItems()) paths.push_back(FullPathOf(*item, false));
        if (!ShowShellContextMenu(context_.Frame(), paths, screen)) MessageBeep(MB_OK);
        return true;
    }
    ShowItemMenu(screen);
    return true;
}

// Takes over the menu and destroys it, so callers must not use it afterwards. The entries shown
// are those of its first submenu.
void FileListView::RunMenu(HMENU menu, POINT screen) {
    HMENU popup = GetSubMenu(menu, 0);
    // The choice is returned and not sent by the menu itself, so the command reaches the frame
    // just once, below. Zero means that nothing was chosen.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                         screen.x, screen.y, 0, context_.Frame(), nullptr));
    // Destroyed before the command is sent, as the command may run for long or open further
    // windows. Its submenus go with it.
    DestroyMenu(menu);
    if (chosen) SendMessageA(context_.Frame(), WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

void FileListView::ShowItemMenu(POINT screen) {
    HMENU menu = LoadMenuA(context_.Instance(), MAKEINTRESOURCEA(IDR_FILE_LIST_ITEM_MENU));
    if (!menu) return;
    HMENU popup = GetSubMenu(menu, 0);
    // Has to come before the questions to CommandEnabled, so that they are answered for the
    // present selection.
    context_.UpdateCommandStates();
    const std::vector<FileItem*> selected = SelectedItems();
    FileItem* focused = FocusedItem();
    const bool loaded = !context_.Folder().Folder().empty();
    int images = 0, plainFiles = 0;
    bool container = false;
    for (FileItem* item : selected) {
        if (item->IsPlainFile()) ++plainFiles;
        if (item->kind >= 0) ++images;
        if (item->isContainer && item->type != FileItemType::Parent) container = true;
    }
    // Opening as a container needs exactly one selected item and a container under the focus;
    // without a loaded folder it is not offered.
    const bool browse = selected.size() == 1 && focused && focused->isContainer && loaded;
    const bool gather = loaded && (container || images >= 2);
    // Some commands follow the selection counted above instead of the general command state.
    // Sequence renaming, for example, needs two plain files as well as an enabled rename command.
    auto enabled = [&](UINT id) {
        switch (id) {
        case IDM_BROWSER_OPEN: return browse;
        case IDM_BROWSER_SLIDE_SHOW:
        case IDM_BROWSER_SLIDE_SHOW_BELOW:
        case IDM_BROWSER_FIND_IMAGES: return gather;
        case IDM_BROWSER_SEQUENCE_RENAME: return context_.CommandEnabled(IDM_BROWSER_RENAME) && plainFiles >= 2;
        default: return context_.CommandEnabled(static_cast<int>(id));
        }
    };
    const bool external = focused && focused->type != FileItemType::Drive && loaded && selected.size() == 1 &&
                          context_.CommandEnabled(IDM_BROWSER_OPEN_DEFAULT);
    const int externalAt = SubmenuWith(popup, IDM_BROWSER_OPEN_DEFAULT);
    const int wallpaperAt = SubmenuWith(popup, IDM_BROWSER_WALLPAPER_CENTRE);
    // Submenus first (from the bottom up, positions stay valid).
    if (externalAt >= 0 && !external) DeleteMenu(popup, externalAt, MF_BYPOSITION);
    if (wallpaperAt >= 0 && !context_.CommandEnabled(IDM_BROWSER_WALLPAPER))
        DeleteMenu(popup, wallpaperAt, MF_BYPOSITION);
    // Goes from the bottom up, so that deleting an entry doesn't move those still to be looked at.
    // Submenus are kept here, and separators have the id 0 and are left to TidySeparators.
    for (int position = GetMenuItemCount(popup) - 1; position >= 0; --position) {
        if (GetSubMenu(popup, position)) continue;
        const UINT id = GetMenuItemID(popup, position);
        if (id != 0 && id != static_cast<UINT>(-1) && !enabled(id)) DeleteMenu(popup, position, MF_BYPOSITION);
    }
    const bool viewing = enabled(IDM_BROWSER_VIEW);
    if (external && focused) {
        // Looked up again, because the deletions above may have moved the submenu.
        HMENU programs = GetSubMenu(popup, SubmenuWith(popup, IDM_BROWSER_OPEN_DEFAULT));
        const VerbMenu verbs = VerbsOf(*focused);
        // The shell's verbs go in front of the fixed entries of the submenu.
        const int inserted = InsertVerbItems(programs, 0, verbs);
        // The two "with" commands are taken out for anything but a plain file, such as a folder.
        if (!focused->IsPlainFile()) {
            RemoveCommand(programs, IDM_BROWSER_OPEN_WITH);
            RemoveCommand(programs, IDM_BROWSER_EDIT_WITH);
        }
        TidySeparators(programs);
        if (!viewing && !browse) {
            // The default entry is the shell's default verb: its index is added to the first verb
            // command, so index 2 gives kFirst + 2. If no verbs were inserted, it is the "open
            // with" command.
            const UINT programDefault = inserted > 0 ? verb_command::kFirst + verbs.defaultIndex : IDM_BROWSER_OPEN_WITH;
            SetMenuDefaultItem(programs, programDefault, FALSE);
        }
    }
    // Comes after all the deletions, since they can leave separators next to each other or at an
    // end.
    TidySeparators(popup);
    // Viewing wins over opening when both are offered, so the default entry agrees with what the
    // item is shown as.
    if (viewing)
        SetMenuDefaultItem(popup, IDM_BROWSER_VIEW, FALSE);
    else if (browse)
        SetMenuDefaultItem(popup, IDM_BROWSER_OPEN, FALSE);
    RunMenu(menu, screen);
}

void FileListView::ShowBackgroundMenu(POINT screen) {
    HMENU menu = LoadMenuA(context_.Instance(), MAKEINTRESOURCEA(IDR_FILE_LIST_MENU));
    if (!menu) return;
    CheckMenus(menu);
    const FolderModel& folder = context_.Folder();
    const bool loaded = !folder.Folder().empty();
    // The new folder command is removed when it can't work, while pasting stays visible but
    // grayed.
    if (!loaded || !folder.Writable()) DeleteMenu(menu, IDM_BROWSER_NEW_FOLDER, MF_BYCOMMAND);
    const bool paste = context_.CanPaste() && loaded && folder.Writable();
    EnableMenuItem(menu, IDM_BROWSER_PASTE, MF_BYCOMMAND | (paste ? MF_ENABLED : MF_GRAYED));
    TidySeparators(GetSubMenu(menu, 0));
    RunMenu(menu, screen);
}

void FileListView::ShowHeaderMenu(POINT screen) {
    HMENU menu = LoadMenuA(context_.Instance(), MAKEINTRESOURCEA(IDR_FILE_LIST_HEADER_MENU));
    if (!menu) return;
    // Marks the entries that are in force, which has to happen before RunMenu shows and destroys
    // the menu.
    CheckMenus(menu);
    RunMenu(menu, screen);
}

// Sets the check marks of a whole menu, calling itself for submenus at any depth.
void FileListView::CheckMenus(HMENU menu) const {
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        if (HMENU sub = GetSubMenu(menu, position)) {
            CheckMenus(sub);
            continue;
        }
        const UINT id = GetMenuItemID(menu, position);
        // Separators have the id 0, and -1 stands for an entry without a command of its own;
        // neither can be checked.
        if (id == 0 || id == static_cast<UINT>(-1)) continue;
        // The mark is removed as well as set, so the result doesn't depend on what the menu
        // resource had checked.
        CheckMenuItem(menu, position, MF_BYPOSITION | (CommandChecked(static_cast<int>(id)) ? MF_CHECKED : MF_UNCHECKED));
    }
}
