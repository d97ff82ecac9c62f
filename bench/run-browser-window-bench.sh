#!/bin/sh
# The browser window under Wine on a generated folder of 100 000 files, 10 000
# of them small JPEGs named to sort last: the first screen of rows against a
# bare program that lists the folder into a report list view with callback
# texts (target: at most 1.5 times its time), the longest wait of a message
# while End, Ctrl+End and a header click scroll and sort it (target: at most
# 100 ms), and the thumbnails of the cells shown after Ctrl+End in the
# thumbnail view against "pixora-image decode --fit" of those files (target:
# at most 1.5 times its time, from the list's first paint that shows the last
# row to its first paint with every shown cell's thumbnail; the times from the
# key press are printed too). Prints the figures and their ratios.
# The files are written from outside Wine (Wine makes each new name in a large
# folder with a scan of the whole folder); the folder is removed after.
# Usage: bench/run-browser-window-bench.sh [WINDOWS_BUILD_DIR]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/windows}

if [ ! -f "$build/CMakeCache.txt" ]; then
    "$here/scripts/setup-deps.sh"
    cmake --preset windows -B "$build"
fi
cmake --build "$build" --target browser_window_tests list_view_bench pixora-image -- -j4

folder=$(mktemp -d "${TMPDIR:-/tmp}/pixora-window-bench.XXXXXX")
trap 'rm -rf "$folder"' EXIT
# A 320 x 240 picture with some detail, in eight qualities.
python3 - "$folder" <<'PY'
import os, subprocess, sys
folder = sys.argv[1]
w, h = 320, 240
pixels = bytes((x * 7 + y * 3 + (x * y) % 31 + c * 40) % 256 for y in range(h) for x in range(w) for c in range(3))
ppm = b"P6 %d %d 255\n" % (w, h) + pixels
jpegs = [subprocess.run(["cjpeg", "-quality", str(q)], input=ppm, stdout=subprocess.PIPE, check=True).stdout
         for q in range(60, 100, 5)]
extensions = ["txt", "dat", "log", "xml", "csv", "ini", "htm", "doc", "zip"]
for i in range(90000):
    with open(os.path.join(folder, "doc_%05d.%s" % (i, extensions[i % len(extensions)])), "wb") as f:
        f.write(b"x" * (i % 7))
for i in range(10000):
    with open(os.path.join(folder, "pic_%05d.jpg" % i), "wb") as f:
        f.write(jpegs[i % len(jpegs)])
PY
# Wine's Z: drive is the Linux root.
PIXORA_BROWSER_BENCH_FOLDER="Z:$(echo "$folder" | tr / '\\\\')" \
    "$here/scripts/wine-run.sh" "$build/bin/browser_window_tests.exe" \
    --gtest_also_run_disabled_tests --gtest_filter='BrowserBench.*'
