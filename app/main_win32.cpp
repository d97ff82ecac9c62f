// Program entry.
#include <windows.h>

#include "app/crash_guard.h"
#include "app/program.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    // Installed before RunProgram so that a crash during start-up is caught too.
    InstallCrashGuard();
    return RunProgram(instance, commandLine, showCommand);
}
