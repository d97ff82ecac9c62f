// The drop effect chosen for a drag over one of the browser's targets, from
// what the source allows, what the target is and the keys held.
#pragma once

#include <cstdint>
#include <string>

// Where the pointer is, as far as the effect is concerned.
enum class DropTargetKind {
    None,            // no target: nothing can be dropped
    Folder,          // a folder of the file list, the tree or a shortcut
    ShortcutsArea,   // the empty part of the shortcuts list: links only
    Program,         // a program shortcut: the files are opened with it
    View,            // the frame, tool bar or status bar: the viewer opens them
};

struct DropSituation {
    uint32_t sourceEffects = 0;  // filedrop::kEffect… bits the source allows
    DropTargetKind target = DropTargetKind::None;
    bool noCopy = false;          // some item cannot be copied
    bool noMove = false;          // some item cannot be moved
    bool sameDrive = false;       // first source and target share a root
    bool sourceHasFolders = false;
    bool intoSourceFolder = false;  // the target is the folder the items came from
    bool cameraSource = false;
    bool control = false;
    bool shift = false;
};

// The effects the source allows less those its items forbid.
uint32_t AllowedDropEffects(const DropSituation& s);

// Whether a drop may happen at all: a target, and no folders for the viewer.
bool DropValid(const DropSituation& s);

// The single effect a drop would have now (filedrop::kEffectNone when none):
// links only on the shortcuts area; copy for program and view targets;
// Ctrl+Shift link, Ctrl copy, Shift move; otherwise move within a drive and
// copy across drives; failing those the first allowed of copy, move, link.
// A drop into the items' own folder does nothing.
uint32_t ChooseDropEffect(const DropSituation& s);

// Whether two paths lie on the same drive: their roots ("C:\",
// "\\server\share\") are equal, ignoring case. False when either has none.
bool SameRoot(const std::string& a, const std::string& b);
