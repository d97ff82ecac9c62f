// Renaming through temporary names over a folder held in memory, with
// failures put in at chosen steps.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "filedata/two_phase_rename.h"

namespace {

// Names to contents; moves fail onto an existing name or from a missing one,
// and on the moves listed in failMoves ("from>to").
struct MemoryFolder {
    std::map<std::string, std::string> files;
    std::vector<std::string> failMoves;
    int failTemporary = 0;  // how many temporary names fail before one succeeds
    // Goes up only when a name is handed out, so a failed attempt leaves no gap and the first file
    // gets qrn1.tmp.
    int temporaries = 0;
    // A negative value means never cancel.
    int cancelAfterMoves = -1;
    // Counts attempts, including failed moves and those made while undoing.
    int moves = 0;
    std::vector<std::string> reports;

    // The steps hold a pointer to this folder, so it must outlive them and stay where it is. The
    // progress step is left unset for a test to fill in.
    RenameSteps Steps() {
        RenameSteps steps;
        steps.makeTemporary = [this](std::string* name) {
            if (failTemporary > 0) {
                --failTemporary;
                return false;
            }
            *name = "qrn" + std::to_string(++temporaries) + ".tmp";
            return true;
        };
        steps.move = [this](const std::string& from, const std::string& to) {
            ++moves;
            for (const std::string& f : failMoves) {
                if (f == from + ">" + to) return false;
            }
            auto source = files.find(from);
            // Refusing an existing target is what makes a direct swap impossible and the temporary
            // names necessary.
            if (source == files.end() || files.count(to)) return false;
            files[to] = source->second;
            files.erase(from);
            return true;
        };
        // Once reached, this stays true, so undoing has to go on without heeding it or files would
        // be left under temporary names.
        steps.cancelled = [this] { return cancelAfterMoves >= 0 && moves >= cancelAfterMoves; };
        steps.failed = [this](RenameFailure, const std::string& a, const std::string& b) {
            reports.push_back(a + ">" + b);
        };
        return steps;
    }
};

TEST(TwoPhaseRename, SwapsNamesThroughTemporaryOnes) {
    MemoryFolder folder;
    folder.files = {{"x2.jpg", "two"}, {"x1.jpg", "one"}};
    std::vector<size_t> progress;
    RenameSteps steps = folder.Steps();
    steps.progress = [&](size_t done) { progress.push_back(done); };
    // The moves are x2.jpg to qrn1.tmp, x1.jpg to qrn2.tmp, qrn1.tmp to x1.jpg and qrn2.tmp to
    // x2.jpg. Two files therefore give four progress steps, one for each move.
    RenameOutcome outcome = RenameThroughTemporaryNames({"x2.jpg", "x1.jpg"}, {"x1.jpg", "x2.jpg"}, steps);
    EXPECT_TRUE(outcome.Succeeded());
    EXPECT_EQ(folder.files, (std::map<std::string, std::string>{{"x1.jpg", "two"}, {"x2.jpg", "one"}}));
    EXPECT_EQ(progress, (std::vector<size_t>{1, 2, 3, 4}));
    EXPECT_TRUE(folder.reports.empty());
}

TEST(TwoPhaseRename, EveryFailureLeavesEveryFileUnderItsOldName) {
    const std::map<std::string, std::string> start = {{"a.jpg", "A"}, {"b.jpg", "B"}, {"c.jpg", "C"}};
    struct Case {
        const char* what;
        std::vector<std::string> failMoves;
        // Two failures use up the first attempt and its single retry, so a.jpg never gets a
        // temporary name. Its report then has nothing after the ">".
        int failTemporary;
        // Three files take three moves in phase 1. The value 1 thus cancels within it, and 4
        // cancels after the first file has its new name.
        int cancelAfterMoves;
        RenameFailure failure;
        std::vector<std::string> reports;
    } cases[] = {
        {"second move to a new name", {"qrn2.tmp>n2.jpg"}, 0, -1, RenameFailure::MoveToNewName, {"qrn2.tmp>n2.jpg"}},
        {"last move to a new name", {"qrn3.tmp>n3.jpg"}, 0, -1, RenameFailure::MoveToNewName, {"qrn3.tmp>n3.jpg"}},
        {"move to a temporary name", {"b.jpg>qrn2.tmp"}, 0, -1, RenameFailure::MoveToTemporary, {"b.jpg>qrn2.tmp"}},
        {"temporary names fail twice", {}, 2, -1, RenameFailure::TemporaryName, {"a.jpg>"}},
        {"cancel in phase 1", {}, 0, 1, RenameFailure::Cancelled, {}},
        {"cancel in phase 2", {}, 0, 4, RenameFailure::Cancelled, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFolder folder;
        folder.files = start;
        folder.failMoves = c.failMoves;
        folder.failTemporary = c.failTemporary;
        folder.cancelAfterMoves = c.cancelAfterMoves;
        RenameOutcome outcome =
            RenameThroughTemporaryNames({"a.jpg", "b.jpg", "c.jpg"}, {"n1.jpg", "n2.jpg", "n3.jpg"}, folder.Steps());
        EXPECT_EQ(outcome.failure, c.failure);
        // Contents are compared as well as names, so two files that came back swapped would fail
        // here.
        EXPECT_EQ(folder.files, start);
        EXPECT_TRUE(outcome.stranded.empty());
        // Failed steps are reported once each, with the names involved; a cancel is reported by
        // none.
        EXPECT_EQ(folder.reports, c.reports);
    }
}

// This is the other side of the two-failure case above: a single failure is absorbed and the
// rename goes through.
TEST(TwoPhaseRename, OneFailedTemporaryNameIsRetried) {
    MemoryFolder folder;
    folder.files = {{"a.jpg", "A"}};
    folder.failTemporary = 1;
    EXPECT_TRUE(RenameThroughTemporaryNames({"a.jpg"}, {"b.jpg"}, folder.Steps()).Succeeded());
    EXPECT_EQ(folder.files, (std::map<std::string, std::string>{{"b.jpg", "A"}}));
}

TEST(TwoPhaseRename, FilesThatCannotGoBackAreListedWhereTheyAre) {
    MemoryFolder folder;
    folder.files = {{"a.jpg", "A"}, {"b.jpg", "B"}, {"c.jpg", "C"}};
    // c's new name is taken; a cannot leave its new name, b cannot reach its old one.
    folder.failMoves = {"qrn3.tmp>n3.jpg", "n1.jpg>qrn1.tmp", "qrn2.tmp>b.jpg"};
    // Undoing goes from the new name to the temporary one and then to the old one. File a fails at
    // the first of these and stays at n1.jpg; b gets back to qrn2.tmp but no further; c, still at
    // qrn3.tmp, returns to c.jpg.
    RenameOutcome outcome =
        RenameThroughTemporaryNames({"a.jpg", "b.jpg", "c.jpg"}, {"n1.jpg", "n2.jpg", "n3.jpg"}, folder.Steps());
    EXPECT_EQ(outcome.failure, RenameFailure::MoveToNewName);
    // The file whose move started the undoing is not listed, since it got home. The list follows
    // the order of the input.
    ASSERT_EQ(outcome.stranded.size(), 2u);
    EXPECT_EQ(outcome.stranded[0].oldName, "a.jpg");
    EXPECT_EQ(outcome.stranded[0].currentName, "n1.jpg");
    EXPECT_EQ(outcome.stranded[1].oldName, "b.jpg");
    EXPECT_EQ(outcome.stranded[1].currentName, "qrn2.tmp");
    EXPECT_EQ(folder.files, (std::map<std::string, std::string>{{"n1.jpg", "A"}, {"qrn2.tmp", "B"}, {"c.jpg", "C"}}));
}

}  // namespace
