// The Options dialog: a property sheet over the Options record. From the
// browser it shows eight pages, from the viewer the last five. Pages write
// the record only when the sheet ends with OK or with its save-as-default
// button; the callers then compare the record with a copy taken before and
// apply what changed:
//
//     Options before = options;
//     if (ShowOptionsSheet(instance, owner, options, OptionsCaller::kBrowser, services) != 0)
//         ... apply the differences between before and options ...
//
// The browser's caller lends the associations dialog and says what its list
// view and the common controls support (OptionsSheetServices); after a
// non-zero result both the browser and the viewer apply the differences.
// The sheet remembers its last page per caller in the record
// (BrowserOptionsPage, ViewerOptionsPage, counted over all eight pages).
#pragma once

#include <windows.h>

#include <functional>

#include "common/options.h"

enum class OptionsCaller { kBrowser, kViewer };

// What ShowOptionsSheet returns.
namespace options_result {
constexpr int kCancelled = 0;
constexpr int kOk = 1;
constexpr int kSaveAsDefault = 2;  // group A was written too (unless DisableOptionsSave)
}  // namespace options_result

// What the caller lends the sheet.
struct OptionsSheetServices {
    // Opens the file associations dialog over owner; true when it ended
    // with OK. Without it the Misc page's associations button is disabled.
    std::function<bool(HWND owner, Options& options)> associations;
    // The browser's list view has the newer common-control features (grid
    // lines, full-row selection, highlight colours).
    bool listViewExtras = true;
    // The common controls offer info tips.
    bool infoTips = true;
    // Where the save-as-default button writes group A.
    const char* keyPath = kOptionsKeyPath;
    // Set when the associations dialog ended with OK.
    bool associationsChanged = false;
};

// Modal over owner. Returns an options_result value; on kSaveAsDefault,
// with DisableOptionsSave 0, group A has been written under keyPath.
int ShowOptionsSheet(HINSTANCE instance, HWND owner, Options& options, OptionsCaller caller,
                     OptionsSheetServices& services);
int ShowOptionsSheet(HINSTANCE instance, HWND owner, Options& options, OptionsCaller caller);
