// The enabling rules of the browser's commands, case by case from the
// selection, the folder and the pane with the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/window/command_rules.h"
#include "resources/resource.h"

namespace {

ItemFacts Image() {
    ItemFacts f;
    // Both flags are set because an image counts as a plain file too; File sets plainFile alone,
    // so rows that differ only in image show which commands need a picture.
    f.plainFile = f.image = true;
    return f;
}
ItemFacts File() {
    ItemFacts f;
    f.plainFile = true;
    return f;
}
ItemFacts Sequence() {
    ItemFacts f;
    f.plainFile = f.sequence = true;
    return f;
}
ItemFacts Folder() {
    ItemFacts f;
    // Folder, Parent and Drive all share container, and the second flag tells them apart: a folder
    // can be copied, while the parent entry and a drive cannot.
    f.folder = f.container = true;
    return f;
}
ItemFacts Parent() {
    ItemFacts f;
    f.parent = f.container = true;
    return f;
}
ItemFacts Drive() {
    ItemFacts f;
    f.drive = f.container = true;
    return f;
}

// A loaded, writable folder with the first of items focused and all selected.
CommandFacts Selecting(std::vector<ItemFacts> items, bool loaded = true, bool writable = true) {
    CommandFacts f;
    f.loaded = loaded;
    f.writable = writable;
    // An empty list leaves hasFocusedItem and focused at their defaults, which the row without a
    // focused item relies on.
    if (!items.empty()) {
        f.hasFocusedItem = true;
        f.focused = items.front();
    }
    // The move comes last because front() above still reads from items.
    f.selected = std::move(items);
    return f;
}

struct Rule {
    const char* name;
    CommandFacts facts;
    // Neither list has to be complete: a command named in neither is simply not checked by that
    // row.
    std::vector<int> enabled;
    std::vector<int> disabled;
};

TEST(CommandRules, FileListSelections) {
    // These two differ from the one image row by a single flag each. That row expects preview and
    // camera transfer to be off, so the flag alone must turn them on.
    CommandFacts withPreview = Selecting({Image()});
    withPreview.previewShown = true;
    CommandFacts camera = Selecting({Image()});
    camera.cameraPresent = true;
    // The read-only row selects two images so that the count does not already rule out the
    // sequence rename, which the image and plain file row enables for two items. The last row
    // expects every governed command off even though its folder is loaded and writable.
    const Rule rules[] = {
        {"one image", Selecting({Image()}),
         {IDM_BROWSER_OPEN, IDM_BROWSER_VIEW, IDM_BROWSER_PRINT, IDM_BROWSER_CONVERT, IDM_BROWSER_WALLPAPER,
          IDM_BROWSER_WALLPAPER_CENTRE, IDM_BROWSER_WALLPAPER_TILE, IDM_BROWSER_COPY_IMAGE, IDM_BROWSER_COPY,
          IDM_BROWSER_COPY_TO, IDM_BROWSER_DELETE, IDM_BROWSER_MOVE_TO, IDM_BROWSER_CUT, IDM_BROWSER_RENAME,
          IDM_BROWSER_DESCRIBE, IDM_BROWSER_OPEN_DEFAULT, IDM_BROWSER_EDIT, IDM_BROWSER_NEW_FOLDER,
          IDM_BROWSER_SLIDE_SHOW, IDM_BROWSER_FIND_IMAGES},
         {IDM_BROWSER_PREVIEW, IDM_BROWSER_SEQUENCE_RENAME, IDM_BROWSER_CAMERA_TRANSFER}},
        {"preview shown", withPreview, {IDM_BROWSER_PREVIEW}, {}},
        {"camera present", camera, {IDM_BROWSER_CAMERA_TRANSFER}, {}},
        {"image and a plain file", Selecting({Image(), File()}),
         {IDM_BROWSER_OPEN, IDM_BROWSER_VIEW, IDM_BROWSER_COPY, IDM_BROWSER_SEQUENCE_RENAME},
         {IDM_BROWSER_PRINT, IDM_BROWSER_CONVERT, IDM_BROWSER_WALLPAPER, IDM_BROWSER_COPY_IMAGE,
          IDM_BROWSER_OPEN_DEFAULT}},
        {"a plain file", Selecting({File()}), {IDM_BROWSER_OPEN, IDM_BROWSER_RENAME},
         {IDM_BROWSER_VIEW, IDM_BROWSER_PRINT, IDM_BROWSER_SEQUENCE_RENAME}},
        {"a sequence file", Selecting({Sequence()}), {IDM_BROWSER_VIEW}, {IDM_BROWSER_PRINT}},
        {"two folders", Selecting({Folder(), Folder()}), {IDM_BROWSER_COPY, IDM_BROWSER_DELETE},
         {IDM_BROWSER_OPEN, IDM_BROWSER_VIEW, IDM_BROWSER_SEQUENCE_RENAME}},
        {"the parent entry", Selecting({Parent()}), {IDM_BROWSER_OPEN, IDM_BROWSER_OPEN_DEFAULT},
         {IDM_BROWSER_COPY, IDM_BROWSER_DELETE, IDM_BROWSER_RENAME}},
        {"a drive", Selecting({Drive()}), {IDM_BROWSER_OPEN},
         {IDM_BROWSER_COPY, IDM_BROWSER_OPEN_DEFAULT, IDM_BROWSER_EDIT_WITH}},
        {"read-only folder", Selecting({Image(), Image()}, true, false),
         {IDM_BROWSER_PRINT, IDM_BROWSER_COPY, IDM_BROWSER_COPY_TO, IDM_BROWSER_SLIDE_SHOW},
         {IDM_BROWSER_CONVERT, IDM_BROWSER_DELETE, IDM_BROWSER_MOVE_TO, IDM_BROWSER_CUT, IDM_BROWSER_RENAME,
          IDM_BROWSER_NEW_FOLDER, IDM_BROWSER_SEQUENCE_RENAME, IDM_BROWSER_WALLPAPER}},
        {"nothing loaded", Selecting({Image()}, false, true),
         {IDM_BROWSER_VIEW, IDM_BROWSER_COPY_IMAGE, IDM_BROWSER_DELETE},
         {IDM_BROWSER_PRINT, IDM_BROWSER_WALLPAPER, IDM_BROWSER_RENAME, IDM_BROWSER_NEW_FOLDER,
          IDM_BROWSER_SLIDE_SHOW, IDM_BROWSER_OPEN_DEFAULT}},
        {"no focused item", Selecting({}), {}, GovernedCommands()},
    };
    for (const Rule& rule : rules) {
        // Names the row in a failure message, while the streamed c adds the command id.
        SCOPED_TRACE(rule.name);
        for (int c : rule.enabled) EXPECT_TRUE(CommandEnabled(c, rule.facts)) << c;
        for (int c : rule.disabled) EXPECT_FALSE(CommandEnabled(c, rule.facts)) << c;
    }
}

TEST(CommandRules, FocusedButUnselectedItemAndSelectionCounts) {
    // A focused image without a selection: n is 0.
    CommandFacts f = Selecting({});
    // Set by hand because Selecting always selects the item it focuses. Open, copy and wallpaper
    // need a selection, but a new folder and the image search do not.
    f.hasFocusedItem = true;
    f.focused = Image();
    EXPECT_FALSE(CommandEnabled(IDM_BROWSER_OPEN, f));
    EXPECT_FALSE(CommandEnabled(IDM_BROWSER_COPY, f));
    EXPECT_FALSE(CommandEnabled(IDM_BROWSER_WALLPAPER, f));
    EXPECT_TRUE(CommandEnabled(IDM_BROWSER_NEW_FOLDER, f));
    EXPECT_TRUE(CommandEnabled(IDM_BROWSER_FIND_IMAGES, f));
}

TEST(CommandRules, TreeAndShortcutsFocus) {
    // The selected image in a writable folder would allow both delete and rename in the file list,
    // so a refusal below shows that the tree's own flags decide instead.
    CommandFacts f = Selecting({Image()});
    f.focus = FocusPane::Tree;
    f.treeCanDelete = true;
    EXPECT_TRUE(CommandEnabled(IDM_BROWSER_DELETE, f));
    EXPECT_FALSE(CommandEnabled(IDM_BROWSER_RENAME, f));
    // The two flags swap, which proves that each governs its own command and neither stands in for
    // the other.
    f.treeCanRename = true;
    f.treeCanDelete = false;
    EXPECT_FALSE(CommandEnabled(IDM_BROWSER_DELETE, f));
    EXPECT_TRUE(CommandEnabled(IDM_BROWSER_RENAME, f));
    f.focus = FocusPane::Shortcuts;
    // With both tree flags now false, delete and rename still have to be on, so the shortcuts pane
    // does not consult them.
    f.treeCanRename = false;
    EXPECT_TRUE(CommandEnabled(IDM_BROWSER_DELETE, f));
    EXPECT_TRUE(CommandEnabled(IDM_BROWSER_RENAME, f));
    // The facts still hold one image, for which the file list enables open, view and many more, so
    // only the focused pane can be turning these off.
    for (FocusPane pane : {FocusPane::Tree, FocusPane::Shortcuts}) {
        f.focus = pane;
        for (int c : GovernedCommands()) {
            // These two are left out because their answers depend on the pane and the flags, as
            // checked above.
            if (c != IDM_BROWSER_DELETE && c != IDM_BROWSER_RENAME) {
                EXPECT_FALSE(CommandEnabled(c, f)) << c;
            }
        }
    }
}

TEST(CommandRules, ItemMenuEntries) {
    EXPECT_TRUE(ItemMenuBrowseEnabled(Selecting({Folder()})));
    // The second argument is loaded, so the same single folder is refused once nothing is loaded.
    EXPECT_FALSE(ItemMenuBrowseEnabled(Selecting({Folder()}, false)));
    EXPECT_FALSE(ItemMenuBrowseEnabled(Selecting({Folder(), Folder()})));
    EXPECT_TRUE(ItemMenuSlideShowEnabled(Selecting({Folder()})));
    // The parent entry is a container but not a folder, so being a container is not enough for
    // this entry.
    EXPECT_FALSE(ItemMenuSlideShowEnabled(Selecting({Parent()})));
    EXPECT_FALSE(ItemMenuSlideShowEnabled(Selecting({Image()})));
    // A lone image is refused here, although the slide show command itself accepts one in the
    // table above. Two images with a plain file between them are enough, so a mixed selection does
    // not block the entry.
    EXPECT_TRUE(ItemMenuSlideShowEnabled(Selecting({Image(), File(), Image()})));
    EXPECT_FALSE(ItemMenuSlideShowEnabled(Selecting({Image(), Image()}, false)));
}

}  // namespace
