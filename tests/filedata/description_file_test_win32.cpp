// descript.ion files on disk: round trips, the OEM code page, the hidden
// attribute, deleting the last description, single-file edits and the
// write that replaces the old file only when complete.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "filedata/description_file.h"
#include "filedata/replacing_file.h"

namespace {

// Gives each test its own folder and the path of the descript.ion in it. The helpers look at the
// raw bytes and attributes on disk, so a test can check what was written without going through the
// reader.
class DescriptionFileTest : public testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // The process id keeps test programs running at the same time apart, and the test name
        // keeps the tests of one run apart.
        folder_ = std::string(temp) + "pixora-descript-" + std::to_string(GetCurrentProcessId()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name();
        CreateDirectoryA(folder_.c_str(), nullptr);
        path_ = folder_ + "\\descript.ion";
    }
    // RemoveDirectory works on an empty folder only, so the files go first. Their attributes are
    // reset before that because DeleteFile refuses a read-only file, which one of the tests leaves
    // behind. The entries . and .. are tried too, but DeleteFile does not remove folders.
    void TearDown() override {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((folder_ + "\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::string file = folder_ + "\\" + data.cFileName;
                SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(file.c_str());
            } while (FindNextFileA(find, &data));
            FindClose(find);
        }
        RemoveDirectoryA(folder_.c_str());
    }

    std::string Bytes(const std::string& path) const {
        // Binary mode keeps \r\n as two characters, so expected strings can spell out the line
        // ends.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    void Put(const std::string& path, const std::string& bytes) const {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    bool Exists(const std::string& path) const { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    bool Hidden(const std::string& path) const {
        const DWORD a = GetFileAttributesA(path.c_str());
        // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing file would
        // count as hidden.
        return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_HIDDEN);
    }
    // Files of the folder other than descript.ion (left-over temporaries).
    int OtherFiles() const {
        int n = 0;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((folder_ + "\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return 0;
        do {
            const std::string name = data.cFileName;
            if (name != "." && name != ".." && name != "descript.ion") ++n;
        } while (FindNextFileA(find, &data));
        FindClose(find);
        return n;
    }

    std::string folder_;
    std::string path_;
};

TEST_F(DescriptionFileTest, TrickyRecordsRoundTrip) {
    // The cases cover a name with a blank, blanks at the end of a text, bytes outside ASCII, and
    // sections with and without a text. The literals are split after \x04 because a hex escape
    // takes in as many hex digits as follow, so an A right behind it would become part of the
    // number.
    const DescriptionRecord records[] = {
        {"My Photo.jpg", "on the beach", ""},
        {"plain.jpg", "trailing blanks  ", ""},
        {"\xe6\xb5\xb7\xe6\xbb\xa9.jpg", "\xe6\x97\xa5\xe8\x90\xbd", ""},  // Chinese name and text (UTF-8)
        {"sections.jpg", "text", "\x04" "A1028001e01882\x04" "Zraw \xff bytes"},
        {"only-info.jpg", "", "\x04" "A1028001e01882"},
        {"folder", "a sub-folder", ""},
    };
    DescriptionTable table;
    for (const auto& r : records) table.Add(r);
    // The last two flags ask for the hidden attribute and for text in the OEM code page, in that
    // order.
    ASSERT_TRUE(DescriptionFile::WriteFolder(table, path_.c_str(), false, false));

    DescriptionTable back(6);
    ASSERT_TRUE(DescriptionFile::ReadFolder(path_.c_str(), false, &back));
    EXPECT_EQ(back.Count(), 6u);
    for (const auto& r : records) {
        SCOPED_TRACE(r.name);
        const DescriptionRecord* got = back.Find(r.name.c_str());
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->text, r.text);
        EXPECT_EQ(got->sections, r.sections);
    }
    EXPECT_EQ(OtherFiles(), 0);
}

