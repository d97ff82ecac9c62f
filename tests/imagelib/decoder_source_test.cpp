// The decoder's source I/O: opening, reading and seeking over file names,
// slices of open files, memory blocks and resources, with their errors.
#include <gtest/gtest.h>

#include <numeric>

#include "tests/fixtures/byte_writer.h"
#include "tests/imagelib/decoder_test_support.h"

using namespace decoder_test;

namespace {

// 100 bytes: the synthetic header, then bytes 4..99 equal to their offset.
std::vector<uint8_t> HundredBytes() {
    std::vector<uint8_t> payload(96);
    // Counting from 4 makes up for the four header bytes, so a byte read at offset 74 is 74.
    // Offsets 0 to 3 hold the header instead.
    std::iota(payload.begin(), payload.end(), uint8_t{4});
    return SyntheticFile(payload);
}

// Memory sources and the resource table keep a pointer into this vector, so it has to be one
// object that lives until the program ends. Being local, it is also built on first use, whichever
// initializer asks first.
const std::vector<uint8_t>& Data() {
    static const std::vector<uint8_t> data = HundredBytes();
    return data;
}

std::string DataFile() {
    static const std::string path = [] {
        const std::string p = FixturePath("decoder_source_hundred.bin");
        WriteFileBytes(p, Data());
        return p;
    }();
    return path;
}

#ifndef _WIN32
const NativeResource kResources[] = {{"PICTURE", Data().data(), Data().size()}};
const NativeModule kModule = {kResources, 1};
#endif

// One decoder over each kind of block source holding Data().
class BlockSource : public ::testing::TestWithParam<SourceType> {
protected:
    void SetUp() override {
        ImageSource s;
        s.type = GetParam();
        switch (GetParam()) {
            case SourceType::Memory:
                s = MemoryOf(Data());
                break;
            case SourceType::FileSlice:
                // The slice sits 7 bytes into a file with other bytes around it.
                {
                    // The filler 0xEE is 238, a value that occurs nowhere in Data(), so a read
                    // that strays outside the slice is noticed.
                    std::vector<uint8_t> file(7, 0xEE);
                    file.insert(file.end(), Data().begin(), Data().end());
                    file.insert(file.end(), 5, 0xEE);
                    path_ = FixturePath("decoder_source_slice.bin");
                    ASSERT_TRUE(WriteFileBytes(path_, file));
                    handle_ = OpenHandle(path_);
                    s.file = handle_;
                    s.offset = 7;
                    s.length = static_cast<int64_t>(Data().size());
                }
                break;
            case SourceType::Resource:
#ifdef _WIN32
                // Skipping in SetUp keeps the test body from running with a null decoder_.
                // TearDown still runs and copes with it, as resetting a null pointer does nothing
                // and path_ is empty.
                GTEST_SKIP() << "the test program carries no RCDATA resource";
#else
                s.module = const_cast<NativeModule*>(&kModule);
                s.resourceName = "PICTURE";
#endif
                break;
            default:
                break;
        }
        decoder_ = std::make_unique<SyntheticDecoder>(s, Format{}, [](int, uint8_t*) {});
        ASSERT_TRUE(decoder_->Open()) << decoder_->LastError();
        // The header check in Open has consumed 4 bytes. Positions count from the start of the
        // block, so the slice reports 4 as well, not 11.
        EXPECT_EQ(decoder_->At(), 4);
        EXPECT_EQ(decoder_->Length(), 100);
    }
    void TearDown() override {
        // The decoder goes first, while the handle it reads through is still open. The handle
        // belongs to the test, and path_ is set for the slice alone, the one source here that has
        // a handle.
        decoder_.reset();
        if (!path_.empty()) CloseHandleOf(handle_);
    }

