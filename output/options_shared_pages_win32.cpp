// The pages both the viewer's and the browser's Options sheet show.
#include "output/options_pages.h"

#include <cstring>

#include "output/options_rules.h"
#include "output/options_sheet.h"
#include "resources/resource.h"
#include "ui/message_boxes.h"

namespace {

// A string the resources lack gives empty text; one longer than 255 characters is cut.
std::wstring LoadWide(HINSTANCE instance, UINT id) {
    wchar_t text[256] = {};
    LoadStringW(instance, id, text, 256);
    return text;
}

// The tables do the storing; the hooks only keep two boxes enabled in step with the automatic
// window size box, once at the start and again at each click on it.
class ViewerPage : public OptionsPage {
public:
    explicit ViewerPage(OptionsSheetState& state) : OptionsPage(IDD_OPTIONS_VIEWER, 3, state) {
        checks_ = {Flag(IDC_OPT_VIEWER_TOOL_BAR, &Options::ViewerToolBar),
                   Flag(IDC_OPT_VIEWER_STATUS_BAR, &Options::ViewerStatBar),
                   Flag(IDC_OPT_VIEWER_MENU, &Options::ViewerMenu),
                   Flag(IDC_OPT_VIEWER_FULL_PATH, &Options::ViewerShowFullPath),
                   Flag(IDC_OPT_ALWAYS_ON_TOP, &Options::AlwaysOnTop),
                   Flag(IDC_OPT_FULL_SCREEN, &Options::FullScreenMode),
                   Flag(IDC_OPT_AUTO_SHRINK, &Options::AutoShrink),
                   Flag(IDC_OPT_AUTO_ZOOM, &Options::AutoZoom),
                   Flag(IDC_OPT_AUTO_SIZE_WINDOW, &Options::AutoSizeWindow),
                   Flag(IDC_OPT_AUTO_CENTRE_WINDOW, &Options::AutoCenterWindow),
                   Flag(IDC_OPT_VIEW_ALL, &Options::ViewAll),
                   Flag(IDC_OPT_SNAP_TO_BUTTONS, &Options::SnapToButtons),
                   Flag(IDC_OPT_BLANK_CURSOR, &Options::BlankCursor),
                   Flag(IDC_OPT_EXIT_AFTER_DELETE, &Options::ExitAfterDelete)};
    }

private:
    void OnInit() override { FollowAutoSize(); }
    void OnCommand(int id, int) override {
        if (id == IDC_OPT_AUTO_SIZE_WINDOW) FollowAutoSize();
    }
    // Centring and snapping only mean something while the window sizes itself.
    void FollowAutoSize() {
        const bool on = Checked(IDC_OPT_AUTO_SIZE_WINDOW);
        // Disabling leaves the check mark as it is, so both settings are still written on apply
        // and return unchanged when automatic sizing is switched on again.
        Enable(IDC_OPT_AUTO_CENTRE_WINDOW, on);
        Enable(IDC_OPT_SNAP_TO_BUTTONS, on);
    }
};

// The edit box is the master of the delay, and the slider and the words follow it. Dragging the
// slider to position 11 writes 15000 into the box; its EN_CHANGE puts the slider at 11 and shows
// "(15 seconds)". TBM_SETPOS sends no WM_HSCROLL, so the circle ends there. A typed 1234 moves the
// slider to position 1, yet the box keeps 1234 and that is what gets saved.
class SlideShowPage : public OptionsPage {
public:
    explicit SlideShowPage(OptionsSheetState& state) : OptionsPage(IDD_OPTIONS_SLIDE_SHOW, 4, state) {
        checks_ = {Flag(IDC_OPT_SS_WRAP, &Options::SSWrap), Flag(IDC_OPT_SS_READ_AHEAD, &Options::SSReadAhead),
                   Flag(IDC_OPT_SS_FLIP_READY, &Options::SSAutoFlipReady)};
        radios_ = {{IDC_OPT_SS_FORWARD, &Options::SSSequenceMode, 0},
                   {IDC_OPT_SS_BACKWARD, &Options::SSSequenceMode, 1},
                   {IDC_OPT_SS_RANDOM, &Options::SSSequenceMode, 2}};
        // The item texts come from the resources while the page object is built, before any window
        // exists, so state.instance must already be set. Their order is the meaning of SSAutoMode:
        // 0, 1 and 2.
        lists_ = {{IDC_OPT_SS_AUTO_MODE,
                   &Options::SSAutoMode,
                   {LoadWide(state.instance, IDS_SS_AUTO_NEVER), LoadWide(state.instance, IDS_SS_AUTO_BROWSER),
                    LoadWide(state.instance, IDS_SS_AUTO_ALWAYS)}}};
    }

private:
    // Nine digits hold every delay up to a day and more, and fit 32 bits.
    static constexpr int kDelayDigits = 9;

