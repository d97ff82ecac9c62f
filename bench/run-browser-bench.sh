#!/bin/sh
# The file list's speed and memory under Wine on a generated folder of
# 100 000 files: listing against a bare FindFirstFile/FindNextFile loop that
# keeps the find data (target: at most 1.5 times its time and no more memory
# an item), re-sorting by name against std::sort with a bare CompareStringA
# comparator (target: at most 1.3). Prints the figures and their ratios.
# The files are written from outside Wine, which makes each new name in a
# large folder with a scan of the whole folder; the folder is removed after.
# Usage: bench/run-browser-bench.sh [WINDOWS_BUILD_DIR]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/windows}

if [ ! -f "$build/CMakeCache.txt" ]; then
    "$here/scripts/setup-deps.sh"
    cmake --preset windows -B "$build"
fi
cmake --build "$build" --target browser_tests

folder=$(mktemp -d "${TMPDIR:-/tmp}/pixora-list-bench.XXXXXX")
trap 'rm -rf "$folder"' EXIT
# Mixed case, four extensions, sizes 0 to 6 bytes.
python3 - "$folder" <<'PY'
import os, sys
folder = sys.argv[1]
extensions = ["jpg", "PNG", "txt", "gif"]
for i in range(100000):
    name = "%s_%05d %c.%s" % ("img" if i % 2 else "IMG", i, chr(97 + i % 26), extensions[i % 4])
    with open(os.path.join(folder, name), "wb") as f:
        f.write(b"x" * (i % 7))
PY
# Wine's Z: drive is the Linux root.
PIXORA_LIST_BENCH_FOLDER="Z:$(echo "$folder" | tr / '\\\\')" \
    "$here/scripts/wine-run.sh" "$build/bin/browser_tests.exe" \
    --gtest_also_run_disabled_tests --gtest_filter='FileListBench.*'
