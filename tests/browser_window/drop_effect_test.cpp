// The drop effect over the browser's targets for the keys held, the drives
// and what the source allows.
#include "browser/window/drop_effect.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Effects are bits with the values of OLE's DROPEFFECT constants, so a set of allowed effects is a
// sum: kAll is 1 + 2 + 4 = 7, and kCopy | kMove is 3.
constexpr uint32_t kNone = 0, kCopy = 1, kMove = 2, kLink = 4, kAll = 7;

// Sets only the fields a folder drop depends on; the others keep the defaults of DropSituation. A
// row that needs one of those others changes it through With.
DropSituation Folder(bool sameDrive, bool control, bool shift, uint32_t allowed = kAll) {
    DropSituation s;
    s.sourceEffects = allowed;
    s.target = DropTargetKind::Folder;
    s.sameDrive = sameDrive;
    s.control = control;
    s.shift = shift;
    return s;
}

// Takes the situation by value, so the change is made to a copy and returned. This lets a table
// row adjust a field inside its initialiser; the callable must take its argument by reference, or
// its change would be lost.
template <typename Change>
DropSituation With(DropSituation s, Change change) {
    change(s);
    return s;
}

// The rows fix which rule wins when several apply. Held keys override the drive rule, the kind of
// target overrides the keys (Ctrl over the shortcuts area still links), and an effect that the
// source or the item rules out is replaced by an allowed one or by none.
TEST(DropEffect, KeysDrivesAndTargets) {
    struct Case {
        const char* name;
        DropSituation s;
        uint32_t effect;
    };
    // For example, Folder(true, true, true, kCopy | kMove) asks for a link with Ctrl+Shift, but
    // the allowed set 3 lacks bit 4, so the result expected is kCopy rather than kNone.
    const Case cases[] = {
        {"C: to C: moves", Folder(true, false, false), kMove},
        {"C: to D: copies", Folder(false, false, false), kCopy},
        {"Ctrl copies on one drive", Folder(true, true, false), kCopy},
        {"Shift moves across drives", Folder(false, false, true), kMove},
        {"Ctrl+Shift links", Folder(true, true, true), kLink},
        {"Ctrl+Shift links across drives", Folder(false, true, true), kLink},
        {"Ctrl+Shift without link: first allowed", Folder(true, true, true, kCopy | kMove), kCopy},
        {"Ctrl without copy: move", Folder(true, true, false, kMove | kLink), kMove},
        {"across drives, no copy: move", Folder(false, false, false, kMove), kMove},
        {"source allows only link", Folder(true, false, false, kLink), kLink},
        {"nothing allowed", Folder(true, false, false, kNone), kNone},
        {"an item that cannot move", With(Folder(true, false, false), [](DropSituation& s) { s.noMove = true; }),
         kCopy},
        {"Shift, an item that cannot move",
         With(Folder(false, false, true), [](DropSituation& s) { s.noMove = true; }), kCopy},
        {"an item that cannot copy, across drives",
         With(Folder(false, false, false), [](DropSituation& s) { s.noCopy = true; }), kMove},
        {"into the items' own folder",
         With(Folder(true, true, false), [](DropSituation& s) { s.intoSourceFolder = true; }), kNone},
        {"shortcuts area links",
         With(Folder(true, true, false), [](DropSituation& s) { s.target = DropTargetKind::ShortcutsArea; }), kLink},
        {"shortcuts area, no link",
         With(Folder(true, false, false, kCopy | kMove),
              [](DropSituation& s) { s.target = DropTargetKind::ShortcutsArea; }),
         kNone},
        {"program target copies",
         With(Folder(true, false, true), [](DropSituation& s) { s.target = DropTargetKind::Program; }), kCopy},
        {"view target copies",
         With(Folder(true, true, true), [](DropSituation& s) { s.target = DropTargetKind::View; }), kCopy},
        {"folders refused by the view", With(Folder(true, false, false),
                                             [](DropSituation& s) {
                                                 // Both fields matter: the view target alone gives a
                                                 // copy in an earlier row, and the folder among the
                                                 // dragged items turns that into no effect.
                                                 s.target = DropTargetKind::View;
                                                 s.sourceHasFolders = true;
                                             }),
         kNone},
        {"no target", With(Folder(true, false, false), [](DropSituation& s) { s.target = DropTargetKind::None; }),
         kNone},
        {"camera pictures are never 'in their folder'", With(Folder(false, false, false),
                                                             [](DropSituation& s) {
                                                                 // The own-folder flag alone refuses a drop, as an
                                                                 // earlier row shows; with cameraSource set it must
                                                                 // be ignored, leaving the copy usual across drives.
                                                                 s.cameraSource = true;
                                                                 s.intoSourceFolder = true;
                                                             }),
         kCopy},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the trace names
    // the row that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseDropEffect(c.s), c.effect);
    }
}

// A root is a drive letter or a server with its share, compared without regard to case. Paths
// without a root never match, even when both strings are equal.
TEST(DropEffect, SameRoot) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"C:\\a\\b.jpg", "c:\\other", true},
        {"C:\\a.jpg", "D:\\", false},
        {"\\\\srv\\share\\x.jpg", "\\\\SRV\\Share\\y", true},
        {"\\\\srv\\share\\x.jpg", "\\\\srv\\other\\y", false},
        {"\\\\srv\\share", "\\\\srv\\share\\y", true},
        {"relative.jpg", "relative.jpg", false},
        {"", "", false},
        {"\\\\\\x", "\\\\\\x", false},
    };
    for (const Case& c : cases) {
        // The first operand is made a std::string because two C string pointers cannot be joined
        // with +.
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        EXPECT_EQ(SameRoot(c.a, c.b), c.same);
    }
}

}  // namespace
