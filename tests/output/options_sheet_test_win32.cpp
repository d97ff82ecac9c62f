// The Options sheet driven as a user does: pages changed on their tabs,
// check boxes clicked, values typed, OK, Cancel and the save-as-default
// button pressed with keys, refusals answered.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/options.h"
#include "output/options_rules.h"
#include "output/options_sheet.h"
#include "resources/resource.h"
#include "tests/common/memory_settings_key.h"
#include "tests/output/options_sheet_driver.h"

namespace {

// Each test fills an Options record, builds a list of steps and passes both to RunSheet, which
// blocks in ShowOptionsSheet until the sheet has closed. The steps run meanwhile inside the
// sheet's modal loop and copy what they see into locals of the test, which are checked afterwards,
// once the run is known to have finished. Viewer runs show the last five of the eight pages, so
// page 5 of the record is tab 2 there. Tests that save use this registry key and delete it first,
// so that leftovers cannot decide the outcome.
constexpr char kTestKey[] = "Software\\Tessel Works\\Pixora32 Options Sheet Tests";

// The starting values stand for a run that got nowhere. Tests assert finished before they look at
// anything else, because locals written by steps keep their initial values when a step did not
// run.
struct SheetRun {
    int result = -1;
    bool finished = false;
};

// The driver has to exist before ShowOptionsSheet is called, since that call returns only when the
// sheet is gone. The steps are taken by value, so a test can pass the same vector, or single steps
// from it, to a second run. The record is changed in place, which is why tests copy it first when
// they need the old values.
SheetRun RunSheet(Options& options, OptionsCaller caller, std::vector<sheet::Step> steps,
                  OptionsSheetServices* services = nullptr) {
    // Stands in when the test lends no services, and lives in this function so that the reference
    // stays valid for the whole modal call.
    OptionsSheetServices own;
    OptionsSheetServices& lent = services ? *services : own;
    gui::DialogSteps driver(sheet::kTitle, std::move(steps), 30000);
    SheetRun run;
    run.result = ShowOptionsSheet(GetModuleHandleA(nullptr), nullptr, options, caller, lent);
    run.finished = driver.Finished();
    return run;
}

std::wstring String(UINT id) { return gui::LoadResourceString(id); }

int ScreenBits() {
    HDC dc = GetDC(nullptr);
    const int bits = GetDeviceCaps(dc, BITSPIXEL);
    ReleaseDC(nullptr, dc);
    return bits;
}

// Gives the highlight list the focus with a click (which drops it down; the
// Escape after closes it again), so the arrow keys choose its items.
sheet::Step FocusHighlightList() {
    return [](HWND s) {
        HWND list = sheet::Item(s, IDC_OPT_HILITE_FILES);
        // The step is done only when a later call finds the focus on the list. The call that
        // clicks returns false, so the click is repeated if it missed.
        if (GetFocus() == list) return true;
        gui::ToFront(s);
        gui::ClickControl(list, 8);
        // Gives the list time to drop down. An Escape that arrives while the list is closed would
        // go to the sheet and cancel it.
        gui::PumpMessages(200);
        gui::PressKey(VK_ESCAPE);
        return false;
    };
}

// The user's decimal separator set for one test, through the locale API
// (it lands in the prefix's user settings), and put back.
class DecimalSeparator {
public:
    // The old separator is read before the new one is written, and set_ records whether the write
    // succeeded, so that Restore touches the user's setting only if it was really changed.
    explicit DecimalSeparator(const char* separator) {
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, old_, sizeof(old_));
        set_ = SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator) != 0;
    }
    ~DecimalSeparator() { Restore(); }
    // May be called early by a test and again by the destructor: clearing set_ turns the second
    // call into a no-op.
    void Restore() {
        if (set_) SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, old_);
        set_ = false;
    }
    bool Set() const { return set_; }

private:
    // The point remains as the value to put back if the old separator could not be read.
    char old_[8] = ".";
    bool set_ = false;
};