    void OnInit() override {
        HWND slider = Item(IDC_OPT_SS_DELAY_SLIDER);
        // The slider moves over table positions, not milliseconds, which gives short delays as
        // much room as long ones.
        SendMessageW(slider, TBM_SETRANGE, FALSE, MAKELPARAM(0, kSlideDelayChoiceCount - 1));
        SendMessageW(slider, TBM_SETTICFREQ, 3, 0);
        SendMessageW(slider, TBM_SETPAGESIZE, 0, 3);
        SendMessageW(Item(IDC_OPT_SS_DELAY), EM_LIMITTEXT, kDelayDigits, 0);
        SetDlgItemInt(hwnd_, IDC_OPT_SS_DELAY, static_cast<UINT>(Record().SSDelayMS), FALSE);  // moves the slider
        FollowReadAhead();
    }

    void OnApply() override {
        BOOL read = FALSE;
        // Read from the box rather than the slider, because the box can hold a delay that is not
        // among the choices.
        const UINT ms = GetDlgItemInt(hwnd_, IDC_OPT_SS_DELAY, &read, FALSE);
        if (read) Record().SSDelayMS = static_cast<int32_t>(ms);  // an empty box keeps the delay
    }

    void OnCommand(int id, int code) override {
        if (id == IDC_OPT_SS_READ_AHEAD) FollowReadAhead();
        // SetDlgItemInt raises EN_CHANGE as typing does, so the first fill and a slider move pass
        // through here too.
        if (id == IDC_OPT_SS_DELAY && code == EN_CHANGE) FollowTypedDelay();
    }

    INT_PTR OnOtherMessage(UINT message, WPARAM, LPARAM lParam) override {
        // The slider's handle arrives in lParam; a scroll message from elsewhere is left
        // unhandled.
        if (message != WM_HSCROLL || reinterpret_cast<HWND>(lParam) != Item(IDC_OPT_SS_DELAY_SLIDER)) return FALSE;
        const int position = static_cast<int>(SendMessageW(Item(IDC_OPT_SS_DELAY_SLIDER), TBM_GETPOS, 0, 0));
        if (position >= 0 && position < kSlideDelayChoiceCount)
            SetDlgItemInt(hwnd_, IDC_OPT_SS_DELAY, kSlideDelayChoices[position], FALSE);
        return TRUE;
    }

    void FollowTypedDelay() {
        BOOL read = FALSE;
        const UINT ms = GetDlgItemInt(hwnd_, IDC_OPT_SS_DELAY, &read, FALSE);
        char words[64] = {};
        // With an empty box the slider stays where it is and only the words are cleared, so the
        // user can delete the number and type a new one.
        if (read) {
            SendMessageW(Item(IDC_OPT_SS_DELAY_SLIDER), TBM_SETPOS, TRUE, NearestDelayPosition(ms));
            DelayText(ms, words, sizeof(words));
        }
        SetDlgItemTextA(hwnd_, IDC_OPT_SS_DELAY_WORDS, words);
    }

