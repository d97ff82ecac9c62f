/*
 * Runs the search dialog modally and drives the search from inside it, all on one thread.
 * RunFindImages copies the option flags into the request, runs the dialog and copies the flags
 * back. OnStart reads the controls into the request, calls SearchImages and shows the outcome.
 * During that call the search calls back into Pump, which dispatches waiting messages, so
 * OnCommand can run again while OnStart is still on the stack. request_.running tells such nested
 * calls apart: while it is set, start and cancel only raise stopRequested, which the search reads.
 */
#include "filedata/find_images.h"

#include <windows.h>
#include <commctrl.h>

#include <cstring>

#include "common/options.h"
#include "common/settings_key.h"
#include "filedata/dialog_controls_win32.h"
#include "filedata/find_terms.h"
#include "filedata/history_list.h"
#include "ui/dialog.h"
#include "ui/message_boxes.h"
#include "ui/window_helpers.h"
#include "resources/resource.h"

namespace {

constexpr DWORD kHelpContext = 1021;
constexpr int kLocationLength = 260;

// LoadStringA cuts longer texts to 256 characters plus the terminator; the zeroed buffer makes a
// text that can't be loaded come back empty.
std::string LoadText(HINSTANCE instance, UINT id) {
    char text[257] = {};
    LoadStringA(instance, id, text, sizeof text);
    return text;
}

std::string Formatted(HINSTANCE instance, UINT id, int number) {
    char text[1100] = {};
    LoadFormattedString(text, instance, id, number);
    return text;
}

std::string Formatted(HINSTANCE instance, UINT id, const char* argument) {
    char text[1100] = {};
    LoadFormattedString(text, instance, id, argument);
    return text;
}

// One dialog run; lives on the caller's stack for the modal loop.
class FindImagesDialog : public ui::Dialog {
public:
    // Keeps references to the request and settings and the bare settingsPath pointer, so all three
    // must outlive the modal run.
    FindImagesDialog(HINSTANCE instance, HWND owner, FindRequest* request, const FindSettings& settings,
                     const char* settingsPath)
        : instance_(instance), owner_(owner), request_(*request), settings_(settings), settingsPath_(settingsPath) {}

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnInit();
    void OnCommand(WORD id, WORD code);
    void OnStart();

    // Decides whether the location can be edited. OnStart replaces sources[0] but leaves the
    // number of sources alone, so the answer holds for the whole run.
    bool OneSource() const { return request_.sources.size() == 1; }
    void FillCombo(int id, const char* valueName);
    // The chosen or typed text of a combo box, moved to the top of its history.
    std::string TakeTerms(int id, const char* valueName);
    void SetSearching(bool searching);
    void UpdateLinksBox();
    void ShowResult(const std::string& text);
    void Pump();
    HWND Control(int id) const { return GetDlgItem(hwnd_, id); }

    HINSTANCE instance_;
    HWND owner_;
    FindRequest& request_;
    const FindSettings& settings_;
    const char* settingsPath_;
};

INT_PTR FindImagesDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInit();
        return TRUE;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_HELP:
    case WM_CONTEXTMENU:
        return HandleControlHelp(message, wParam, lParam);
    }
    return FALSE;
}

void FindImagesDialog::OnInit() {
    CentreWindow(hwnd_, owner_);
    CheckDlgButton(hwnd_, IDC_FIND_SUBFOLDERS, request_.flags[kFindSubFolders] ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hwnd_, IDC_FIND_FOLLOW_LINKS, request_.flags[kFindFollowLinks] ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hwnd_, IDC_FIND_VIEW_RESULTS, request_.flags[kFindViewResults] ? BST_CHECKED : BST_UNCHECKED);
    // Must follow the check boxes above, since it reads the sub-folders box: saved flags with
    // links on but sub-folders off end up with both boxes clear.
    UpdateLinksBox();

    std::string location;
    // Sources C:\a and D:\b show as C:\a;D:\b. The joined text is for display and is not split
    // again, hence read-only with several sources.
    for (const std::string& source : request_.sources) location += (location.empty() ? "" : ";") + source;
    HWND edit = Control(IDC_FIND_LOCATION);
    if (OneSource()) SendMessageA(edit, EM_LIMITTEXT, kLocationLength, 0);
    SetWindowTextA(edit, location.c_str());
    SendMessageA(edit, EM_SETREADONLY, OneSource() ? FALSE : TRUE, 0);

    FillCombo(IDC_FIND_NAMES, kFileFilterHistory);
    FillCombo(IDC_FIND_KEYWORDS, kKeywordHistory);
    ShowWindow(Control(IDC_FIND_PROGRESS), SW_HIDE);
    ShowWindow(Control(IDC_FIND_RESULT), SW_HIDE);
    EnableWindow(Control(IDC_FIND_VIEW), FALSE);
}

