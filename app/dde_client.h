// Hands files to a viewer in another process of this program: connects to
// the DDE service (starting a new instance with "/v" when every running one
// refuses) and sends an open execute without waiting for the answer.
#pragma once

#include <windows.h>

#include <string>

#include "common/string_list.h"

// Full paths, sent as BuildOpenExecute writes them. The result is the last
// DDEML error (DMLERR_NO_ERROR on success), or the ShellExecute result (32
// or less) when the new instance could not be started. `program` is the
// executable to start; null means this process's own.
UINT SendToNewInstance(const StringList& files, const char* program = nullptr);
// The same for one ready-made execute string.
UINT SendExecuteToNewInstance(const std::string& command, const char* program = nullptr);
