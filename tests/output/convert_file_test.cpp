// Converting files through the platform-neutral core with a scripted host:
// names and existing-file rules, the source's removal, cancelling, bad
// sources and writer failures, the progress bar and the description seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/path_helpers.h"
#include "imagelib/image_document.h"
#include "output/convert_file.h"
#include "output/full_depth_load.h"
#include "output/picture_output.h"
#include "tests/fixtures/bmp_fixtures.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/output/convert_test_support.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace {

using convert_test::FilesIn;
using convert_test::Options;

// Says what a user would: answers questions, presses Cancel at a chosen bar
// position, and keeps every message and bar position.
class ScriptedHost : public ConvertHost {
public:
    // Returned by ShowsProgress(). Several tests run once with true and once with false, so that
    // both ways of converting must give the same files and outcomes.
    bool stepped = true;
    bool replaceAnswer = false;
    int cancelAtBar = -1;  // Cancel once the bar reaches this position
    // Holds file names without their folders, in the order of the calls, so a test can compare the
    // whole list with a literal.
    std::vector<std::string> messages;
    // Collects the positions from both ShowConverting() and SetBar(), so the first entry is
    // normally the position a file starts at.
    std::vector<int> bars;
    int questions = 0;

    bool ShowsProgress() const override { return stepped; }
    // Records the position but does not test it against cancelAtBar; a scripted cancel comes from
    // SetBar() alone.
    void ShowConverting(const std::string& source, const std::string& target, int position) override {
        messages.push_back("converting " + Name(source) + " -> " + Name(target));
        bars.push_back(position);
    }
    void SetBar(int position) override {
        bars.push_back(position);
        // Uses >= because the bar may jump past the chosen position. The flag then stays set until
        // ClearCancelled(), and the default of -1 turns the scripted cancel off.
        if (cancelAtBar >= 0 && position >= cancelAtBar) cancelled_ = true;
    }
    bool Cancelled() override { return cancelled_; }
    void ClearCancelled() override { cancelled_ = false; }
    bool ConfirmReplace(const std::string&) override {
        ++questions;
        return replaceAnswer;
    }
    void SourceUnreadable(const std::string& source) override { messages.push_back("unreadable " + Name(source)); }
    void OutputUnwritable(const std::string& target) override { messages.push_back("unwritable " + Name(target)); }
    void SourceNotRemoved(const std::string& source) override { messages.push_back("not removed " + Name(source)); }