// Without a readable settings key the list simply stays empty. Entries are appended in saved
// order, which lasts only in a combo box without the CBS_SORT style.
void FindImagesDialog::FillCombo(int id, const char* valueName) {
    HWND combo = Control(id);
    SendMessageA(combo, CB_LIMITTEXT, kHistoryTextLength, 0);
    RegistrySettingsKey key(settingsPath_, RegistrySettingsKey::kRead);
    if (!key.IsOpen()) return;
    for (const std::string& text : LoadHistory(key, valueName))
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Following links means something only when sub-folders are searched, so clearing that box clears
// this one too; checking it again enables the links box but doesn't restore its mark.
void FindImagesDialog::UpdateLinksBox() {
    const bool subFolders = IsDlgButtonChecked(hwnd_, IDC_FIND_SUBFOLDERS) == BST_CHECKED;
    HWND links = Control(IDC_FIND_FOLLOW_LINKS);
    if (!subFolders) CheckDlgButton(hwnd_, IDC_FIND_FOLLOW_LINKS, BST_UNCHECKED);
    EnableWindow(links, subFolders && !request_.running);
}

void FindImagesDialog::OnCommand(WORD id, WORD code) {
    switch (id) {
    case IDC_FIND_SUBFOLDERS:
        if (code == BN_CLICKED) UpdateLinksBox();
        break;
    case IDC_FIND_START:
        if (request_.running) {
            // Reached from Pump inside the running search. Raising the flag is enough, as
            // SearchFolder tests it right after pumping and unwinds to OnStart.
            request_.stopRequested = true;
        } else {
            OnStart();
        }
        break;
    case IDCANCEL:
        if (request_.running) {
            request_.stopRequested = true;
        } else {
            EndDialog(hwnd_, IDCANCEL);
        }
        break;
    case IDC_FIND_CLOSE:
        // SetSearching disables this button too; the test also covers a command that arrives by
        // another way, so the dialog doesn't end under a running search.
        if (!request_.running) EndDialog(hwnd_, IDCANCEL);
        break;
    case IDC_FIND_VIEW:
        if (!request_.running) EndDialog(hwnd_, IDOK);
        break;
    case IDHELP:
        WinHelpA(hwnd_, kHelpFile, HELP_CONTEXT, kHelpContext);
        break;
    }
}

// The combo box holds the working copy of the history: the text is moved to the top, the list cut
// to kHistoryEntries and the whole list written back. Taking b from a, b, c leaves b, a, c. Empty
// text changes nothing.
std::string FindImagesDialog::TakeTerms(int id, const char* valueName) {
    HWND combo = Control(id);
    const std::string text = ChosenOrTypedText(combo);
    if (text.empty()) return text;
    const LRESULT equal = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()));
    // The combo box's search ignores case; only an exactly equal entry goes.
    if (equal >= 0 && ComboItemText(combo, equal) == text) SendMessageA(combo, CB_DELETESTRING, equal, 0);
    SendMessageA(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    // Deletes from the end, so the indexes still to be visited don't shift.
    for (LRESULT i = count - 1; i >= static_cast<LRESULT>(kHistoryEntries); --i)
        SendMessageA(combo, CB_DELETESTRING, static_cast<WPARAM>(i), 0);
    // Shows the taken text in the box again, whatever the deletion and insertion did to the
    // selection.
    SendMessageA(combo, CB_SETCURSEL, 0, 0);

    std::vector<std::string> texts;
    const LRESULT kept = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < kept; ++i) texts.push_back(ComboItemText(combo, i));
    RegistrySettingsKey key(settingsPath_, RegistrySettingsKey::kWrite);
    // If the key can't be opened, the history is kept for this dialog run only and the search goes
    // ahead.
    if (key.IsOpen()) SaveHistory(key, valueName, texts);
    return text;
}

// Switches the controls between searching and idle. running is set first because UpdateLinksBox
// reads it, and the results must be final before the call with false, since they decide whether
// View is enabled.
void FindImagesDialog::SetSearching(bool searching) {
    request_.running = searching;
    EnableWindow(Control(IDC_FIND_NAMES), !searching);
    EnableWindow(Control(IDC_FIND_KEYWORDS), !searching);
    EnableWindow(Control(IDC_FIND_LOCATION), !searching && OneSource());
    EnableWindow(Control(IDC_FIND_SUBFOLDERS), !searching);
    UpdateLinksBox();
    EnableWindow(Control(IDC_FIND_CLOSE), !searching);
    EnableWindow(Control(IDC_FIND_VIEW), !searching && !request_.results.empty());
    ShowWindow(Control(IDC_FIND_PROGRESS), searching ? SW_SHOW : SW_HIDE);
    SetDlgItemTextA(hwnd_, IDC_FIND_START, LoadText(instance_, searching ? IDS_FIND_STOP : IDS_FIND_START).c_str());
}

void FindImagesDialog::ShowResult(const std::string& text) {
    HWND result = Control(IDC_FIND_RESULT);
    SetWindowTextA(result, text.c_str());
    ShowWindow(result, SW_SHOW);
}

