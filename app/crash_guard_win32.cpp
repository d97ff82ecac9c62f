/*
 * Registers a process-wide exception filter that prints the exception's code and address, then
 * ends the process with that code.
 */
#include "app/crash_guard.h"

#include <windows.h>

#include <cstdio>

namespace {

LONG WINAPI TerminateOnCrash(EXCEPTION_POINTERS* info) {
    DWORD code = 1;
    void* address = nullptr;
    if (info && info->ExceptionRecord) {
        code = info->ExceptionRecord->ExceptionCode;
        address = info->ExceptionRecord->ExceptionAddress;
    }
    std::fprintf(stderr, "unhandled exception 0x%08lX at %p\n", static_cast<unsigned long>(code), address);
    // TerminateProcess runs no exit handlers, so output still buffered would be lost without this.
    std::fflush(stderr);
    // A Linux parent sees only the low byte of the exit code; keep it non-zero.
    UINT exitCode = code;
    // 0xC0000005 keeps its low byte 05, while 0x80000000 would become 0x800000FF.
    if ((exitCode & 0xFF) == 0) exitCode |= 0xFF;
    TerminateProcess(GetCurrentProcess(), exitCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void InstallCrashGuard() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(TerminateOnCrash);
}
