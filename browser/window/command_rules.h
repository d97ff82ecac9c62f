// Which browser commands are enabled, from the facts of the moment: the pane
// with the focus, the selection in the file list and the folder shown. Pure:
// the frame gathers the facts and applies the answers to its menu and tool
// bar.
#pragma once

#include <vector>

enum class FocusPane { FileList, Tree, Shortcuts };

// One selected (or the focused) item of the file list.
struct ItemFacts {
    bool plainFile = false;  // a File item (a shortcut file too)
    bool folder = false;     // a Folder item
    bool parent = false;     // the ".." entry
    bool drive = false;
    bool container = false;  // opens as a folder
    bool image = false;      // a plain file known or named as an image
    bool sequence = false;   // an image sequence file
};

struct CommandFacts {
    FocusPane focus = FocusPane::FileList;
    // The tree's selected folder, as the shell reports it.
    bool treeCanDelete = false;
    bool treeCanRename = false;
    bool hasFocusedItem = false;
    ItemFacts focused;
    std::vector<ItemFacts> selected;
    bool loaded = false;    // a folder has been loaded
    bool writable = false;  // the folder shown can be written to
    bool previewShown = false;
    bool cameraPresent = false;
};

// The commands whose state the rules decide, in no particular order.
const std::vector<int>& GovernedCommands();
bool CommandEnabled(int command, const CommandFacts& facts);

// The file list's item menu: browse (the focused container) and the slide
// show and find entries (a container other than the parent entry, or two
// images or more, in the selection).
bool ItemMenuBrowseEnabled(const CommandFacts& facts);
bool ItemMenuSlideShowEnabled(const CommandFacts& facts);
