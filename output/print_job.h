// Printing image files: the print options dialog (optional), the system print
// dialog, then every chosen page of every file decoded and printed under the
// shared progress dialog, which can cancel the job.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "imagelib/gfx.h"
#include "common/print_options.h"

// The file's description for its caption; false when it has none.
using PrintDescriptionLookup = std::function<bool(const char* path, std::string* text)>;

struct PrintJob {
    HINSTANCE instance = nullptr;
    HWND owner = nullptr;  // disabled while the job runs; may be null
    PrintOptions options;  // the options dialog may change them
    bool showOptionsDialog = true;
    int page = -1;          // page of the single file to offer; -1 for none
    ImageRect selection;    // full-image pixels; empty prints the whole picture
    std::vector<std::string> files;
    PrintDescriptionLookup describe;  // empty: no descriptions
};

// Runs the job. The owner is enabled again and the printer context deleted
// on every way out. False when nothing was printed (no file, a dialog
// cancelled, no usable printer, a failure or Cancel).
bool PrintFiles(PrintJob* job);
