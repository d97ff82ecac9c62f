// The viewer's Open dialog in the real program, used with the keyboard.
#include <gtest/gtest.h>

#include <windows.h>
#include <dlgs.h>

#include <string>

#include "tests/app/program_driver.h"
#include "tests/win32/harness/gui_harness.h"
#include "resources/resource.h"

namespace {

using driver::Program;

// An edit control's text in another process (GetWindowText gives only the
// window's caption there).
std::string ControlText(HWND control) {
    wchar_t text[512] = {};
    SendMessageW(control, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    return gui::Utf8(text);
}

// The dialog opens with the focus in the File name box, whether the preview
// is on or off: a name typed at once and Enter open that file.
TEST(OpenDialogProgram, TypedNameAndEnterOpenIt) {
    driver::ProgramLock lock;
    const std::string dir = driver::ScratchFolder("OpenDialogTyped");
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) ASSERT_TRUE(driver::WriteImage(dir + "\\" + name));
    for (int preview : {1, 0}) {
        SCOPED_TRACE(preview ? "preview on" : "preview off");
        driver::ResetSettings();
        driver::SetSetting("ViewAll", 0);
        driver::SetSetting("ShowOpenPreview", preview);
        Program program;
        ASSERT_TRUE(program.Start("a.bmp", dir));
        HWND viewer = program.WaitForViewer();
        ASSERT_TRUE(viewer);
        ASSERT_EQ(driver::WaitForStatus(viewer, 0, "1/1"), "1/1");

        PostMessageA(viewer, WM_COMMAND, IDM_OPEN, 0);
        HWND dialog = program.WaitForMessageBox();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(gui::WindowText(dialog), "Open files");
        HWND field = GetDlgItem(dialog, edt1);
        if (!field) field = GetDlgItem(dialog, cmb13);
        ASSERT_TRUE(field);
        ASSERT_TRUE(gui::PumpUntil([&] { return driver::FocusOf(dialog) != nullptr; }, 5000));
        const HWND focus = driver::FocusOf(dialog);
        EXPECT_TRUE(focus == field || IsChild(field, focus)) << "focus on control " << GetDlgCtrlID(focus);

        // Other test programs running beside this one can take the
        // foreground for a moment: a name or key lost that way is sent again.
        for (int attempt = 0; attempt < 3 && ControlText(field) != "c.bmp"; ++attempt) {
            if (attempt > 0) SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
            ASSERT_TRUE(driver::TypeText(dialog, L"c.bmp"));
            gui::PumpUntil([&] { return ControlText(field) == "c.bmp"; }, 2000);
        }
        EXPECT_EQ(ControlText(field), "c.bmp");
        for (int attempt = 0; attempt < 3 && IsWindow(dialog); ++attempt) {
            SetForegroundWindow(dialog);
            gui::PumpUntil([&] { return GetForegroundWindow() == dialog; }, 2000);
            ASSERT_TRUE(gui::PressKey(VK_RETURN));
            gui::PumpUntil([&] { return !IsWindow(dialog); }, 3000);
        }
        EXPECT_FALSE(IsWindow(dialog)) << "the dialog stayed";
        if (IsWindow(dialog)) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(driver::WaitForTitle(viewer, "c.bmp")) << gui::WindowText(viewer);
        EXPECT_EQ(driver::WaitForStatus(viewer, 0, "2/2"), "2/2");
        EXPECT_EQ(program.Close(), 0u);
    }
}

}  // namespace
