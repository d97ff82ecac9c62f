// The thumbnail database on Wine's compound files: the new file's layout,
// folder chains and element names, index round trips, thumbnail streams in
// their three forms, refusal of small thumbnails, rename and removal, and
// files that are not ours.
#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "filedata/thumbnail_database.h"
#include "imagelib/image.h"
#include "tests/filedata/stored_stream.h"

namespace {

// Drives ThumbnailDatabase on a real file and checks the outcome through its own calls or by
// opening the compound file directly. The usual path is OpenFile, OpenFolder, work on the folder,
// its release, CloseFile, and then the direct look, which asks for exclusive access and so needs
// the database closed. The fixture supplies the file path, the database object and COM, and some
// tests damage or replace the file between two OpenFile calls to see what is refused and what is
// merely ignored.
constexpr DWORD kReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;

std::wstring Wide(const std::string& text) {
    std::wstring out(text.size() + 1, L'\0');
    // With a length of -1 the returned count includes the terminator, so "abc" gives 4 and the
    // string is cut to 3.
    out.resize(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &out[0],
                                                       static_cast<int>(out.size())) - 1));
    return out;
}

// A thumbnail-sized picture of the given depth with a few colours.
Image Picture(int width, int height, int bits) {
    RgbTriple palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = RgbTriple{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 77};
    Image image;
    // The palette size follows the depth: 4 bits give 16 colours, 8 bits give 256, and 24 bits
    // give 0 because direct colour needs no table. No pixels are passed; the loop below fills them
    // in.
    EXPECT_TRUE(image.FromPixels(width, height, bits, nullptr, 1.0, palette, bits <= 8 ? (1 << bits) : 0));
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image.Row(y);
        // Runs over the bytes of a row, not its pixels, whatever the depth. The cast wraps at 256:
        // x = 40, y = 0 gives 280, stored as 24.
        for (int x = 0; x < image.Stride(); ++x) row[x] = static_cast<uint8_t>(x * 7 + y * 3);
    }
    return image;
}

// Gives each test its own file and a database that starts closed. COM is up from SetUp to
// TearDown, so storage interfaces held by a test must be released within its body; ComPtr locals
// are, since the body ends before TearDown runs.
class ThumbnailDatabaseTest : public testing::Test {
protected:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // The process id keeps parallel runs apart, and the test's name keeps the tests of one run
        // apart.
        path_ = std::string(temp) + "pixora-db-" + std::to_string(GetCurrentProcessId()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name() + ".qid";
        // A file left by a run that ended early would otherwise be opened in place of a new one.
        DeleteFileA(path_.c_str());
    }
    void TearDown() override {
        // Closed explicitly because the member is destroyed only after CoUninitialize, too late
        // for storage interfaces, and because the file is to be deleted next.
        database_.CloseFile();
        DeleteFileA(path_.c_str());
        CoUninitialize();
    }

    // Uses EXPECT, as the ASSERT macros work only in functions returning void. A failure is
    // recorded but does not stop the test, so a null pointer can come back.
    std::unique_ptr<ThumbnailFolder> Folder(const char* folder) {
        std::unique_ptr<ThumbnailFolder> opened;
        EXPECT_EQ(database_.OpenFolder(folder, &opened), S_OK) << folder;
        return opened;
    }

    // The size of a stream of the file, read past the database code.
    bool StreamSize(const std::vector<std::wstring>& path, ULONGLONG* size) const {
        return StoredStreamSize(path_, path, size);
    }

