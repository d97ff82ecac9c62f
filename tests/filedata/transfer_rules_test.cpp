// The rules of copying and moving: free target names, the overwrite
// decision, copies onto themselves, shortcut names and typed file names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "filedata/destination_history.h"
#include "filedata/transfer_rules.h"

namespace {

// The set is captured by value, so the returned test keeps its own copy after the caller's
// temporary set is gone. Lookups match the exact spelling, so the names listed must be full paths
// written just as the rule under test builds them.
ExistsTest Taken(std::set<std::string> names) {
    return [names](const std::string& path) { return names.count(path) != 0; };
}

// A free target comes back unchanged. Otherwise the count goes in before the last extension and
// rises until a name is free: with photo.jpg and photo_2.jpg taken, the answer is photo_3.jpg. A
// number already behind the separator is continued, so shot_9 becomes shot_10 and not shot_9_2.
TEST(AutoRenameTarget, CountsOnPastTakenNames) {
    struct Case {
        const char* target;
        std::set<std::string> taken;
        // Zero stands for no choice and gives the same result as an underscore.
        char separator;
        const char* expected;
    } cases[] = {
        {"C:\\d\\photo.jpg", {}, '_', "C:\\d\\photo.jpg"},
        {"C:\\d\\photo.jpg", {"C:\\d\\photo.jpg"}, '_', "C:\\d\\photo_2.jpg"},
        {"C:\\d\\photo.jpg", {"C:\\d\\photo.jpg", "C:\\d\\photo_2.jpg"}, '_', "C:\\d\\photo_3.jpg"},
        {"C:\\d\\photo.jpg", {"C:\\d\\photo.jpg"}, 0, "C:\\d\\photo_2.jpg"},
        {"C:\\d\\photo.jpg", {"C:\\d\\photo.jpg"}, '-', "C:\\d\\photo-2.jpg"},
        {"C:\\d\\shot_9.jpg", {"C:\\d\\shot_9.jpg"}, '_', "C:\\d\\shot_10.jpg"},
        // Digits without the separator before them start a new count.
        {"C:\\d\\img7.jpg", {"C:\\d\\img7.jpg"}, '_', "C:\\d\\img7_2.jpg"},
        {"C:\\d\\README", {"C:\\d\\README"}, '_', "C:\\d\\README_2"},
        // A dot in the folder is not the file's extension.
        {"C:\\a.b\\notes", {"C:\\a.b\\notes"}, '_', "C:\\a.b\\notes_2"},
        {"C:\\d\\a.tar.gz", {"C:\\d\\a.tar.gz"}, '_', "C:\\d\\a.tar_2.gz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(AutoRenameTarget(c.target, c.separator, Taken(c.taken)), c.expected);
    }
}

TEST(AutoRenameTarget, GivesNothingWhenNoFreeNameFits) {
    const std::string target = "C:\\d\\" + std::string(250, 'x') + ".jpg";  // 259 characters
    // With every name reported as taken, the search must still end, and with an empty string.
    EXPECT_EQ(AutoRenameTarget(target, '_', [](const std::string&) { return true; }), "");
    // Only the target itself is taken here, so "_2" would be free, but it makes the path 261
    // characters long. Windows' MAX_PATH of 260 counts the terminating null, which leaves 259.
    EXPECT_EQ(AutoRenameTarget(target, '_', Taken({target})), "");
}

// The rows fix the order of the tests. A missing target or checking turned off transfers at once,
// Replace and Skip come next whatever the comparison says, and only then can an identical file be
// skipped ahead of Ask or Rename.
TEST(DecideOverwrite, Table) {
    using A = OverwriteAction;
    using S = OverwriteStep;
    struct Case {
        bool exists, checking;
        A action;
        bool skipIdentical;
        // Only 1 means identical. The rows with 0, -1 and -2 all fall through to the chosen
        // action.
        int identical;
        S expected;
    } cases[] = {
        {false, true, A::Ask, true, 1, S::Transfer},
        {true, false, A::Ask, true, 1, S::Transfer},  // after "replace all"
        {true, true, A::Replace, true, 1, S::Transfer},
        {true, true, A::Skip, false, 0, S::Skip},
        {true, true, A::Skip, true, 1, S::Skip},
        {true, true, A::Ask, true, 1, S::SkipIdentical},
        {true, true, A::Rename, true, 1, S::SkipIdentical},
        {true, true, A::Ask, true, 0, S::Ask},
        {true, true, A::Ask, true, -1, S::Ask},  // unreadable is not identical
        {true, true, A::Ask, false, 1, S::Ask},
        {true, true, A::Rename, false, 1, S::TransferRenamed},
        {true, true, A::Rename, true, -2, S::TransferRenamed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.exists << c.checking << static_cast<int>(c.action) << c.skipIdentical
                                        << c.identical);
        // The braces fill the argument by position, so the order here must follow the order of its
        // fields.
        EXPECT_EQ(DecideOverwrite({c.exists, c.checking, c.action, c.skipIdentical, c.identical}), c.expected);
    }
}

TEST(CopyOntoItselfName, FirstCopyThenNumberedCopies) {
    // The texts are spelled as UTF-8 bytes, so they do not depend on the encoding the compiler
    // assumes for the source.
    const std::string copyOf = "\xe5\xa4\x8d\xe5\x88\xb6 %s";                 // 复制 %s
    const std::string copyNOf = "\xe5\xa4\x8d\xe5\x88\xb6\xef\xbc\x88%d\xef\xbc\x89%s";  // 复制（%d）%s
    const std::string first = "\xe5\xa4\x8d\xe5\x88\xb6 a.jpg";
    // The literal is split because a \x escape takes in every hex digit that follows: "\x882"
    // would be read as one number, and so would "\x89a" before the file name.
    const std::string second = "\xe5\xa4\x8d\xe5\x88\xb6\xef\xbc\x88" "2\xef\xbc\x89" "a.jpg";
    const std::string third = "\xe5\xa4\x8d\xe5\x88\xb6\xef\xbc\x88" "3\xef\xbc\x89" "a.jpg";
    // The result is a bare name without the folder, while the exists test is asked about the full
    // path.
    EXPECT_EQ(CopyOntoItselfName("C:\\d", "a.jpg", copyOf, copyNOf, Taken({})), first);
    // Numbering starts at 2, as the unnumbered copy counts as the first.
    EXPECT_EQ(CopyOntoItselfName("C:\\d", "a.jpg", copyOf, copyNOf, Taken({"C:\\d\\" + first})), second);
    // The folder ends in a backslash this time. A doubled separator would miss both taken paths
    // and wrongly give the first name again.
    EXPECT_EQ(CopyOntoItselfName("C:\\d\\", "a.jpg", copyOf, copyNOf, Taken({"C:\\d\\" + first, "C:\\d\\" + second})),
              third);
    // A format with stray conversions takes no arguments for them.
    EXPECT_EQ(CopyOntoItselfName("C:\\d", "a.jpg", "%x %s %s", copyNOf, Taken({})), "%x a.jpg %s");
    // No name is taken, so the empty result comes from the length alone.
    EXPECT_EQ(CopyOntoItselfName("C:\\d", std::string(255, 'n'), copyOf, copyNOf, Taken({})), "");
}

// Drives and shares have no file name to borrow, so their letters or words go in parentheses
// without colons and backslashes. Otherwise the last part of the path is used without its
// extension; a closing backslash is ignored and a leading dot does not start an extension.
TEST(ShortcutFileName, DrivesNetworkPathsAndFiles) {
    const struct {
        const char* source;
        const char* expected;
    } cases[] = {
        {"C:\\", "(C).lnk"},
        {"d:", "(d).lnk"},
        {"\\\\server\\share", "(server share).lnk"},
        {"C:\\photos\\beach.jpg", "beach.lnk"},
        {"C:\\photos\\holiday", "holiday.lnk"},
        {"C:\\photos\\holiday\\", "holiday.lnk"},
        {"C:\\photos\\.hidden", ".hidden.lnk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(ShortcutFileName(c.source), c.expected);
    }
}

TEST(CheckNewFileName, EmptyDotAndForbiddenCharacters) {
    EXPECT_EQ(CheckNewFileName(""), NameCheck::Empty);
    // An extension with nothing before it counts as an empty name.
    EXPECT_EQ(CheckNewFileName(".jpg"), NameCheck::Empty);
    for (char c : std::string("\\/:*?\"<>|")) {
        SCOPED_TRACE(c);
        EXPECT_EQ(CheckNewFileName(std::string("a") + c + "b.jpg"), NameCheck::BadCharacter);
    }
    EXPECT_EQ(CheckNewFileName("new name.jpg"), NameCheck::Ok);
    // The second argument is the name as it was shown for editing. It lacked the extension here,
    // so ".jpg" is added back; in the next line it was shown in full, so the typed ".png" stands.
    EXPECT_EQ(CompleteRenamedName("sea", "beach", "beach.jpg"), "sea.jpg");
    EXPECT_EQ(CompleteRenamedName("sea.png", "beach.jpg", "beach.jpg"), "sea.png");
    EXPECT_EQ(CompleteRenamedName("sea", "README", "README"), "sea");
}

TEST(ChooseDeleteMode, CtrlSkipsTheQuestionShiftTheRecycleBin) {
    const struct {
        // Four inputs, then the two expected results. The rows fit confirm = confirmDelete and not
        // ctrl, direct = noRecycle or shift.
        bool confirmDelete, noRecycle, ctrl, shift, confirm, direct;
    } cases[] = {
        {true, false, false, false, true, false},  {true, false, true, false, false, false},
        {true, false, false, true, true, true},    {false, false, false, false, false, false},
        {true, true, false, false, true, true},    {false, true, true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.confirmDelete << c.noRecycle << c.ctrl << c.shift);
        const DeleteMode mode = ChooseDeleteMode(c.confirmDelete, c.noRecycle, c.ctrl, c.shift);
        EXPECT_EQ(mode.confirm, c.confirm);
        EXPECT_EQ(mode.noRecycle, c.direct);
    }
}

TEST(TransferPaths, SameInsideJoin) {
    EXPECT_TRUE(SamePath("C:\\Photos\\", "c:\\photos"));
    EXPECT_TRUE(SamePath("C:\\", "c:"));
    EXPECT_FALSE(SamePath("C:\\photos2", "C:\\photos"));
    EXPECT_TRUE(PathInside("C:\\photos\\2008", "c:\\Photos"));
    // A folder counts as inside itself.
    EXPECT_TRUE(PathInside("C:\\photos", "C:\\photos\\"));
    // A shared beginning is not enough; the match has to end at a separator.
    EXPECT_FALSE(PathInside("C:\\photos2", "C:\\photos"));
    EXPECT_TRUE(PathInside("C:\\x", "C:\\"));
    EXPECT_EQ(JoinFolder("C:\\", "a.jpg"), "C:\\a.jpg");
    EXPECT_EQ(JoinFolder("", "a.jpg"), "a.jpg");
    // A drive root keeps its backslash, because "C:" alone means the current folder of that drive.
    EXPECT_EQ(FolderOfPath("C:\\a.jpg"), "C:\\");
    EXPECT_EQ(FolderOfPath("C:\\d\\a.jpg"), "C:\\d");
    EXPECT_EQ(NameOfPath("C:\\d\\a.jpg"), "a.jpg");
}

TEST(DestinationHistory, KeepsAHundredAndMovesTheUsedOneToTheFront) {
    DestinationHistory history;
    for (int i = 0; i < 105; ++i) history.Append("C:\\d" + std::to_string(i));
    ASSERT_EQ(history.Count(), 100u);
    // Entries run from oldest to newest and Shown counts back from the newest. Of d0 to d104 the
    // first five have dropped out.
    EXPECT_EQ(history.Entries().front(), "C:\\d5");
    EXPECT_EQ(history.Shown(0), "C:\\d104");

    // The match ignores case, so the entry moves instead of being added twice, and it takes on the
    // new spelling.
    history.Use("c:\\D50");  // an old one, spelled differently
    EXPECT_EQ(history.Count(), 100u);
    EXPECT_EQ(history.Shown(0), "c:\\D50");
    EXPECT_EQ(history.Shown(1), "C:\\d104");

    history.Use("C:\\new");  // full: the oldest goes
    EXPECT_EQ(history.Count(), 100u);
    EXPECT_EQ(history.Entries().front(), "C:\\d6");

    history.RemoveShown(0);
    EXPECT_EQ(history.Shown(0), "c:\\D50");
    // An index past the end changes nothing; the count of 99 comes from the removal before it.
    history.RemoveShown(1000);
    EXPECT_EQ(history.Count(), 99u);
    history.Clear();
    EXPECT_TRUE(history.Empty());
}

}  // namespace
