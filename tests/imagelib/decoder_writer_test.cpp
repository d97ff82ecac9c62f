// The writer base: sources (raw rows, packed images, DIB sections), the
// top-row-first row order, and the file and stream sinks with their
// failures. A small writer dumps header, rows and trailer as they come.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>

#include "imagelib/image.h"
#include "imagelib/image_writer.h"
#include "tests/fixtures/byte_writer.h"

namespace {

class DumpWriter : public ImageWriter {
protected:
    int32_t WriteHeader() override {
        const int32_t fields[4] = {width_, height_, bits_, colorCount_};
        if (int32_t status = Put("HDR", 3)) return status;
        if (int32_t status = Put(fields, sizeof fields)) return status;
        return Put(colors_, static_cast<size_t>(colorCount_) * sizeof(RgbQuad));
    }
    int32_t WriteRows(int n) override {
        const size_t stride = static_cast<size_t>(DibStride(width_, bits_));
        for (int i = 0; i < n && rowsWritten_ < height_; ++i, ++rowsWritten_) {
            if (int32_t status = Put(SourceRow(rowsWritten_), stride)) return status;
        }
        progress_ = rowsWritten_ * 10000 / height_;
        return 0;
    }
    int32_t WriteTrailer() override { return Put("END", 3); }
};

// An in-memory sink that counts references and commits and can fail.
#ifdef _WIN32
class MemoryStream : public IStream {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--refs); }
    HRESULT STDMETHODCALLTYPE Read(void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Write(const void* data, ULONG count, ULONG* written) override {
        if (!Accept(data, count)) return STG_E_MEDIUMFULL;
        if (written) *written = count;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override {
        ++commits;
        lastCommitFlags = flags;
        return failCommit ? E_FAIL : S_OK;
    }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }
#else
class MemoryStream : public WriterStream {
public:
    void AddRef() override { ++refs; }
    void Release() override { --refs; }
    bool Write(const void* data, size_t count) override { return Accept(data, count); }
    bool Commit() override {
        ++commits;
        return !failCommit;
    }
#endif
    bool Accept(const void* data, size_t count) {
        if (bytes.size() + count > limit) return false;
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + count);
        return true;
    }

    int refs = 1;  // the test's own
    int commits = 0;
    unsigned long lastCommitFlags = 99;
    bool failCommit = false;
    size_t limit = SIZE_MAX;
    std::vector<uint8_t> bytes;
};

// What DumpWriter writes for a source, top row first.
std::vector<uint8_t> Expected(int width, int height, int bits, const std::vector<std::vector<uint8_t>>& topFirst,
                              const std::vector<RgbQuad>& colors = {}) {
    ByteWriter w;
    w.Text("HDR").U32le(width).U32le(height).U32le(bits).U32le(static_cast<uint32_t>(colors.size()));
    for (const RgbQuad& c : colors) w.U8(c.blue).U8(c.green).U8(c.red).U8(c.reserved);
    for (const auto& row : topFirst) w.Bytes(row);
    w.Text("END");
    return w.Take();
}

// A 3 × 2 24-bit picture: memory rows of 12 bytes, row r filled with r + 1.
std::vector<uint8_t> TwoRows() {
    std::vector<uint8_t> pixels(24, 1);
    std::fill(pixels.begin() + 12, pixels.end(), 2);
    return pixels;
}

TEST(WriterSinks, StreamGetsHeaderRowsTopFirstAndTrailer) {
    const std::vector<uint8_t> pixels = TwoRows();
    for (bool bottomUp : {true, false}) {
        MemoryStream stream;
        DumpWriter writer;
        writer.SetStream(&stream);
        EXPECT_EQ(stream.refs, 2);
        writer.SetSource(3, bottomUp ? 2 : -2, bottomUp, 24, pixels.data(), nullptr, 0);
        ASSERT_EQ(writer.Open(), 0);
        ASSERT_EQ(writer.Write(1), 0);
        EXPECT_EQ(writer.Progress(), 5000);
        ASSERT_EQ(writer.Write(5), 0);
        ASSERT_EQ(writer.Close(), 0);
        EXPECT_EQ(stream.commits, 1);
        EXPECT_EQ(stream.refs, 1);
#ifdef _WIN32
        EXPECT_EQ(stream.lastCommitFlags, 0u);
#endif
        // Bottom-up memory holds the top row last.
        const std::vector<uint8_t> top(12, bottomUp ? 2 : 1), bottom(12, bottomUp ? 1 : 2);
        EXPECT_EQ(stream.bytes, Expected(3, 2, 24, {top, bottom})) << bottomUp;
    }
}

