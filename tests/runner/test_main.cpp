// The main of every test program: on Windows a crash must fail the test
// instead of waiting on a debugger dialog.
#include <gtest/gtest.h>

#ifdef _WIN32
#include "app/crash_guard.h"
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    InstallCrashGuard();
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
