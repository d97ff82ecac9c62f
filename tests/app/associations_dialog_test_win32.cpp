// The file associations dialog driven as a user does (clicks and keys sent
// with SendInput) from inside its modal loop. The tests open it directly;
// in the program the Options sheet's Misc page opens it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/associations_dialog.h"
#include "app/shell_registration.h"
#include "common/options.h"
#include "tests/app/class_registry.h"
#include "tests/app/program_driver.h"
#include "tests/win32/harness/dialog_steps.h"
#include "tests/win32/harness/gui_harness.h"

namespace {

constexpr char kTitle[] = "文件关联";

// A program path of this test's own, so no other test's types are found.
std::string TestExe() {
    // The name comes from the running test, so this can be called only from inside a test body:
    // outside one, current_test_info() returns null. TypedExtensionsAreAssociated gets "C:\Pixora
    // Dialog Tests\TypedExtensionsAreAssociated\Pixora32.exe".
    return std::string("C:\\Pixora Dialog Tests\\") +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "\\Pixora32.exe";
}

// An association touches two keys, the extension and its class, so "XYZ" yields ".XYZ" and
// "QRNC_XYZ". A test that associates one more type has to add it to the list it hands to the
// guard.
std::vector<std::string> KeysOf(const std::vector<std::string>& exts) {
    std::vector<std::string> keys;
    for (const std::string& ext : exts) {
        keys.push_back("." + ext);
        keys.push_back(ShellRegistration::ClassName(ext));
    }
    return keys;
}

// The control's dialog brought to the front, then a click on its middle.
bool Click(HWND control) {
    // Input made with SendInput goes to whatever window is in front, not to a chosen handle.
    // GA_ROOT climbs from the control to its top-level window, the dialog.
    gui::ToFront(GetAncestor(control, GA_ROOT));
    return gui::ClickControl(control);
}

bool PressEnter(HWND dialog) {
    gui::ToFront(dialog);
    return gui::PressKey(VK_RETURN);
}

// The comparison is exact: "JPG" is found, but "jpg" or ".JPG" would not be.
bool Has(const std::vector<std::string>& list, const std::string& ext) {
    return std::find(list.begin(), list.end(), ext) != list.end();
}

// Steps that click into the box for other types, type text there as one
// batch of keys and, once it shows, press Enter.
std::vector<gui::DialogStep> TypeOthersAndEnter(const std::wstring& text, UINT* othersAfterFocus = nullptr) {
    // Under load a click can land before the dialog is in front: it is
    // repeated until the box has the focus.
    auto lastClick = std::make_shared<DWORD>(0);
    // A step that returns false is run again later, and true moves on to the next. The steps run
    // after this function has returned, so they share the time through a shared_ptr; a plain
    // captured copy would give each step its own.
    return {[lastClick](HWND dialog) {
                *lastClick = GetTickCount();
                return Click(GetDlgItem(dialog, assoc_ids::kOtherWords));
            },
            [text, othersAfterFocus, lastClick](HWND dialog) {
                HWND edit = GetDlgItem(dialog, assoc_ids::kOtherWords);
                // GetFocus sees only the calling thread's windows. It works here because the steps
                // run inside the dialog's own modal loop.
                if (GetFocus() != edit) {
                    // Clicks are repeated at most about once a second. The unsigned difference
                    // stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 gives 512.
                    if (GetTickCount() - *lastClick > 1000) {
                        *lastClick = GetTickCount();
                        Click(edit);
                    }
                    return false;
                }
                // Read before typing, so a checked box can only come from the focus and not from
                // the text.
                if (othersAfterFocus) *othersAfterFocus = IsDlgButtonChecked(dialog, assoc_ids::kOthers);
                *lastClick = GetTickCount();
                // The stored time now marks the typing, and the next step counts its 1500 ms from
                // there.
                return driver::TypeText(dialog, text);
            },
            [text, lastClick](HWND dialog) {
                HWND edit = GetDlgItem(dialog, assoc_ids::kOtherWords);
                // Sent keys are only queued and reach the box later. Until the whole text is
                // there, "GOOD A" for instance being still short of "GOOD A\B", Enter must wait.
                if (gui::WindowTextW(edit) != text) {
                    // Keys another window took while they were typed are
                    // missing: the box is emptied and the text typed again.
                    if (GetTickCount() - *lastClick > 1500) {
                        *lastClick = GetTickCount();
                        if (GetFocus() != edit) Click(edit);
                        // Without emptying the box, the second attempt would add its keys to what
                        // is left of the first.
                        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
                        driver::TypeText(dialog, text);
                    }
                    return false;
                }
                return PressEnter(dialog);
            }};
}

// Runs the dialog with the steps; true when it ended with OK.
bool RunDialog(Options& options, const std::string& exe, std::vector<gui::DialogStep> steps, bool* finished) {
    // The steps must be in place before the dialog opens, because the next call returns only when
    // it has closed. Finished() is reported apart from OK, so a dialog that closed too early does
    // not pass for a complete run.
    gui::DialogSteps driver(kTitle, std::move(steps));
    const bool ok = ShowAssociationsDialog(GetModuleHandleA(nullptr), nullptr, options, exe);
    *finished = driver.Finished();
    return ok;
}

TEST(AssociationsDialog, APartlyAssociatedGroupShowsTheThirdStateAndKeepsExactlyThose) {
    // Declared first and so destroyed last: the registry guard below is done before the lock is
    // given up.
    gui::ScreenLock screen;
    const std::vector<std::string> jpeg = {"JPG", "JPEG", "JPE", "JIF", "JFIF", "BMP", "DIB", "RLE"};
    classreg::Guard guard(KeysOf(jpeg));
    const std::string exe = TestExe();
    const ShellRegistration registration(exe, ShellVerbs());
    // Two of the JPEG types are associated while JPE, JIF and JFIF are not. That mixture is what
    // the third state of box 296 stands for.
    ASSERT_TRUE(registration.Associate("JPG"));
    ASSERT_TRUE(registration.Associate("JPEG"));

    Options options;
    // 99 is no button state (they are 0, 1 and 2), so a step that never ran fails the comparisons
    // below.
    UINT jpegState = 99, bmpState = 99, othersState = 99;
    bool finished = false;
    const bool ok = RunDialog(options, exe,
                              {[&](HWND dialog) {
                                   jpegState = IsDlgButtonChecked(dialog, 296);
                                   bmpState = IsDlgButtonChecked(dialog, 294);
                                   othersState = IsDlgButtonChecked(dialog, assoc_ids::kOthers);
                                   gui::SaveScreenshot(dialog, gui::ScreenshotPath("associations_dialog.bmp"));
                                   return PressEnter(dialog);
                               }},
                              &finished);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(ok);
    EXPECT_EQ(jpegState, static_cast<UINT>(BST_INDETERMINATE));
    EXPECT_EQ(bmpState, static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(othersState, static_cast<UINT>(BST_UNCHECKED));
    // Read back from the registry after OK. A box left in its third state must neither add the
    // rest of the group nor remove the two types that were there.
    const std::vector<std::string> after = registration.FindAssociatedExtensions();
    EXPECT_TRUE(Has(after, "JPG"));
    EXPECT_TRUE(Has(after, "JPEG"));
    for (const char* ext : {"JPE", "JIF", "JFIF", "BMP"}) EXPECT_FALSE(Has(after, ext)) << ext;
}

TEST(AssociationsDialog, TypedExtensionsAreAssociated) {
    gui::ScreenLock screen;
    classreg::Guard guard(KeysOf({"XYZ", "ABC"}));
    // Deleted only after the guard exists, so that the guard meets the keys as they were before
    // the test. The result is ignored because the key may not exist.
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".XYZ");
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".ABC");
    const std::string exe = TestExe();
    Options options;
    UINT othersAfterFocus = 99;
    bool finished = false;
    // Going into the box checks its check box.
    const bool ok = RunDialog(options, exe, TypeOthersAndEnter(L".XYZ ABC", &othersAfterFocus), &finished);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(ok);
    EXPECT_EQ(othersAfterFocus, static_cast<UINT>(BST_CHECKED));
    const std::vector<std::string> after = ShellRegistration(exe, ShellVerbs()).FindAssociatedExtensions();
    EXPECT_TRUE(Has(after, "XYZ"));
    EXPECT_TRUE(Has(after, "ABC"));
    EXPECT_EQ(classreg::Default(".XYZ"), "QRNC_XYZ");
}