// Empties the queue for every window of this thread, not just the dialog, so others keep
// repainting during a search.
void FindImagesDialog::Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Leave it for the outer loop and stop here.
            PostQuitMessage(static_cast<int>(message.wParam));
            request_.stopRequested = true;
            return;
        }
        // Gives the dialog its keyboard handling, which the modal loop can't do while OnStart is
        // busy; Escape arrives as IDCANCEL and so asks for a stop.
        if (IsDialogMessageA(hwnd_, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void FindImagesDialog::OnStart() {
    // Read before the path is checked, so RunFindImages saves these choices even when the start is
    // refused below.
    request_.flags[kFindSubFolders] = IsDlgButtonChecked(hwnd_, IDC_FIND_SUBFOLDERS) == BST_CHECKED;
    request_.flags[kFindFollowLinks] = IsDlgButtonChecked(hwnd_, IDC_FIND_FOLLOW_LINKS) == BST_CHECKED;
    request_.flags[kFindViewResults] = IsDlgButtonChecked(hwnd_, IDC_FIND_VIEW_RESULTS) == BST_CHECKED;

    HWND location = Control(IDC_FIND_LOCATION);
    if (OneSource()) {
        const std::string typed = ControlText(location);
        if (typed.empty() || GetFileAttributesA(typed.c_str()) == INVALID_FILE_ATTRIBUTES) {
            MessageBoxFromStrings(instance_, hwnd_, IDS_PATH_INVALID, IDS_ERROR, MB_OK | MB_ICONEXCLAMATION);
            SetFocus(location);
            SendMessageA(location, EM_SETSEL, 0, -1);
            // Returns before TakeTerms, so a refused start leaves both histories as they were.
            return;
        }
        request_.sources[0] = typed;
    }
    const std::string names = TakeTerms(IDC_FIND_NAMES, kFileFilterHistory);
    request_.patterns = SplitTerms(names, SystemLower);
    const std::string keywords = TakeTerms(IDC_FIND_KEYWORDS, kKeywordHistory);
    request_.keywords = SplitTerms(keywords, SystemLower);

    // Remembered before SetSearching disables the controls, one of which may hold the focus.
    HWND focus = GetFocus();
    // Cleared before the search, which would otherwise end at its first test.
    request_.stopRequested = false;
    request_.results.clear();
    SetSearching(true);
    ShowResult(LoadText(instance_, IDS_FINDING_IMAGES));

    HWND bar = Control(IDC_FIND_PROGRESS);
    SendMessageA(bar, PBM_SETRANGE32, 0, 100);
    // The callbacks capture locals by reference; that holds because SearchImages returns before
    // OnStart does.
    SearchObserver observer;
    observer.enteringFolder = [&](const std::string& folder, size_t found) {
        std::string text = "\n";
        if (found > 0) text += Formatted(instance_, IDS_FIND_FOUND, static_cast<int>(found));
        text += Formatted(instance_, IDS_FIND_SEARCHING, folder.c_str());
        ShowResult(text);
    };
    observer.progress = [&](int percent) { SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(percent), 0); };
    observer.pump = [this] { Pump(); };
    const int count = SearchImages(&request_, settings_, observer);

    const size_t found = request_.results.size();
    // Decided by the files, not by count: a search stopped after 3 files returns -1 but still
    // shows 3 found and offers them for viewing. The cancelled text appears only when nothing was
    // found.
    if (found > 0) {
        ShowResult("\n" + Formatted(instance_, IDS_FIND_FOUND, static_cast<int>(found)));
    } else {
        ShowResult("\n" + LoadText(instance_, count < 0 ? IDS_FIND_CANCELLED : IDS_FIND_NONE));
    }
    // Has to come before the focus moves, as View is disabled until this call.
    SetSearching(false);
    request_.stopRequested = false;
    if (found > 0) {
        SetFocus(Control(IDC_FIND_VIEW));
        // Makes Enter press View.
        SendMessageA(hwnd_, DM_SETDEFID, IDC_FIND_VIEW, 0);
    } else if (focus && IsWindow(focus)) {
        SetFocus(focus);
    }
    // Also applies to a stopped search that found files. EndDialog only marks the dialog as ended;
    // it closes after this handler returns.
    if (found > 0 && request_.flags[kFindViewResults]) EndDialog(hwnd_, IDOK);
}

}  // namespace

bool RunFindImages(HINSTANCE instance, HWND owner, FindRequest* request, Options& options, const char* settingsPath,
                   const FolderOrder& order) {
    if (request->sources.empty()) {
        MessageBoxA(owner, "You must make a selection", kProgramCaption, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    // Registers the progress bar's class, without which the dialog could not create that control.
    InitCommonControlsEx(&controls);
    for (int i = 0; i < kFindFlags; ++i) request->flags[i] = options.FindOptions[i];
    FindSettings settings = FindSettingsFrom(options);
    // An empty order keeps the default from FindSettings, SortByName.
    if (order) settings.order = order;
    FindImagesDialog run(instance, owner, request, settings, settingsPath);
    const INT_PTR ended = run.RunModal(instance, IDD_FIND_IMAGES, owner);
    for (int i = 0; i < kFindFlags; ++i) options.FindOptions[i] = request->flags[i];
    request->running = false;
    // Both tests are needed: OK alone doesn't prove that there are files, and a cancelled dialog
    // may still hold results from an earlier start.
    return ended == IDOK && !request->results.empty();
}