TEST(OptionsSheet, PagesPerCallerTheirStartPageAndTheSaveButton) {
    gui::ScreenLock screen;
    // In the order of the browser's tabs. The viewer's five tabs are compared with the same array
    // from index 3 on.
    const wchar_t* titles[] = {L"浏览器", L"文件列表", L"缩略图", L"查看器", L"幻灯片", L"显示", L"文件管理", L"其它"};
    Options options;
    options.BrowserOptionsPage = 6;
    std::vector<std::wstring> tabs;
    std::wstring saveText;
    int startPage = -1;
    bool saveShown = false;
    // This first step is used again for the viewer's sheet below. It captures by reference, so the
    // second run overwrites startPage, saveText and saveShown but appends to tabs.
    std::vector<sheet::Step> steps = {sheet::Look([&](HWND s) {
        startPage = sheet::PageIndex(s);
        const int count = static_cast<int>(SendMessageW(sheet::Tabs(s), TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) tabs.push_back(sheet::TabText(s, i));
        HWND save = GetDlgItem(s, IDHELP);
        saveText = gui::WindowTextW(save);
        saveShown = save && IsWindowVisible(save) && IsWindowEnabled(save);
    })};
    // Every page once, from the remembered one round to the one before it.
    for (int i = 1; i <= 8; ++i) {
        // With i from 1 to 8 this gives 7, 0, 1 and so on up to 6, so the page the sheet opened on
        // comes last.
        const int page = (6 + i) % 8;
        steps.push_back(sheet::ShowPage(page));
        steps.push_back(sheet::Screenshot("options_page_" + std::to_string(page) + ".bmp"));
    }
    // Leaves the sheet on a page other than the one it opened on, so the check on
    // BrowserOptionsPage can tell that the last page is remembered even after Cancel.
    steps.push_back(sheet::ShowPage(2));
    steps.push_back(sheet::Press(VK_ESCAPE));
    const Options before = options;
    const SheetRun run = RunSheet(options, OptionsCaller::kBrowser, steps);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.result, options_result::kCancelled);
    EXPECT_EQ(startPage, 6);
    ASSERT_EQ(tabs.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(tabs[i], titles[i]) << i;
    EXPECT_EQ(saveText, L"存为默认值(&S)");
    EXPECT_TRUE(saveShown);
    EXPECT_EQ(options.BrowserOptionsPage, 2);
    EXPECT_EQ(options.ViewerOptionsPage, before.ViewerOptionsPage);
    EXPECT_EQ(options.SSDelayMS, before.SSDelayMS);

    // The viewer's sheet: its last five pages, from its own remembered one,
    // and no save button when saving is switched off.
    options.DisableOptionsSave = 1;
    // Without this the viewer's tabs would be added behind the eight from the first run and the
    // count of five would fail.
    tabs.clear();
    const SheetRun viewerRun = RunSheet(
        options, OptionsCaller::kViewer,
        {steps[0], sheet::ShowPage(2), sheet::Screenshot("options_viewer_sheet.bmp"), sheet::Press(VK_RETURN)});
    ASSERT_TRUE(viewerRun.finished);
    EXPECT_EQ(viewerRun.result, options_result::kOk);
    EXPECT_EQ(startPage, 0);  // the remembered viewer page 3 is its first
    ASSERT_EQ(tabs.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tabs[i], titles[i + 3]) << i;
    EXPECT_FALSE(saveShown);
    // The sheet was closed on its tab 2, and the viewer's tabs start at page 3, so page 2 + 3 = 5
    // is remembered. The browser's remembered page stays as the first run left it.
    EXPECT_EQ(options.ViewerOptionsPage, 5);
    EXPECT_EQ(options.BrowserOptionsPage, 2);
}

TEST(OptionsSheet, GammaIsTypedWithTheUsersSeparatorAndRefusedOutsideItsRange) {
    gui::ScreenLock screen;
    Options options;
    options.ViewerOptionsPage = 5;
    // Must be in place before the sheet opens, because the gamma page takes the separator from the
    // user's settings. The ASSERT stops the test if the setting could not be changed, as all the
    // texts below expect a comma.
    DecimalSeparator comma(",");
    ASSERT_TRUE(comma.Set());
    std::wstring shown, refusal, afterRefusal;
    bool selectedAll = false;
    SheetRun run =
        RunSheet(options, OptionsCaller::kViewer,
                 {sheet::Look([&](HWND s) {
                      // The default gamma of 1.2 is shown with two decimals and the comma, which
                      // proves that the page has read the changed separator. The steps after this
                      // one still type commas, so the page has to go on using the one it read.
                      shown = gui::WindowTextW(sheet::Item(s, IDC_OPT_GAMMA_VALUE));
                      comma.Restore();  // the page has read it; others should not see it
                  }),
                  sheet::Toggle(IDC_OPT_GAMMA_CORRECT), sheet::TypeInto(IDC_OPT_GAMMA_VALUE, L"3,01"),
                  sheet::Press(VK_RETURN), sheet::AnswerBox(&refusal), sheet::Look([&](HWND s) {
                      HWND edit = sheet::Item(s, IDC_OPT_GAMMA_VALUE);
                      afterRefusal = gui::WindowTextW(edit);
                      // Starting from 1 and 0, the selection test cannot pass unless EM_GETSEL has
                      // really filled in the values.
                      DWORD from = 1, to = 0;
                      SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
                      // After a refusal the edit should have the focus with its whole text
                      // selected, so that the user can type straight over the refused value.
                      selectedAll = GetFocus() == edit && from == 0 && to == afterRefusal.size();
                  }),
                  // One step down on the spin from 3,01 (held at 3,00) rewrites the box.
                  [](HWND s) {
                      HWND spin = sheet::Item(s, IDC_OPT_GAMMA_SPIN);
                      RECT r;
                      GetWindowRect(spin, &r);
                      gui::ToFront(s);
                      // A quarter of the height up from the bottom lies in the lower half of the
                      // control, which is its down arrow. With a spin 20 pixels high the click
                      // lands 5 above the bottom edge.
                      gui::ClickAt({(r.left + r.right) / 2, r.bottom - (r.bottom - r.top) / 4});
                      return true;
                  },
                  [](HWND s) { return gui::WindowTextW(sheet::Item(s, IDC_OPT_GAMMA_VALUE)) == L"2,99"; },
                  sheet::TypeInto(IDC_OPT_GAMMA_VALUE, L"0,5"), sheet::Press(VK_RETURN)});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(shown, L"1,20");
    EXPECT_EQ(refusal, String(IDS_GAMMA_RANGE));
    EXPECT_EQ(afterRefusal, L"3,01");
    EXPECT_TRUE(selectedAll);
    EXPECT_EQ(run.result, options_result::kOk);
    EXPECT_EQ(options.GammaCorrect, 1);
    EXPECT_DOUBLE_EQ(options.GammaValue, 0.5);
}

TEST(OptionsSheet, JunkInTheEditsIsRefusedOrKeptOut) {
    gui::ScreenLock screen;
    Options options;
    options.ViewerOptionsPage = 5;
    // Gamma correction is switched on in the record, so the test can type into the value box
    // without toggling the check box first.
    options.GammaCorrect = 1;
    // Differs from the default delay of 5000, so the final check shows that the record's own value
    // survived and was not reset to the default.
    options.SSDelayMS = 7000;
    std::wstring gammaRefusal, delayAfterJunk;
    SheetRun run = RunSheet(options, OptionsCaller::kViewer,
                            {sheet::TypeInto(IDC_OPT_GAMMA_VALUE, L"1,5x"), sheet::Press(VK_RETURN),
                             sheet::AnswerBox(&gammaRefusal), sheet::ShowPage(1),
                             // The delay box takes digits only; an emptied box keeps the delay.
                             sheet::TypeInto(IDC_OPT_SS_DELAY, L"12x4", L"124"), sheet::Look([&](HWND s) {
                                 delayAfterJunk = gui::WindowTextW(sheet::Item(s, IDC_OPT_SS_DELAY_WORDS));
                             }),
                             sheet::TypeInto(IDC_OPT_SS_DELAY, L""), sheet::Press(VK_ESCAPE)});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(gammaRefusal, String(IDS_GAMMA_RANGE));
    EXPECT_EQ(delayAfterJunk, L"");  // 124 ms has no words
    EXPECT_EQ(run.result, options_result::kCancelled);
    // Cancel closes the sheet after both boxes were edited, so the record must still hold the
    // default gamma and the delay set above.
    EXPECT_DOUBLE_EQ(options.GammaValue, 1.2);
    EXPECT_EQ(options.SSDelayMS, 7000);
}

TEST(OptionsSheet, RenameSeparatorRefusesLettersAndReservedCharacters) {
    gui::ScreenLock screen;
    Options options;
    options.ViewerOptionsPage = 6;
    std::wstring letter, slash, empty;
    // The sheet stays open after each refusal, so all the attempts run on one sheet, each typed
    // over the one before. Only the last value, a hyphen, lets OK close it.
    SheetRun run =
        RunSheet(options, OptionsCaller::kViewer,
                 {sheet::TypeInto(IDC_OPT_RENAME_SEPARATOR, L"a"), sheet::Press(VK_RETURN), sheet::AnswerBox(&letter),
                  sheet::TypeInto(IDC_OPT_RENAME_SEPARATOR, L"/"), sheet::Press(VK_RETURN), sheet::AnswerBox(&slash),
                  sheet::TypeInto(IDC_OPT_RENAME_SEPARATOR, L""), sheet::Press(VK_RETURN), sheet::AnswerBox(&empty),
                  sheet::TypeInto(IDC_OPT_RENAME_SEPARATOR, L"-"), sheet::Press(VK_RETURN)});
    ASSERT_TRUE(run.finished);
    const std::wstring refusal = String(IDS_RENAME_SEPARATOR_INVALID);
    // A missing string resource would come back empty and match a message box whose text could not
    // be read, so an empty refusal must fail by itself.
    EXPECT_FALSE(refusal.empty());
    EXPECT_EQ(letter, refusal);
    EXPECT_EQ(slash, refusal);
    EXPECT_EQ(empty, refusal);
    EXPECT_EQ(run.result, options_result::kOk);
    EXPECT_EQ(options.RenameSepChar, '-');
}

TEST(OptionsSheet, TypedDelaysMoveTheSliderToTheNearestChoiceAndTheSliderWritesTheBox) {
    gui::ScreenLock screen;
    Options options;
    options.ViewerOptionsPage = 4;
    int at40000 = -1, at37500 = -1;
    std::wstring words40000, afterSlider, wordsAfterSlider;
    // Reads the slider's position, which is an index into kSlideDelayChoices and not a time.
    auto slider = [](HWND s) {
        return static_cast<int>(SendMessageW(sheet::Item(s, IDC_OPT_SS_DELAY_SLIDER), TBM_GETPOS, 0, 0));
    };
    SheetRun run = RunSheet(
        options, OptionsCaller::kViewer,
        {sheet::TypeInto(IDC_OPT_SS_DELAY, L"40000"), sheet::Look([&](HWND s) {
             at40000 = slider(s);
             // The words follow the typed number and not the slider: 40000 ms reads as 40 seconds
             // while the slider stands at the choice of 45000.
             words40000 = gui::WindowTextW(sheet::Item(s, IDC_OPT_SS_DELAY_WORDS));
         }),
         sheet::TypeInto(IDC_OPT_SS_DELAY, L"37500"), sheet::Look([&](HWND s) { at37500 = slider(s); }),
         // One step right with the keyboard on the slider.
         [](HWND s) {
             gui::ToFront(s);
             gui::ClickControl(sheet::Item(s, IDC_OPT_SS_DELAY_SLIDER), 8);
             return true;
         },
         [](HWND s) { return GetFocus() == sheet::Item(s, IDC_OPT_SS_DELAY_SLIDER); }, sheet::Look([&](HWND s) {
             // The click itself may have paged the slider: set it where the test expects it.
             SendMessageW(sheet::Item(s, IDC_OPT_SS_DELAY_SLIDER), TBM_SETPOS, TRUE, 14);
         }),
         sheet::Press(VK_RIGHT),
         [&](HWND s) {
             afterSlider = gui::WindowTextW(sheet::Item(s, IDC_OPT_SS_DELAY));
             wordsAfterSlider = gui::WindowTextW(sheet::Item(s, IDC_OPT_SS_DELAY_WORDS));
             // Polled until the key has taken effect. Both texts are read again on each call, so
             // they hold the last state seen, and the ASSERT below prints the box's text if 60000
             // did not come.
             return afterSlider == L"60000";
         },
         sheet::Press(VK_RETURN)});
    ASSERT_TRUE(run.finished) << gui::Utf8(afterSlider);
    // The positions start at -1 and serve as array indexes here, so these checks have to stay
    // behind the ASSERT on finished.
    EXPECT_EQ(kSlideDelayChoices[at40000], 45000u);
    EXPECT_EQ(kSlideDelayChoices[at37500], 45000u);
    EXPECT_EQ(words40000, L"(40 seconds)");
    EXPECT_EQ(wordsAfterSlider, L"(1 minute)");
    EXPECT_EQ(run.result, options_result::kOk);
    EXPECT_EQ(options.SSDelayMS, 60000);
}

TEST(OptionsSheet, SaveAsDefaultAppliesEveryShownPageAndWritesThePreferences) {
    gui::ScreenLock screen;
    // An earlier run that broke off may have left the key behind, and its values could then pass
    // for what this run saves.
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
    Options options;
    options.BrowserOptionsPage = 0;
    OptionsSheetServices services;
    services.keyPath = kTestKey;
    // Changes one check box on each of pages 0, 3 and 6 and then presses Alt+S on page 4, so the
    // save has to gather values from pages that are no longer in front.
    SheetRun run = RunSheet(
        options, OptionsCaller::kBrowser,
        {sheet::Toggle(IDC_OPT_REMEMBER_DIR), sheet::ShowPage(3), sheet::Toggle(IDC_OPT_ALWAYS_ON_TOP),
         sheet::ShowPage(6), sheet::Toggle(IDC_OPT_NO_CONFIRM_DELETE), sheet::ShowPage(4), sheet::Press('S', VK_MENU)},
        &services);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.result, options_result::kSaveAsDefault);
    EXPECT_EQ(options.RememberDir, 0);
    EXPECT_EQ(options.AlwaysOnTop, 1);
    // The check box says the reverse of the setting: ticking "no confirm" stores ConfirmDelete as
    // 0.
    EXPECT_EQ(options.ConfirmDelete, 0);
    EXPECT_EQ(options.BrowserOptionsPage, 4);
    // A fresh record is filled from the registry, so these checks see what was written and not
    // what the sheet left in memory. The delay was not touched and shows that unchanged settings
    // load back properly too.
    Options stored;
    ASSERT_EQ(stored.LoadGroupA(kTestKey), 1);
    EXPECT_EQ(stored.RememberDir, 0);
    EXPECT_EQ(stored.AlwaysOnTop, 1);
    EXPECT_EQ(stored.ConfirmDelete, 0);
    EXPECT_EQ(stored.SSDelayMS, 5000);
    // Besides cleaning up, this lets the second half test for the key's absence: if it exists
    // again after OK, that run wrote it.
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);

    // OK alone changes the record and writes nothing.
    run = RunSheet(options, OptionsCaller::kBrowser, {sheet::Toggle(IDC_OPT_SS_WRAP), sheet::Press(VK_RETURN)},
                   &services);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.result, options_result::kOk);
    EXPECT_EQ(options.SSWrap, 0);
    HKEY key = nullptr;
    // Opening must fail, because the key was deleted before the run. The handle is closed in case
    // it opened after all.
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, kTestKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    if (key) RegCloseKey(key);
}

