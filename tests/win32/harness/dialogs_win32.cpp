/*
 * Walks the current thread's top-level windows to find a dialog, then reads or answers it. The
 * finders converge on one enumeration, whose filters travel in a struct behind the callback's
 * LPARAM. Nothing here waits: a caller that expects a dialog later has to ask again.
 */
#include "tests/win32/harness/dialogs.h"

#include "tests/win32/harness/gui_harness.h"

namespace gui {

namespace {

struct DialogSearch {
    const std::wstring* caption;  // null: any
    int controlId;                // 0: any
    HWND found;
};

// Returning FALSE stops the enumeration, so the first window that passes the tests wins. The
// caption must match exactly.
BOOL CALLBACK MatchDialog(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<DialogSearch*>(param);
    wchar_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    if (!IsWindowVisible(window) || lstrcmpW(cls, L"#32770") != 0) return TRUE;
    if (search->caption && WindowTextW(window) != *search->caption) return TRUE;
    if (search->controlId != 0 && !GetDlgItem(window, search->controlId)) return TRUE;
    search->found = window;
    return FALSE;
}

HWND Search(const std::wstring* caption, int controlId) {
    DialogSearch search = {caption, controlId, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), MatchDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

HWND FindDialog(const std::string& caption, int controlId) { return FindDialog(Wide(caption), controlId); }

HWND FindDialog(const std::wstring& caption, int controlId) { return Search(&caption, controlId); }

HWND DialogWith(int controlId) { return Search(nullptr, controlId); }

std::string MessageText(HWND box) { return WindowText(GetDlgItem(box, 0xFFFF)); }

// Posted, not sent: the call returns before the dialog reacts, so a step finishes before its box
// closes.
bool PostButtonClick(HWND dialog, int buttonId) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, buttonId)));
    return true;
}

}  // namespace gui
