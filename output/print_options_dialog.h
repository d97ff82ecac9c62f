// The print options dialog (504): what is printed beside each picture and how
// the picture sits on the page.
#pragma once

#include <windows.h>

#include "common/print_options.h"

// Shows the dialog on *options; OK stores every flag back, Cancel changes
// nothing. "One picture per page" is offered only with severalFiles.
bool RunPrintOptionsDialog(HINSTANCE instance, HWND owner, PrintOptions* options, bool singleFile,
                           bool severalFiles);
