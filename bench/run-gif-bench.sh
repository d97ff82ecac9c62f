#!/bin/sh
# Installs the reference tool (libvips-tools) when missing, builds the native
# tree and runs the GIF animation benchmark. Arguments go to gif_bench.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/build/native}

if ! command -v vips >/dev/null 2>&1; then
    if [ "$(id -u)" -eq 0 ]; then
        apt-get install -y --no-install-recommends libvips-tools >/dev/null
    else
        sudo apt-get install -y --no-install-recommends libvips-tools >/dev/null
    fi
fi
if [ ! -f "$build/build.ninja" ]; then
    cmake --preset native -S "$root" -B "$build" >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target gif_bench >/dev/null
mkdir -p "$build/bench-data"
cd "$build/bench-data"
exec "$build/bin/gif_bench" "$@"
