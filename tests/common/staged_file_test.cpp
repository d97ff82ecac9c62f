/*
 * Checks a file write that goes to a temporary file first and replaces the target on Commit. A
 * fixture test gets its own folder, creates the staged file, and then commits it, discards it or
 * lets it go out of scope. Counting the folder's entries afterwards shows whether a temporary was
 * left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/staged_file.h"

namespace {

namespace fs = std::filesystem;

class StagedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("staged_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted run may have left, since the entry counts need an empty start.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        target_ = (folder_ / "picture.bmp").string();
    }
    void TearDown() override { fs::remove_all(folder_); }

    static void Put(const std::string& path, const std::string& bytes) {
        // The stream is a temporary object, so the file is closed and complete when the statement
        // ends.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(folder_), {})); }

    fs::path folder_;
    std::string target_;
};

TEST_F(StagedFileTest, CommitReplacesTheTargetByTheFinishedFile) {
    Put(target_, "old");
    StagedFile staged(target_);
    ASSERT_TRUE(staged.Create());
    EXPECT_EQ(fs::path(staged.TemporaryPath()).parent_path(), folder_);
    // The old target and the temporary beside it.
    EXPECT_EQ(Entries(), 2u);
    Put(staged.TemporaryPath(), "new");
    ASSERT_TRUE(staged.Commit());
    EXPECT_TRUE(staged.TemporaryPath().empty());
    EXPECT_EQ(Bytes(target_), "new");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(StagedFileTest, AnUncommittedFileGoesAloneAndTheTargetStays) {
    Put(target_, "old");
    {
        StagedFile staged(target_);
        ASSERT_TRUE(staged.Create());
        Put(staged.TemporaryPath(), "half");
    }
    EXPECT_EQ(Bytes(target_), "old");
    EXPECT_EQ(Entries(), 1u);

    StagedFile staged(target_);
    ASSERT_TRUE(staged.Create());
    staged.Discard();
    // After Discard there is nothing to commit, so Commit reports failure and leaves the target as
    // it was.
    EXPECT_FALSE(staged.Commit());
    EXPECT_EQ(Bytes(target_), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(StagedFileTest, AFailedCommitKeepsTheTargetAndDiscardsTheTemporary) {
    // A folder in the target's place cannot be replaced by a file.
    fs::create_directories(target_);
    {
        StagedFile staged(target_);
        ASSERT_TRUE(staged.Create());
        EXPECT_FALSE(staged.Commit());
    }
    EXPECT_TRUE(fs::is_directory(target_));
    // The one entry is the folder standing at the target path; the temporary is gone.
    EXPECT_EQ(Entries(), 1u);
}

TEST(StagedFileFolder, FolderOfPath) {
    struct Case {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\dir\\a.jpg", "C:\\dir"}, {"C:\\a.jpg", "C:\\"}, {"C:a.jpg", "C:"}, {"a.jpg", "."}, {"/a.jpg", "/"},
        {"d/e/a.jpg", "d/e"},          {"\\a.jpg", "\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
}

}  // namespace