TEST(OptionsSheet, ASaveRefusedOnAPageLeftBehindShowsItAndALaterOkSavesNothing) {
    gui::ScreenLock screen;
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
    Options options;
    // Page 6 is the viewer's tab 3. The steps type a bad separator there, move on to tab 4 and try
    // to save from that tab.
    options.ViewerOptionsPage = 6;
    OptionsSheetServices services;
    services.keyPath = kTestKey;
    std::wstring refusal;
    int pageAfterRefusal = -1;
    bool editFocused = false;
    SheetRun run = RunSheet(options, OptionsCaller::kViewer,
                            {sheet::TypeInto(IDC_OPT_RENAME_SEPARATOR, L"?"), sheet::ShowPage(4),
                             sheet::Press('S', VK_MENU), sheet::AnswerBox(&refusal), sheet::Look([&](HWND s) {
                                 pageAfterRefusal = sheet::PageIndex(s);
                                 editFocused = GetFocus() == sheet::Item(s, IDC_OPT_RENAME_SEPARATOR);
                             }),
                             sheet::TypeInto(IDC_OPT_RENAME_SEPARATOR, L"~"), sheet::Press(VK_RETURN)},
                            &services);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(refusal, String(IDS_RENAME_SEPARATOR_INVALID));
    EXPECT_EQ(pageAfterRefusal, 3);  // the file management page, where the value is
    EXPECT_TRUE(editFocused);
    // The refused save must not linger: the later OK has to report kOk and not kSaveAsDefault, and
    // the key must still be absent.
    EXPECT_EQ(run.result, options_result::kOk);
    EXPECT_EQ(options.RenameSepChar, '~');
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, kTestKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    if (key) RegCloseKey(key);
}

