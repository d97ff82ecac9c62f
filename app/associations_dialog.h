// The file associations dialog (1016): which image types and verbs the
// program registers with the shell. The Options dialog's Misc page opens it.
#pragma once

#include <windows.h>

#include <string>

struct Options;

namespace assoc_ids {
constexpr int kDialog = 1016;
constexpr int kOthers = 303;
constexpr int kOtherWords = 304;
constexpr int kCheckAll = 306;
constexpr int kClearAll = 307;
constexpr int kOpenVerb = 347;
constexpr int kViewVerb = 346;
constexpr int kPrintVerb = 340;
constexpr int kBrowseVerb = 349;
}  // namespace assoc_ids

// Modal; true when it ended with OK (the registry and the Shell*Assoc
// settings then hold the choices). exePath is the executable the verbs
// start; the first form uses the running program's own.
bool ShowAssociationsDialog(HINSTANCE instance, HWND owner, Options& options);
bool ShowAssociationsDialog(HINSTANCE instance, HWND owner, Options& options, const std::string& exePath);
