#!/bin/sh
# Makes drive R: removable, labelled HOLIDAY with the serial 1234ABCD, in
# Wine's drive settings of a Wine prefix of its own (the shared one is not
# touched), then has the Windows test program map folders of that drive.
#
# Usage: thumbnail_db_removable_test.sh WINE_RUN TEST_PROGRAM WORK_DIR
set -eu
wine_run=$1
program=$2
work=$3

mkdir -p "$work/media/photos"
tree=$(cd "$work" && pwd)
export PIXORA_WINE_TREE="$tree"
export WINEPREFIX="$tree/wine/prefix"

# The mount manager reads the drives when the server starts: it is stopped
# before each change.
Restart() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
}

# RunWithLabel LABEL: the test program against the drive labelled LABEL.
RunWithLabel() {
    PIXORA_REMOVABLE_ROOT='R:\' PIXORA_REMOVABLE_LABEL="$1" \
        "$wine_run" "$program" --gtest_filter='RemovableVolume.*'
}

# Prepares the prefix (once), then the drive.
"$wine_run" "$program" --gtest_list_tests >/dev/null
Restart
printf 'HOLIDAY' >"$tree/media/.windows-label"
printf '1234abcd' >"$tree/media/.windows-serial"
ln -sfn "$tree/media" "$WINEPREFIX/dosdevices/r:"
wine reg add 'HKLM\Software\Wine\Drives' /v r: /t REG_SZ /d floppy /f >/dev/null 2>&1
Restart

status=0
RunWithLabel HOLIDAY || status=$?
Restart
rm -f "$tree/media/.windows-label"
RunWithLabel "" || status=$?
Restart
exit $status
