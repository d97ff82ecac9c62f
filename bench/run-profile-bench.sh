#!/bin/sh
# Builds the native tree and runs the colour-profile benchmark: a 24 MP JPEG
# tagged with an Adobe RGB profile against the same file untagged.
# Usage: bench/run-profile-bench.sh [BUILD_DIR] [profile_bench options...]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/native}
[ $# -gt 0 ] && shift
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset native -B "$build"
fi
cmake --build "$build" --target profile_bench
exec "$build/bin/profile_bench" "$@"