    // Binary mode keeps line ends and control bytes unchanged, so two results can be compared byte
    // for byte.
    std::string Bytes() const {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    std::string path_;
    ThumbnailDatabase database_;
};

TEST_F(ThumbnailDatabaseTest, NewFileHoldsInfoLocalAndRemovable) {
    ASSERT_EQ(database_.OpenFile(path_.c_str()), S_OK);
    ASSERT_EQ(database_.CloseFile(), S_OK);

    ComPtr<IStorage> root;
    ASSERT_EQ(StgOpenStorage(Wide(path_).c_str(), nullptr, kReadMode, nullptr, 0, root.put()), S_OK);
    ComPtr<IEnumSTATSTG> elements;
    ASSERT_EQ(root->EnumElements(0, nullptr, 0, elements.put()), S_OK);
    std::vector<std::pair<std::wstring, DWORD>> found;
    STATSTG stat{};
    while (elements->Next(1, &stat, nullptr) == S_OK) {
        found.emplace_back(stat.pwcsName, stat.type);
        // Each name is allocated by the enumerator and owned by the caller; it is freed once found
        // holds its own copy.
        CoTaskMemFree(stat.pwcsName);
    }
    // The enumeration promises no order, so sorting is what makes the checks by position below
    // valid.
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], std::make_pair(std::wstring(L"Info"), DWORD{STGTY_STREAM}));
    EXPECT_EQ(found[1], std::make_pair(std::wstring(L"Local"), DWORD{STGTY_STORAGE}));
    EXPECT_EQ(found[2], std::make_pair(std::wstring(L"Removable"), DWORD{STGTY_STORAGE}));
    ComPtr<IStream> info;
    ASSERT_EQ(root->OpenStream(L"Info", nullptr, kReadMode, 0, info.put()), S_OK);
    // Twice the expected length, so that a longer stream would show as a read count above 4.
    uint8_t value[8] = {};
    ULONG read = 0;
    info->Read(value, sizeof value, &read);
    ASSERT_EQ(read, 4u);
    EXPECT_EQ(value[0], 100);
    // The value is a little-endian 100. Joining the upper three bytes with "or" gives 0 only if
    // each of them is 0.
    EXPECT_EQ(value[1] | value[2] | value[3], 0);

    // Opening it again keeps it as it is.
    info.reset();
    elements.reset();
    // The root was opened with exclusive sharing, so OpenFile could not have the file while it is
    // held.
    root.reset();
    ASSERT_EQ(database_.OpenFile(path_.c_str()), S_OK);
}

TEST_F(ThumbnailDatabaseTest, FolderChainAndStreamNames) {
    ASSERT_EQ(database_.OpenFile(path_.c_str()), S_OK);
    auto folder = Folder("C:\\Photos");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->WriteThumbnail("Beach.JPG", Picture(70, 50, 24), 0), S_OK);
    ThumbnailEntry entry;
    entry.name = "Beach.JPG";
    entry.kind = 0;
    folder->Store(entry);
    EXPECT_EQ(folder->SaveIndex(), S_OK);
    EXPECT_EQ(folder->Close(), S_OK);
    database_.CloseFile();

    ULONGLONG size = 0;
    EXPECT_TRUE(StreamSize({L"Local", L"c|", L"photos", L"beach*jpg"}, &size));
    // Quality 0 stores an uncompressed bitmap in spite of the .JPG name, so the stream must exceed
    // its pixels alone, 70 * 50 * 3 = 10500 bytes.
    EXPECT_GT(size, 70u * 50 * 3);
    EXPECT_TRUE(StreamSize({L"Local", L"c|", L"photos", L"Index"}, &size));

    // A layout kept for an outside reader (the compound-file check).
    if (const char* keep = std::getenv("PIXORA_DB_LAYOUT_OUT")) {
        // FALSE lets the copy replace one from an earlier run.
        EXPECT_TRUE(CopyFileA(path_.c_str(), keep, FALSE));
    }
}

TEST_F(ThumbnailDatabaseTest, FoldersMapToTheirChains) {
    // In the last case the letters are lowered, the colon becomes "|", the dot "*" and the
    // exclamation mark "?". A drive's root has no folder level, so its thumbnail lies directly in
    // "c|", beside the "photos" storage made by the first case.
    const struct {
        const char* folder;
        std::vector<std::wstring> stream;
    } cases[] = {
        {"C:\\Photos\\2008", {L"Local", L"c|", L"photos", L"2008", L"a*jpg"}},
        {"C:\\", {L"Local", L"c|", L"a*jpg"}},
        {"\\\\server\\Share\\dir", {L"Local", L"server", L"share", L"dir", L"a*jpg"}},
        {"Z:\\My.Pictures!", {L"Local", L"z|", L"my*pictures?", L"a*jpg"}},
    };
    ASSERT_EQ(database_.OpenFile(path_.c_str()), S_OK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // Released at the end of each round, before the next folder opens; the first two cases
        // both go through "c|".
        auto folder = Folder(c.folder);
        ASSERT_TRUE(folder);
        EXPECT_EQ(folder->WriteThumbnail("A.JPG", Picture(8, 8, 24), 0), S_OK);
    }
    database_.CloseFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        ULONGLONG size = 0;
        EXPECT_TRUE(StreamSize(c.stream, &size));
    }
}