TEST_F(DescriptionFileTest, OemTextsAreConvertedButNamesAreNot) {
    DescriptionTable table;
    table.Add({"caf\xc3\xa9.jpg", "caf\xc3\xa9 au lait", "\x04" "Kd\xc3\xa9j\xc3\xa0"});
    ASSERT_TRUE(DescriptionFile::WriteFolder(table, path_.c_str(), false, true));
    // The name and the section stay as they are; the text is in the OEM code
    // page, where é is 0x82 in the DOS pages (with a UTF-8 OEM page, as under
    // the program's manifest, the bytes stay UTF-8).
    const std::string oemText = GetOEMCP() == CP_UTF8 ? "caf\xc3\xa9" : "caf\x82";
    // The exact bytes are compared just for code pages in which the form of é is known: 0x82 in
    // 437 and 850, two bytes in UTF-8.
    if (GetOEMCP() == 437 || GetOEMCP() == 850 || GetOEMCP() == CP_UTF8) {
        EXPECT_EQ(Bytes(path_), "caf\xc3\xa9.jpg " + oemText + " au lait\x04" "Kd\xc3\xa9j\xc3\xa0\r\n");
    }
    EXPECT_EQ(DescriptionFile::AnsiToOem("caf\xc3\xa9"), oemText) << "OEM code page " << GetOEMCP();

    DescriptionTable back;
    // Reading needs the same OEM flag as writing, since the line holds just name, text and
    // sections and does not tell its code page.
    ASSERT_TRUE(DescriptionFile::ReadFolder(path_.c_str(), true, &back));
    ASSERT_NE(back.Find("caf\xc3\xa9.jpg"), nullptr);
    EXPECT_EQ(back.Find("caf\xc3\xa9.jpg")->text, "caf\xc3\xa9 au lait");
    std::string text;
    // ReadOne takes the path of the described file and finds the descript.ion in the same folder.
    ASSERT_TRUE(DescriptionFile::ReadOne((folder_ + "\\caf\xc3\xa9.jpg").c_str(), true, &text));
    EXPECT_EQ(text, "caf\xc3\xa9 au lait");
}

TEST_F(DescriptionFileTest, HiddenFlagAndDeletingTheLastDescription) {
    DescriptionTable table;
    table.Add({"a.jpg", "text", ""});
    ASSERT_TRUE(DescriptionFile::WriteFolder(table, path_.c_str(), true, false));
    EXPECT_TRUE(Hidden(path_));
    // A hidden file is rewritten, and loses the attribute when asked.
    table.Find("a.jpg")->text = "new";
    ASSERT_TRUE(DescriptionFile::WriteFolder(table, path_.c_str(), false, false));
    EXPECT_FALSE(Hidden(path_));
    EXPECT_EQ(Bytes(path_), "a.jpg new\r\n");
    ASSERT_TRUE(DescriptionFile::WriteFolder(table, path_.c_str(), true, false));

    // Only blanks, and the file's own line, count as nothing: the file goes.
    table.Find("a.jpg")->text = "   ";
    // A section is otherwise enough to keep a record's line, as for only-info.jpg above, but the
    // record of descript.ion itself does not count.
    table.Add({"descript.ion", "", "\x04" "A0000000000000"});
    ASSERT_TRUE(DescriptionFile::WriteFolder(table, path_.c_str(), true, false));
    EXPECT_FALSE(Exists(path_));
    EXPECT_EQ(OtherFiles(), 0);
    EXPECT_TRUE(DescriptionFile::WriteFolder(table, path_.c_str(), true, false));  // nothing to delete
}

TEST_F(DescriptionFileTest, MissingFileReadsEmpty) {
    DescriptionTable table;
    EXPECT_FALSE(DescriptionFile::ReadFolder(path_.c_str(), true, &table));
    EXPECT_EQ(table.Count(), 0u);
    std::string text = "unchanged";
    EXPECT_FALSE(DescriptionFile::ReadOne((folder_ + "\\a.jpg").c_str(), true, &text));
}

