/*
 * Puts together the pages the caller may see, runs them in a modal Win32 property sheet and
 * returns the outcome the pages left behind. An OptionsSheetState on the stack links the page
 * objects with the record, the services, the active page and the result, so it and the pages must
 * live until PropertySheetW returns. The page to remember goes into the record before
 * save-as-default writes group A.
 */
#include "output/options_sheet.h"

#include <algorithm>

#include "output/options_pages.h"
#include "ui/screen.h"

namespace {

constexpr wchar_t kCaption[] = L"选项";
constexpr wchar_t kSaveButton[] = L"存为默认值(&S)";

// Whether the sheet being created keeps its Help button, which becomes the
// save-as-default button: PropertySheet's callback carries no data of ours,
// and a thread makes one modal sheet at a time.
thread_local bool tSheetHasSave = false;

int CALLBACK SheetCallback(HWND sheet, UINT message, LPARAM) {
    if (message != PSCB_INITIALIZED) return 0;
    HWND help = GetDlgItem(sheet, IDHELP);
    if (!help) return 0;
    if (tSheetHasSave) {
        SetWindowTextW(help, kSaveButton);
    } else {
        // A hidden button still answers its keyboard mnemonic, so it is disabled as well.
        ShowWindow(help, SW_HIDE);
        EnableWindow(help, FALSE);
    }
    return 0;
}

}  // namespace

int ShowOptionsSheet(HINSTANCE instance, HWND owner, Options& options, OptionsCaller caller,
                     OptionsSheetServices& services) {
    OptionsSheetState state;
    state.instance = instance;
    state.options = &options;
    state.services = &services;
    state.screenBits = ScreenBitsPerPixel();
    services.associationsChanged = false;

    OptionsPages pages;
    const bool fromBrowser = caller == OptionsCaller::kBrowser;
    if (fromBrowser) AddBrowserOptionsPages(state, pages);
    AddSharedOptionsPages(state, pages);
    const int first = fromBrowser ? 0 : kFirstViewerOptionsPage;

    const bool hasSave = !options.DisableOptionsSave;
    std::vector<PROPSHEETPAGEW> described;
    for (auto& page : pages) described.push_back(page->Describe(hasSave));

    // Remembered numbers count over all eight pages, the sheet's own from its first. With first at
    // 3, a remembered 5 opens page 2 of the sheet, and a remembered 1 gives -2, clamped to 0.
    int& remembered = fromBrowser ? options.BrowserOptionsPage : options.ViewerOptionsPage;
    const int start = std::clamp(remembered - first, 0, static_cast<int>(described.size()) - 1);
    state.activeIndex = start + first;

    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof(header);
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_USECALLBACK | (hasSave ? PSH_HASHELP : 0);
    header.hwndParent = owner;
    header.hInstance = instance;
    header.pszCaption = kCaption;
    header.nPages = static_cast<UINT>(described.size());
    header.nStartPage = static_cast<UINT>(start);
    header.ppsp = described.data();
    header.pfnCallback = SheetCallback;

    tSheetHasSave = hasSave;
    const INT_PTR shown = PropertySheetW(&header);
    // A sheet that could not be shown counts as cancelled; activeIndex still holds the clamped
    // start page then.
    if (shown < 0) state.result = options_result::kCancelled;
    remembered = state.activeIndex;

    if (state.result == options_result::kSaveAsDefault && !options.DisableOptionsSave)
        options.SaveGroupA(services.keyPath ? services.keyPath : kOptionsKeyPath);
    return state.result;
}

int ShowOptionsSheet(HINSTANCE instance, HWND owner, Options& options, OptionsCaller caller) {
    OptionsSheetServices services;
    return ShowOptionsSheet(instance, owner, options, caller, services);
}
