#!/bin/sh
# Has the Windows test program write a thumbnail database under Wine, then
# reads it with an independent compound-file reader (Debian's olefile).
# Exits 77 (skipped) when no Python with olefile is at hand.
#
# Usage: thumbnail_db_layout_test.sh WINE_RUN TEST_PROGRAM WORK_DIR
set -eu
wine_run=$1
program=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)

python=""
for candidate in python3 /usr/bin/python3; do
    if command -v "$candidate" >/dev/null 2>&1 && "$candidate" -c "import olefile" 2>/dev/null; then
        python=$candidate
        break
    fi
done
if [ -z "$python" ]; then
    echo "skipped: no python3 with olefile (Debian package python3-olefile)"
    exit 77
fi

mkdir -p "$work"
out="$work/layout.qid"
rm -f "$out"
# Wine sees the Linux root as drive Z:.
PIXORA_DB_LAYOUT_OUT="Z:$(printf '%s' "$out" | tr '/' '\\')" \
    "$wine_run" "$program" --gtest_filter=ThumbnailDatabaseTest.FolderChainAndStreamNames
[ -f "$out" ] || { echo "the test program wrote no database"; exit 1; }
"$python" "$here/thumbnail_db_layout.py" "$out"
