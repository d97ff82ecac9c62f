// Drives the Options sheet from inside its modal loop with real input:
// steps (for gui::DialogSteps on the sheet's caption) that click tabs and
// controls, type into edits, press keys and answer the program's message
// boxes.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/win32/harness/dialog_steps.h"
#include "tests/win32/harness/gui_harness.h"

namespace sheet {

constexpr char kTitle[] = "选项";
using Step = gui::DialogStep;

inline HWND Tabs(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0)); }
inline HWND Page(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }
inline int PageIndex(HWND sheet) { return static_cast<int>(SendMessageW(Tabs(sheet), TCM_GETCURSEL, 0, 0)); }
inline HWND Item(HWND sheet, int id) { return GetDlgItem(Page(sheet), id); }

inline std::wstring TabText(HWND sheet, int index) {
    wchar_t text[64] = {};
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(Tabs(sheet), TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
    return text;
}

// Keys and clicks repeated at most this often while their effect is awaited.
constexpr DWORD kRetryMs = 700;

// Clicks the page's tab until the sheet shows page `index` (counted over
// its own tabs). Wine's modal sheet does not take Ctrl+Tab.
inline Step ShowPage(int index) {
    auto last = std::make_shared<DWORD>(0);
    return [index, last](HWND sheet) {
        if (PageIndex(sheet) == index && Page(sheet)) return true;
        if (GetTickCount() - *last > kRetryMs) {
            *last = GetTickCount();
            HWND tabs = Tabs(sheet);
            RECT r = {};
            SendMessageW(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
            POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            ClientToScreen(tabs, &centre);
            gui::ToFront(sheet);
            gui::ClickAt(centre);
        }
        return false;
    };
}

// A click on the control, then waits for its check state to flip.
inline Step Toggle(int id) {
    auto before = std::make_shared<int>(-1);
    auto last = std::make_shared<DWORD>(0);
    return [id, before, last](HWND sheet) {
        HWND control = Item(sheet, id);
        if (!control) return false;
        const int state = static_cast<int>(SendMessageW(control, BM_GETCHECK, 0, 0));
        if (*before < 0) *before = state;
        if (state != *before) return true;
        if (GetTickCount() - *last > kRetryMs) {
            *last = GetTickCount();
            gui::ToFront(sheet);
            gui::ClickControl(control, 8);
        }
        return false;
    };
}

// Clicks into the edit, selects its text with End and Shift+Home, types
// text over it as one batch and waits until the edit shows `shows`.
inline Step TypeInto(int id, const std::wstring& text, const std::wstring& shows) {
    auto typed = std::make_shared<bool>(false);
    auto last = std::make_shared<DWORD>(0);
    return [id, text, shows, typed, last](HWND sheet) {
        HWND edit = Item(sheet, id);
        if (!edit) return false;
        if (*typed) return gui::WindowTextW(edit) == shows;
        if (GetFocus() != edit) {
            if (GetTickCount() - *last > kRetryMs) {
                *last = GetTickCount();
                gui::ToFront(sheet);
                gui::ClickControl(edit, 8);
            }
            return false;
        }
        gui::PressKey(VK_END);
        gui::PressKey(VK_HOME, {VK_SHIFT});
        if (text.empty())
            gui::PressKey(VK_DELETE);
        else
            gui::TypeText(text);
        *typed = true;
        return false;
    };
}
inline Step TypeInto(int id, const std::wstring& text) { return TypeInto(id, text, text); }

inline Step Press(WORD key, WORD held = 0) {
    return [key, held](HWND sheet) {
        gui::ToFront(sheet);
        if (held)
            gui::PressKey(key, {held});
        else
            gui::PressKey(key);
        return true;
    };
}

// Waits for the message box, keeps its text and answers it with the key
// (Enter: its default button, Escape: Cancel); done once it has gone.
inline Step AnswerBox(std::wstring* text, WORD key = VK_RETURN, const std::wstring& caption = L"Pixora 32") {
    auto box = std::make_shared<HWND>(nullptr);
    auto last = std::make_shared<DWORD>(0);
    return [text, key, caption, box, last](HWND) {
        if (!*box) {
            *box = gui::FindDialog(caption);
            if (!*box) return false;
            *text = gui::WindowTextW(GetDlgItem(*box, 0xFFFF));
        }
        if (!IsWindow(*box) || !IsWindowVisible(*box)) return true;
        if (GetTickCount() - *last > kRetryMs) {
            *last = GetTickCount();
            gui::ToFront(*box);
            gui::PressKey(key);
        }
        return false;
    };
}

// Runs `check` on the sheet (it records what it sees) and goes on.
inline Step Look(std::function<void(HWND sheet)> check) {
    return [check](HWND sheet) {
        check(sheet);
        return true;
    };
}

inline Step Screenshot(const std::string& name) {
    return [name](HWND sheet) {
        gui::PumpMessages(150);
        gui::SaveScreenshot(sheet, gui::ScreenshotPath(name));
        return true;
    };
}

}  // namespace sheet