    // Matches a whole message, not a part of one: "unreadable a.bmp" is found, "a.bmp" alone is
    // not.
    bool Said(const std::string& text) const {
        return std::find(messages.begin(), messages.end(), text) != messages.end();
    }
    // The file part under either separator (native paths use "/").
    static std::string Name(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

private:
    bool cancelled_ = false;
};

// A fresh, empty folder for one test.
std::string Folder(const std::string& name) {
    const std::string dir = FixturePath("convert_" + name);
    // The folder survives from one run to the next, so its files are deleted rather than the
    // folder itself. Creating it again below may then fail because it exists, which is why that
    // result is ignored.
    for (const std::string& file : FilesIn(dir)) std::remove((dir + "/" + file).c_str());
#ifdef _WIN32
    CreateDirectoryA(dir.c_str(), nullptr);
#else
    mkdir(dir.c_str(), 0755);
#endif
    return dir;
}

// Builds a 24-bit picture whose pixels all differ for up to 2^24 of them, because multiplying by
// an odd number is one-to-one in the low 24 bits. Pixel 0 is 0 and pixel 1 is 0x3779b1. A shifted
// row or column therefore shows up when pixels are compared.
std::vector<uint8_t> Bmp24(int width, int height) {
    std::vector<uint32_t> values(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint32_t>(i * 2654435761u) & 0xffffff;
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.pixels = StoreRows(values, width, height, 24, false);
    return BuildBmp(layout);
}

// Sets the size alone and leaves the other fixture fields at their defaults. Tests pick a size
// unlike that of the converted picture, so the width tells the two apart.
std::vector<uint8_t> Jpeg(int width, int height) {
    JpegFixture fixture;
    fixture.width = width;
    fixture.height = height;
    return MakeJpeg(fixture);
}

struct Probe {
    ImageKind kind;
    int width;
    int height;
};

// Calls Identify() and never loads the pixels, so a match proves the format and size but not that
// the picture decodes. A file that cannot be identified yields kFailed with size 0 x 0, which
// makes the caller's comparisons fail instead of stopping the test.
Probe ProbeFile(const std::string& path) {
    ImageDocument document(path.c_str());
    if (!document.Identify()) return {kind::kFailed, 0, 0};
    return {document.Kind(), document.Width(), document.Height()};
}

TEST(ConvertFile, BmpToJpegBesideTheSourceStepwiseAndInOneGo) {
    for (const bool stepped : {true, false}) {
        SCOPED_TRACE(stepped ? "stepped" : "in one go");
        const std::string dir = Folder(stepped ? "plain_stepped" : "plain_whole");
        ASSERT_TRUE(WriteFileBytes(dir + "/pic.bmp", Bmp24(300, 70)));
        ScriptedHost host;
        host.stepped = stepped;
        // The 200 is where this file's share of the bar begins; the checks below hold the bar to
        // 200 through 300. The empty last argument means that no description copier is supplied.
        EXPECT_EQ(ConvertOneFile(dir + "/pic.bmp", Options(kind::kJpeg, existing::kAsk), host, 200, {}),
                  ConvertOutcome::Converted);
        const Probe out = ProbeFile(dir + "/pic.jpg");
        EXPECT_EQ(out.kind, kind::kJpeg);
        EXPECT_EQ(out.width, 300);
        EXPECT_EQ(out.height, 70);
        // The extra parentheses are needed: the preprocessor would otherwise split the macro's
        // arguments at the comma inside the braces. Lists with one name do without them.
        EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"pic.bmp", "pic.jpg"}));
        EXPECT_EQ(host.messages, std::vector<std::string>{"converting pic.bmp -> pic.jpg"});
        // The bar stays within this file's span and never goes back.
        ASSERT_FALSE(host.bars.empty());
        EXPECT_TRUE(std::is_sorted(host.bars.begin(), host.bars.end()));
        EXPECT_EQ(host.bars.front(), 200);
        EXPECT_LE(host.bars.back(), 300);
        // A conversion in one go is held only to the order and the upper limit above, while a
        // stepped one must also bring the bar to the end of its span.
        if (stepped) {
            EXPECT_GE(host.bars.back(), 299);
        }
    }
}

