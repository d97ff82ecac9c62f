#!/bin/sh
# Real destination faults for the file operations: a read-only file system
# and a nearly full one, each a small tmpfs mounted for this step only
# (root is not stopped by Linux permissions, a read-only mount stops it).
# Skipped (77) where the runner may not mount.
#
# Usage: file_ops_mounts_test.sh WINE_RUN TEST_PROGRAM WORK_DIR [GTEST_FILTER]
# (the filter defaults to the file operations' own tests).
set -eu
wine_run=$1
program=$2
work=$3
filter=${4:-FileOpsMounts.*}

mkdir -p "$work/readonly" "$work/full"
tree=$(cd "$work" && pwd)
Unmount() {
    umount "$tree/readonly" 2>/dev/null || true
    umount "$tree/full" 2>/dev/null || true
}
Unmount
trap Unmount EXIT INT TERM
mount -t tmpfs -o size=64k,mode=0777 tmpfs "$tree/readonly" 2>/dev/null || exit 77
printf 'already there' >"$tree/readonly/kept.txt"
mount -o remount,ro "$tree/readonly" || exit 77
mount -t tmpfs -o size=512k,mode=0777 tmpfs "$tree/full" || exit 77
# About 110 KB stay free.
dd if=/dev/zero of="$tree/full/filler" bs=1k count=400 2>/dev/null || true

WindowsPath() { printf 'Z:%s' "$1" | tr '/' '\\'; }
PIXORA_READONLY_DIR=$(WindowsPath "$tree/readonly") PIXORA_FULL_DIR=$(WindowsPath "$tree/full") \
    "$wine_run" "$program" --gtest_filter="$filter"
