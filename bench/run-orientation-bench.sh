#!/bin/sh
# Builds the native tree and runs the orientation benchmark: turned 24 MP
# JPEGs against the same file upright, fitted and at full size.
# Usage: bench/run-orientation-bench.sh [BUILD_DIR] [orientation_bench options...]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/native}
[ $# -gt 0 ] && shift
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset native -B "$build"
fi
cmake --build "$build" --target orientation_bench
exec "$build/bin/orientation_bench" "$@"
