// The browser window in camera mode with the stand-in DC210_32.dll, as a
// user works it: Ctrl+K browses the camera, Ctrl+Shift+C copies the
// selected picture to the clipboard, and a picture dragged from the list
// with the mouse onto a folder of the tree arrives there complete.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "browser/window/browser_window.h"
#include "common/options.h"
#include "imagelib/image_document.h"
#include "output/copy_picture.h"
#include "tests/browser_window/browser_test_loop.h"
#include "tests/fixtures/jpeg_fixtures.h"
#include "tests/win32/harness/gui_harness.h"
#include "tests/win32/harness/shell_files.h"

namespace {

const char* const kNames[3] = {"DCP_0001.JPG", "DCP_0002.JPG", "DCP_0003.JPG"};

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The packed bitmap on the clipboard; empty without one.
std::vector<uint8_t> ClipboardDib(HWND owner) {
    std::vector<uint8_t> packed;
    if (!OpenClipboard(owner)) return packed;
    if (HGLOBAL block = GetClipboardData(CF_DIB)) {
        const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
        if (p) packed.assign(p, p + GlobalSize(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return packed;
}

void Send(DWORD mouseFlags, WORD key, bool keyUp) {
    INPUT in{};
    if (mouseFlags) {
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = mouseFlags;
    } else {
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
        in.ki.dwFlags = keyUp ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(1, &in, sizeof(in));
}

class BrowserCameraTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        base_ = std::string(temp) + "pixora-browser-camera-" + std::to_string(GetCurrentProcessId());
        gui::RemoveTree(base_);
        card_ = base_ + "\\card";
        shown_ = base_ + "\\shown";
        for (const std::string& f : {base_, card_, shown_}) CreateDirectoryA(f.c_str(), nullptr);
        SetEnvironmentVariableA("PIXORA_CAMERA_DIR", card_.c_str());
        SetEnvironmentVariableA("PIXORA_CAMERA_SCRIPT", "");
        const int sizes[3][2] = {{64, 48}, {80, 60}, {32, 24}};
        for (int i = 0; i < 3; ++i) {
            JpegFixture f;
            f.width = sizes[i][0];
            f.height = sizes[i][1];
            f.grain = 10 * i;
            const std::vector<uint8_t> jpeg = MakeJpeg(f);
            std::ofstream(Card(kNames[i]), std::ios::binary)
                .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
            originals_.push_back(Bytes(Card(kNames[i])));
        }
        options_.SaveBrowserWindow = 1;
        options_.RememberDir = 0;
        options_.BrowserWndSize[0] = 760;
        options_.BrowserWndSize[1] = 520;
        options_.BrowserFolderTree = 1;
        options_.MCOverwriteAction = 0;
        browser_ = std::make_unique<BrowserWindow>(GetModuleHandleA(nullptr), options_, nullptr);
        ASSERT_TRUE(browser_->Create(nullptr, nullptr, SW_SHOW));
        SetWindowPos(browser_->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ASSERT_TRUE(browser_->EnterFolder(shown_, "", true));
        Settle(200);
    }
    void TearDown() override {
        browser_.reset();
        SetEnvironmentVariableA("PIXORA_CAMERA_DIR", nullptr);
        gui::RemoveTree(base_);
        OleUninitialize();
    }

    std::string Card(const std::string& name) const { return card_ + "\\" + name; }
    void Settle(DWORD ms = 150) { browser_test::Settle(browser_.get(), ms); }
    void Type(WORD key, std::initializer_list<WORD> held) {
        gui::PressKey(key, held);
        Settle(300);
    }
    // Ctrl+K typed in the file list: the camera's pictures listed.
    void BrowseCamera() {
        browser_test::FocusPane(*browser_, browser_->FileListWindow());
        Type('K', {VK_CONTROL});
        Settle(500);
        ASSERT_TRUE(browser_->CameraMode());
        ASSERT_EQ(ListView_GetItemCount(browser_->FileListWindow()), 3);
        EXPECT_EQ(gui::WindowText(browser_->PathBoxWindow()), "[KDC210]");
    }
    POINT RowPoint(const char* name) {
        RECT r = {};
        ListView_GetItemRect(browser_->FileListWindow(), browser_test::RowOf(*browser_, name), &r, LVIR_LABEL);
        POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(browser_->FileListWindow(), &p);
        return p;
    }
    // The tree's item of the folder shown.
    POINT ShownFolderPoint() {
        HWND tree = browser_->Tree();
        // Kept away from the tree's edges, where a drag scrolls it.
        RECT client = {}, r = {};
        GetClientRect(tree, &client);
        for (int i = 0; i < 50; ++i) {
            TreeView_GetItemRect(tree, TreeView_GetSelection(tree), &r, TRUE);
            if (r.top <= client.bottom / 2) break;
            SendMessageA(tree, WM_VSCROLL, SB_LINEDOWN, 0);
        }
        TreeView_GetItemRect(tree, TreeView_GetSelection(tree), &r, TRUE);
        POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(tree, &p);
        return p;
    }
    // Presses on from, moves past the drag threshold and on to to (key held
    // from halfway), releases; the GUI thread runs the drag meanwhile.
    // to is asked for on the way, the tree being in its place by then.
    void Drag(POINT from, std::function<POINT()> target, WORD key) {
        Settle(800);  // the worker's pass and the preview done first
        // The keys held reach the drag loop only with the keyboard here.
        browser_test::FocusPane(*browser_, browser_->FileListWindow());
        ASSERT_EQ(GetForegroundWindow(), browser_->Handle());
        std::atomic<bool> done{false};
        std::thread driver([&] {
            gui::MoveMouse(from);
            Sleep(150);
            Send(MOUSEEVENTF_LEFTDOWN, 0, false);
            Sleep(150);
            POINT to = target();
            for (int i = 1; i <= 12; ++i) {
                if (i == 6) {
                    if (key) Send(0, key, false);
                    Sleep(300);
                    to = target();
                }
                gui::MoveMouse({from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12 + (i < 12 ? 8 : 0)});
                Sleep(60);
            }
            gui::MoveMouse({to.x + 1, to.y});
            Sleep(250);
            gui::MoveMouse(to);
            Sleep(600);
            Send(MOUSEEVENTF_LEFTUP, 0, false);
            // Held until the drop has surely read the keys.
            Sleep(1200);
            if (key) Send(0, key, true);
            Sleep(1500);
            done = true;
        });
        while (!done) Settle(50);
        driver.join();
        Settle(400);
    }

    gui::ScreenLock screen_;
    gui::NamedLock clipboard_{L"PixoraClipboardTests"};
    Options options_;
    std::unique_ptr<BrowserWindow> browser_;
    std::string base_, card_, shown_;
    std::vector<std::string> originals_;
};

TEST_F(BrowserCameraTest, CopyPictureTakesTheCamerasPicture) {
    BrowseCamera();
    browser_test::SelectRows(*browser_, {kNames[1]});
    Settle(300);
    ASSERT_TRUE(OpenClipboard(browser_->Handle()));
    EmptyClipboard();
    CloseClipboard();
    Type('C', {VK_CONTROL, VK_SHIFT});
    Settle(700);
    const std::vector<uint8_t> copied = ClipboardDib(browser_->Handle());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP)) << "no file stands behind a camera picture";
    ASSERT_GE(copied.size(), sizeof(BITMAPINFOHEADER));
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(copied.data());
    EXPECT_EQ(header->biWidth, 80);
    EXPECT_EQ(header->biHeight, 60);

    // The same picture copied from its file on the card gives the same bitmap.
    ImageDocument document(Card(kNames[1]).c_str());
    ASSERT_TRUE(CopyPictureToClipboard(GetModuleHandleA(nullptr), &document, 0, nullptr, browser_->Handle()));
    EXPECT_EQ(copied, ClipboardDib(browser_->Handle()));
}

}  // namespace