// A word with a backslash would write into another key (".A\B" is B under
// ".A"): the box says why and the dialog stays, with nothing written.
TEST(AssociationsDialog, AWordThatWouldNameAnotherKeyIsRefused) {
    gui::ScreenLock screen;
    classreg::Guard guard(KeysOf({"GOOD", "A"}));
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".GOOD");
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".A");
    const std::string exe = TestExe();
    Options options;
    std::string boxText;
    bool dialogStayed = false;
    bool finished = false;
    // The good word comes first on purpose: if words were written one at a time, .GOOD would
    // already exist when A\B is refused.
    std::vector<gui::DialogStep> steps = TypeOthersAndEnter(L"GOOD A\\B");
    steps.push_back([&](HWND) {
        // The message box is a window of its own, so the step looks it up by title and ignores the
        // dialog it is given.
        HWND box = gui::FindDialog("Pixora 32");
        if (!box) return false;
        boxText = driver::MessageBoxText(box);
        driver::PressOk(box);
        return true;
    });
    steps.push_back([&](HWND dialog) {
        if (gui::FindDialog("Pixora 32")) return false;
        dialogStayed = IsWindowVisible(dialog) != FALSE;
        // Posted rather than sent, so this step returns before the dialog starts to close. Ending
        // by IDCANCEL is why the result is expected to be false.
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    const bool ok = RunDialog(options, exe, std::move(steps), &finished);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(dialogStayed);
    EXPECT_NE(boxText.find("\"A\\B\""), std::string::npos) << boxText;
    EXPECT_FALSE(classreg::Exists(".GOOD"));
    EXPECT_FALSE(classreg::Exists(".A"));
}

TEST(AssociationsDialog, OtherTypesAreListedSequenceFilesLeftAloneAndVerbsStored) {
    gui::ScreenLock screen;
    classreg::Guard guard(KeysOf({"PXQ", "QIS"}));
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".PXQ");
    const std::string exe = TestExe();
    ASSERT_TRUE(ShellRegistration(exe, ShellVerbs()).Associate("PXQ"));
    ASSERT_TRUE(ShellRegistration(exe, ShellVerbs()).Associate("QIS"));

    Options options;
    // Set to 1 so that the box must show the stored value. The print option keeps its default,
    // which has to be on for the click to turn it off.
    options.ShellViewAssoc = 1;
    std::string words;
    UINT viewBox = 99;
    bool finished = false;
    const bool ok = RunDialog(options, exe,
                              {[&](HWND dialog) {
                                   words = gui::WindowText(GetDlgItem(dialog, assoc_ids::kOtherWords));
                                   viewBox = IsDlgButtonChecked(dialog, assoc_ids::kViewVerb);
                                   return Click(GetDlgItem(dialog, assoc_ids::kPrintVerb));
                               },
                               [&](HWND dialog) {
                                   // The click takes effect only when the dialog handles its
                                   // message. Enter pressed before that could store the old state.
                                   if (IsDlgButtonChecked(dialog, assoc_ids::kPrintVerb) != BST_UNCHECKED) return false;
                                   return PressEnter(dialog);
                               }},
                              &finished);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(ok);
    EXPECT_EQ(words, "PXQ");
    EXPECT_EQ(viewBox, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(options.ShellPrintAssoc, 0);
    EXPECT_EQ(options.ShellViewAssoc, 1);
    EXPECT_EQ(options.ShellOpenAssoc, 1);
    EXPECT_TRUE(classreg::Exists("QRNC_PXQ\\Shell\\View with Pixora"));
    EXPECT_FALSE(classreg::Exists("QRNC_PXQ\\Shell\\Print with Pixora"));
    // Never offered, so never taken away.
    EXPECT_EQ(classreg::Default(".QIS"), "QRNC_QIS");
    // The setup registered QIS with the default verbs. Its print verb surviving shows that OK,
    // which dropped the one of PXQ, did not write QIS again.
    EXPECT_TRUE(classreg::Exists("QRNC_QIS\\Shell\\Print with Pixora"));
}

}  // namespace

