// The shared byte source, size checks and byte-order readers the codecs
// parse through.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "imagelib/byte_order.h"
#include "imagelib/byte_source.h"
#include "imagelib/checked_size.h"
#include "imagelib/image_decoder.h"
#include "tests/imagelib/decoder_test_support.h"

namespace {

// Bytes 1, 2, 3, … of an opened memory block, read through a source with
// a buffer of `capacity` bytes.
struct Counted {
    // Members are built in this order, and the decoder is made from data, so data has to stay
    // first.
    std::vector<uint8_t> data;
    decoder_test::BlockDecoder decoder;
    ByteSource in;
    Counted(size_t n, size_t capacity) : data(Counting(n)), decoder(data) {
        EXPECT_TRUE(decoder.Open());
        EXPECT_TRUE(in.Reset(&decoder, 0, ByteSource::kNoEnd, capacity));
    }
    // The byte at offset i is i + 1, so a value read tells where it came from. Values would wrap
    // after 255, well above the sizes used here.
    static std::vector<uint8_t> Counting(size_t n) {
        std::vector<uint8_t> data(n);
        std::iota(data.begin(), data.end(), uint8_t{1});
        return data;
    }
};

TEST(ByteSource, BytesCrossEveryBufferSizeAndAnswerZeroPastTheEnd) {
    // The sizes around 37 matter most: 36 leaves a single byte for the second load, 37 fits
    // exactly and 64 is never filled.
    for (size_t capacity : {1u, 2u, 5u, 36u, 37u, 64u}) {
        SCOPED_TRACE(capacity);
        Counted c(37, capacity);
        ByteSource& in = c.in;
        for (size_t i = 0; i < c.data.size(); ++i) {
            ASSERT_EQ(in.Byte(), c.data[i]) << i;
            // Position counts the bytes handed out, not those already loaded into the buffer.
            EXPECT_EQ(in.Position(), static_cast<int64_t>(i + 1));
        }
        // Reading the very last byte is not yet truncation; only asking for one more sets the
        // flag, and the position then stays at the end.
        EXPECT_FALSE(in.Truncated());
        EXPECT_EQ(in.Byte(), 0);
        EXPECT_EQ(in.Byte(), 0);
        EXPECT_TRUE(in.Truncated());
        EXPECT_EQ(in.Position(), 37);
    }
}

TEST(ByteSource, ReadZeroesWhatIsMissingReadUpToCountsIt) {
    Counted c(10, 4);
    ByteSource& in = c.in;
    uint8_t out[8];
    ASSERT_TRUE(in.Read(out, 6));
    EXPECT_EQ(out[5], 6);
    // The filler shows which bytes a call wrote: Read must overwrite the missing ones with zeros,
    // while ReadUpTo below leaves them alone.
    std::fill(std::begin(out), std::end(out), 0xEE);
    EXPECT_FALSE(in.Read(out, 8));
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{7, 8, 9, 10, 0, 0, 0, 0}));
    EXPECT_TRUE(in.Truncated());

    // A successful seek clears the flag, so truncation can be tested afresh for the next part.
    ASSERT_TRUE(in.Seek(8));
    EXPECT_FALSE(in.Truncated());
    std::fill(std::begin(out), std::end(out), 0xEE);
    EXPECT_EQ(in.ReadUpTo(out, 5), 2u);
    EXPECT_EQ(out[1], 10);
    EXPECT_EQ(out[2], 0xEE);
    EXPECT_TRUE(in.Truncated());
}

TEST(ByteSource, NeverReadsPastItsEnd) {
    const std::vector<uint8_t> data = Counted::Counting(20);
    decoder_test::BlockDecoder decoder(data);
    ASSERT_TRUE(decoder.Open());
    ASSERT_TRUE(decoder.Seek(4, 0));
    ByteSource in;
    // The end is exclusive: offsets 4 to 8 may be read, which hold the bytes 5 to 9. The buffer
    // has room for the whole block, so it is the end that stops the read.
    ASSERT_TRUE(in.Reset(&decoder, 4, 9, 64));
    uint8_t out[8] = {};
    EXPECT_EQ(in.ReadUpTo(out, 8), 5u);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[4], 9);
    EXPECT_EQ(in.Position(), 9);
    EXPECT_FALSE(in.Skip(1));
}

