// The file associations dialog (1016): which image types and verbs the
// program registers with the shell. The Options dialog's Misc page opens it.
#pragma once

#include <windows.h>

#include <string>

#include "resources/resource.h"

struct Options;

namespace assoc_ids {
constexpr int kDialog = IDD_ASSOCIATIONS;
constexpr int kOthers = IDC_ASSOC_OTHERS;
constexpr int kOtherWords = IDC_ASSOC_OTHER_WORDS;
constexpr int kCheckAll = IDC_ASSOC_CHECK_ALL;
constexpr int kClearAll = IDC_ASSOC_CLEAR_ALL;
constexpr int kOpenVerb = IDC_ASSOC_OPEN_VERB;
constexpr int kViewVerb = IDC_ASSOC_VIEW_VERB;
constexpr int kPrintVerb = IDC_ASSOC_PRINT_VERB;
constexpr int kBrowseVerb = IDC_ASSOC_BROWSE_VERB;
}  // namespace assoc_ids

// Modal; true when it ended with OK (the registry and the Shell*Assoc
// settings then hold the choices). exePath is the executable the verbs
// start; the first form uses the running program's own.
bool ShowAssociationsDialog(HINSTANCE instance, HWND owner, Options& options);
bool ShowAssociationsDialog(HINSTANCE instance, HWND owner, Options& options, const std::string& exePath);
