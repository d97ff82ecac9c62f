// The describe dialog driven as a user does: typed text, a click on "apply to
// all files", Enter and Escape, all by SendInput.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "filedata/description_dialog.h"
#include "resources/resource.h"
#include "tests/win32/harness/dialog_steps.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

// Spelled as UTF-8 bytes, three for each of the four characters, so the literal does not depend on
// how the compiler reads the source file.
const char kCaption[] = "\xe5\x86\x85\xe5\xae\xb9\xe5\x8f\x99\xe8\xbf\xb0";  // 内容叙述

std::wstring EditText(HWND dialog) { return gui::WindowTextW(GetDlgItem(dialog, IDC_DESCRIBE_TEXT)); }

// ShowDescriptionDialog returns only once the dialog is closed, so the driver with its steps has
// to exist before the call. A step that returns false is tried again later, and one that returns
// true hands over to the next.
TEST(DescriptionDialog, TypedTextIsReturnedForOneFile) {
    gui::ScreenLock screen;
    std::string title;
    // Starts with the opposite of the expected value, so the check below also fails if the step
    // never looked.
    bool boxShown = true;
    LRESULT limit = 0;
    const std::wstring typed = L"\x65b0\x7684 picture of the sea";  // 新的 …
    gui::DialogSteps driver(kCaption, {[&](HWND d) {
                                           title = gui::WindowText(GetDlgItem(d, IDC_DESCRIBE_TITLE));
                                           boxShown = IsWindowVisible(GetDlgItem(d, IDC_DESCRIBE_ALL));
                                           limit = SendDlgItemMessageA(d, IDC_DESCRIBE_TEXT, EM_GETLIMITTEXT, 0, 0);
                                           return gui::ToFront(d);
                                       },
                                       [&](HWND) {
                                           gui::TypeText(typed);  // the old text is selected: it is replaced
                                           return true;
                                       },
                                       [&, tries = 0](HWND d) mutable {
                                           // The counter lives in the lambda across calls, so the
                                           // text is typed again on the 20th, 40th and later such
                                           // looks, provided the dialog can be brought to the
                                           // front.
                                           if (EditText(d) == typed) return true;
                                           // Keys that another test's window took while the
                                           // dialog was behind it are typed again, after a
                                           // while to let the first ones arrive.
                                           if (++tries % 20 != 0 || !gui::ToFront(d)) return false;
                                           // SetFocus works for windows of the calling thread's
                                           // input queue, so the steps have to run on the dialog's
                                           // thread.
                                           SetFocus(GetDlgItem(d, IDC_DESCRIBE_TEXT));
                                           // Selects the whole text, so the retyped keys replace a
                                           // partly arrived text instead of adding to it.
                                           SendDlgItemMessageW(d, IDC_DESCRIBE_TEXT, EM_SETSEL, 0, -1);
                                           gui::TypeText(typed);
                                           return false;
                                       },
                                       [](HWND d) {
                                           // Injected keys go to whichever window has the keyboard
                                           // focus, so the dialog is brought forward right before
                                           // Enter.
                                           if (!gui::ToFront(d)) return false;
                                           gui::PressKey(VK_RETURN);
                                           return true;
                                       }});
    DescriptionDialogResult result;
    ASSERT_TRUE(ShowDescriptionDialog(GetModuleHandleA(nullptr), nullptr, "C:\\photos\\beach.jpg", "old text",
                                      false, &result));
    // The values checked below were collected by the steps, so they mean something only if the
    // steps ran to the end.
    ASSERT_TRUE(driver.Finished());
    EXPECT_NE(title.find("beach"), std::string::npos) << title;
    EXPECT_FALSE(boxShown);
    EXPECT_EQ(limit, 3800);
    EXPECT_EQ(gui::Wide(result.text), typed);
    EXPECT_FALSE(result.applyToAll);
}

TEST(DescriptionDialog, SeveralFilesOfferApplyToAllAndLineBreaksGo) {
    gui::ScreenLock screen;
    gui::DialogSteps driver(kCaption, {[](HWND d) { return gui::ToFront(d); },
                                       [](HWND d) {
                                           // Other tests' windows may take the front between steps.
                                           if (!gui::ToFront(d)) return false;
                                           gui::TypeText(L"first");
                                           // Ctrl+Enter breaks the line in a multi-line edit.
                                           gui::PressKey(VK_RETURN, {VK_CONTROL});
                                           gui::TypeText(L"second");
                                           return true;
                                       },
                                       [](HWND d) { return EditText(d) == L"first\r\nsecond"; },
                                       [](HWND d) {
                                           // Clicked again until it shows checked: a click that
                                           // landed on another window is repeated.
                                           HWND box = GetDlgItem(d, IDC_DESCRIBE_ALL);
                                           // Looked at before clicking: a second click on a
                                           // checked box would clear it again.
                                           if (IsDlgButtonChecked(d, IDC_DESCRIBE_ALL) == BST_CHECKED) return true;
                                           if (!IsWindowVisible(box) || !gui::ToFront(d)) return false;
                                           RECT r;
                                           GetWindowRect(box, &r);
                                           // The probe point is 8 pixels inside the left edge at
                                           // half height. If another window covers it, the step
                                           // waits for a later try and does not click into that
                                           // window.
                                           if (WindowFromPoint({r.left + 8, (r.top + r.bottom) / 2}) != box)
                                               return false;
                                           gui::ClickControl(box, 8);
                                           gui::PumpMessages(150);  // the click arrives before the next look
                                           return IsDlgButtonChecked(d, IDC_DESCRIBE_ALL) == BST_CHECKED;
                                       },
                                       [](HWND d) {
                                           // Taken in a step before Enter, which closes the
                                           // dialog.
                                           gui::SaveScreenshot(d,
                                                               gui::ScreenshotPath("description_dialog_several.bmp"));
                                           return true;
                                       },
                                       [](HWND d) {
                                           if (!gui::ToFront(d)) return false;
                                           // The click moved the focus to the check box, so it
                                           // goes back to the edit before Enter.
                                           SetFocus(GetDlgItem(d, IDC_DESCRIBE_TEXT));
                                           gui::PressKey(VK_RETURN);
                                           return true;
                                       }});
    DescriptionDialogResult result;
    ASSERT_TRUE(ShowDescriptionDialog(GetModuleHandleA(nullptr), nullptr, "C:\\photos\\a.jpg", "", true, &result));
    ASSERT_TRUE(driver.Finished());
    // The edit held two lines; the break between them is dropped and no blank is put in its place.
    EXPECT_EQ(result.text, "firstsecond");
    EXPECT_TRUE(result.applyToAll);
}

TEST(DescriptionDialog, EscapeCancels) {
    gui::ScreenLock screen;
    gui::DialogSteps driver(kCaption, {[](HWND d) {
                                if (!gui::ToFront(d)) return false;
                                gui::TypeText(L"thrown away");
                                gui::PressKey(VK_ESCAPE);
                                return true;
                            }});
    DescriptionDialogResult result;
    // A marker value: a cancelled dialog must return false and leave the caller's result as it
    // was, although text was typed.
    result.text = "untouched";
    EXPECT_FALSE(ShowDescriptionDialog(GetModuleHandleA(nullptr), nullptr, "C:\\a.jpg", "text", true, &result));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(result.text, "untouched");
}

}  // namespace