TEST_F(ThumbnailDatabaseTest, IndexSurvivesClosingAndReopening) {
    ASSERT_EQ(database_.OpenFile(path_.c_str()), S_OK);
    const std::string longName(40, 'x');
    {
        auto folder = Folder("C:\\data\\index");
        ASSERT_TRUE(folder);
        ThumbnailEntry image;
        image.name = "a.jpg";
        image.description = "sunset";
        image.stamp = 1234;
        image.kind = 0;
        image.hasImageData = true;
        image.colorClass = 24;
        image.width = 640;
        image.height = 480;
        folder->Store(image);
        ThumbnailEntry other;
        other.name = longName + ".jpg";  // no stream can be named after it, but it is listed
        other.kind = -1;
        folder->Store(other);
        // With its extension the name has 44 characters, too many for an element, so the write
        // fails. The index holds names as plain text and is not bound by that limit.
        EXPECT_LT(folder->WriteThumbnail(other.name.c_str(), Picture(8, 8, 24), 0), 0);
        EXPECT_EQ(folder->SaveIndex(), S_OK);
    }  // closed with the object
    database_.CloseFile();

    ASSERT_EQ(database_.OpenFile(path_.c_str()), S_OK);
    auto folder = Folder("C:\\data\\index");
    ASSERT_TRUE(folder);
    // This is a new folder object on a reopened file, so the entries looked up below can only come
    // from the stream that SaveIndex wrote.
    ASSERT_EQ(folder->LoadIndex(), S_OK);
    ThumbnailEntry back;
    ASSERT_TRUE(folder->Lookup("a.jpg", &back));
    EXPECT_EQ(back.description, "sunset");
    EXPECT_EQ(back.stamp, 1234u);
    EXPECT_EQ(back.width, 640);
    ASSERT_TRUE(folder->Lookup((longName + ".jpg").c_str(), &back));
    EXPECT_EQ(back.kind, -1);

    // A folder never saved has no index: loading fails and leaves nothing.
    // (One folder at a time: chains share their upper storages.)
    folder.reset();
    auto fresh = Folder("C:\\data\\never");
    ASSERT_TRUE(fresh);
    // Opening a folder not seen before succeeds; it is LoadIndex that reports the absence of an
    // index.
    EXPECT_LT(fresh->LoadIndex(), 0);
    EXPECT_EQ(fresh->Table().Count(), 0u);
}

TEST_F(ThumbnailDatabaseTest, ThumbnailFormsAndTheirStreams) {
    ASSERT_EQ(database_.OpenFile(path_.c_str()), S_OK);
    auto folder = Folder("C:\\forms");
    ASSERT_TRUE(folder);
    const struct {
        const char* name;
        int bits;
        int quality;
        bool stored;
        const char* magic;
    } cases[] = {
        {"bmp.bmp", 24, 0, true, "BM"},
        {"bmp4.bmp", 4, 0, true, "BM"},
        {"jpeg.jpg", 24, 65, true, "\xff\xd8"},
        {"jpeg8.jpg", 8, 65, true, "\xff\xd8"},
        {"gif.gif", 4, 65, false, nullptr},  // the GIF writer takes only 8 bits: not cached
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HRESULT hr = folder->WriteThumbnail(c.name, Picture(40, 30, c.bits), c.quality);
        EXPECT_EQ(SUCCEEDED(hr), c.stored);
        Image back;
        ThumbnailRead read;
        // Asking for exactly the size written rules out both the refusal of small thumbnails and
        // the fitting down, so 40 by 30 must come back.
        read.width = 40;
        read.height = 30;
        read.displayBits = 24;
        // Reading must agree with writing: a thumbnail that was refused must not be readable
        // afterwards.
        EXPECT_EQ(SUCCEEDED(folder->ReadThumbnail(c.name, read, &back)), c.stored);
        if (c.stored) {
            EXPECT_EQ(back.Width(), 40);
            EXPECT_EQ(back.Height(), 30);
        }
    }
    folder->Close();
    database_.CloseFile();
    ULONGLONG size = 0;
    // A refused write must not leave even an empty stream behind.
    EXPECT_FALSE(StreamSize({L"Local", L"c|", L"forms", L"gif*gif"}, &size));
    EXPECT_TRUE(StreamSize({L"Local", L"c|", L"forms", L"jpeg*jpg"}, &size));
}

