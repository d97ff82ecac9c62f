// Finding images: folders searched for image files whose names match any of
// a set of patterns and whose descriptions hold all of a set of keywords, in
// dialog 116 on the GUI thread. Windows only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Options;

// The four flags of the FindOptions setting.
enum FindFlag { kFindFlagZero = 0, kFindSubFolders, kFindFollowLinks, kFindViewResults, kFindFlags };

struct FindRequest {
    std::vector<std::string> sources;  // folder paths, at least one
    int32_t flags[kFindFlags] = {1, 1, 1, 1};
    std::vector<std::string> patterns;  // lower-cased
    std::vector<std::string> keywords;  // lower-cased
    std::vector<std::string> results;   // full paths, in the order found
    bool running = false;
    bool stopRequested = false;
};

// One directory entry of a searched folder.
struct FolderEntry {
    enum Type { File, Folder, Parent } type = File;
    std::string name;
    DWORD attributes = 0;
    bool isShortcut = false;
    bool isContainer = false;  // folders, and shortcuts to folders
    std::string target;        // a shortcut's target
};

// Puts a folder's entries into the browser's current order.
using FolderOrder = std::function<void(std::vector<FolderEntry>*)>;
// The default: the parent entry, folders, files, each by name (user locale,
// case ignored, string sort).
void SortByName(std::vector<FolderEntry>* entries);

struct FindSettings {
    bool showHidden = false;
    bool oemConvertDesc = true;
    FolderOrder order = SortByName;
};
FindSettings FindSettingsFrom(const Options& options);

// What a running search tells its window.
struct SearchObserver {
    // A folder is entered; found: the files found so far.
    std::function<void(const std::string& folder, size_t found)> enteringFolder;
    // Whole percent of the folder's entries done.
    std::function<void(int percent)> progress;
    // Handles the window's pending messages (where a stop is asked for).
    std::function<void()> pump;
};

// Every source of request in turn, into request.results (emptied first):
// files first, then, with kFindSubFolders, sub-folders depth first (through
// shortcuts with kFindFollowLinks). Every folder is entered at most once,
// known by its final path, so links that loop are searched once. Returns the
// number of files found, or -1 when stopped.
int SearchImages(FindRequest* request, const FindSettings& settings, const SearchObserver& observer);

// The system's lower-casing (CharLowerBuffA), as names and terms are compared.
std::string SystemLower(const std::string& text);

// The command: dialog 116 over request.sources (the message "You must make a
// selection" and false without any), its histories in the registry key
// settingsPath under HKEY_CURRENT_USER. request.flags come from and go back to
// options.FindOptions whatever the outcome. True when the dialog ended with
// OK (View, or found with "view results" checked) and files were found:
// the caller then shows request.results in the viewer. order, when given,
// puts each folder's entries into the browser's current order (else name order).
bool RunFindImages(HINSTANCE instance, HWND owner, FindRequest* request, Options& options,
                   const char* settingsPath, const FolderOrder& order = nullptr);