TEST_F(DescriptionFileTest, WriteOneReplacesOneLineAndKeepsTheOthersBytes) {
    const std::string longText(6000, 'L');  // beyond both readers' limits
    const std::string junk("j.jpg \x01\xff\x7f junk\x04" "Q");
    Put(path_, "\"My Photo.jpg\" old\x04" "A1028001e01882\r\nlong.jpg " + longText + "\r\n" + junk + "\r\n");

    // The name is matched without regard to case, and the line keeps the file's spelling and
    // quotes. The old section of the changed line is dropped, while the other lines keep their
    // bytes, including the one too long for the readers.
    ASSERT_TRUE(DescriptionFile::WriteOne((folder_ + "\\MY PHOTO.JPG").c_str(), "new text", false, false));
    EXPECT_EQ(Bytes(path_), "\"My Photo.jpg\" new text\r\nlong.jpg " + longText + "\r\n" + junk + "\r\n");

    // No line has this name, so one is added, and the hidden flag is applied to the file that
    // already exists.
    ASSERT_TRUE(DescriptionFile::WriteOne((folder_ + "\\added.jpg").c_str(), "appended", true, false));
    std::string text;
    ASSERT_TRUE(DescriptionFile::ReadOne((folder_ + "\\added.jpg").c_str(), false, &text));
    EXPECT_EQ(text, "appended");
    EXPECT_TRUE(Hidden(path_));
    // The single-file reader gives the text without its sections.
    ASSERT_TRUE(DescriptionFile::ReadOne((folder_ + "\\j.jpg").c_str(), false, &text));
    // The section mark \x04 ends the text, so the Q after it is left out.
    EXPECT_EQ(text, "\x01\xff\x7f junk");
    EXPECT_EQ(OtherFiles(), 0);
}

TEST_F(DescriptionFileTest, WriteOneCreatesAMissingFile) {
    ASSERT_TRUE(DescriptionFile::WriteOne((folder_ + "\\first.jpg").c_str(), "the first", true, false));
    EXPECT_EQ(Bytes(path_), "first.jpg the first\r\n");
    EXPECT_TRUE(Hidden(path_));
}

TEST_F(DescriptionFileTest, IncompleteReplacementLeavesTheOldFile) {
    Put(path_, "a.jpg precious\r\n");
    {
        // Writes go to a temporary file beside the target, and the target is replaced on Commit.
        // Here the destructor runs without it, so it has to remove the temporary and leave the old
        // file alone.
        ReplacingFile file;
        ASSERT_TRUE(file.Open(path_.c_str()));
        ASSERT_TRUE(file.Write("x", 1));
        EXPECT_EQ(OtherFiles(), 1);  // the temporary file, beside
    }  // abandoned without Commit, as after a short write
    EXPECT_EQ(Bytes(path_), "a.jpg precious\r\n");
    EXPECT_EQ(OtherFiles(), 0);

    // A read-only file is the user's: it is not replaced.
    SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_READONLY);
    DescriptionTable table;
    table.Add({"a.jpg", "other", ""});
    EXPECT_FALSE(DescriptionFile::WriteFolder(table, path_.c_str(), false, false));
    EXPECT_EQ(Bytes(path_), "a.jpg precious\r\n");
    EXPECT_EQ(OtherFiles(), 0);
}

