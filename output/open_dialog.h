// The system open-file dialog with a preview panel: the chosen file's
// format, size and colours and a live preview that an ImageView decodes in
// steps from its own pacing thread while the user keeps browsing.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

struct OpenRequest {
    HWND owner = nullptr;
    bool multipleSelection = false;
    bool offerSequences = false;    // adds the image sequence type to the filter
    bool showPreview = true;        // in: the check box's first state; out: its last
    bool deviceDependent = false;   // device bitmaps for the preview
    int filterIndex = 0;            // in/out, counted from 0
    double gamma = 1.0;             // for the preview
    std::string title = "Open image";
    std::string startFolder;        // empty: none
    std::string initialFile;        // empty: none
    std::vector<std::string> result;  // full paths, at most 1000
};

// Runs the dialog; true when at least one file was chosen. On cancel only
// showPreview is written back.
bool OpenImageDialog(OpenRequest& request);

// The folder the dialog starts in when a request names none: that of the
// first file last chosen, with its backslash ("" until then).
const char* OpenDialogLastFolder();

// The system call behind the dialog; tests put a stand-in here. It returns
// what GetOpenFileNameA returns and the extended error on failure.
using OpenFileCall = bool (*)(OPENFILENAMEA* ofn, DWORD* error);
void SetOpenFileCall(OpenFileCall call);  // null: the system dialog