    // Enables the flip-when-ready box only while reading ahead is checked. A disabled box keeps
    // its mark and is still stored.
    void FollowReadAhead() { Enable(IDC_OPT_SS_FLIP_READY, Checked(IDC_OPT_SS_READ_AHEAD)); }
};

// The tables handle the dithering choices, while gamma needs the hooks: its edit box and spin
// control follow each other, and the text is checked before the sheet may close. Validate leaves
// the accepted number in gamma_ for OnApply to store.
class DisplayPage : public OptionsPage {
public:
    explicit DisplayPage(OptionsSheetState& state) : OptionsPage(IDD_OPTIONS_DISPLAY, 5, state) {
        checks_ = {Flag(IDC_OPT_USE_DDB, &Options::UseDDB),
                   ByteFlag(IDC_OPT_NO_GIF_ANIMATION, &Options::DisableGIFAnim),
                   Flag(IDC_OPT_GAMMA_CORRECT, &Options::GammaCorrect)};
        // The ten buttons form four groups, told apart by their field. The values are stored as
        // they stand here and are not consecutive: the two-pass choice is 4.
        radios_ = {{IDC_OPT_DITHER8_ORDERED, &Options::Dither8, 1},
                   {IDC_OPT_DITHER8_DIFFUSED, &Options::Dither8, 2},
                   {IDC_OPT_DITHER8_TWO_PASS, &Options::Dither8, 4},
                   {IDC_OPT_DITHER16_NONE, &Options::Dither16, 0},
                   {IDC_OPT_DITHER16_ORDERED, &Options::Dither16, 1},
                   {IDC_OPT_PREVIEW8_ORDERED, &Options::Dither8Preview, 1},
                   {IDC_OPT_PREVIEW8_DIFFUSED, &Options::Dither8Preview, 2},
                   {IDC_OPT_PREVIEW8_TWO_PASS, &Options::Dither8Preview, 4},
                   {IDC_OPT_PREVIEW16_NONE, &Options::Dither16Preview, 0},
                   {IDC_OPT_PREVIEW16_ORDERED, &Options::Dither16Preview, 1}};
    }

private:
    void OnInit() override {
        char separator[8] = ".";
        // Falls back to a point when the call fails or the user's setting is empty, so separator_
        // is never empty.
        if (!GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof(separator)) || !separator[0])
            std::strcpy(separator, ".");
        separator_ = separator;
        // Each group of radios is for one screen depth: only the screen's own can be chosen.
        for (const Radio& r : radios_) {
            // At 8 bits only the Dither8 and Dither8Preview buttons are enabled, at 16 only the
            // other four, and at 24 or 32 none. Disabled buttons keep their mark, so WriteRecord
            // stores those settings unchanged.
            const bool eightBit = r.field == &Options::Dither8 || r.field == &Options::Dither8Preview;
            Enable(r.id, state_.screenBits == (eightBit ? 8 : 16));
        }
        HWND spin = Item(IDC_OPT_GAMMA_SPIN);
        // The range and separator_ must be in place before the text is set: its EN_CHANGE runs
        // OnCommand, which reads "1.20" with that separator and sends 120 to the spin control.
        SendMessageW(spin, UDM_SETRANGE32, kGammaMinHundredths, kGammaMaxHundredths);
        SetDlgItemTextA(hwnd_, IDC_OPT_GAMMA_VALUE, FormatGamma(Record().GammaValue, separator_).c_str());
        FollowGammaCheck();
    }

    bool Validate() override {
        double value = 0;
        const bool read = ParseGamma(ItemText(IDC_OPT_GAMMA_VALUE), separator_, &value);
        // A bad text matters only while gamma correction is checked. Otherwise the box is
        // disabled, and refusing would send the user to a field that can't be edited.
        if (Checked(IDC_OPT_GAMMA_CORRECT) && !read) {
            Refuse(IDS_GAMMA_RANGE, IDC_OPT_GAMMA_VALUE);
            return false;
        }
        gamma_ = read ? value : Record().GammaValue;  // a disabled box with a bad text changes nothing
        return true;
    }

    void OnApply() override { Record().GammaValue = gamma_; }

    void OnCommand(int id, int code) override {
        if (id == IDC_OPT_GAMMA_CORRECT) FollowGammaCheck();
        if (id == IDC_OPT_GAMMA_VALUE && code == EN_CHANGE) {
            int hundredths = 0;
            // Text that is no number leaves the spin control alone. One outside the range moves it
            // to the nearest end while the box keeps what was typed: "5" sets 300, and Validate
            // still refuses the 5.
            if (GammaSpinPosition(ItemText(IDC_OPT_GAMMA_VALUE), separator_, &hundredths))
                SendMessageW(Item(IDC_OPT_GAMMA_SPIN), UDM_SETPOS32, 0, hundredths);
        }
    }

    INT_PTR OnOtherMessage(UINT message, WPARAM, LPARAM lParam) override {
        if (message != WM_VSCROLL || reinterpret_cast<HWND>(lParam) != Item(IDC_OPT_GAMMA_SPIN)) return FALSE;
        const int hundredths = static_cast<int>(SendMessageW(Item(IDC_OPT_GAMMA_SPIN), UDM_GETPOS32, 0, 0));
        // The spin control counts in hundredths, so 125 becomes "1.25", or "1,25" where the
        // separator is a comma. The box then changes and OnCommand sends the same 125 back.
        SetDlgItemTextA(hwnd_, IDC_OPT_GAMMA_VALUE, FormatGamma(hundredths / 100.0, separator_).c_str());
        return TRUE;
    }

    void FollowGammaCheck() {
        const bool on = Checked(IDC_OPT_GAMMA_CORRECT);
        Enable(IDC_OPT_GAMMA_VALUE, on);
        Enable(IDC_OPT_GAMMA_SPIN, on);
    }

    std::string separator_ = ".";
    // The start value is only a placeholder: on apply, Validate sets it before OnApply reads it.
    double gamma_ = 1.2;
};