TEST_F(DescriptionFileTest, CopiesMergeAndMovesAndDeletesRemove) {
    // The destination describes a file of the copied name: its text is
    // replaced, its own sections stay.
    Put(path_, "a.jpg old text\x04" "A1028001e01882\r\nkeep.jpg kept\r\n");
    const DescriptionRecord source{"src.jpg", "copied text", "\x04" "A0000000000000"};
    // A.JPG meets the existing a.jpg without regard to case, so that record is changed and the
    // count comes to three: a.jpg, keep.jpg and new.jpg. With false as its last argument
    // TransferredRecord leaves the source's section behind; with true, as for b.jpg below, the
    // section goes along.
    ASSERT_TRUE(DescriptionFile::MergeIntoFolder(
        path_.c_str(), {TransferredRecord(source, "A.JPG", false), TransferredRecord(source, "new.jpg", false)},
        false, false));
    DescriptionTable merged;
    ASSERT_TRUE(DescriptionFile::ReadFolder(path_.c_str(), false, &merged));
    ASSERT_EQ(merged.Count(), 3u);
    EXPECT_EQ(merged.Find("a.jpg")->text, "copied text");
    EXPECT_EQ(merged.Find("a.jpg")->sections, "\x04" "A1028001e01882");
    EXPECT_EQ(merged.Find("new.jpg")->text, "copied text");
    EXPECT_TRUE(merged.Find("new.jpg")->sections.empty());

    // A name without a record is not an error, and removing from a missing file succeeds too. When
    // the last record goes, the file goes with it.
    ASSERT_TRUE(DescriptionFile::RemoveFromFolder(path_.c_str(), {"A.jpg", "NEW.JPG", "absent.jpg"}, false, false));
    EXPECT_EQ(Bytes(path_), "keep.jpg kept\r\n");
    ASSERT_TRUE(DescriptionFile::RemoveFromFolder(path_.c_str(), {"keep.jpg"}, false, false));
    EXPECT_FALSE(Exists(path_));
    EXPECT_TRUE(DescriptionFile::RemoveFromFolder(path_.c_str(), {"keep.jpg"}, false, false));

    // Copying into a folder without descriptions creates its file.
    ASSERT_TRUE(DescriptionFile::MergeIntoFolder(path_.c_str(), {TransferredRecord(source, "b.jpg", true)}, true,
                                                 false));
    EXPECT_EQ(Bytes(path_), "b.jpg copied text\x04" "A0000000000000\r\n");
    EXPECT_TRUE(Hidden(path_));
}

TEST_F(DescriptionFileTest, ImageInfoLineFollowsTheFilesSizeAndTime) {
    // A described-by-size-only file keeps a line holding just its record, and
    // the record goes stale when the file changes.
    const std::string image = folder_ + "\\shot.jpg";
    Put(image, "0123456789");
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA(image.c_str(), GetFileExInfoStandard, &data));
    FILETIME local;
    // The facts are built from the local write time, so the same conversion is needed again before
    // the later comparison.
    FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
    const FileFacts facts = FileFactsOf(data.nFileSizeLow, local);

    DescriptionTable table;
    DescriptionRecord record{"shot.jpg", "", ""};
    SetSection(&record.sections, kImageInfoKey, FormatImageInfo(CachedImageInfo{0, 320, 200, 24}, facts).c_str());
    table.Add(record);
    ASSERT_TRUE(DescriptionFile::WriteFolder(table, path_.c_str(), false, false));
    // rfind with position 0 asks whether the line starts with this text. The image's numbers
    // appear in hex: 320 is 0140, 200 is 00c8 and 24 is 18. What follows depends on the facts of
    // the file just written, so it is not compared.
    EXPECT_EQ(Bytes(path_).rfind("shot.jpg \x04" "A1014000c818", 0), 0u);

    DescriptionTable back;
    ASSERT_TRUE(DescriptionFile::ReadFolder(path_.c_str(), false, &back));
    CachedImageInfo info;
    EXPECT_EQ(ReadImageInfo(back.Find("shot.jpg")->sections, facts, &info), ImageInfoState::Valid);
    EXPECT_EQ(info.width, 320);

    // The file grows from 10 to 12 bytes, so the record is stale even if both writes get the same
    // time stamp.
    Put(image, "0123456789ab");
    ASSERT_TRUE(GetFileAttributesExA(image.c_str(), GetFileExInfoStandard, &data));
    FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
    EXPECT_EQ(ReadImageInfo(back.Find("shot.jpg")->sections, FileFactsOf(data.nFileSizeLow, local), &info),
              ImageInfoState::Stale);
}

}  // namespace
