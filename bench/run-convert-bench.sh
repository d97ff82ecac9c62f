#!/bin/sh
# Conversion speed under Wine: the conversion batch (the program's own code,
# with its progress dialog) over 100 JPEGs of 2048 x 1536 against
# `pixora-image convert` run once per file on the same files, in the same run.
# Prints both times and peak memories and their ratios (targets: 1.2 for the
# time, 1.1 for the memory against the same batch converting one file).
# Usage: bench/run-convert-bench.sh [WINDOWS_BUILD_DIR]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/windows}

if [ ! -f "$build/CMakeCache.txt" ]; then
    "$here/scripts/setup-deps.sh"
    cmake --preset windows -B "$build"
fi
cmake --build "$build" --target output_tests pixora-image
exec "$here/scripts/wine-run.sh" "$build/bin/output_tests.exe" \
    --gtest_also_run_disabled_tests --gtest_filter='ConvertBench.DISABLED_BatchAgainstTool'