TEST(ConvertFile, EveryFormatRoundTrips) {
    const std::string dir = Folder("formats");
    // At 24 bits, 33 pixels take 99 bytes, which a DIB row pads to 100, so this width also
    // exercises row padding.
    ASSERT_TRUE(WriteFileBytes(dir + "/pic.bmp", Bmp24(33, 17)));
    struct Case {
        ImageKind format;
        const char* output;
    } cases[] = {{kind::kJpeg, "pic.jpg"}, {kind::kPcx, "pic.pcx"}, {kind::kBmp, "pic_2.bmp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        ScriptedHost host;
        // BMP to BMP is the source's own name: rule rename writes beside it.
        const int32_t rule = c.format == kind::kBmp ? existing::kRename : existing::kAsk;
        EXPECT_EQ(ConvertOneFile(dir + "/pic.bmp", Options(c.format, rule), host, 0, {}), ConvertOutcome::Converted);
        const Probe out = ProbeFile(dir + "/" + c.output);
        EXPECT_EQ(out.kind, c.format);
        EXPECT_EQ(out.width, 33);
        EXPECT_EQ(out.height, 17);
    }
    // The lossless formats keep every pixel.
    ImageDocument source((dir + "/pic.bmp").c_str()), copy((dir + "/pic_2.bmp").c_str());
    // Both pictures must be completely loaded before their bitmaps are compared, hence the
    // assertions rather than expectations.
    ASSERT_EQ(LoadFullDepth(source, nullptr), LoadOutcome::Complete);
    ASSERT_EQ(LoadFullDepth(copy, nullptr), LoadOutcome::Complete);
    gfx::DibInfo a, b;
    ASSERT_TRUE(gfx::GetDibInfo(source.SourceBitmap(), &a));
    ASSERT_TRUE(gfx::GetDibInfo(copy.SourceBitmap(), &b));
    // Compares whole rows including their padding, so the copy must match the source in stride and
    // row order as well as in colour.
    EXPECT_EQ(0, std::memcmp(a.bits, b.bits, static_cast<size_t>(a.stride) * 17));
}

// A photo recorded as turned is written upright, and without the record
// (which would turn it once more), into every format.
TEST(ConvertFile, TurnedPhotoIsWrittenUpright) {
    const std::string dir = Folder("turned");
    JpegFixture fixture;
    fixture.width = 64;
    fixture.height = 48;
    // In Exif, orientation 6 means the stored picture has to be turned a quarter clockwise for
    // display, so the stored 64 x 48 becomes 48 x 64 upright.
    fixture.exifOrientation = 6;
    ASSERT_TRUE(WriteFileBytes(dir + "/photo.jpg", MakeJpeg(fixture)));
    for (const ImageKind format : {kind::kBmp, kind::kPcx, kind::kJpeg}) {
        SCOPED_TRACE(format);
        ScriptedHost host;
        // Rename is needed for the JPEG pass, where the output would otherwise have the source's
        // own name. The source must survive all three passes.
        const ConvertOptions options = Options(format, existing::kRename);
        std::string target;
        bool same = false;
        // Must run before the conversion. Once the output exists, the rename rule would pick the
        // next free name and the checks would open the wrong path.
        ASSERT_TRUE(ConvertTargetOf(dir + "/photo.jpg", options, &target, &same));
        ASSERT_EQ(ConvertOneFile(dir + "/photo.jpg", options, host, 0, {}), ConvertOutcome::Converted);
        ImageDocument out(target.c_str());
        ASSERT_TRUE(out.LoadAll(LoadRequest{}));
        EXPECT_EQ(out.Width(), 48);
        EXPECT_EQ(out.Height(), 64);
        const std::vector<uint8_t> bytes = ReadFileBytes(target);
        // These six bytes introduce an Exif block in a JPEG file. Finding them nowhere in the
        // output shows that the orientation record was not carried over.
        const uint8_t exif[] = {'E', 'x', 'i', 'f', 0, 0};
        EXPECT_EQ(std::search(bytes.begin(), bytes.end(), exif, exif + 6), bytes.end());
        // Loaded with the switch off, the output still stands upright.
        LoadRequest asStored;
        asStored.autoOrient = 0;
        ASSERT_TRUE(out.LoadAll(asStored));
        // Had the picture been left as stored with just a record of its turn, this load would give
        // a width of 64.
        EXPECT_EQ(out.Width(), 48);
    }
}

TEST(ConvertFile, ExistingOutputRules) {
    struct Case {
        const char* name;
        int32_t rule;
        bool answer;
        ConvertOutcome outcome;
        std::vector<std::string> files;
        bool replaced;  // pic.jpg holds the new picture
        int questions;
    } cases[] = {
        {"rename", existing::kRename, false, ConvertOutcome::Converted, {"pic.bmp", "pic.jpg", "pic_2.jpg"}, false, 0},
        {"skip", existing::kSkip, false, ConvertOutcome::Skipped, {"pic.bmp", "pic.jpg"}, false, 0},
        {"ask, no", existing::kAsk, false, ConvertOutcome::Skipped, {"pic.bmp", "pic.jpg"}, false, 1},
        {"ask, yes", existing::kAsk, true, ConvertOutcome::Converted, {"pic.bmp", "pic.jpg"}, true, 1},
        {"replace", existing::kReplace, false, ConvertOutcome::Converted, {"pic.bmp", "pic.jpg"}, true, 0},
    };
    // The old picture is 16 pixels wide and the converted one 40, so the width of pic.jpg tells
    // which of the two it holds after each rule.
    const std::vector<uint8_t> old = Jpeg(16, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same folder is emptied for every case, since the outputs of one case would count as
        // existing files in the next.
        const std::string dir = Folder("rules");
        ASSERT_TRUE(WriteFileBytes(dir + "/pic.bmp", Bmp24(40, 30)));
        ASSERT_TRUE(WriteFileBytes(dir + "/pic.jpg", old));
        ScriptedHost host;
        host.replaceAnswer = c.answer;
        EXPECT_EQ(ConvertOneFile(dir + "/pic.bmp", Options(kind::kJpeg, c.rule), host, 0, {}), c.outcome);
        EXPECT_EQ(FilesIn(dir), c.files);
        // Pins when the user is asked: once under kAsk, and not at all when the rule already
        // decides. The "replace" case scripts a "no" that must have no effect.
        EXPECT_EQ(host.questions, c.questions);
        EXPECT_EQ(ProbeFile(dir + "/pic.jpg").width, c.replaced ? 40 : 16);
        if (c.rule == existing::kRename) {
            EXPECT_EQ(ProbeFile(dir + "/pic_2.jpg").width, 40);
        }
    }
}

// With source and output sharing a name and the source to be removed, the new file is first
// announced as pic_2.jpg and ends up as pic.jpg. No question is asked even under kAsk.
TEST(ConvertFile, SameNameWithRemoveSourceReencodesInPlace) {
    const std::string dir = Folder("in_place");
    const std::vector<uint8_t> original = Jpeg(64, 48);
    ASSERT_TRUE(WriteFileBytes(dir + "/pic.jpg", original));
    ConvertOptions options = Options(kind::kJpeg, existing::kAsk, true);
    // A low quality makes the re-encoded file smaller than the original, which is how the size
    // check below tells that pic.jpg was really replaced.
    options.jpeg.quality = 20;
    ScriptedHost host;
    std::vector<std::string> copied;
    // Records each call as "source>target" and copies nothing, so an empty list proves the copier
    // was not called.
    const DescriptionCopier copier = [&](const std::string& s, const std::string& t) {
        copied.push_back(ScriptedHost::Name(s) + ">" + ScriptedHost::Name(t));
    };
    EXPECT_EQ(ConvertOneFile(dir + "/pic.jpg", options, host, 0, copier), ConvertOutcome::Converted);
    EXPECT_EQ(host.questions, 0);
    EXPECT_EQ(host.messages, std::vector<std::string>{"converting pic.jpg -> pic_2.jpg"});
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"pic.jpg"});
    const std::vector<uint8_t> now = ReadFileBytes(dir + "/pic.jpg");
    EXPECT_NE(now, original);
    EXPECT_LT(now.size(), original.size());
    EXPECT_EQ(ProbeFile(dir + "/pic.jpg").width, 64);
    // The source keeps its own description; nothing is copied to a name that is gone.
    EXPECT_TRUE(copied.empty());
}

