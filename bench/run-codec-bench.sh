#!/bin/sh
# Installs the comparison tools (djpeg, dwebp, vipsthumbnail, ImageMagick,
# netpbm), builds the native tree and runs the JPEG/PNG/TIFF/WebP codec benchmark.
# Usage: bench/run-codec-bench.sh [BUILD_DIR] [codec_bench options...]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/native}
[ $# -gt 0 ] && shift

need=""
command -v djpeg >/dev/null 2>&1 || need="$need libjpeg-turbo-progs"
command -v vipsthumbnail >/dev/null 2>&1 || need="$need libvips-tools"
command -v convert-im6.q16 >/dev/null 2>&1 || command -v convert >/dev/null 2>&1 || need="$need imagemagick"
command -v pngtopam >/dev/null 2>&1 || need="$need netpbm"
command -v dwebp >/dev/null 2>&1 || need="$need webp"
if [ -n "$need" ]; then
    if [ "$(id -u)" = 0 ]; then
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $need
    else
        sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $need
    fi
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset native -B "$build"
fi
cmake --build "$build" --target codec_bench
exec "$build/bin/codec_bench" "$@"
