// Printing from the command line ("/p"): the list of files to print and the
// hand-over to the print run.
#pragma once

#include <windows.h>

#include "common/string_list.h"

struct PrintOptions;

// Plain files are taken unchanged; each pattern ("*" or "?" in its last
// component) becomes the files of its folder that match it, as full paths,
// folders skipped, ordered by name without regard to case (the browser's
// file-list order takes over once the browser exists).
void BuildPrintList(const StringList& files, StringList* out);

// Prints files without an owner window, starting from *settings and copying
// the options dialog's choices back; showSetup runs that dialog first.
// Descriptions are read as stored (oemDescriptions: in the OEM code page).
// False when nothing was printed.
bool PrintFileList(HINSTANCE instance, const StringList& files, PrintOptions* settings, bool showSetup,
                   bool oemDescriptions);
