// Real OLE drags under Wine, with the mouse and keys driven by SendInput
// from a second thread while the test's GUI thread runs the drag loop: from
// one host window's file list to another's list, shortcuts list, frame and
// status bar; then the browser's cut, copy and paste.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "browser/window/browser_clipboard.h"
#include "browser/window/drag_source.h"
#include "output/clipboard_files.h"
#include "resources/resource.h"
#include "tests/browser_window/drop_host_win32.h"
#include "tests/win32/harness/gui_harness.h"
#include "tests/win32/harness/shell_files.h"

namespace {

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ProgramFolder() {
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, sizeof(module));
    const std::string path = module;
    return path.substr(0, path.find_last_of('\\'));
}

void Button(bool right, bool down) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = right ? (down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP)
                          : (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    SendInput(1, &in, sizeof(in));
}

void Key(WORD key, bool down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &in, sizeof(in));
}

// The popup menu shown by this process, or null.
HWND ShownMenu() {
    HWND menu = nullptr;
    while ((menu = FindWindowExA(nullptr, menu, "#32768", nullptr)) != nullptr) {
        DWORD pid = 0;
        GetWindowThreadProcessId(menu, &pid);
        if (pid == GetCurrentProcessId() && IsWindowVisible(menu)) return menu;
    }
    return nullptr;
}

struct DragPlan {
    DragPlan() = default;
    DragPlan(POINT f, POINT t) : from(f), to(t) {}
    POINT from{}, to{};
    bool right = false;
    std::vector<WORD> keys;  // held from the middle of the drag to its end
    // Run on the driver thread once the menu of a right-button drop shows.
    std::function<void(HWND menu)> atMenu;
};

class DragDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        char temp[MAX_PATH] = {};
        GetTempPathA(sizeof(temp), temp);
        const std::string tag = std::to_string(GetCurrentProcessId()) + "_" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = std::string(temp) + "pixora_dd_" + tag;
        source_ = root_ + "\\source";
        target_ = root_ + "\\target";
        // Z: is the Linux root under Wine: another drive than the C: of the temporary folder.
        other_ = "Z:\\tmp\\pixora_dd_" + tag;
        shortcuts_ = root_ + "\\Shortcuts";
        for (const std::string& f : {root_, source_, target_, other_, shortcuts_}) CreateDirectoryA(f.c_str(), nullptr);
        WriteText(source_ + "\\photo.jpg", "pretend jpeg");
        CreateDirectoryA((source_ + "\\album").c_str(), nullptr);
    }
    void TearDown() override {
        from_.reset();
        to_.reset();
        gui::RemoveTree(root_);
        gui::RemoveTree(other_);
        OleUninitialize();
    }

    // The source window on the left, the target on the right showing folder.
    void Hosts(const std::string& targetFolder) {
        from_ = std::make_unique<DropHost>(L"drag source", 20, 60, source_, false);
        to_ = std::make_unique<DropHost>(L"drop target", 470, 60, targetFolder, true);
        to_->SetShortcutsFolder(shortcuts_);
        // Kept above the windows of the programs tested beside this one.
        for (HWND w : {from_->Frame(), to_->Frame()})
            SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        gui::PumpMessages(200);
        // The keys held during a drag reach the drag loop through the
        // source window's thread: it must have the keyboard.
        ASSERT_TRUE(gui::PumpUntil(
            [&] {
                SetForegroundWindow(from_->Frame());
                return GetForegroundWindow() == from_->Frame();
            },
            3000));
    }
    int Row(HWND list, const char* name) {
        LVFINDINFOA find{};
        find.flags = LVFI_STRING;
        find.psz = name;
        return static_cast<int>(SendMessageA(list, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
    }

    // The drag as a user makes it: press on the row, move past the drag
    // threshold, on to the target (keys going down halfway), stay, release.
    // The GUI thread meanwhile answers messages and runs the drag loop.
    void Drag(const DragPlan& plan) {
        std::atomic<bool> done{false};
        const int endedBefore = from_->dragsEnded;
        std::thread driver([&] {
            gui::MoveMouse(plan.from);
            Sleep(150);
            Button(plan.right, true);
            Sleep(150);
            for (int i = 1; i <= 6; ++i) {
                gui::MoveMouse({plan.from.x + 3 * i, plan.from.y + 2 * i});
                Sleep(40);
            }
            const POINT start{plan.from.x + 18, plan.from.y + 12};
            for (int i = 1; i <= 12; ++i) {
                if (i == 6)
                    for (WORD k : plan.keys) Key(k, true);
                gui::MoveMouse({start.x + (plan.to.x - start.x) * i / 12, start.y + (plan.to.y - start.y) * i / 12});
                Sleep(50);
            }
            gui::MoveMouse({plan.to.x + 1, plan.to.y});
            Sleep(250);
            gui::MoveMouse(plan.to);
            Sleep(250);
            Button(plan.right, false);
            Sleep(200);
            if (plan.atMenu) {
                HWND menu = nullptr;
                for (int i = 0; i < 100 && !(menu = ShownMenu()); ++i) Sleep(30);
                plan.atMenu(menu);
            }
            for (auto k = plan.keys.rbegin(); k != plan.keys.rend(); ++k) Key(*k, false);
            // Should another program have taken the release (a pointer grab
            // of a test running beside this one), the drag loop would wait
            // for ever: release again, then Esc.
            for (int i = 0; i < 40 && from_->dragsEnded == endedBefore; ++i) {
                Sleep(250);
                if (i % 4 == 3) {
                    Button(plan.right, false);
                    Key(VK_ESCAPE, true);
                    Key(VK_ESCAPE, false);
                }
            }
            done = true;
        });
        gui::PumpUntil([&] { return done.load(); }, 40000);
        driver.join();
        gui::PumpMessages(300);
    }

    void Select(const char* name) {
        from_->Fill({name});
        gui::PumpMessages(100);
    }

    // The screen first, then the clipboard: the order every test takes them in.
    gui::ScreenLock screen_;
    gui::NamedLock clipboard_{L"PixoraClipboardTests"};
    std::string root_, source_, target_, other_, shortcuts_;
    std::unique_ptr<DropHost> from_, to_;
};

// What a drop on the empty part of the target's list did.
struct Outcome {
    bool sourceStays, targetFile, link;
};

Outcome Look(const std::string& source, const std::string& folder) {
    Outcome o{};
    o.sourceStays = Exists(source);
    o.targetFile = Exists(folder + "\\photo.jpg");
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((folder + "\\*.lnk").c_str(), &entry);
    o.link = find != INVALID_HANDLE_VALUE;
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
    return o;
}

// Real drags with the mouse: C: to C: moves, C: to Z: copies.
TEST_F(DragDropTest, MouseDragsBetweenWindowsMoveOnOneDriveAndCopyToAnother) {
    for (const bool otherDrive : {false, true}) {
        SCOPED_TRACE(otherDrive ? "C: to Z:" : "C: to C:");
        WriteText(source_ + "\\photo.jpg", "pretend jpeg");
        const std::string folder = otherDrive ? other_ : target_;
        Hosts(folder);
        Select("photo.jpg");
        Drag({from_->RowPoint(from_->List(), Row(from_->List(), "photo.jpg")), to_->RowPoint(to_->List(), -1)});
        const Outcome o = Look(source_ + "\\photo.jpg", folder);
        EXPECT_EQ(o.sourceStays, otherDrive);
        EXPECT_TRUE(o.targetFile);
        EXPECT_EQ(ReadText(folder + "\\photo.jpg"), "pretend jpeg");
        EXPECT_FALSE(o.link);
        EXPECT_EQ(to_->quickRefreshes, 1);  // the target is the folder shown
        EXPECT_EQ(from_->vanishedRemovals, otherDrive ? 0 : 1);
        EXPECT_FALSE(to_->highlights.empty());
        EXPECT_EQ(to_->highlights.back(), "");  // no highlight left behind
    }
}

// Under Wine a key held through SendInput is dropped from the key state at
// the next mouse move (the X server's modifier state wins), so the keys are
// given to the drop target directly, with the shell's own data object for
// the file, as the drag loop would pass them.
TEST_F(DragDropTest, KeysChooseTheEffectOfADropFromTheShellsDataObject) {
    struct Case {
        const char* name;
        bool otherDrive;
        DWORD keys;
        Outcome expected;
    };
    const Case cases[] = {
        {"no keys on one drive: move", false, 0, {false, true, false}},
        {"no keys across drives: copy", true, 0, {true, true, false}},
        {"Ctrl: copy", false, MK_CONTROL, {true, true, false}},
        {"Shift across drives: move", true, MK_SHIFT, {false, true, false}},
        {"Ctrl+Shift: link", false, MK_CONTROL | MK_SHIFT, {true, false, true}},
        {"Ctrl+Shift across drives: link", true, MK_CONTROL | MK_SHIFT, {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(source_ + "\\photo.jpg", "pretend jpeg");
        const std::string folder = c.otherDrive ? other_ : target_;
        Hosts(folder);
        IDataObject* data = ShellDataObject(to_->Frame(), source_, {"photo.jpg"});
        ASSERT_NE(data, nullptr);
        const POINT p = to_->RowPoint(to_->List(), -1);
        const POINTL at{p.x, p.y};
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        ASSERT_EQ(to_->Target().DragEnter(data, MK_LBUTTON | c.keys, at, &effect), S_OK);
        EXPECT_EQ(to_->Target().SourcePaths(), std::vector<std::string>{source_ + "\\photo.jpg"});
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        ASSERT_EQ(to_->Target().DragOver(MK_LBUTTON | c.keys, at, &effect), S_OK);
        const DWORD shown = effect;
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        ASSERT_EQ(to_->Target().Drop(data, c.keys, at, &effect), S_OK);
        data->Release();
        EXPECT_EQ(effect, shown);  // the cursor showed what the drop did
        const Outcome o = Look(source_ + "\\photo.jpg", folder);
        EXPECT_EQ(o.sourceStays, c.expected.sourceStays);
        EXPECT_EQ(o.targetFile, c.expected.targetFile);
        EXPECT_EQ(o.link, c.expected.link);
        gui::RemoveTree(folder);
        CreateDirectoryA(folder.c_str(), nullptr);
    }
}

TEST_F(DragDropTest, ADragWithinItsFolderDoesNothing) {
    Hosts(source_);
    Select("photo.jpg");
    DragPlan plan;
    plan.from = from_->RowPoint(from_->List(), Row(from_->List(), "photo.jpg"));
    plan.to = to_->RowPoint(to_->List(), -1);
    plan.keys = {VK_CONTROL};  // not even a copy onto itself
    Drag(plan);
    int files = 0;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((source_ + "\\*").c_str(), &entry);
    do files += entry.cFileName[0] != '.';
    while (FindNextFileA(find, &entry));
    FindClose(find);
    EXPECT_EQ(files, 2);  // photo.jpg and album
    EXPECT_EQ(to_->quickRefreshes, 0);
}

TEST_F(DragDropTest, ADropOnTheShortcutsAreaMakesALink) {
    Hosts(target_);
    Select("photo.jpg");
    DragPlan plan;
    plan.from = from_->RowPoint(from_->List(), Row(from_->List(), "photo.jpg"));
    plan.to = to_->RowPoint(to_->Shortcuts(), -1);
    Drag(plan);  // no keys, same drive: a move anywhere else
    EXPECT_TRUE(Exists(source_ + "\\photo.jpg"));
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((shortcuts_ + "\\*.lnk").c_str(), &entry);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
}

// The frame and its status bar view dropped images; folders are refused.
TEST_F(DragDropTest, DropsOnTheStatusBarViewFilesAndRefuseFolders) {
    Hosts(target_);
    RECT bar{};
    GetWindowRect(to_->StatusBar(), &bar);
    const POINT onBar{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
    Select("photo.jpg");
    Drag({from_->RowPoint(from_->List(), Row(from_->List(), "photo.jpg")), onBar});
    ASSERT_EQ(to_->viewed.size(), 1u);
    EXPECT_EQ(to_->viewed[0], std::vector<std::string>{source_ + "\\photo.jpg"});
    EXPECT_TRUE(Exists(source_ + "\\photo.jpg"));

    Select("album");
    Drag({from_->RowPoint(from_->List(), Row(from_->List(), "album")), onBar});
    EXPECT_EQ(to_->viewed.size(), 1u);
    EXPECT_TRUE(Exists(source_ + "\\album"));

    // Files the viewer cannot open: the drop says so.
    to_->viewAccepts = false;
    std::wstring said;
    std::atomic<bool> closed{false};
    std::thread closer([&] {
        for (int i = 0; i < 500 && !closed; ++i) {
            if (HWND box = FindWindowW(L"#32770", L"Pixora 32")) {
                wchar_t text[256] = {};
                GetDlgItemTextW(box, 0xFFFF, text, 256);
                said = text;
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                closed = true;
            }
            Sleep(20);
        }
    });
    Select("photo.jpg");
    Drag({from_->RowPoint(from_->List(), Row(from_->List(), "photo.jpg")), onBar});
    closer.join();
    EXPECT_EQ(to_->viewed.size(), 2u);
    EXPECT_EQ(said, gui::LoadResourceString(IDS_NO_READABLE_DROPPED));
    EXPECT_TRUE(Exists(source_ + "\\photo.jpg"));
}

// A right-button drop asks; the menu holds the allowed entries with the
// key effect as default.
TEST_F(DragDropTest, RightButtonDropAsksWhatToDo) {
    Hosts(target_);
    Select("photo.jpg");
    std::vector<std::wstring> texts;
    UINT defaultId = 0;
    DragPlan plan;
    plan.from = from_->RowPoint(from_->List(), Row(from_->List(), "photo.jpg"));
    plan.to = to_->RowPoint(to_->List(), -1);
    plan.right = true;
    plan.atMenu = [&](HWND menu) {
        if (!menu) return;
        gui::SaveScreenshot(menu, gui::ScreenshotPath("right_drag_menu.bmp"));
        HMENU items = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
        for (int i = 0; i < GetMenuItemCount(items); ++i) {
            wchar_t text[128] = {};
            GetMenuStringW(items, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            texts.push_back(text);
        }
        defaultId = GetMenuDefaultItem(items, FALSE, 0);
        Key('C', true);  // 复制到(&C)
        Key('C', false);
    };
    Drag(plan);
    const std::vector<std::wstring> expected = {L"移动到(&M)", L"复制到(&C)", L"在此生成快捷键(&S)      ", L"",
                                                L"取消  "};
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(defaultId, static_cast<UINT>(IDM_DROP_MOVE));  // same drive, no keys
    EXPECT_TRUE(Exists(source_ + "\\photo.jpg"));
    EXPECT_TRUE(Exists(target_ + "\\photo.jpg"));

    // Cancel leaves everything.
    DeleteFileA((target_ + "\\photo.jpg").c_str());
    plan.atMenu = [](HWND) {
        Key(VK_ESCAPE, true);
        Key(VK_ESCAPE, false);
    };
    Drag(plan);
    EXPECT_TRUE(Exists(source_ + "\\photo.jpg"));
    EXPECT_FALSE(Exists(target_ + "\\photo.jpg"));
}

// A program shortcut starts the program with the dropped path quoted, so a
// path with blanks stays one argument.
TEST_F(DragDropTest, AProgramTargetGetsTheQuotedPath) {
    const std::string recorder = root_ + "\\rec.exe";
    ASSERT_TRUE(CopyFileA((ProgramFolder() + "\\command_recorder.exe").c_str(), recorder.c_str(), FALSE));
    WriteText(source_ + "\\two words.jpg", "x");
    Hosts(target_);
    to_->AddShortcutRow("Recorder", recorder, true);
    gui::PumpMessages(100);
    Select("two words.jpg");
    Drag({from_->RowPoint(from_->List(), Row(from_->List(), "two words.jpg")),
          to_->RowPoint(to_->Shortcuts(), 0)});
    ASSERT_TRUE(gui::PumpUntil([&] { return Exists(recorder + ".log"); }, 5000));
    gui::PumpMessages(300);
    const std::string log = ReadText(recorder + ".log");
    EXPECT_NE(log.find("\"" + source_ + "\\two words.jpg\""), std::string::npos) << log;
    EXPECT_TRUE(Exists(source_ + "\\two words.jpg"));
}

}  // namespace

namespace {

bool PutByAnotherProgram(const std::string& arguments) {
    gui::ChildProcess writer;
    DWORD code = 1;
    return writer.Start(ProgramFolder() + "\\clipboard_writer.exe", arguments) && writer.WaitForExit(10000, &code) &&
           code == 0;
}

// Cut ghosts the rows; pasting into another folder moves the files, a copy
// copies them, and the folder is refreshed with the new items selected.
TEST_F(DragDropTest, CutOrCopyThenPasteElsewhere) {
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut" : "copy");
        WriteText(source_ + "\\photo.jpg", "pretend jpeg");
        Hosts(target_);
        Select("photo.jpg");
        BrowserClipboard sourceCommands(*from_);
        cut ? sourceCommands.Cut() : sourceCommands.Copy();
        EXPECT_EQ(from_->cutRowCalls, 1);
        EXPECT_EQ(from_->cutRows, cut ? std::vector<std::string>{source_ + "\\photo.jpg"} : std::vector<std::string>{});
        EXPECT_TRUE(Exists(source_ + "\\photo.jpg"));
        BrowserClipboard targetCommands(*to_);
        ASSERT_TRUE(targetCommands.CanPaste());
        targetCommands.Paste();
        EXPECT_EQ(Exists(source_ + "\\photo.jpg"), !cut);
        EXPECT_EQ(ReadText(target_ + "\\photo.jpg"), "pretend jpeg");
        EXPECT_EQ(to_->quickRefreshes, 1);
        DeleteFileA((target_ + "\\photo.jpg").c_str());
    }
}

// Lists another program put on the clipboard: a copy, a "Preferred
// DropEffect" that is no plain move (copies), and malformed lists (nothing).
TEST_F(DragDropTest, PasteOfAnotherProgramsList) {
    WriteText(source_ + "\\two words.jpg", "x");
    Hosts(target_);
    BrowserClipboard commands(*to_);
    const std::string files = " \"" + source_ + "\\photo.jpg\" \"" + source_ + "\\two words.jpg\"";
    for (const char* how : {"wide copy", "narrow mixed"}) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(PutByAnotherProgram(how + files));
        ASSERT_TRUE(commands.CanPaste());
        commands.Paste();
        EXPECT_TRUE(Exists(source_ + "\\photo.jpg"));
        EXPECT_TRUE(Exists(target_ + "\\photo.jpg"));
        EXPECT_TRUE(Exists(target_ + "\\two words.jpg"));
        DeleteFileA((target_ + "\\photo.jpg").c_str());
        DeleteFileA((target_ + "\\two words.jpg").c_str());
    }
    const int refreshes = to_->quickRefreshes;
    for (const char* how : {"unterminated move", "badoffset move", "short move"}) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(PutByAnotherProgram(how + files));
        commands.Paste();
        EXPECT_TRUE(Exists(source_ + "\\photo.jpg"));
        EXPECT_FALSE(Exists(target_ + "\\photo.jpg"));
    }
    EXPECT_EQ(to_->quickRefreshes, refreshes);
}

}  // namespace

namespace {

// A file dragged onto a tree folder lands there; a tree folder dragged
// onto another window's list moves with its contents.
TEST_F(DragDropTest, TreeItemsTakeDropsAndAreDragged) {
    Hosts(target_);
    // The folder shown is the tree's selection, as in the browser.
    TreeView_SelectItem(to_->Tree(), to_->AddTreeFolder(target_));
    const HTREEITEM elsewhere = to_->AddTreeFolder(other_);
    gui::PumpMessages(100);
    Select("photo.jpg");
    Drag({from_->RowPoint(from_->List(), Row(from_->List(), "photo.jpg")), to_->TreePoint(elsewhere)});
    EXPECT_TRUE(Exists(other_ + "\\photo.jpg"));  // Z: is another drive: a copy
    EXPECT_TRUE(Exists(source_ + "\\photo.jpg"));
    EXPECT_EQ(to_->dropsDone, std::vector<std::string>{other_});
    EXPECT_EQ(TreeView_GetDropHilight(to_->Tree()), nullptr);

    WriteText(source_ + "\\album\\inside.jpg", "kept");
    const HTREEITEM album = from_->AddTreeFolder(source_ + "\\album");
    gui::PumpMessages(100);
    Drag({from_->TreePoint(album), to_->RowPoint(to_->List(), -1)});
    EXPECT_FALSE(Exists(source_ + "\\album"));
    EXPECT_EQ(ReadText(target_ + "\\album\\inside.jpg"), "kept");
    EXPECT_EQ(from_->treeMoves, 1);
}

// Held near the bottom edge of a long list, the drag scrolls it.
TEST_F(DragDropTest, HoldingNearAnEdgeScrollsTheList) {
    for (int i = 0; i < 60; ++i) WriteText(target_ + "\\file" + std::to_string(100 + i) + ".txt", "x");
    Hosts(target_);
    ASSERT_EQ(ListView_GetTopIndex(to_->List()), 0);
    Select("photo.jpg");
    RECT list{};
    GetWindowRect(to_->List(), &list);
    DragPlan plan({from_->RowPoint(from_->List(), Row(from_->List(), "photo.jpg")),
                   {(list.left + list.right) / 2, list.bottom - 12}});
    std::atomic<int> topWhileHeld{0};
    std::atomic<bool> watching{true};
    std::thread watch([&] {
        while (watching) {
            topWhileHeld = std::max(topWhileHeld.load(), ListView_GetTopIndex(to_->List()));
            Sleep(20);
        }
    });
    Drag(plan);
    watching = false;
    watch.join();
    EXPECT_GT(topWhileHeld, 0);
}

}  // namespace

namespace {

// Copy picture of the focused file: its pixels as a packed bitmap and its
// path as a file list.
TEST_F(DragDropTest, CopyPictureOfTheFocusedFile) {
    const uint8_t bmp[] = {'B', 'M', 66, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                           40, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 12, 0, 0, 0,
                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 3 x 1 at 24 bits
                           0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0, 0, 0};
    const std::string path = target_ + "\\three.bmp";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof(bmp));
    Hosts(target_);
    BrowserClipboard(*to_).CopyPicture(path);
    ASSERT_TRUE(OpenClipboard(to_->Frame()));
    std::vector<uint8_t> packed;
    if (HGLOBAL block = GetClipboardData(CF_DIB)) {
        const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
        packed.assign(p, p + GlobalSize(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    ASSERT_GE(packed.size(), 52u);
    EXPECT_EQ(std::vector<uint8_t>(packed.begin() + 40, packed.begin() + 52),
              std::vector<uint8_t>(bmp + 54, bmp + 66));  // the row as in the file
    ClipboardFiles files;
    ASSERT_TRUE(ReadFilesFromClipboard(to_->Frame(), &files));
    EXPECT_EQ(files.paths, std::vector<std::string>{path});
    EXPECT_FALSE(files.move);
}

}  // namespace
