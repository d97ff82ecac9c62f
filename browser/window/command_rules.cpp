/*
 * Decides from a CommandFacts snapshot whether a browser command is enabled. CommandEnabled first
 * picks the rules by the focused pane: the tree and the shortcuts know only delete and rename, and
 * the file list goes on to FileListRule. The functions keep no state, so a caller must ask again
 * whenever the facts change.
 */
#include "browser/window/command_rules.h"

#include <algorithm>

#include "resources/resource.h"

namespace {

// False for an empty selection.
template <typename Test>
bool Any(const CommandFacts& f, Test test) {
    return std::any_of(f.selected.begin(), f.selected.end(), test);
}
// True for an empty selection, which is why its users also require n >= 1.
template <typename Test>
bool Every(const CommandFacts& f, Test test) {
    return std::all_of(f.selected.begin(), f.selected.end(), test);
}

bool Viewable(const ItemFacts& i) { return i.image || i.sequence; }

bool FileListRule(int command, const CommandFacts& f) {
    // Without a focused item even commands that ignore the selection, such as a new folder, are
    // off.
    if (!f.hasFocusedItem) return false;
    const size_t n = f.selected.size();
    const ItemFacts& focused = f.focused;
    // One drive or parent entry that is neither file nor folder rules out the whole selection.
    const bool copyable = n >= 1 && Every(f, [](const ItemFacts& i) { return i.plainFile || i.folder; });
    const bool printable = n >= 1 && Every(f, [](const ItemFacts& i) { return i.image; }) && f.loaded;
    const bool renamable = copyable && f.loaded && f.writable;
    switch (command) {
    // A single item of whatever kind can be opened; among several, one viewable item is enough.
    case IDM_BROWSER_OPEN: return n == 1 || Any(f, Viewable);
    case IDM_BROWSER_VIEW: return Any(f, Viewable);
    case IDM_BROWSER_PREVIEW: return n == 1 && focused.image && f.previewShown;
    case IDM_BROWSER_PRINT: return printable;
    case IDM_BROWSER_CONVERT: return printable && f.writable;
    case IDM_BROWSER_WALLPAPER:
    case IDM_BROWSER_WALLPAPER_CENTRE:
    case IDM_BROWSER_WALLPAPER_TILE:
        return n == 1 && focused.image && f.loaded;
    case IDM_BROWSER_COPY_IMAGE: return n == 1 && focused.image;
    case IDM_BROWSER_COPY_TO:
    case IDM_BROWSER_COPY:
        return copyable;
    case IDM_BROWSER_DELETE:
    case IDM_BROWSER_MOVE_TO:
    case IDM_BROWSER_CUT:
        return copyable && f.writable;
    case IDM_BROWSER_RENAME:
    case IDM_BROWSER_DESCRIBE:
        return renamable;
    case IDM_BROWSER_OPEN_DEFAULT:
    case IDM_BROWSER_EDIT:
    case IDM_BROWSER_OPEN_WITH:
    case IDM_BROWSER_EDIT_WITH:
        return n == 1 && !focused.drive && f.loaded;
    case IDM_BROWSER_NEW_FOLDER: return f.loaded && f.writable;
    case IDM_BROWSER_SLIDE_SHOW:
    case IDM_BROWSER_SLIDE_SHOW_BELOW:
    case IDM_BROWSER_FIND_IMAGES:
        return f.loaded;
    case IDM_BROWSER_CAMERA_TRANSFER: return f.loaded && f.writable && f.cameraPresent;
    case IDM_BROWSER_SEQUENCE_RENAME:
        // Folders may be in the selection but do not count: two files and a folder pass, one file
        // and two folders do not.
        return renamable && std::count_if(f.selected.begin(), f.selected.end(),
                                          [](const ItemFacts& i) { return i.plainFile; }) > 1;
    default: return false;
    }
}

}  // namespace

// Must be kept in step with the cases of FileListRule: a command listed here without a case there
// is off in the file list. Built once, at the first call.
const std::vector<int>& GovernedCommands() {
    static const std::vector<int> commands = {
        IDM_BROWSER_OPEN,          IDM_BROWSER_VIEW,          IDM_BROWSER_PREVIEW,
        IDM_BROWSER_PRINT,         IDM_BROWSER_CONVERT,       IDM_BROWSER_WALLPAPER,
        IDM_BROWSER_WALLPAPER_CENTRE, IDM_BROWSER_WALLPAPER_TILE, IDM_BROWSER_COPY_IMAGE,
        IDM_BROWSER_COPY_TO,       IDM_BROWSER_COPY,          IDM_BROWSER_DELETE,
        IDM_BROWSER_MOVE_TO,       IDM_BROWSER_CUT,           IDM_BROWSER_RENAME,
        IDM_BROWSER_DESCRIBE,      IDM_BROWSER_OPEN_DEFAULT,  IDM_BROWSER_EDIT,
        IDM_BROWSER_OPEN_WITH,     IDM_BROWSER_EDIT_WITH,     IDM_BROWSER_NEW_FOLDER,
        IDM_BROWSER_SLIDE_SHOW,    IDM_BROWSER_SLIDE_SHOW_BELOW, IDM_BROWSER_FIND_IMAGES,
        IDM_BROWSER_CAMERA_TRANSFER, IDM_BROWSER_SEQUENCE_RENAME,
    };
    return commands;
}

bool CommandEnabled(int command, const CommandFacts& facts) {
    switch (facts.focus) {
    case FocusPane::Tree:
        if (command == IDM_BROWSER_DELETE) return facts.treeCanDelete;
        if (command == IDM_BROWSER_RENAME) return facts.treeCanRename;
        return false;
    case FocusPane::Shortcuts:
        return command == IDM_BROWSER_DELETE || command == IDM_BROWSER_RENAME;
    default:
        return FileListRule(command, facts);
    }
}

bool ItemMenuBrowseEnabled(const CommandFacts& f) {
    return f.hasFocusedItem && f.selected.size() == 1 && f.focused.container && f.loaded;
}

bool ItemMenuSlideShowEnabled(const CommandFacts& f) {
    if (!f.loaded) return false;
    // One real container is enough, with no images selected; the parent entry does not count.
    if (Any(f, [](const ItemFacts& i) { return i.container && !i.parent; })) return true;
    // Otherwise two images are needed, and other items between them do no harm.
    return std::count_if(f.selected.begin(), f.selected.end(), [](const ItemFacts& i) { return i.image; }) >= 2;
}
