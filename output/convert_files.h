// The browser's Convert command: the convert dialog, then every file
// converted under the shared progress dialog.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "common/convert_options.h"
#include "output/convert_file.h"

// Shows the convert dialog on the stored options and converts paths (full
// paths) into their own folders. The stored options take the format, the
// rule and remove source, and the JPEG options when the JPEG dialog ended
// with save as default. True when any file was converted.
bool ConvertFiles(HINSTANCE instance, HWND owner, const std::vector<std::string>& paths, ConvertOptions* stored,
                  const DescriptionCopier& copyDescription);

// The batch alone with these options, under a progress dialog titled
// "转换" (string 1103); as ConvertFiles after its dialog.
bool ConvertFilesWithProgress(HINSTANCE instance, HWND owner, const std::vector<std::string>& paths,
                              const ConvertOptions& options, const DescriptionCopier& copyDescription);
