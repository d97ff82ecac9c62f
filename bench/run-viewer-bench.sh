#!/bin/sh
# The viewer's speed under Wine: Pixora32.exe shows a 24-megapixel JPEG in a
# 1280 x 800 window (one with a photo's detail, then a smooth gradient) and
# is timed until its status bar says "Loaded in", once started on the file
# and once with the file opened by DDE in the running program, against
# `pixora-image decode --fit 1280x800` of the same file in the same run.
# Prints the figures and their ratios (target: at most 1.3).
# The program's settings in the build tree's Wine prefix are changed for the
# run and put back afterwards; do not run it beside the window tests.
# Usage: bench/run-viewer-bench.sh [WINDOWS_BUILD_DIR]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/windows}

if [ ! -f "$build/CMakeCache.txt" ]; then
    "$here/scripts/setup-deps.sh"
    cmake --preset windows -B "$build"
fi
cmake --build "$build" --target viewer_tests Pixora32 pixora-image
exec "$here/scripts/wine-run.sh" "$build/bin/viewer_tests.exe" \
    --gtest_also_run_disabled_tests --gtest_filter='ViewerBench.*'