TEST(OptionsSheet, ControlsShowTheRecord) {
    gui::ScreenLock screen;
    Options options;
    options.BrowserOptionsPage = 1;
    // These three settings are item numbers in their drop-down lists, chosen away from the first
    // item so that a list left without a selection would show.
    options.ReadImgHdrs = 3;
    options.SSAutoMode = 2;
    options.MCOverwriteAction = 1;
    std::vector<std::wstring> readHeaders;
    std::wstring readSelected, autoMode, overwrite;
    // Starts as true so that the EXPECT_FALSE below cannot pass unless the display page was really
    // looked at.
    bool ditherEnabled = true;
    auto texts = [](HWND list, std::vector<std::wstring>* out) {
        const int n = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            wchar_t text[128] = {};
            // CB_GETLBTEXT takes no buffer length, so text has to be large enough for the longest
            // item of any list passed in.
            SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            out->push_back(text);
        }
    };
    SheetRun run =
        RunSheet(options, OptionsCaller::kBrowser,
                 {sheet::Look([&](HWND s) {
                      texts(sheet::Item(s, IDC_OPT_READ_HEADERS), &readHeaders);
                      readSelected = gui::WindowTextW(sheet::Item(s, IDC_OPT_READ_HEADERS));
                  }),
                  sheet::ShowPage(4),
                  sheet::Look([&](HWND s) { autoMode = gui::WindowTextW(sheet::Item(s, IDC_OPT_SS_AUTO_MODE)); }),
                  sheet::ShowPage(5), sheet::Look([&](HWND s) {
                      // A screen of 24 bits has neither of the depths the radios are for.
                      ditherEnabled = IsWindowEnabled(sheet::Item(s, IDC_OPT_DITHER8_ORDERED)) ||
                                      IsWindowEnabled(sheet::Item(s, IDC_OPT_DITHER16_NONE)) ||
                                      IsWindowEnabled(sheet::Item(s, IDC_OPT_PREVIEW16_ORDERED));
                  }),
                  sheet::ShowPage(6),
                  sheet::Look([&](HWND s) { overwrite = gui::WindowTextW(sheet::Item(s, IDC_OPT_OVERWRITE_ACTION)); }),
                  sheet::Press(VK_ESCAPE)});
    ASSERT_TRUE(run.finished);
    // The shorter items keep the blanks that pad them.
    const std::vector<std::wstring> expected = {L"从不            ", L"总是            ", L"只在硬盘上      ",
                                                L"除软盘和光盘以外"};
    EXPECT_EQ(readHeaders, expected);
    // ReadImgHdrs is 3, so the fourth item must be the selected one.
    EXPECT_EQ(readSelected, readHeaders[3]);
    EXPECT_EQ(autoMode, String(IDS_SS_AUTO_ALWAYS));
    EXPECT_FALSE(ditherEnabled);
    EXPECT_EQ(overwrite, String(IDS_OVERWRITE_SKIP));
}

}  // namespace

