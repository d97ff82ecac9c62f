// A crash must end the program with its exception code: under Wine the
// default handling may hang on a dialog or exit with 0.
#include <gtest/gtest.h>

#include <windows.h>

namespace {

void WriteThroughNull() {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

TEST(CrashGuardDeathTest, AccessViolationExitsWithItsCode) {
    EXPECT_EXIT(WriteThroughNull(), testing::ExitedWithCode(static_cast<int>(0xC0000005u)),
                "unhandled exception 0xC0000005");
}

TEST(CrashGuardDeathTest, CodeWithZeroLowByteStaysNonZeroForTheHost) {
    // This code's low byte is 0: a Linux parent would see success.
    EXPECT_EXIT(RaiseException(0xE0000100u, 0, 0, nullptr),
                testing::ExitedWithCode(static_cast<int>(0xE00001FFu)), "0xE0000100");
}

// Run on purpose by a ctest entry that checks the exit status Wine passes
// to Linux (see tests/CMakeLists.txt).
TEST(CrashGuard, DISABLED_CrashesOnPurpose) {
    WriteThroughNull();
}

}  // namespace