TEST(WriterSinks, FileSinkWritesTheSameBytesAndDropsTheStream) {
    const std::vector<uint8_t> pixels = TwoRows();
    MemoryStream stream;
    DumpWriter writer;
    writer.SetStream(&stream);
    const std::string path = FixturePath("writer_dump.bin");
    writer.SetFileName(path.c_str());
    EXPECT_EQ(stream.refs, 1);
    writer.SetSource(3, 2, true, 24, pixels.data(), nullptr, 0);
    ASSERT_EQ(writer.Open(), 0);
    ASSERT_EQ(writer.Write(2), 0);
    ASSERT_EQ(writer.Close(), 0);
    EXPECT_TRUE(stream.bytes.empty());
    EXPECT_EQ(ReadFileBytes(path), Expected(3, 2, 24, {std::vector<uint8_t>(12, 2), std::vector<uint8_t>(12, 1)}));

    // Writing again truncates.
    writer.SetSource(3, 1, true, 24, pixels.data(), nullptr, 0);
    ASSERT_EQ(writer.Open(), 0);
    ASSERT_EQ(writer.Write(1), 0);
    ASSERT_EQ(writer.Close(), 0);
    EXPECT_EQ(ReadFileBytes(path).size(), 3 + 16 + 12 + 3u);
}

TEST(WriterSinks, LargeRowsArriveIntact) {
    const int width = 300, height = 300;
    const int stride = DibStride(width, 24);
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / 1000);
    MemoryStream stream;
    DumpWriter writer;
    writer.SetStream(&stream);
    writer.SetSource(width, -height, false, 24, pixels.data(), nullptr, 0);
    ASSERT_EQ(writer.Open(), 0);
    while (writer.Progress() < 10000) ASSERT_EQ(writer.Write(37), 0);
    ASSERT_EQ(writer.Close(), 0);
    std::vector<std::vector<uint8_t>> rows;
    for (int r = 0; r < height; ++r)
        rows.emplace_back(pixels.begin() + r * stride, pixels.begin() + (r + 1) * stride);
    EXPECT_EQ(stream.bytes, Expected(width, height, 24, rows));
}

TEST(WriterSinks, FailuresAreReportedNotHidden) {
    const std::vector<uint8_t> pixels = TwoRows();
    // The stream refuses data: the flush at Close fails and nothing is committed.
    {
        MemoryStream stream;
        stream.limit = 10;
        DumpWriter writer;
        writer.SetStream(&stream);
        writer.SetSource(3, 2, true, 24, pixels.data(), nullptr, 0);
        ASSERT_EQ(writer.Open(), 0);  // still in the buffer
        EXPECT_EQ(writer.Write(2), 0);
        EXPECT_EQ(writer.Close(), kWriteFailed);
        EXPECT_EQ(stream.commits, 0);
        EXPECT_EQ(stream.refs, 1);
    }
    // The commit fails.
    {
        MemoryStream stream;
        stream.failCommit = true;
        DumpWriter writer;
        writer.SetStream(&stream);
        writer.SetSource(3, 2, true, 24, pixels.data(), nullptr, 0);
        ASSERT_EQ(writer.Open(), 0);
        EXPECT_EQ(writer.Close(), kWriteFailed);
        EXPECT_EQ(stream.refs, 1);
    }
    // No source, no sink, a file that cannot be created, the wrong order.
    DumpWriter writer;
    EXPECT_EQ(writer.Write(1), kWriteFailed);
    EXPECT_EQ(writer.Close(), kWriteFailed);
    writer.SetFileName(FixturePath("writer_unused.bin").c_str());
    EXPECT_EQ(writer.Open(), kWriteFailed);
    writer.SetSource(3, 2, true, 24, pixels.data(), nullptr, 0);
    writer.SetFileName(FixturePath("no_such_folder/writer.bin").c_str());
    EXPECT_EQ(writer.Open(), kWriteFailed);
    writer.SetFileName("");
    EXPECT_EQ(writer.Open(), kWriteFailed);
}

