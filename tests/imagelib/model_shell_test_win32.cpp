// Shortcut resolution and painting against real shell and GDI objects.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "imagelib/image.h"
#include "imagelib/image_kind.h"
#include "tests/fixtures/byte_writer.h"
#include "tests/win32/harness/shell_files.h"

namespace {

// Makes a path absolute so that a shortcut's target does not depend on the current directory.
std::string FullPath(const std::string& path) {
    char buffer[MAX_PATH];
    const DWORD n = ::GetFullPathNameA(path.c_str(), MAX_PATH, buffer, nullptr);
    // On success the call returns the length without the final zero. If the buffer is too small it
    // returns the size needed, which is at least MAX_PATH here, and 0 means failure. In both of
    // those cases the path comes back unchanged.
    return n > 0 && n < MAX_PATH ? std::string(buffer, n) : path;
}

TEST(IsImageFileNameShell, ShortcutIsTestedByItsTarget) {
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::string bmp = FullPath(FixturePath("shortcut_target.bmp"));
    const std::string text = FullPath(FixturePath("shortcut_target.txt"));
    ASSERT_TRUE(WriteFileBytes(bmp, {'B', 'M'}));
    ASSERT_TRUE(WriteFileBytes(text, {'x'}));
    const std::string toBmp = FullPath(FixturePath("to_bitmap.lnk"));
    const std::string toText = FullPath(FixturePath("to_text.LNK"));
    ASSERT_TRUE(gui::MakeShortcut(toBmp, bmp));
    ASSERT_TRUE(gui::MakeShortcut(toText, text));
    EXPECT_TRUE(IsImageFileName(toBmp.c_str()));
    EXPECT_FALSE(IsImageFileName(toText.c_str()));
    // S_OK and S_FALSE both have to be balanced by CoUninitialize. A failed call, such as one on a
    // thread already using the other threading model, must not be.
    if (SUCCEEDED(com)) ::CoUninitialize();

    // Without COM set up by the caller the test still resolves the shortcut.
    EXPECT_TRUE(IsImageFileName(toBmp.c_str()));
}

// A 24-bit DIB section selected into a memory context, as a paint target.
class Canvas {
public:
    Canvas(int width, int height) : dc_(::CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down: Pixel(x, y) is simple
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        bitmap_ = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        old_ = ::SelectObject(dc_, bitmap_);
        // DIB rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes
        // 16.
        stride_ = (width * 3 + 3) & ~3;
        // A black start makes any pixel left unpainted read as 0.
        std::memset(bits_, 0, static_cast<size_t>(stride_) * height);
    }
    // The original bitmap goes back first, because GDI does not delete a bitmap that is still
    // selected into a context.
    ~Canvas() {
        ::SelectObject(dc_, old_);
        ::DeleteObject(bitmap_);
        ::DeleteDC(dc_);
    }
    // A copy would own the same handles and release them a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    // Blue, green, red of a pixel.
    uint32_t Pixel(int x, int y) const {
        ::GdiFlush();
        // The flush above is needed because GDI may batch drawing calls, while this reads the
        // memory directly. Blue ends up in the low byte, so pure red reads as 0xFF0000.
        const uint8_t* p = bits_ + y * stride_ + x * 3;
        return p[0] | p[1] << 8 | p[2] << 16;
    }

private:
    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    uint8_t* bits_ = nullptr;
    int stride_ = 0;
};

TEST(ImagePaint, CopiesOneToOneOrStretches) {
    // 2 × 2, bottom-up: top row red, green; bottom row blue, white.
    const uint8_t rows[16] = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
    Image image;
    ASSERT_TRUE(image.FromPixels(2, 2, 24, rows, 1.0, nullptr));
    const uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF;

    // The rectangle's right and bottom edges are exclusive: 1 to 3 is two pixels, the image's own
    // size, so this is the unscaled copy. The black pixels at (0, 0) and (3, 3) show that nothing
    // is drawn outside it.
    Canvas same(4, 4);
    ASSERT_TRUE(image.Paint(same.dc(), ImageRect{1, 1, 3, 3}));
    EXPECT_EQ(same.Pixel(1, 1), red);
    EXPECT_EQ(same.Pixel(2, 1), green);
    EXPECT_EQ(same.Pixel(1, 2), blue);
    EXPECT_EQ(same.Pixel(2, 2), white);
    EXPECT_EQ(same.Pixel(0, 0), 0u);
    EXPECT_EQ(same.Pixel(3, 3), 0u);

    // Doubling turns a source pixel into a 2 × 2 block, so (1, 1) is still red.
    Canvas stretched(4, 4);
    ASSERT_TRUE(image.Paint(stretched.dc(), 0, 0, 4, 4));
    EXPECT_EQ(stretched.Pixel(0, 0), red);
    EXPECT_EQ(stretched.Pixel(1, 1), red);
    EXPECT_EQ(stretched.Pixel(3, 0), green);
    EXPECT_EQ(stretched.Pixel(0, 3), blue);
    EXPECT_EQ(stretched.Pixel(3, 3), white);

    // An image without pixels reports failure when painted.
    Image empty;
    EXPECT_FALSE(empty.Paint(same.dc(), ImageRect{0, 0, 2, 2}));
}

}  // namespace
