#!/bin/sh
# Finding images under Wine: find_bench searches a generated tree of 100 000
# files by name and walks the same tree with bare FindFirstFile calls in the
# same run, printing both times and their ratio (target: at most 1.5). The
# tree is made in the build tree on the first run and kept.
# Usage: bench/run-find-bench.sh [WINDOWS_BUILD_DIR]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/windows}

if [ ! -f "$build/CMakeCache.txt" ]; then
    "$here/scripts/setup-deps.sh"
    cmake --preset windows -B "$build"
fi
cmake --build "$build" --target find_bench -- -j6
mkdir -p "$build/bench-data"
cd "$build/bench-data"
exec "$here/scripts/wine-run.sh" "$build/bin/find_bench.exe" find-bench-tree