TEST(WriterSources, PackedImageGivesItsRowsAndColours) {
    RgbTriple palette[4] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {1, 2, 3}};
    const uint8_t rows[2][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}};  // memory order, bottom row first
    Image image;
    ASSERT_TRUE(image.FromPixels(4, 2, 8, rows, 1.0, palette, 4));
    MemoryStream stream;
    DumpWriter writer;
    writer.SetStream(&stream);
    ASSERT_TRUE(writer.SetSourceImage(image));
    ASSERT_EQ(writer.Open(), 0);
    ASSERT_EQ(writer.Write(2), 0);
    ASSERT_EQ(writer.Close(), 0);
    std::vector<RgbQuad> colors(256, RgbQuad{0, 0, 0, 0});
    for (int i = 0; i < 4; ++i) colors[i] = RgbQuad{palette[i].blue, palette[i].green, palette[i].red, 0};
    EXPECT_EQ(stream.bytes, Expected(4, 2, 8, {{3, 2, 1, 0}, {0, 1, 2, 3}}, colors));

    Image empty;
    EXPECT_FALSE(writer.SetSourceImage(empty));
}

// A 2 × 2 8-bit section whose top row starts with index 2 and bottom row
// with index 1.
gfx::BitmapHandle SmallSection(bool bottomUp, const RgbQuad* table, int colors) {
    BitmapInfoHeader h{};
    h.size = sizeof h;
    h.width = 2;
    h.height = bottomUp ? 2 : -2;
    h.planes = 1;
    h.bitCount = 8;
    h.clrUsed = static_cast<uint32_t>(colors);
    void* bits = nullptr;
    gfx::BitmapHandle dib = gfx::CreateDibSection(h, table, gfx::ColorUse::Rgb, nullptr, &bits);
    if (!dib || !bits) return dib;
    auto* p = static_cast<uint8_t*>(bits);
    p[0] = bottomUp ? 1 : 2;
    p[4] = bottomUp ? 2 : 1;
    return dib;
}

std::vector<uint8_t> DumpOf(gfx::BitmapHandle bitmap, uint32_t* count) {
    MemoryStream stream;
    DumpWriter writer;
    writer.SetStream(&stream);
    if (!writer.SetSourceBitmap(bitmap) || writer.Open() != 0 || writer.Write(2) != 0 || writer.Close() != 0) return {};
    if (stream.bytes.size() >= 19) std::memcpy(count, stream.bytes.data() + 15, 4);
    return stream.bytes;
}

const RgbQuad kTable[3] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};

// GDI may report the used-colour count as 0; then the whole table of 256
// entries is written.
std::vector<RgbQuad> TableOf(uint32_t count) {
    std::vector<RgbQuad> colors(kTable, kTable + 3);
    if (count == 256) colors.resize(256, RgbQuad{0, 0, 0, 0});
    return colors;
}

TEST(WriterSources, DibSectionGivesItsRowsAndColourTable) {
    gfx::BitmapHandle dib = SmallSection(true, kTable, 3);
    ASSERT_TRUE(dib);
    uint32_t count = 0;
    const std::vector<uint8_t> bytes = DumpOf(dib, &count);
    EXPECT_EQ(bytes, Expected(2, 2, 8, {{2, 0, 0, 0}, {1, 0, 0, 0}}, TableOf(count))) << count;
    gfx::DeleteBitmap(dib);

    // A device-dependent bitmap has no pixels to write.
    BitmapInfoHeader h{};
    h.size = sizeof h;
    h.width = 2;
    h.height = 2;
    h.planes = 1;
    h.bitCount = 24;
    gfx::BitmapHandle device = gfx::CreateDeviceBitmap(h, nullptr);
    ASSERT_TRUE(device);
    DumpWriter writer;
    EXPECT_FALSE(writer.SetSourceBitmap(device));
    gfx::DeleteBitmap(device);
    EXPECT_FALSE(writer.SetSourceBitmap(nullptr));
}

// Decoders make top-down sections unless asked otherwise; their top row
// must still be written first.
TEST(WriterSources, TopDownSectionIsWrittenTopRowFirst) {
    gfx::BitmapHandle dib = SmallSection(false, kTable, 3);
    ASSERT_TRUE(dib);
    uint32_t count = 0;
    const std::vector<uint8_t> bytes = DumpOf(dib, &count);
    EXPECT_EQ(bytes, Expected(2, 2, 8, {{2, 0, 0, 0}, {1, 0, 0, 0}}, TableOf(count))) << count;
    gfx::DeleteBitmap(dib);
}

}  // namespace