// Adds to the tables a one-character edit box for the rename separator, which must pass
// IsRenameSeparator before the page writes anything.
class FileManagementPage : public OptionsPage {
public:
    explicit FileManagementPage(OptionsSheetState& state) : OptionsPage(IDD_OPTIONS_FILE_MANAGEMENT, 6, state) {
        // The box is worded the other way round from its setting, hence the inverse flag: checking
        // it stores ConfirmDelete as 0.
        checks_ = {Flag(IDC_OPT_NO_CONFIRM_DELETE, &Options::ConfirmDelete, true),
                   Flag(IDC_OPT_NO_RECYCLE, &Options::NoRecycle),
                   Flag(IDC_OPT_HIDDEN_DESCRIPTIONS, &Options::HiddenDesc),
                   Flag(IDC_OPT_OEM_DESCRIPTIONS, &Options::OemConvertDesc),
                   ByteFlag(IDC_OPT_SKIP_IDENTICAL, &Options::MCOverwriteSkip)};
        std::vector<std::wstring> actions;
        // Relies on the string ids from IDS_OVERWRITE_REPLACE to IDS_OVERWRITE_ASK being
        // consecutive and in the order of the setting's values, because the item index is what
        // MCOverwriteAction stores.
        for (UINT id = IDS_OVERWRITE_REPLACE; id <= IDS_OVERWRITE_ASK; ++id)
            actions.push_back(LoadWide(state.instance, id));
        lists_ = {{IDC_OPT_OVERWRITE_ACTION, &Options::MCOverwriteAction, actions}};
    }

private:
    void OnInit() override {
        SendMessageW(Item(IDC_OPT_RENAME_SEPARATOR), EM_LIMITTEXT, 1, 0);
        // The second element ends the string. A stored zero shows an empty box, which Validate
        // refuses until the user types a character.
        const char text[2] = {Record().RenameSepChar, 0};
        SetDlgItemTextA(hwnd_, IDC_OPT_RENAME_SEPARATOR, text);
    }

    bool Validate() override {
        const std::string text = ItemText(IDC_OPT_RENAME_SEPARATOR);
        // The limit of one character doesn't make this one byte: in a multi-byte code page a
        // single character can take two, and the size test refuses it.
        if (text.size() != 1 || !IsRenameSeparator(text[0])) {
            Refuse(IDS_RENAME_SEPARATOR_INVALID, IDC_OPT_RENAME_SEPARATOR);
            return false;
        }
        return true;
    }

    // Taking the first byte relies on Validate having just found exactly one; OnNotify calls both
    // in that order.
    void OnApply() override { Record().RenameSepChar = ItemText(IDC_OPT_RENAME_SEPARATOR)[0]; }
};

class MiscPage : public OptionsPage {
public:
    explicit MiscPage(OptionsSheetState& state) : OptionsPage(IDD_OPTIONS_MISC, 7, state) {
        checks_ = {Flag(IDC_OPT_SHOW_PRINT_SETUP, &Options::ShowPrintSetup),
                   Flag(IDC_OPT_VERSION_TITLE, &Options::VersionTitle), Flag(IDC_OPT_TOOL_TIPS, &Options::ToolTips),
                   Flag(IDC_OPT_INFO_TIPS, &Options::InfoTips)};
        // Two groups in one table. DropMode has no button for 0, so a stored 0 shows neither of
        // its two checked and stays 0 until one is chosen.
        radios_ = {{IDC_OPT_START_NEW_WINDOW, &Options::StartupMode, 0},
                   {IDC_OPT_START_REPLACE, &Options::StartupMode, 1},
                   {IDC_OPT_START_ADD, &Options::StartupMode, 2},
                   {IDC_OPT_DROP_REPLACE, &Options::DropMode, 1},
                   {IDC_OPT_DROP_ADD, &Options::DropMode, 2}};
    }

private:
    void OnInit() override {
        Enable(IDC_OPT_INFO_TIPS, state_.services->infoTips);
        // The button works only when the sheet's caller supplied an associations handler;
        // OnCommand tests for it again before the call.
        Enable(IDC_OPT_ASSOCIATIONS, static_cast<bool>(state_.services->associations));
    }

    void OnCommand(int id, int code) override {
        if (id != IDC_OPT_ASSOCIATIONS || code != BN_CLICKED || !state_.services->associations) return;
        // The sheet, not the page, is passed as the window. associationsChanged is set as soon as
        // the handler reports a change, not on apply, and nothing in this page clears it when the
        // sheet is cancelled.
        if (state_.services->associations(GetParent(hwnd_), Record())) state_.services->associationsChanged = true;
    }
};

}  // namespace

// The order must match the indexes 3 to 7 given by the constructors. When the vector starts empty,
// the viewer page stands at position 0 but still reports 3 in activeIndex, so a position in pages
// is not always a page's index.
void AddSharedOptionsPages(OptionsSheetState& state, OptionsPages& pages) {
    pages.push_back(std::make_unique<ViewerPage>(state));
    pages.push_back(std::make_unique<SlideShowPage>(state));
    pages.push_back(std::make_unique<DisplayPage>(state));
    pages.push_back(std::make_unique<FileManagementPage>(state));
    pages.push_back(std::make_unique<MiscPage>(state));
}