// Here the output path is the source path and the source is not marked for removal. Writing to it
// before the decode had finished would destroy rows still to be read, so the result is decoded in
// full and not just identified.
TEST(ConvertFile, ReplacingTheSourceItselfWritesAfterTheWholeDecode) {
    const std::string dir = Folder("replace_self");
    ASSERT_TRUE(WriteFileBytes(dir + "/pic.jpg", Jpeg(120, 90)));
    ConvertOptions options = Options(kind::kJpeg, existing::kReplace);
    options.jpeg.quality = 30;
    ScriptedHost host;
    EXPECT_EQ(ConvertOneFile(dir + "/pic.jpg", options, host, 0, {}), ConvertOutcome::Converted);
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"pic.jpg"});
    // Every row of the result came from the complete source: it decodes whole.
    ImageDocument result((dir + "/pic.jpg").c_str());
    EXPECT_EQ(LoadFullDepth(result, nullptr), LoadOutcome::Complete);
    EXPECT_EQ(result.Width(), 120);
    EXPECT_EQ(result.Height(), 90);
}

// The copier must be called exactly once, with the source first and the final output second, and
// the source must be gone afterwards.
TEST(ConvertFile, DescriptionFollowsTheConvertedFileAndTheSourceGoes) {
    const std::string dir = Folder("describe");
    ASSERT_TRUE(WriteFileBytes(dir + "/a.bmp", Bmp24(8, 8)));
    std::vector<std::string> copied;
    const DescriptionCopier copier = [&](const std::string& s, const std::string& t) {
        copied.push_back(ScriptedHost::Name(s) + ">" + ScriptedHost::Name(t));
    };
    ScriptedHost host;
    EXPECT_EQ(ConvertOneFile(dir + "/a.bmp", Options(kind::kPcx, existing::kAsk, true), host, 0, copier),
              ConvertOutcome::Converted);
    EXPECT_EQ(copied, std::vector<std::string>{"a.bmp>a.pcx"});
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"a.pcx"});
}