namespace {

// Run on a screen of 8 bits per pixel (a ctest of its own).
TEST(OptionsSheet, EightBitScreenOffersItsDitheringAndWarnsAboutKindColours) {
    gui::ScreenLock screen;
    if (ScreenBits() != 8) GTEST_SKIP() << "needs a screen of 8 bits per pixel";
    Options options;
    options.BrowserOptionsPage = 1;
    // The list starts on item 1 and Down moves it to item 2, which brings up the message box.
    // Escape has to put item 1 back, otherwise the second Down would start from the wrong item and
    // the final value of 2 would not be reached as intended.
    options.HiliteImageFiles = 1;
    const std::wstring caption = String(IDS_HILITE_KINDS_CAPTION);
    std::wstring cancelled, accepted, afterCancel;
    bool eightEnabled = false, sixteenEnabled = true;
    SheetRun run =
        RunSheet(options, OptionsCaller::kBrowser,
                 {FocusHighlightList(), sheet::Press(VK_DOWN), sheet::AnswerBox(&cancelled, VK_ESCAPE, caption),
                  sheet::Look([&](HWND s) { afterCancel = gui::WindowTextW(sheet::Item(s, IDC_OPT_HILITE_FILES)); }),
                  sheet::Press(VK_DOWN), sheet::AnswerBox(&accepted, VK_RETURN, caption), sheet::ShowPage(5),
                  sheet::Screenshot("options_display_depth_8.bmp"), sheet::Look([&](HWND s) {
                      // The 8-bit radios are joined with && and the 16-bit ones with ||, so each
                      // flag ends up with its expected value only if all the radios it covers
                      // agree.
                      eightEnabled = IsWindowEnabled(sheet::Item(s, IDC_OPT_DITHER8_DIFFUSED)) &&
                                     IsWindowEnabled(sheet::Item(s, IDC_OPT_PREVIEW8_TWO_PASS));
                      sixteenEnabled = IsWindowEnabled(sheet::Item(s, IDC_OPT_DITHER16_NONE)) ||
                                       IsWindowEnabled(sheet::Item(s, IDC_OPT_PREVIEW16_ORDERED));
                  }),
                  [](HWND s) {
                      gui::ToFront(s);
                      gui::ClickControl(sheet::Item(s, IDC_OPT_DITHER8_DIFFUSED), 8);
                      // The click is repeated on each call until the button is checked. That does
                      // no harm with a radio button, since a second click leaves it checked.
                      return IsDlgButtonChecked(sheet::Page(s), IDC_OPT_DITHER8_DIFFUSED) == BST_CHECKED;
                  },
                  sheet::Press(VK_RETURN)});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(cancelled, String(IDS_HILITE_KINDS_NEED_COLOURS));
    EXPECT_EQ(accepted, cancelled);
    // Compares just the start of the item, so whatever follows those four characters in the list
    // does not matter.
    EXPECT_EQ(afterCancel.substr(0, 4), L"一种颜色");
    EXPECT_TRUE(eightEnabled);
    EXPECT_FALSE(sixteenEnabled);
    EXPECT_EQ(run.result, options_result::kOk);
    EXPECT_EQ(options.HiliteImageFiles, 2);
    EXPECT_EQ(options.Dither8, 2);
}

}  // namespace

