// The program entry: environment checks, process-wide services, the viewer,
// the routing of the command line, the message loop and the shutdown.
#pragma once

#include <windows.h>

// commandLine is the text after the program name. Returns the exit code:
// WM_QUIT's wParam after the message loop, 1 when the command line ended the
// program without one (printing, nothing to open), 0 when a start-up check
// failed.
int RunProgram(HINSTANCE instance, const char* commandLine, int showCommand);
