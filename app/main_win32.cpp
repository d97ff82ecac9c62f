// Program entry.
#include <windows.h>

#include "app/command_line.h"
#include "app/crash_guard.h"
#include "app/program.h"

// WinMain's own command line is not used: the start-up code that makes it
// skips bytes above 0x7F as blanks, losing names that begin with one.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    InstallCrashGuard();
    return RunProgram(instance, ArgumentsOfCommandLine(GetCommandLineA()), showCommand);
}