TEST_F(ThumbnailDatabaseTest, RewrittenStreamIsCutToItsNewLength) {
    ASSERT_EQ(database_.OpenFile(path_.c_str()), S_OK);
    auto folder = Folder("C:\\cut");
    ASSERT_TRUE(folder);
    // The larger picture goes first, 14 + 40 + 160 * 3 * 120 = 57654 bytes, so that the second
    // write has an old tail to cut off.
    ASSERT_EQ(folder->WriteThumbnail("a.bmp", Picture(160, 120, 24), 0), S_OK);
    ASSERT_EQ(folder->WriteThumbnail("a.bmp", Picture(16, 12, 24), 0), S_OK);
    folder->Close();
    database_.CloseFile();
    ULONGLONG size = 0;
    ASSERT_TRUE(StreamSize({L"Local", L"c|", L"cut", L"a*bmp"}, &size));
    // The sum is 54 + 576 = 630 bytes. Rows of 48 bytes are already a multiple of four, so the
    // bitmap has no padding to count.
    EXPECT_EQ(size, 14u + 40 + 16 * 3 * 12);  // file header, info header, rows of 48 bytes
}

TEST_F(ThumbnailDatabaseTest, SmallThumbnailsAreRefusedLargerOnesFitted) {
    ASSERT_EQ(database_.OpenFile(path_.c_str()), S_OK);
    auto folder = Folder("C:\\sizes");
    ASSERT_TRUE(folder);
    ASSERT_EQ(folder->WriteThumbnail("p.jpg", Picture(70, 50, 24), 0), S_OK);
    // The stored picture is 70 by 50. It is refused only when the request exceeds it in both
    // directions, as 100 > 70 and 80 > 50; one matching side is enough to use it. It is never
    // enlarged, and a smaller request shrinks it in proportion, so 35 by 25 halves both sides.
    const struct {
        int width, height;
        bool used;
        int outWidth, outHeight;
    } cases[] = {
        {70, 50, true, 70, 50},
        {100, 80, false, 0, 0},  // larger in both directions: to be rebuilt
        {70, 80, true, 70, 50},  // as wide: still used
        {100, 50, true, 70, 50},
        {35, 25, true, 35, 25},  // fitted down
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ThumbnailRead read;
        read.width = c.width;
        read.height = c.height;
        read.displayBits = 24;
        Image out;
        const HRESULT hr = folder->ReadThumbnail("p.jpg", read, &out);
        if (!c.used) {
            // Compared with the exact code, so that a missing or unreadable stream cannot pass for
            // a small one.
            EXPECT_EQ(hr, kThumbnailTooSmall);
            continue;
        }
        ASSERT_EQ(hr, S_OK);
        EXPECT_EQ(out.Width(), c.outWidth);
        EXPECT_EQ(out.Height(), c.outHeight);
    }
}