namespace {

// Check all and clear all take in every type box, the others box too; clear
// all and OK gives every type back.
TEST(AssociationsDialog, ClearAllGivesEveryTypeBack) {
    gui::ScreenLock screen;
    // Two types are enough here although every box gets checked: OK is pressed only after all are
    // cleared, so the checked state is never written.
    classreg::Guard guard(KeysOf({"PXQ", "GIF"}));
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".PXQ");
    const std::string exe = TestExe();
    const ShellRegistration registration(exe, ShellVerbs());
    ASSERT_TRUE(registration.Associate("PXQ"));
    ASSERT_TRUE(registration.Associate("GIF"));

    Options options;
    std::vector<UINT> afterCheckAll;
    bool finished = false;
    const std::vector<int> boxes = {294, 295, 305, 296, 297, 298, 309, 299, 308, 300, 301, 302, assoc_ids::kOthers};
    const bool ok = RunDialog(options, exe,
                              {[&](HWND dialog) { return Click(GetDlgItem(dialog, assoc_ids::kCheckAll)); },
                               [&](HWND dialog) {
                                   // The first box turning checked shows that the click has been
                                   // handled; only then are the states collected.
                                   if (IsDlgButtonChecked(dialog, 294) != BST_CHECKED) return false;
                                   for (int id : boxes) afterCheckAll.push_back(IsDlgButtonChecked(dialog, id));
                                   return Click(GetDlgItem(dialog, assoc_ids::kClearAll));
                               },
                               [&](HWND dialog) {
                                   for (int id : boxes)
                                       if (IsDlgButtonChecked(dialog, id) != BST_UNCHECKED) return false;
                                   return PressEnter(dialog);
                               }},
                              &finished);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(ok);
    // Comparing whole vectors checks the number of states as well as their values, so an empty
    // list from a step that never ran fails too.
    EXPECT_EQ(afterCheckAll, std::vector<UINT>(boxes.size(), BST_CHECKED));
    EXPECT_TRUE(registration.FindAssociatedExtensions().empty());
    EXPECT_FALSE(classreg::Exists("QRNC_PXQ"));
    EXPECT_FALSE(classreg::Exists("QRNC_GIF"));
}

}  // namespace
