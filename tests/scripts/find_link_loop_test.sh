#!/bin/sh
# Makes a folder tree whose Linux links loop (a folder linked to its parent,
# one linked to itself) and has the Windows test program search it under
# Wine, where Z: shows such links as folders.
#
# Usage: find_link_loop_test.sh WINE_RUN TEST_PROGRAM WORK_DIR
set -eu
wine_run=$1
program=$2
work=$3

rm -rf "$work"
mkdir -p "$work/tree/a"
printf x > "$work/tree/one.png"
printf x > "$work/tree/a/two.png"
ln -s .. "$work/tree/a/up"
ln -s . "$work/tree/self"
PIXORA_FIND_LOOP_DIR="Z:$(printf '%s' "$work/tree" | tr '/' '\\')" \
    "$wine_run" "$program" --gtest_filter=FindImagesSearch.LinuxLinksThatLoopEndTheSearch