TEST_F(ThumbnailDatabaseTest, RenameAndRemove) {
    ASSERT_EQ(database_.OpenFile(path_.c_str()), S_OK);
    auto folder = Folder("C:\\moves");
    ASSERT_TRUE(folder);
    ASSERT_EQ(folder->WriteThumbnail("old.jpg", Picture(20, 20, 24), 0), S_OK);
    ASSERT_EQ(folder->WriteThumbnail("taken.jpg", Picture(30, 30, 24), 0), S_OK);
    EXPECT_EQ(folder->RenameThumbnail("old.jpg", "taken.jpg"), S_OK);  // replaces the other
    ThumbnailRead read;
    read.width = read.height = 100;
    read.displayBits = 24;
    Image out;
    EXPECT_LT(folder->ReadThumbnail("old.jpg", read, &out), 0);
    // At 100 by 100 the stored 20 by 20 picture would be refused as too small, so the request is
    // lowered to its size.
    read.width = read.height = 20;
    ASSERT_EQ(folder->ReadThumbnail("taken.jpg", read, &out), S_OK);
    EXPECT_EQ(out.Width(), 20);

    EXPECT_GE(folder->RemoveThumbnail("taken.jpg"), 0);
    EXPECT_LT(folder->ReadThumbnail("taken.jpg", read, &out), 0);
    // Removing or renaming a thumbnail that does not exist counts as success, so callers need not
    // look for it first.
    EXPECT_GE(folder->RemoveThumbnail("never.jpg"), 0);
    EXPECT_GE(folder->RenameThumbnail("never.jpg", "x.jpg"), 0);
}

TEST_F(ThumbnailDatabaseTest, GarbageStreamsAndIndexesFailQuietly) {
    ASSERT_EQ(database_.OpenFile(path_.c_str()), S_OK);
    // Opening the folder creates the storages Local, "c|" and junk, which the block below then
    // opens by name.
    Folder("C:\\junk")->Close();
    database_.CloseFile();
    {
        // Foreign bytes where the index and a thumbnail belong.
        ComPtr<IStorage> root, local, drive, junk;
        const DWORD mode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
        // The root is transacted, so the changes made below reach the file only with its own
        // commit.
        ASSERT_EQ(StgOpenStorage(Wide(path_).c_str(), nullptr, mode | STGM_TRANSACTED, nullptr, 0, root.put()),
                  S_OK);
        ASSERT_EQ(root->OpenStorage(L"Local", nullptr, mode, nullptr, 0, local.put()), S_OK);
        ASSERT_EQ(local->OpenStorage(L"c|", nullptr, mode, nullptr, 0, drive.put()), S_OK);
        ASSERT_EQ(drive->OpenStorage(L"junk", nullptr, mode, nullptr, 0, junk.put()), S_OK);
        const struct {
            const wchar_t* name;
            // The strings with zero bytes are built with an explicit length, as construction from
            // a plain literal would stop at the first zero. The index bytes claim 5 records and
            // give the first a length of 0x7FFFFFFF, far past the end of the 8-byte stream.
            std::string bytes;
        } streams[] = {
            {L"Index", std::string("\x05\x00\x00\x00\xff\xff\xff\x7f", 8)},
            {L"a*jpg", std::string("\xff\xd8\xff\xe0 not really a jpeg")},
            {L"b*bmp", std::string("BM\x10\x00\x00\x00", 6)},
            {L"c*gif", std::string()},
        };
        for (const auto& s : streams) {
            ComPtr<IStream> stream;
            ASSERT_EQ(junk->CreateStream(s.name, STGM_CREATE | mode, 0, 0, stream.put()), S_OK);
            ULONG written = 0;
            stream->Write(s.bytes.data(), static_cast<ULONG>(s.bytes.size()), &written);
        }
        // The commits go from the innermost storage outwards, because each passes its changes only
        // to its parent and the root's commit is the one that writes the file.
        junk->Commit(STGC_DEFAULT);
        drive->Commit(STGC_DEFAULT);
        local->Commit(STGC_DEFAULT);
        ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    }
    ASSERT_EQ(database_.OpenFile(path_.c_str()), S_OK);
    auto folder = Folder("C:\\junk");
    ASSERT_TRUE(folder);
    // An index that is present but damaged loads successfully with no entries, unlike a missing
    // one, for which LoadIndex fails.
    EXPECT_EQ(folder->LoadIndex(), S_OK);
    EXPECT_EQ(folder->Table().Count(), 0u);
    ThumbnailRead read;
    read.displayBits = 24;
    for (const char* name : {"a.jpg", "b.bmp", "c.gif"}) {
        SCOPED_TRACE(name);
        Image out;
        EXPECT_LT(folder->ReadThumbnail(name, read, &out), 0);
        // A failed read must not hand back a partly decoded picture.
        EXPECT_TRUE(out.Empty());
    }
}

