#!/bin/sh
# The thumbnail worker's speed under Wine on 100 generated photo-sized JPEGs:
# a pass with caching off against the same files loaded as
# "pixora-image decode --fit" loads them (target: at most 1.2 times its time),
# and a pass with the thumbnail database warm against the cold one (target:
# at least 10 times faster). Prints the figures and their ratios.
# Usage: bench/run-worker-bench.sh [WINDOWS_BUILD_DIR]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/windows}

if [ ! -f "$build/CMakeCache.txt" ]; then
    "$here/scripts/setup-deps.sh"
    cmake --preset windows -B "$build"
fi
cmake --build "$build" --target browser_tests
"$here/scripts/wine-run.sh" "$build/bin/browser_tests.exe" \
    --gtest_also_run_disabled_tests --gtest_filter='ThumbnailWorkerBench.*'