TEST(ConvertFile, SourceThatCannotBeRemovedIsReportedAndTheOutputKept) {
    const std::string dir = Folder("not_removed");
    ASSERT_TRUE(WriteFileBytes(dir + "/a.bmp", Bmp24(8, 8)));
    // Something else takes the source away between the write and its removal.
    const DescriptionCopier takeSource = [](const std::string& source, const std::string&) {
        // Relies on the copier being called after the output is written and before the source is
        // removed. Deleting the source here makes the converter's own removal fail, which must be
        // reported without turning the outcome into a failure.
        std::remove(source.c_str());
    };
    ScriptedHost host;
    EXPECT_EQ(ConvertOneFile(dir + "/a.bmp", Options(kind::kJpeg, existing::kAsk, true), host, 0, takeSource),
              ConvertOutcome::Converted);
    EXPECT_TRUE(host.Said("not removed a.bmp"));
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"a.jpg"});
}

// Cancelling under kReplace must leave the old a.jpg byte for byte as it was, so new data may not
// reach that name before the output is complete.
TEST(ConvertBatch, CancelWhileWritingRemovesThatOutputAndStops) {
    const std::string dir = Folder("cancel");
    ASSERT_TRUE(WriteFileBytes(dir + "/a.bmp", Bmp24(64, 200)));
    ASSERT_TRUE(WriteFileBytes(dir + "/b.bmp", Bmp24(64, 200)));
    const std::vector<uint8_t> old = Jpeg(16, 16);
    ASSERT_TRUE(WriteFileBytes(dir + "/a.jpg", old));
    ScriptedHost host;
    host.cancelAtBar = 75;  // halfway through writing the first file
    // False tells the caller that the batch was cancelled. Sources that merely fail to load do not
    // lead to it, as the unreadable-source test shows.
    EXPECT_FALSE(ConvertBatch({dir + "/a.bmp", dir + "/b.bmp"}, Options(kind::kJpeg, existing::kReplace), host, {}));
    // The file being replaced is intact, no partial output or temporary file
    // stays, and the second file was never started.
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"a.bmp", "a.jpg", "b.bmp"}));
    EXPECT_EQ(ReadFileBytes(dir + "/a.jpg"), old);
    EXPECT_FALSE(host.Said("converting b.bmp -> b.jpg"));
    // The one message expected is "converting a.bmp -> a.jpg".
    EXPECT_EQ(host.messages.size(), 1u);  // no error box for a cancel
}

TEST(ConvertBatch, CancelWhileLoadingStopsBeforeWriting) {
    const std::string dir = Folder("cancel_load");
    ASSERT_TRUE(WriteFileBytes(dir + "/a.bmp", Bmp24(64, 200)));
    ScriptedHost host;
    // Position 10 falls in the loading part of the first file's span, before any output has been
    // started, so the source must be the sole file left.
    host.cancelAtBar = 10;
    EXPECT_FALSE(ConvertBatch({dir + "/a.bmp"}, Options(kind::kJpeg, existing::kReplace), host, {}));
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"a.bmp"});
}