TEST_F(ThumbnailDatabaseTest, FilesThatAreNotOursAreLeftAlone) {
    // Each is refused, and its bytes stay as they were.
    const auto refused = [this](const char* label) {
        SCOPED_TRACE(label);
        const std::string before = Bytes();
        EXPECT_LT(database_.OpenFile(path_.c_str()), 0);
        // A refusal must also leave the object closed, ready for another OpenFile; the later steps
        // reuse the same database.
        EXPECT_FALSE(database_.IsOpen());
        EXPECT_EQ(Bytes(), before);
    };
    // The temporary stream ends with this statement, which flushes and closes the file before it
    // is opened below.
    std::ofstream(path_, std::ios::binary) << "just some text, not a compound file\r\n";
    refused("text file");

    DeleteFileA(path_.c_str());
    {
        // The block releases both interfaces before the check. Otherwise the refusal could come
        // from the file being in use and not from its contents.
        ComPtr<IStorage> other;
        ASSERT_EQ(StgCreateDocfile(Wide(path_).c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                   other.put()),
                  S_OK);
        ComPtr<IStream> stream;
        other->CreateStream(L"WordDocument", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                            stream.put());
    }
    refused("another program's compound file");

    DeleteFileA(path_.c_str());
    ASSERT_EQ(database_.OpenFile(path_.c_str()), S_OK);
    database_.CloseFile();
    const std::string whole = Bytes();
    // 700 bytes keep the whole 512-byte header with its signature, so the file still begins like a
    // compound file and the damage lies in what follows.
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << whole.substr(0, 700);
    refused("truncated database");

    std::ofstream(path_, std::ios::binary | std::ios::trunc) << whole;
    // Share mode 0 shuts out every other open. The contents are whole again, so the lock alone
    // causes the refusal, and the same file opens once the handle is closed.
    HANDLE held = CreateFileA(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    refused("held by someone else");
    CloseHandle(held);
    EXPECT_EQ(database_.OpenFile(path_.c_str()), S_OK);
}

TEST_F(ThumbnailDatabaseTest, FolderNeedsAnOpenFile) {
    std::unique_ptr<ThumbnailFolder> folder;
    // OpenFile has not been called yet; the call must fail and leave the pointer null.
    EXPECT_LT(database_.OpenFolder("C:\\x", &folder), 0);
    EXPECT_FALSE(folder);
    // A folder component too long for an element leaves the folder uncached.
    ASSERT_EQ(database_.OpenFile(path_.c_str()), S_OK);
    // Forty letters get no element name. Leaving that level out would mix the folder's thumbnails
    // with its parent's, so the whole open fails.
    EXPECT_LT(database_.OpenFolder(("C:\\" + std::string(40, 'd')).c_str(), &folder), 0);
    EXPECT_FALSE(folder);
}

TEST_F(ThumbnailDatabaseTest, DefaultPathIsBesideTheProgram) {
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string expected = program;
    // Cuts after the last backslash and keeps it, so the file name can be appended directly:
    // "C:\bin\t.exe" leaves "C:\bin\".
    expected.erase(expected.find_last_of('\\') + 1);
    EXPECT_EQ(ThumbnailDatabase::PathFor(""), expected + "image_db.qid");
    EXPECT_EQ(ThumbnailDatabase::PathFor(nullptr), expected + "image_db.qid");
    // A path that is given comes back unchanged; only null and empty select the default.
    EXPECT_EQ(ThumbnailDatabase::PathFor("D:\\cache.qid"), "D:\\cache.qid");
}

}  // namespace