TEST(ByteSource, TakeKeepsARunWholeAcrossBufferLoads) {
    Counted c(25, 8);
    ByteSource& in = c.in;
    size_t got = 0;
    ASSERT_TRUE(in.Skip(3));
    // The runs start at offsets 3, 9 and 15. Two runs of 6 do not fit in 8 bytes, so the buffer
    // must be refilled between them and still give each run in one piece. Each pointer is used
    // before the next Take.
    for (uint8_t first : {4, 10, 16}) {
        const uint8_t* run = in.Take(6, &got);
        ASSERT_EQ(got, 6u);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(run[i], first + i);
    }
    // A run longer than the buffer is cut to it; at the end fewer arrive.
    const uint8_t* run = in.Take(20, &got);
    // 3 + 18 bytes are gone, which leaves 22 to 25.
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(run[0], 22);
    EXPECT_EQ(run[3], 25);
    EXPECT_TRUE(in.Truncated());
}

TEST(ByteSource, SkipAndSeekMoveThePosition) {
    Counted c(30, 7);
    ByteSource& in = c.in;
    // 12 is more than the 7-byte buffer holds, so the skip has to go beyond what is loaded.
    ASSERT_TRUE(in.Skip(12));
    EXPECT_EQ(in.Position(), 12);
    EXPECT_EQ(in.Byte(), 13);
    ASSERT_TRUE(in.Seek(2));
    EXPECT_EQ(in.Byte(), 3);
    EXPECT_FALSE(in.Seek(30));  // a block refuses a seek to its very end
    EXPECT_FALSE(in.Skip(100));
    EXPECT_TRUE(in.Truncated());
}

TEST(ByteSource, ReleasedSourceReadsNothing) {
    Counted c(4, 16);
    ByteSource& in = c.in;
    // Four bytes are still unread, yet a released source behaves as if it were at its end.
    in.Release();
    EXPECT_EQ(in.Byte(), 0);
    EXPECT_TRUE(in.Truncated());
}

TEST(CheckedSize, RefusesOverflowNegativesAndThe1GbCap) {
    // The three factors are multiplied and extra is added; value counts only when ok is true.
    struct Case {
        int64_t a, b, c;
        int64_t extra;
        bool ok;
        size_t value;
    };
    // Its square is exactly 1 GB, the largest size accepted; one byte more is refused.
    constexpr int64_t k2_15 = int64_t(1) << 15;
    const Case cases[] = {
        {1, 1, 1, 0, true, 1},
        {640, 480, 3, 0, true, 921600},
        {65535, 4, 1, 256, true, 262396},
        {0, int64_t(1) << 40, 1, 0, true, 0},
        {k2_15, k2_15, 1, 0, true, size_t(1) << 30},
        {k2_15, k2_15, 1, 1, false, 0},
        {65536, 65536, 4, 0, false, 0},                    // a GIF screen of 64K × 64K, four bytes a pixel
        {int64_t(1) << 33, int64_t(1) << 33, 1, 0, false, 0},  // wraps 64 bits
        {-1, 4, 1, 0, false, 0},
        {4, 1, 1, -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " x " + std::to_string(c.b) + " x " + std::to_string(c.c) + " + " +
                     std::to_string(c.extra));
        // A refused size must leave the output untouched, which this start value makes visible.
        size_t out = 12345;
        EXPECT_EQ(CheckedSize(&out, {c.a, c.b, c.c}, c.extra), c.ok);
        EXPECT_EQ(out, c.ok ? c.value : 12345u);
    }
    size_t out = 0;
    // No factors give the empty product, 1. The last argument below replaces the cap, and a size
    // equal to it still passes.
    EXPECT_TRUE(CheckedSize(&out, {}));
    EXPECT_EQ(out, 1u);
    EXPECT_FALSE(CheckedSize(&out, {100, 100}, 0, 9999));
    EXPECT_TRUE(CheckedSize(&out, {100, 100}, 0, 10000));
}

TEST(ByteOrder, ReadsAndWritesBothOrders) {
    // The last byte has its top bit set, so a reader that widened it as a signed value would show
    // up.
    const uint8_t b[4] = {0x12, 0x34, 0x56, 0xF8};
    EXPECT_EQ(Le16(b), 0x3412);
    EXPECT_EQ(Be16(b), 0x1234);
    EXPECT_EQ(Le32(b), 0xF8563412u);
    EXPECT_EQ(Be32(b), 0x123456F8u);
    uint8_t out[6] = {};
    // Each writer returns the place after its bytes, so the inner call fills the first 2 and the
    // outer one the next 4.
    EXPECT_EQ(PutLe32(PutLe16(out, 0xBEEF), 0xF8563412u), out + 6);
    EXPECT_EQ(Le16(out), 0xBEEF);
    EXPECT_EQ(Le32(out + 2), 0xF8563412u);
}

}  // namespace