TEST(ConvertBatch, UnreadableSourceIsReportedAndTheBatchGoesOn) {
    const std::string dir = Folder("unreadable");
    std::vector<uint8_t> truncated = Bmp24(40, 40);
    // A 40 x 40 picture has 4800 bytes of pixels (120 per row), so half the file still holds the
    // complete header but lacks many rows. This gives a source that looks like a BMP yet cannot be
    // loaded whole, unlike a_junk.bmp, which is no picture at all.
    truncated.resize(truncated.size() / 2);
    ASSERT_TRUE(WriteFileBytes(dir + "/a_junk.bmp", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}));
    ASSERT_TRUE(WriteFileBytes(dir + "/b_short.bmp", truncated));
    ASSERT_TRUE(WriteFileBytes(dir + "/c_good.bmp", Bmp24(10, 10)));
    for (const bool stepped : {true, false}) {
        SCOPED_TRACE(stepped ? "stepped" : "in one go");
        ScriptedHost host;
        host.stepped = stepped;
        ConvertOptions options = Options(kind::kJpeg, existing::kReplace, true);
        // The result stays true although three of the four sources fail. The good file comes last,
        // so its conversion proves that the batch carried on after each failure.
        EXPECT_TRUE(ConvertBatch({dir + "/a_junk.bmp", dir + "/b_short.bmp", dir + "/missing.bmp", dir + "/c_good.bmp"},
                                 options, host, {}));
        EXPECT_TRUE(host.Said("unreadable a_junk.bmp"));
        EXPECT_TRUE(host.Said("unreadable b_short.bmp"));
        EXPECT_TRUE(host.Said("unreadable missing.bmp"));
        // Sources that failed stay; the good one was converted and removed.
        EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"a_junk.bmp", "b_short.bmp", "c_good.jpg"}));
        // The first pass removed the good source and left its JPEG, so both are put back as they
        // were for the pass in one go.
        ASSERT_TRUE(WriteFileBytes(dir + "/c_good.bmp", Bmp24(10, 10)));
        std::remove((dir + "/c_good.jpg").c_str());
    }
}

#ifndef _WIN32
// A disk that fills up while the output is written: the file size limit
// makes the writer's file writes fail part way.
class FileSizeLimit {
public:
    // Ignoring SIGXFSZ matters: its default action ends the process, whereas an ignored signal
    // lets the write fail with an error. Only the soft limit is lowered, because an unprivileged
    // process may raise that again up to the hard limit.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Both settings apply to the whole process, so they must be restored or later tests would fail
    // to write their files. The limit is lifted before the signal handler comes back.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(ConvertFile, WriterFailureKeepsTheExistingOutputAndTheSource) {
    const std::string dir = Folder("full_disk");
    const std::vector<uint8_t> source = Bmp24(200, 200);
    const std::vector<uint8_t> old = Jpeg(16, 16);
    ASSERT_TRUE(WriteFileBytes(dir + "/pic.bmp", source));
    // The existing pic.pcx holds JPEG bytes on purpose or not makes no difference here: it is
    // compared byte by byte and never decoded.
    ASSERT_TRUE(WriteFileBytes(dir + "/pic.pcx", old));
    // The folder is not rebuilt between the passes, because a failed conversion has to leave both
    // files exactly as they were.
    for (const bool stepped : {true, false}) {
        SCOPED_TRACE(stepped ? "stepped" : "in one go");
        ScriptedHost host;
        host.stepped = stepped;
        ConvertOutcome outcome;
        {
            // The source has 120,000 bytes of varied pixel data (200 x 200 x 3), far more than the
            // 20,000 allowed, so the write fails part way. The enclosing braces end the limit
            // before the results are checked.
            const FileSizeLimit limit(20000);
            outcome = ConvertOneFile(dir + "/pic.bmp", Options(kind::kPcx, existing::kReplace, true), host, 0, {});
        }
        EXPECT_EQ(outcome, ConvertOutcome::Failed);
        EXPECT_TRUE(host.Said("unwritable pic.pcx"));
        // Source removal is switched on, yet pic.bmp must stay because no output was completed.
        // The exact list also rules out a leftover temporary file.
        EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"pic.bmp", "pic.pcx"}));
        EXPECT_EQ(ReadFileBytes(dir + "/pic.pcx"), old);
        EXPECT_EQ(ReadFileBytes(dir + "/pic.bmp"), source);
    }
}
#endif

TEST(FullDepthLoad, RowsPerStepShrinkWithWidth) {
    // The values fit 20 - width / 200 in whole numbers, held to at least 1: 199 gives 20, 200
    // gives 19, 1000 gives 15, and 4000 would give 0 but stays at 1. Without that minimum a wide
    // picture would never advance.
    const int cases[][2] = {{0, 20}, {199, 20}, {200, 19}, {1000, 15}, {3800, 1}, {3999, 1}, {4000, 1}, {20000, 1}};
    for (const auto& c : cases) EXPECT_EQ(FullDepthRowsPerStep(c[0]), c[1]) << c[0];
}