    std::unique_ptr<SyntheticDecoder> decoder_;
    std::string path_;
    gfx::FileHandle handle_{};
};

// One seek: the decoder is first placed at from, then moved by offset relative to origin (0 start,
// 1 current, 2 end). expected is the position afterwards, which for a refused seek is still from.
struct SeekCase {
    int64_t from;
    int64_t offset;
    int origin;
    bool ok;
    int64_t expected;
};

// The limits differ by origin. From the start or the current place, targets 0 to 99 are accepted
// and 100 is refused. From the end, offset 0 is accepted and gives 100, but -100 is refused
// although 0 can be reached the other ways. Any other origin, such as 3, fails.
const SeekCase kSeekCases[] = {
    {0, 0, 0, true, 0},     {0, 99, 0, true, 99},     {0, 100, 0, false, 0},  {0, -1, 0, false, 0},
    {50, 10, 1, true, 60},  {50, -50, 1, true, 0},    {50, -51, 1, false, 50}, {50, 50, 1, false, 50},
    {0, -26, 2, true, 74},  {0, 0, 2, true, 100},     {0, 1, 2, false, 0},    {0, -100, 2, false, 0},
    {0, 0, 3, false, 0},
};

TEST_P(BlockSource, SeekStaysInsideTheBlock) {
    for (const SeekCase& c : kSeekCases) {
        ASSERT_TRUE(decoder_->Seek(c.from, 0));
        int64_t at = -1;
        const bool ok = decoder_->Seek(c.offset, c.origin, &at);
        EXPECT_EQ(ok, c.ok) << c.from << " " << c.offset << " " << c.origin;
        // A successful seek also clears the error left by the refused one before it.
        EXPECT_EQ(decoder_->LastError(), c.ok ? imgerr::kNone : imgerr::kSeekFailure);
        EXPECT_EQ(decoder_->At(), c.expected) << c.from << " " << c.offset << " " << c.origin;
        if (ok) {
            EXPECT_EQ(at, c.expected);
        }
        // Position 100 is a valid place to stand but has no byte to read.
        if (ok && c.expected < 100) {
            uint8_t byte = 0;
            ASSERT_TRUE(decoder_->Read(&byte, 1));
            EXPECT_EQ(byte, Data()[static_cast<size_t>(c.expected)]);
        }
    }
}

TEST_P(BlockSource, ShortReadsGiveWhatIsLeftAndError5) {
    ASSERT_TRUE(decoder_->Seek(95, 0));
    uint8_t buffer[10] = {};
    // A preset value that no read here can return, which shows that Read fills in the count even
    // when it fails.
    size_t got = 99;
    EXPECT_FALSE(decoder_->Read(buffer, sizeof buffer, &got));
    EXPECT_EQ(decoder_->LastError(), imgerr::kTruncated);
    EXPECT_EQ(got, 5u);
    EXPECT_EQ(buffer[0], 95);
    EXPECT_EQ(buffer[4], 99);
    EXPECT_EQ(decoder_->At(), 100);
    // At the end, a read fails with the same error and a count of 0; the count tells a partial
    // read from an empty one.
    EXPECT_FALSE(decoder_->Read(buffer, 1, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(decoder_->LastError(), imgerr::kTruncated);

    ASSERT_TRUE(decoder_->Seek(-10, 2));
    // From 90, ten bytes reach exactly to the end. That is a full read, not a truncated one, and
    // it resets the error.
    EXPECT_TRUE(decoder_->Read(buffer, sizeof buffer, &got));
    EXPECT_EQ(got, 10u);
    EXPECT_EQ(decoder_->LastError(), imgerr::kNone);
}

INSTANTIATE_TEST_SUITE_P(Sources, BlockSource,
                         ::testing::Values(SourceType::Memory, SourceType::FileSlice, SourceType::Resource),
                         [](const auto& info) {
                             switch (info.param) {
                                 case SourceType::Memory: return std::string("Memory");
                                 case SourceType::FileSlice: return std::string("FileSlice");
                                 default: return std::string("Resource");
                             }
                         });

// The source only borrows the handle. Each test closes it itself, after its last use of the
// decoder.
ImageSource SliceOf(gfx::FileHandle handle, int64_t offset, int64_t length) {
    ImageSource s;
    s.type = SourceType::FileSlice;
    s.file = handle;
    s.offset = offset;
    s.length = length;
    return s;
}

TEST(SliceSource, FindsItsPlaceAgainWhenTheCallerMovedTheHandle) {
    gfx::FileHandle h = OpenHandle(DataFile());
    SyntheticDecoder decoder(SliceOf(h, 0, 100), Format{}, nullptr);
    ASSERT_TRUE(decoder.Open());
    MoveHandle(h, 60);  // the owner of the handle reads elsewhere
    uint8_t byte = 0;
    ASSERT_TRUE(decoder.Read(&byte, 1));
    // The handle stood at 60, so reading straight on would have given 60. The decoder keeps its
    // own position and moves the handle back to it before reading.
    EXPECT_EQ(byte, 4);
    EXPECT_EQ(decoder.At(), 5);

    // Close keeps the caller's handle open and rewinds the slice.
    decoder.Close();
    EXPECT_EQ(decoder.At(), 0);
    MoveHandle(h, 10);
    uint8_t again = 0;
    ASSERT_TRUE(decoder.Read(&again, 1));
    EXPECT_EQ(again, 'S');
    CloseHandleOf(h);
}

TEST(SliceSource, ReportsTheFilesOwnFailures) {
    // A slice longer than the file: the file ends first.
    gfx::FileHandle h = OpenHandle(DataFile());
    // The slice claims 50 bytes from offset 90, but the file ends at 100. Its first bytes are 90,
    // 91 and 92, which do not match the header.
    SyntheticDecoder longer(SliceOf(h, 90, 50), Format{}, nullptr);
    ASSERT_FALSE(longer.Open());  // its header is not "SYN"
    EXPECT_EQ(longer.LastError(), imgerr::kBadImageHeader);
    uint8_t buffer[20];
    size_t got = 0;
    // A failed Open leaves the source usable: the slice can be rewound and read, and yields the 10
    // bytes the file really has.
    ASSERT_TRUE(longer.Seek(0, 0));
    EXPECT_FALSE(longer.Read(buffer, sizeof buffer, &got));
    EXPECT_EQ(longer.LastError(), imgerr::kTruncated);
    EXPECT_EQ(got, 10u);

    // A start the handle cannot seek to.
    SyntheticDecoder before(SliceOf(h, -5, 50), Format{}, nullptr);
    EXPECT_FALSE(before.Open());
    EXPECT_EQ(before.LastError(), imgerr::kSeekFailure);
    CloseHandleOf(h);

    // A handle that cannot be read.
    gfx::FileHandle writeOnly = OpenHandle(DataFile(), true);
    // The handle was opened for writing without truncating, so the shared data file stays intact.
    // Seeking works on it, and the failure comes from the read itself, which is reported
    // differently from a file that ends early.
    SyntheticDecoder unreadable(SliceOf(writeOnly, 0, 100), Format{}, nullptr);
    EXPECT_FALSE(unreadable.Open());
    EXPECT_EQ(unreadable.LastError(), imgerr::kReadFailure);
    CloseHandleOf(writeOnly);
}

// fileName points into the caller's string, so path must outlive the source. The tests therefore
// keep it in a local variable instead of passing a temporary.
ImageSource FileNamed(const std::string& path) {
    ImageSource s;
    s.type = SourceType::FileName;
    s.fileName = path.c_str();
    return s;
}

TEST(FileNameSource, ReadsSeeksAndFails) {
    const std::string path = DataFile();
    SyntheticDecoder decoder(FileNamed(path), Format{}, nullptr);
    ASSERT_TRUE(decoder.Open());
    EXPECT_EQ(decoder.Length(), 100);
    EXPECT_STREQ(decoder.FileName(), path.c_str());

    int64_t at = 0;
    ASSERT_TRUE(decoder.Seek(-26, 2, &at));
    EXPECT_EQ(at, 74);
    uint8_t buffer[30];
    size_t got = 0;
    // From 74 there are 26 bytes left of the 30 asked for; they are delivered although the call
    // fails.
    EXPECT_FALSE(decoder.Read(buffer, sizeof buffer, &got));
    EXPECT_EQ(decoder.LastError(), imgerr::kTruncated);
    EXPECT_EQ(got, 26u);
    EXPECT_EQ(buffer[0], 74);

    EXPECT_FALSE(decoder.Seek(-1, 0));
    EXPECT_EQ(decoder.LastError(), imgerr::kSeekFailure);

    // Opening again closes the handle left open and starts over.
    ASSERT_TRUE(decoder.Open());
    EXPECT_EQ(decoder.At(), 4);

    decoder.Close();
    // Close gives up the handle a file-name source opened for itself, so reading fails until the
    // next Open. A slice can be read on after Close, because its handle is the caller's.
    EXPECT_FALSE(decoder.Read(buffer, 1));
    EXPECT_EQ(decoder.LastError(), imgerr::kReadFailure);
}

TEST(FileNameSource, MissingFileIsError3) {
    const std::string path = FixturePath("decoder_source_no_such_file.bin");
    SyntheticDecoder decoder(FileNamed(path), Format{}, nullptr);
    EXPECT_FALSE(decoder.Open());
    // A file that cannot be opened has its own error, apart from one that opens but cannot be
    // read.
    EXPECT_EQ(decoder.LastError(), imgerr::kBadHeader);
    EXPECT_STREQ(ErrorText(decoder.LastError()), "Bad header");
}

TEST(ResourceSource, MissingResourceIsError3) {
    ImageSource s;
    s.type = SourceType::Resource;
    s.resourceName = "NO_SUCH_PICTURE";
#ifdef _WIN32
    s.module = ::GetModuleHandleA(nullptr);
#else
    s.module = const_cast<NativeModule*>(&kModule);
#endif
    SyntheticDecoder decoder(s, Format{}, nullptr);
    EXPECT_FALSE(decoder.Open());
    EXPECT_EQ(decoder.LastError(), imgerr::kBadHeader);
}

TEST(Sources, OpenReportsBadSourcesAndHeaders) {
    SyntheticDecoder unknown(ImageSource{}, Format{}, nullptr);
    EXPECT_FALSE(unknown.Open());
    // A default source names no kind of input, so Open and Read both refuse it as an invalid
    // operation.
    EXPECT_EQ(unknown.LastError(), imgerr::kInvalidOperation);
    uint8_t byte;
    EXPECT_FALSE(unknown.Read(&byte, 1));
    EXPECT_EQ(unknown.LastError(), imgerr::kInvalidOperation);

    const std::vector<uint8_t> other = {'G', 'I', 'F', '8', '9', 'a'};
    SyntheticDecoder notOurs(MemoryOf(other), Format{}, nullptr);
    EXPECT_FALSE(notOurs.Open());
    // Six bytes are enough for the 4-byte header read, so it is the comparison with "SYN" that
    // fails.
    EXPECT_EQ(notOurs.LastError(), imgerr::kBadImageHeader);

    const std::vector<uint8_t> two = {'S', 'Y'};
    SyntheticDecoder shorter(MemoryOf(two), Format{}, nullptr);
    EXPECT_FALSE(shorter.Open());
    // The two bytes match the start of the header, but the read comes up short. ReadHeader returns
    // without setting an error of its own, so the one from Read remains.
    EXPECT_EQ(shorter.LastError(), imgerr::kTruncated);

    ImageSource nothing;
    // A memory source without data is refused with the same error as a missing file or resource.
    nothing.type = SourceType::Memory;
    SyntheticDecoder missing(nothing, Format{}, nullptr);
    EXPECT_FALSE(missing.Open());
    EXPECT_EQ(missing.LastError(), imgerr::kBadHeader);
}

TEST(Sources, ReservedOperationAndPagesOfTheBase) {
    Fixture f(Format{}, nullptr);
    ASSERT_TRUE(f.decoder.Open());
    EXPECT_FALSE(f.decoder.ExtraOperation());
    EXPECT_EQ(f.decoder.LastError(), imgerr::kNotImplemented);
    // Page 0 can be selected even in a format without pages; page 3 does not exist.
    EXPECT_TRUE(f.decoder.SelectPage(0));
    EXPECT_FALSE(f.decoder.SelectPage(3));
    EXPECT_STREQ(ErrorText(f.decoder.LastError()), "The specified page does not exist");
}

}  // namespace
