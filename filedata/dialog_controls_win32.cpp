/*
 * Reads texts out of window controls into strings sized from the length the control reports, and
 * passes help messages on to WinHelp.
 */
#include "filedata/dialog_controls_win32.h"

std::string ControlText(HWND control) {
    // The extra byte holds the terminator the call writes; the resize then cuts the string to the
    // characters actually copied.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(control, &text[0], static_cast<int>(text.size()))));
    return text;
}

std::string ComboItemText(HWND combo, LRESULT index) {
    const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT got =
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(got < 0 ? 0 : static_cast<size_t>(got));
    return text;
}

std::string ChosenOrTypedText(HWND combo) {
    const LRESULT selected = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is chosen, so that case and entry 0 both read the combo
    // box's own text.
    return selected > 0 ? ComboItemText(combo, selected) : ControlText(combo);
}

bool HandleControlHelp(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HELP) {
        const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        if (info && info->iContextType == HELPINFO_WINDOW)
            WinHelpA(static_cast<HWND>(info->hItemHandle), kHelpFile, HELP_CONTEXTPOPUP, info->dwContextId);
        // Counts as handled even when the help request was not for a window.
        return true;
    }
    if (message == WM_CONTEXTMENU) {
        WinHelpA(reinterpret_cast<HWND>(wParam), kHelpFile, HELP_CONTEXTMENU, 0);
        return true;
    }
    return false;
}