namespace {

TEST(OptionsSheet, AssociationsButtonOpensWhatTheCallerLends) {
    gui::ScreenLock screen;
    Options options;
    options.ViewerOptionsPage = 7;
    OptionsSheetServices services;
    HWND calledWith = nullptr;
    HWND sheetSeen = nullptr;
    // Takes the place of the associations dialog: it notes the owner window it was given, changes
    // the record it was handed and returns true to report a change.
    services.associations = [&](HWND owner, Options& record) {
        calledWith = owner;
        record.ShellViewAssoc = 1;  // as the associations dialog does on OK
        return true;
    };
    bool enabled = false;
    SheetRun run = RunSheet(options, OptionsCaller::kViewer,
                            {sheet::Look([&](HWND s) {
                                 sheetSeen = s;
                                 enabled = IsWindowEnabled(sheet::Item(s, IDC_OPT_ASSOCIATIONS));
                             }),
                             [&](HWND s) {
                                 // The click is repeated until the callback has run, and
                                 // calledWith doubles as the signal for that.
                                 if (calledWith) return true;
                                 gui::ToFront(s);
                                 gui::ClickControl(sheet::Item(s, IDC_OPT_ASSOCIATIONS), 8);
                                 gui::PumpMessages(300);
                                 return false;
                             },
                             sheet::Press(VK_ESCAPE)},
                            &services);
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(calledWith, sheetSeen);
    EXPECT_TRUE(services.associationsChanged);
    EXPECT_EQ(run.result, options_result::kCancelled);
    // The sheet was cancelled, yet the change made through the button stays in the caller's
    // record: Cancel does not take it back, and associationsChanged tells the caller about it.
    EXPECT_EQ(options.ShellViewAssoc, 1);

    // Without it the button cannot be pressed.
    SheetRun bare =
        RunSheet(options, OptionsCaller::kViewer,
                 {sheet::Look([&](HWND s) { enabled = IsWindowEnabled(sheet::Item(s, IDC_OPT_ASSOCIATIONS)); }),
                  sheet::Press(VK_ESCAPE)});
    ASSERT_TRUE(bare.finished);
    EXPECT_FALSE(enabled);
}

TEST(OptionsSheet, ThumbnailCacheFileIsChosenInTheOpenDialog) {
    gui::ScreenLock screen;
    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    const std::string chosen = std::string(temp) + "options_sheet_thumbs.qid";
    // The file is made on disk first, so that the chooser is given the name of a file that exists.
    HANDLE file = CreateFileA(chosen.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    Options options;
    options.BrowserOptionsPage = 2;
    std::strcpy(options.ImageDB, "C:\\old.qid");
    const std::wstring title = L"Select thumbnail cache file";
    std::wstring startName, longText;
    // Shared by the next two steps: the first finds the chooser and stores its window, the second
    // types into it and waits for it to go.
    auto chooser = std::make_shared<HWND>(nullptr);
    SheetRun run = RunSheet(
        options, OptionsCaller::kBrowser,
        {[](HWND s) {
             gui::ToFront(s);
             gui::ClickControl(sheet::Item(s, IDC_OPT_IMAGE_DB_BROWSE), 8);
             return true;
         },
         // Clicks and keys can go to another program's window in a loaded
         // run: the click is made again while no chooser came, the name typed
         // again while the chooser stays.
         [&, waited = 0](HWND s) mutable {
             *chooser = gui::FindDialog(title);  // the open dialog, found by its title
             if (!*chooser) {
                 // Counts calls while no chooser is found and clicks again on each sixtieth. A
                 // disabled sheet means that a modal dialog is already coming up, so no second
                 // click is sent then.
                 if (++waited % 60 == 0 && IsWindowEnabled(s)) {
                     gui::ToFront(s);
                     gui::ClickControl(sheet::Item(s, IDC_OPT_IMAGE_DB_BROWSE), 8);
                 }
                 return false;
             }
             startName = gui::WindowTextW(GetDlgItem(*chooser, 0x480));                         // edt1
             // The file name box can be either of these two controls, depending on the style of
             // the dialog, so the second is tried when the first gives no text.
             if (startName.empty()) startName = gui::WindowTextW(GetDlgItem(*chooser, 0x47c));  // cmb13
             return true;
         },
         [&, typedAt = DWORD{0}](HWND s) mutable {
             // Once the chooser has closed, the step is done only when the chosen path has arrived
             // in the page's edit.
             if (!IsWindow(*chooser)) return gui::WindowText(sheet::Item(s, IDC_OPT_IMAGE_DB)) == chosen;
             // Zero means nothing has been typed yet. After typing, the chooser gets three seconds
             // to close before the name is typed again.
             if (typedAt != 0 && GetTickCount() - typedAt < 3000) return false;
             // Keys go to whichever window is in front, so nothing is typed until the chooser is
             // there.
             if (!gui::ToFront(*chooser)) return false;
             gui::PressKey(VK_END);
             gui::PressKey(VK_HOME, {VK_SHIFT});
             gui::TypeText(gui::Wide(chosen));
             gui::PressKey(VK_RETURN);
             typedAt = GetTickCount();
             return false;
         },
         // The box holds at most 256 characters, whatever is typed.
         sheet::TypeInto(IDC_OPT_IMAGE_DB, std::wstring(300, L'x'), std::wstring(256, L'x')),
         sheet::TypeInto(IDC_OPT_IMAGE_DB, gui::Wide(chosen)), sheet::Press(VK_RETURN)});
    // Comes before the ASSERT, which would leave the function early and the file on disk.
    DeleteFileA(chosen.c_str());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(startName, L"old.qid");  // in the folder C:\, where the dialog starts
    EXPECT_EQ(run.result, options_result::kOk);
    EXPECT_EQ(std::string(options.ImageDB), chosen);
}

}  // namespace

namespace {

// Run on a screen of 16 bits per pixel (a ctest of its own).
TEST(OptionsSheet, SixteenBitScreenOffersItsDitheringAndAsksNothingAboutKindColours) {
    gui::ScreenLock screen;
    if (ScreenBits() != 16) GTEST_SKIP() << "needs a screen of 16 bits per pixel";
    Options options;
    options.BrowserOptionsPage = 1;
    options.HiliteImageFiles = 1;
    // The preview must start on another choice than "none": Toggle waits for the check state to
    // flip, and a radio button that is already checked would not change when clicked.
    options.Dither16Preview = 1;
    bool eightEnabled = true, sixteenEnabled = false;
    SheetRun run =
        RunSheet(options, OptionsCaller::kBrowser,
                 {FocusHighlightList(), sheet::Press(VK_DOWN),
                  [](HWND s) { return SendMessageW(sheet::Item(s, IDC_OPT_HILITE_FILES), CB_GETCURSEL, 0, 0) == 2; },
                  sheet::ShowPage(5), sheet::Look([&](HWND s) {
                      eightEnabled = IsWindowEnabled(sheet::Item(s, IDC_OPT_DITHER8_ORDERED)) ||
                                     IsWindowEnabled(sheet::Item(s, IDC_OPT_PREVIEW8_DIFFUSED));
                      sixteenEnabled = IsWindowEnabled(sheet::Item(s, IDC_OPT_DITHER16_NONE)) &&
                                       IsWindowEnabled(sheet::Item(s, IDC_OPT_PREVIEW16_NONE));
                  }),
                  sheet::Toggle(IDC_OPT_PREVIEW16_NONE), sheet::Press(VK_RETURN)});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(gui::FindDialog(String(IDS_HILITE_KINDS_CAPTION)), nullptr);
    EXPECT_FALSE(eightEnabled);
    EXPECT_TRUE(sixteenEnabled);
    EXPECT_EQ(run.result, options_result::kOk);
    EXPECT_EQ(options.HiliteImageFiles, 2);
    EXPECT_EQ(options.Dither16Preview, 0);
}

}  // namespace

namespace {

// Every setting as the registry would get it.
std::map<std::string, std::vector<uint8_t>> Stored(const Options& options) {
    // Both groups are written to a key held in memory, so the comparison sees names and bytes as
    // they would be stored without touching the registry.
    MemorySettingsKey key;
    options.SaveGroupA(key);
    options.SaveGroupB(key);
    return key.values_;
}

TEST(OptionsSheet, OkOnEveryPageUnchangedKeepsEverySetting) {
    gui::ScreenLock screen;
    Options options;
    // Values away from the defaults, so a control bound to the wrong
    // setting or reading back another value shows.
    options.SaveBrowserWindow = 1;
    options.BrowserShortcuts = 1;
    options.ClickRename = 0;
    options.ShowHidden = 1;
    options.GridLines = 0;
    options.PreviewMode = 2;
    options.ReadImgHdrs = 3;
    options.HiliteImageFiles = 0;
    options.RefreshNewPlacement = 2;
    options.AutoPrevDelay = 120;
    options.ThumbSize[0] = 90;
    options.ThumbSize[1] = 70;
    options.ThumbBorderSize = 3;
    options.CacheThumbnails = 1;
    std::strcpy(options.ImageDB, "C:\\thumbs\\cache.qid");
    options.AutoSizeWindow = 0;
    options.AutoCenterWindow = 1;
    options.ViewAll = 0;
    options.SSAutoMode = 0;
    // Lies between two slider choices on purpose. If the page wrote back the slider's position in
    // place of the box's number, the delay would come out as 10000, the nearest choice.
    options.SSDelayMS = 12345;
    options.SSSequenceMode = 2;
    options.SSReadAhead = 0;
    options.Dither8 = 4;
    options.Dither16 = 0;
    options.Dither8Preview = 1;
    options.Dither16Preview = 0;
    options.DisableGIFAnim = 1;
    options.GammaCorrect = 1;
    // Has two decimals, as many as the box shows, so it must survive being formatted and parsed
    // again.
    options.GammaValue = 2.37;
    options.ConfirmDelete = 0;
    options.MCOverwriteSkip = 1;
    options.MCOverwriteAction = 2;
    options.RenameSepChar = '#';
    options.StartupMode = 1;
    options.DropMode = 1;
    options.InfoTips = 0;
    options.BrowserOptionsPage = 0;
    const auto before = Stored(options);
    std::vector<sheet::Step> steps;
    // The sheet opens on page 0, so going through 1 to 7 shows all eight. A property page's
    // controls are normally created when it is first shown, so a page that was skipped would have
    // nothing to read back on OK.
    for (int page = 1; page < 8; ++page) steps.push_back(sheet::ShowPage(page));
    steps.push_back(sheet::Press(VK_RETURN));
    const SheetRun run = RunSheet(options, OptionsCaller::kBrowser, steps);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.result, options_result::kOk);
    const auto after = Stored(options);
    // Goes through the settings stored before the run. A name that is missing afterwards makes
    // at() throw, so a setting that disappeared fails the test just as a changed one does.
    for (const auto& [name, bytes] : before) EXPECT_EQ(after.at(name), bytes) << name;
}

}  // namespace

