// A window whose caption and child text come from the Chinese string table:
// the texts must survive the round trip byte for byte and render as glyphs.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>

#include "resources/resource.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

const char kNoImages[] = u8"没有影像";
const char kCannotCreateBrowser[] = u8"无法建立浏览器窗口！";

TEST(StringTable, HoldsTheChineseTextsAsUtf16) {
    EXPECT_EQ(gui::Utf8(gui::LoadResourceString(IDS_NO_IMAGES)), kNoImages);
    EXPECT_EQ(gui::Utf8(gui::LoadResourceString(IDS_CANNOT_CREATE_BROWSER)), kCannotCreateBrowser);
    EXPECT_EQ(gui::Utf8(gui::LoadResourceString(IDS_COPYING_FILE)), u8"复制文件：\n\n%s");
    EXPECT_EQ(gui::Utf8(gui::LoadResourceString(IDS_PROGRESS_PERCENT)), u8"处理进度...%3d%%");
    EXPECT_EQ(gui::Utf8(gui::LoadResourceString(IDS_GAMMA_RANGE)),
              "The gamma value must be between 0.10 and 3.00");
}

TEST(Manifest, SelectsTheUtf8CodePage) {
    EXPECT_EQ(GetACP(), 65001u);
}

TEST(ChineseWindow, CaptionAndChildTextReadBackExactlyAndShowAsGlyphs) {
    gui::TestWindow window(gui::LoadResourceString(IDS_NO_IMAGES), 360, 140);
    ASSERT_TRUE(window.valid()) << "no window (is there a display?)";
    HWND label = window.AddChild(L"STATIC", gui::LoadResourceString(IDS_CANNOT_CREATE_BROWSER),
                                 SS_LEFT, 16, 24, 320, 32, 1001);
    ASSERT_NE(label, nullptr);
    // Away from the corner where other tests' windows open (Wine can stack
    // them above a topmost one), so the copy of the screen below is ours.
    SetWindowPos(window.get(), nullptr, GetSystemMetrics(SM_CXSCREEN) - 370, GetSystemMetrics(SM_CYSCREEN) - 150, 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    gui::PumpMessages(100);

    EXPECT_EQ(gui::WindowText(window.get()), kNoImages);
    EXPECT_EQ(gui::WindowText(label), kCannotCreateBrowser);
    // The ANSI calls give the same bytes under the UTF-8 code page.
    char ansi[64] = {};
    GetWindowTextA(label, ansi, sizeof(ansi));
    EXPECT_STREQ(ansi, kCannotCreateBrowser);

    gui::Screenshot shot;
    ASSERT_TRUE(gui::CaptureWindow(window.get(), &shot));
    const std::string path = gui::ScreenshotPath("chinese_window.bmp");
    EXPECT_TRUE(gui::WriteBmp(shot, path)) << path;
    // A real copy of the screen, not the black image PrintWindow gives:
    // an empty corner of the client area shows the class background.
    RECT client, frame;
    GetClientRect(window.get(), &client);
    GetWindowRect(window.get(), &frame);
    POINT corner = {client.right - 6, client.bottom - 6};
    ClientToScreen(window.get(), &corner);
    EXPECT_EQ(shot.At(corner.x - frame.left, corner.y - frame.top), GetSysColor(COLOR_BTNFACE));
}

// Missing glyphs draw as identical boxes, so two different Chinese texts
// rendering identically means the fonts cannot show Chinese.
TEST(ChineseWindow, UiFontsDrawDistinctChineseGlyphs) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    HFONT caption = CreateFontIndirectW(&metrics.lfCaptionFont);
    HFONT message = CreateFontIndirectW(&metrics.lfMessageFont);
    const struct {
        const char* name;
        HFONT font;
    } fonts[] = {{"DEFAULT_GUI_FONT", gui::GuiFont()}, {"caption", caption}, {"message", message}};
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.name);
        SIZE a = {}, b = {};
        std::vector<uint32_t> first = gui::RenderText(f.font, gui::Wide(u8"没有影像"), &a);
        std::vector<uint32_t> second = gui::RenderText(f.font, gui::Wide(u8"错误转换"), &b);
        ASSERT_FALSE(first.empty());
        ASSERT_FALSE(second.empty());
        EXPECT_TRUE(a.cx != b.cx || first != second);
        EXPECT_GT(std::set<uint32_t>(first.begin(), first.end()).size(), 1u);
    }
    DeleteObject(caption);
    DeleteObject(message);
}

}  // namespace
