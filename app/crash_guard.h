// Turns an unhandled exception into an immediate exit with the exception code.
// Under Wine the default handler may hang on a crash dialog or exit with 0, so
// every program (and every test program) installs this first thing.
#pragma once

void InstallCrashGuard();