TEST(PictureOutput, CopyDibRectKeepsDepthColoursAndPixels) {
    for (const int bits : {1, 4, 8, 24}) {
        SCOPED_TRACE(bits);
        // An odd width leaves the last byte of a row partly used at 1 and 4 bits. The strides for
        // 1, 4, 8 and 24 bits are 4, 8, 16 and 40 bytes.
        const int width = 13, height = 7;
        BitmapInfoHeader header{};
        header.size = sizeof(header);
        header.width = width;
        header.height = height;
        header.planes = 1;
        header.bitCount = static_cast<uint16_t>(bits);
        RgbQuad colors[256] = {};
        // Gives 2, 16 or 256 palette entries; 24-bit pixels carry their own colour, so no table is
        // passed for them.
        const int count = bits <= 8 ? 1 << bits : 0;
        for (int i = 0; i < count; ++i) colors[i] = RgbQuad{static_cast<uint8_t>(i), 7, static_cast<uint8_t>(255 - i), 0};
        void* pixels = nullptr;
        gfx::BitmapHandle bitmap = gfx::CreateDibSection(header, count ? colors : nullptr, gfx::ColorUse::Rgb, nullptr,
                                                         &pixels);
        ASSERT_TRUE(bitmap && pixels);
        const int stride = DibStride(width, bits);
        auto* p = static_cast<uint8_t*>(pixels);
        // Fills the padding too. Since 37 is odd, any 256 consecutive bytes all differ, so a copy
        // from the wrong offset is noticed.
        for (int i = 0; i < stride * height; ++i) p[i] = static_cast<uint8_t>(i * 37 + 11);
        // The value of pixel (x, y), top row first, in a bottom-up picture.
        auto pixel = [](const uint8_t* base, int stride, int h, int bits, int x, int y) {
            const uint8_t* row = base + static_cast<size_t>(h - 1 - y) * stride;
            if (bits >= 8) {
                uint32_t v = 0;
                for (int b = 0; b < bits / 8; ++b) v |= static_cast<uint32_t>(row[x * bits / 8 + b]) << (8 * b);
                return v;
            }
            const int perByte = 8 / bits;
            // The leftmost pixel sits in the highest bits. At 1 bit, x = 10 reads byte 1 shifted
            // right by 5; at 4 bits, x = 5 reads the low half of byte 2.
            return static_cast<uint32_t>((row[x / perByte] >> ((perByte - 1 - x % perByte) * bits)) & ((1 << bits) - 1));
        };
        // Asking for 20 columns from x = 3 in a picture 13 wide leaves 10. Starting at 3 also
        // falls inside a byte at 1 and 4 bits, so the copy has to shift pixels rather than move
        // whole bytes.
        gfx::BitmapHandle copy = CopyDibRect(bitmap, 3, 2, 20, 4);  // cut at the right edge
        ASSERT_TRUE(copy);
        gfx::DibInfo info;
        ASSERT_TRUE(gfx::GetDibInfo(copy, &info));
        EXPECT_EQ(info.header.width, 10);
        EXPECT_EQ(info.header.height, 4);
        EXPECT_EQ(info.header.bitCount, bits);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(pixel(static_cast<const uint8_t*>(info.bits), info.stride, 4, bits, x, y),
                          pixel(p, stride, height, bits, x + 3, y + 2))
                    << x << "," << y;
        if (count) {
            RgbQuad copied[256] = {};
            ASSERT_EQ(gfx::GetDibColorTable(copy, 0, count, copied), count);
            // Looking at the last entry shows that the table was copied to its end.
            EXPECT_EQ(copied[count - 1].red, colors[count - 1].red);
        }
        // Columns run from 0 to 12, so a rectangle starting at 13 has nothing to copy, and the
        // result is null rather than an empty bitmap.
        EXPECT_EQ(CopyDibRect(bitmap, 13, 0, 5, 5), nullptr);
        // The copy is a bitmap of its own, so the caller releases it separately from the source.
        gfx::DeleteBitmap(copy);
        gfx::DeleteBitmap(bitmap);
    }
}

}  // namespace
