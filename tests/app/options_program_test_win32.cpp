// The viewer's Options command in the real program: Ctrl+O opens the sheet
// with the viewer's pages, its Misc page reaches the file associations
// dialog, and a page change shows in the viewer once the sheet is closed.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>

#include "resources/resource.h"
#include "tests/app/program_driver.h"
#include "tests/output/options_sheet_driver.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

// Tests done before looking at the clock, so it runs at least once. The callers' conditions also
// click and sleep, and a call in progress is not cut short, so a wait can run past timeoutMs by
// one such call.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = 10000) {
    for (const DWORD start = GetTickCount(); !done();) {
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(50);
    }
    return true;
}

// A visible dialog of process pid with that title.
HWND DialogTitled(DWORD pid, const std::string& title) {
    // EnumWindows hands its callback a single value, so the inputs and the result travel together.
    // Pointing at title is fine because the enumeration ends before this function returns.
    struct Search {
        DWORD pid;
        const std::string* title;
        HWND found;
    } search = {pid, &title, nullptr};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s->pid && IsWindowVisible(window) && gui::WindowText(window) == *s->title) {
                s->found = window;
                // FALSE stops the enumeration at the first match.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The screen rectangle of tab `index` of another process's tab control.
RECT RemoteTabRect(DWORD pid, HWND tabs, int index) {
    RECT r = {};
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return r;
    // The tab control writes the rectangle through the pointer it is given, and Windows does not
    // translate that pointer between processes for this message. The buffer therefore lives in the
    // control's process and is copied back from there.
    void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    if (remote && SendMessageW(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(remote)))
        ReadProcessMemory(process, remote, &r, sizeof(r), nullptr);
    if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    // A RECT is two POINTs in a row, hence the 2. The result is in screen coordinates, which the
    // mouse click needs.
    MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Asked again for each use, since the current page is another window once the tab changes.
HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

TEST(OptionsProgram, CtrlOOpensTheViewersSheetWhoseChangesTheViewerShows) {
    driver::ProgramLock lock;
    const std::string folder = driver::ScratchFolder("options_sheet");
    const std::string image = folder + "\\a.bmp";
    ASSERT_TRUE(driver::WriteImage(image));
    driver::Program program;
    ASSERT_TRUE(program.Start("\"" + image + "\""));
    HWND viewer = program.WaitForViewer();
    ASSERT_NE(viewer, nullptr);
    HWND toolBar = GetDlgItem(viewer, IDC_VIEWER_TOOLBAR);
    // The tool bar must be seen first, or its absence at the end would prove nothing.
    ASSERT_TRUE(WaitFor([&] { return toolBar && IsWindowVisible(toolBar); }));

    HWND sheet = nullptr;
    // Looks before it acts, so a sheet that opened late after the previous try is found instead of
    // Ctrl+O being pressed again.
    ASSERT_TRUE(WaitFor([&] {
        if ((sheet = DialogTitled(program.Pid(), "选项"))) return true;
        gui::ToFront(viewer);
        gui::PressKey('O', {VK_CONTROL});
        Sleep(500);
        return (sheet = DialogTitled(program.Pid(), "选项")) != nullptr;
    }));
    HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    // With five pages, tab 4 is the last one, the Misc page used below.
    EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 5);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 0);

    // The viewer page: the tool bar goes.
    HWND toolBarBox = GetDlgItem(CurrentPage(sheet), IDC_OPT_VIEWER_TOOL_BAR);
    // The state is read before each click because a second click would check the box again.
    ASSERT_TRUE(WaitFor([&] {
        if (SendMessageW(toolBarBox, BM_GETCHECK, 0, 0) == BST_UNCHECKED) return true;
        gui::ToFront(sheet);
        gui::ClickControl(toolBarBox, 8);
        Sleep(300);
        return SendMessageW(toolBarBox, BM_GETCHECK, 0, 0) == BST_UNCHECKED;
    }));

    // The Misc page opens the associations dialog; Escape leaves it.
    ASSERT_TRUE(WaitFor([&] {
        if (SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == 4) return true;
        const RECT r = RemoteTabRect(program.Pid(), tabs, 4);
        gui::ToFront(sheet);
        // The middle of the tab: edges at 200 and 260 give x = 230.
        gui::ClickAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        Sleep(300);
        return SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == 4;
    }));
    HWND associations = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        if ((associations = DialogTitled(program.Pid(), "文件关联"))) return true;
        gui::ToFront(sheet);
        gui::ClickControl(GetDlgItem(CurrentPage(sheet), IDC_OPT_ASSOCIATIONS), 8);
        Sleep(500);
        return (associations = DialogTitled(program.Pid(), "文件关联")) != nullptr;
    }));
    gui::SaveScreenshot(associations, gui::ScreenshotPath("options_associations_from_sheet.bmp"));
    // Checking first matters here as well: once the dialog has gone, another Escape could reach
    // the sheet and cancel it together with the change made on the viewer page.
    ASSERT_TRUE(WaitFor([&] {
        if (!IsWindow(associations) || !IsWindowVisible(associations)) return true;
        gui::ToFront(associations);
        gui::PressKey(VK_ESCAPE);
        Sleep(300);
        return !IsWindowVisible(associations);
    }));

    // OK: the sheet closes and the viewer has lost its tool bar.
    ASSERT_TRUE(WaitFor([&] {
        if (!IsWindow(sheet)) return true;
        gui::ToFront(sheet);
        // Enter presses the sheet's default button, which applies the unchecked box.
        gui::PressKey(VK_RETURN);
        Sleep(300);
        return !IsWindow(sheet);
    }));
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(toolBar); }));
    EXPECT_EQ(program.Close(), 0u);
}

}  // namespace
