// The viewer's clipboard commands with the keys a user presses: Ctrl+X
// cuts the file shown (it leaves the list, stays on disk, the clipboard
// asks for a move), Ctrl+C copies the picture, Ctrl+V opens the files
// another program put on the clipboard before the file shown.
#include "tests/viewer/viewer_fixture.h"

#include <atomic>
#include <thread>

#include "output/clipboard_files.h"
#include "tests/win32/harness/dialog_steps.h"

namespace {

using viewer_test::ViewerTest;

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void EmptyClipboardNow() {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

class ViewerClipboardTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        // The screen first, then the clipboard: the order every test takes them in.
        HoldScreen();
        clipboard_ = std::make_unique<gui::NamedLock>(L"PixoraClipboardTests");
        ShowWindow(viewer->Handle(), SW_SHOW);
    }
    // The key pressed on the viewer as the user does it, through the
    // program's accelerators, then the viewer settled.
    void Press(WORD key, std::initializer_list<WORD> held) {
        ASSERT_TRUE(gui::PumpUntil([&] { return gui::ToFront(viewer->Handle()); }, 3000));
        gui::PressKey(key, held);
        const DWORD start = GetTickCount();
        MSG msg;
        while (GetTickCount() - start < 400) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (viewer->TranslateAccelerator(&msg)) continue;
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            Sleep(10);
        }
        Settle();
    }
    void TearDown() override {
        clipboard_.reset();
        ViewerTest::TearDown();
    }
    std::unique_ptr<gui::NamedLock> clipboard_;
};

TEST_F(ViewerClipboardTest, CutTakesTheFileOffTheListForAMove) {
    ASSERT_TRUE(Open({folder + "\\a.bmp", folder + "\\b.bmp"}));
    ASSERT_EQ(CurrentName(), "a.bmp");
    Press('X', {VK_CONTROL});
    EXPECT_EQ(ListNames(), std::vector<std::string>{"b.bmp"});
    EXPECT_EQ(CurrentName(), "b.bmp");
    EXPECT_TRUE(Exists(folder + "\\a.bmp"));  // only a paste moves it
    ClipboardFiles files;
    ASSERT_TRUE(ReadFilesFromClipboard(viewer->Handle(), &files));
    EXPECT_EQ(files.paths, std::vector<std::string>{folder + "\\a.bmp"});
    EXPECT_TRUE(files.move);
}

// With the clipboard held open by another program, cut says why under the
// clipboard's caption and the file stays in the list.
TEST_F(ViewerClipboardTest, CutWhileTheClipboardIsBusyTellsAndKeepsTheFile) {
    ASSERT_TRUE(Open({folder + "\\a.bmp", folder + "\\b.bmp"}));
    std::atomic<bool> release{false}, holding{false};
    std::thread holder([&] {
        if (!OpenClipboard(nullptr)) return;
        holding = true;
        while (!release) Sleep(10);
        CloseClipboard();
    });
    ASSERT_TRUE(gui::PumpUntil([&] { return holding.load(); }, 3000));
    const std::wstring caption = gui::LoadResourceString(IDS_CLIPBOARD);
    std::atomic<bool> boxSeen{false};
    std::thread closer([&] {
        for (int i = 0; i < 300 && !boxSeen; ++i) {
            if (HWND box = FindWindowW(L"#32770", caption.c_str())) {
                boxSeen = true;
                PostMessageA(box, WM_COMMAND, IDOK, 0);
            }
            Sleep(20);
        }
    });
    Press('X', {VK_CONTROL});
    gui::PumpUntil([&] { return boxSeen.load(); }, 6000);
    closer.join();
    release = true;
    holder.join();
    EXPECT_TRUE(boxSeen);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"a.bmp", "b.bmp"}));
}

TEST_F(ViewerClipboardTest, CopyPictureOfTheFileShown) {
    ASSERT_TRUE(Open({folder + "\\c.bmp"}));
    EmptyClipboardNow();
    Press('C', {VK_CONTROL});
    ASSERT_TRUE(OpenClipboard(viewer->Handle()));
    LONG width = 0, height = 0;
    if (HGLOBAL block = GetClipboardData(CF_DIB)) {
        const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(block));
        width = header->biWidth;
        height = header->biHeight;
        GlobalUnlock(block);
    }
    CloseClipboard();
    EXPECT_EQ(width, 112);
    EXPECT_EQ(height, 48);
    EXPECT_EQ(CurrentName(), "c.bmp");  // the file stays shown
}

TEST_F(ViewerClipboardTest, PasteOpensTheClipboardsFilesBeforeTheFileShown) {
    ASSERT_TRUE(Open({folder + "\\a.bmp", folder + "\\b.bmp"}, 1));
    ASSERT_EQ(CurrentName(), "b.bmp");
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, sizeof(module));
    std::string writer = module;
    writer = writer.substr(0, writer.find_last_of('\\')) + "\\clipboard_writer.exe";
    gui::ChildProcess other;
    DWORD code = 1;
    ASSERT_TRUE(other.Start(writer, "wide copy \"" + folder + "\\d.bmp\" \"" + folder + "\\e.bmp\""));
    ASSERT_TRUE(other.WaitForExit(10000, &code));
    ASSERT_EQ(code, 0u);
    Press('V', {VK_CONTROL});
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"a.bmp", "d.bmp", "e.bmp", "b.bmp"}));

    // A malformed list opens nothing.
    gui::ChildProcess malformed;
    ASSERT_TRUE(malformed.Start(writer, "unterminated copy \"" + folder + "\\c.bmp\""));
    ASSERT_TRUE(malformed.WaitForExit(10000, &code));
    ASSERT_EQ(code, 0u);
    Press('V', {VK_CONTROL});
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"a.bmp", "d.bmp", "e.bmp", "b.bmp"}));
}

}  // namespace
