#!/usr/bin/env bash
# Runs a Windows program under Wine, in a Wine prefix private to its build
# tree. CMake uses it as the cross-compiling emulator, so ctest runs every
# Windows test program through it.
#
#   wine-run.sh PROGRAM.exe [ARGS...]    run one program, passing its exit code
#   wine-run.sh --start-session TREE     start Xvfb (when there is no display)
#                                        and a persistent wineserver for a test run
#   wine-run.sh --stop-session TREE      stop what --start-session started
#
# The build tree is $PIXORA_WINE_TREE, or the nearest folder above the
# program that holds a CMakeCache.txt. PIXORA_XVFB_DEPTH=8|16 runs the
# program on a private Xvfb of that colour depth.
set -uo pipefail

Die() { printf 'wine-run: %s\n' "$*" >&2; exit 125; }

FindTree() {
  local dir
  dir="$(cd "$(dirname "$1")" 2>/dev/null && pwd)" || return 1
  while [[ "$dir" != / ]]; do
    [[ -f "$dir/CMakeCache.txt" ]] && { echo "$dir"; return 0; }
    dir="$(dirname "$dir")"
  done
  return 1
}

mode=run
case "${1:-}" in
  --start-session|--stop-session)
    mode="${1#--}"
    [[ -n "${2:-}" ]] || Die "$1 needs the build tree"
    TREE="$(cd "$2" && pwd)" || Die "no build tree $2" ;;
  "") Die "usage: wine-run.sh PROGRAM.exe [ARGS...]" ;;
  *)
    if [[ -n "${PIXORA_WINE_TREE:-}" ]]; then
      TREE="$PIXORA_WINE_TREE"
    else
      TREE="$(FindTree "$1")" || TREE="$(cd "$(dirname "$1")" && pwd)"
    fi ;;
esac

STATE="$TREE/wine"
mkdir -p "$STATE"
# Always our own prefix: an inherited one would share a wineserver between trees.
export WINEPREFIX="$STATE/prefix"
# PIXORA_XVFB_DEPTH=8 or 16 runs the program on a private Xvfb of that depth
# (8 gives a palette device). Such runs use a prefix of their own, since a
# Wine desktop belongs to the display its server first saw.
DEPTH="${PIXORA_XVFB_DEPTH:-24}"
case "$DEPTH" in
  24) ;;
  8|16) export WINEPREFIX="$STATE/prefix-depth$DEPTH" ;;
  *) Die "PIXORA_XVFB_DEPTH must be 8, 16 or 24" ;;
esac
# PIXORA_WINE_PREFIX=NAME gives a run a prefix and a display of its own, for
# tests whose prefix state other programs would change meanwhile (the list of
# printers that each Wine process brings up to date when it starts).
OWN_PREFIX="${PIXORA_WINE_PREFIX:-}"
[[ -z "$OWN_PREFIX" || "$OWN_PREFIX" =~ ^[a-z0-9]+$ ]] || Die "PIXORA_WINE_PREFIX must be a plain name"
[[ -n "$OWN_PREFIX" ]] && export WINEPREFIX="$STATE/prefix-$OWN_PREFIX"
export WINEARCH=win64
# Quiet, except the loader's address-space errors (see the retry below).
export WINEDEBUG="${WINEDEBUG:--all,err+virtual}"
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
# Wine drops the top bit of non-ASCII arguments without a UTF-8 locale.
case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in
  *UTF-8*|*utf8*) ;;
  *) export LC_ALL=C.UTF-8 ;;
esac

# Prefix settings: no crash dialog (it would hang an unattended run), no Mono
# or Gecko, frames drawn by Wine (there is no window manager), and a
# CJK-capable font behind the UI fonts so Chinese renders as glyphs.
PREFIX_SETTINGS='REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\DllOverrides]
"mscoree"=""
"mshtml"=""
"winemenubuilder.exe"=""

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="N"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"SimSun"="WenQuanYi Micro Hei"
"Tahoma"="WenQuanYi Micro Hei"
'
SETTINGS_ID="$(printf '%s' "$PREFIX_SETTINGS" | sha256sum | cut -c1-16)"
READY="$WINEPREFIX/.pixora-ready"
# Every prefix of a tree starts as a copy of one pristine prefix that no
# program runs in. The copy shares the large system files with it by hard
# links (Wine only reads them) and has its own registry and small files, so
# each further prefix costs megabytes, not the 700 MB of a fresh one.
# PIXORA_WINE_BASE names another tree's pristine prefix to share.
BASE="${PIXORA_WINE_BASE:-$STATE/prefix-base}"

# MakeBase: creates the pristine prefix with the settings (about 15 s), once.
MakeBase() {
  [[ "$(cat "$BASE/.pixora-ready" 2>/dev/null)" == "$SETTINGS_ID" ]] && return 0
  mkdir -p "$(dirname "$BASE")"
  exec 9>"$BASE.lock"
  flock 9
  if [[ "$(cat "$BASE/.pixora-ready" 2>/dev/null)" != "$SETTINGS_ID" ]]; then
    local reg="$BASE.settings.reg" log="$BASE.init.log"
    printf '%s' "$PREFIX_SETTINGS" >"$reg"
    rm -rf "$BASE"
    if ! (unset DISPLAY; export WINEPREFIX="$BASE";
          wineboot -i && wine regedit /S "$(winepath -w "$reg")" && wineserver -w) >"$log" 2>&1; then
      cat "$log" >&2
      Die "could not prepare the Wine prefix $BASE"
    fi
    echo "$SETTINGS_ID" >"$BASE/.pixora-ready"
  fi
  exec 9>&-
}

# ClonePrefix FROM TO: hard links for the system folder's large files, real
# copies of everything else (the registry, win.ini and the like are written
# in place or replaced).
ClonePrefix() {
  local from="$1" to="$2"
  rm -rf "$to"
  cp -al "$from" "$to" || return 1
  (cd "$to" && find . -type f \( ! -path './drive_c/windows/*' -o ! -size +64k \) -print0 |
     xargs -0 -r sh -c 'for f; do cp -p --remove-destination "$0/$f" "$f" || exit 1; done' "$from")
}

# Makes the prefix once (a copy of the pristine one) and applies the
# settings again when they change.
EnsurePrefix() {
  [[ "$(cat "$READY" 2>/dev/null)" == "$SETTINGS_ID" ]] && return 0
  MakeBase
  exec 8>"$STATE/prefix.lock"
  flock 8
  if [[ "$(cat "$READY" 2>/dev/null)" != "$SETTINGS_ID" ]]; then
    if [[ -f "$READY" ]]; then
      local reg="$STATE/prefix-settings.reg" log="$STATE/prefix-init.log"
      printf '%s' "$PREFIX_SETTINGS" >"$reg"
      if ! (unset DISPLAY; wine regedit /S "$(winepath -w "$reg")") >"$log" 2>&1; then
        cat "$log" >&2
        Die "could not prepare the Wine prefix $WINEPREFIX"
      fi
    else
      ClonePrefix "$BASE" "$WINEPREFIX" || Die "could not copy the Wine prefix $BASE to $WINEPREFIX"
    fi
    echo "$SETTINGS_ID" >"$READY"
  fi
  exec 8>&-
}

Alive() { [[ -n "${1:-}" ]] && kill -0 "$1" 2>/dev/null; }

# StartXvfb PIDFILE: starts Xvfb on a free display, prints ":N".
StartXvfb() {
  local pidfile="$1" numfile="$STATE/xvfb.$$.num" i
  rm -f "$numfile"
  setsid Xvfb -displayfd 3 -screen 0 "1600x1200x$DEPTH" -nolisten tcp \
    3>"$numfile" </dev/null >"$STATE/xvfb.log" 2>&1 &
  echo $! >"$pidfile"
  for ((i = 0; i < 200; i++)); do
    if [[ -s "$numfile" ]]; then
      echo ":$(tr -d '[:space:]' <"$numfile")"
      rm -f "$numfile"
      return 0
    fi
    Alive "$(cat "$pidfile")" || break
    sleep 0.05
  done
  cat "$STATE/xvfb.log" >&2
  Die "Xvfb did not start"
}

# KillWhenDone PID COMMAND...: a detached watchdog ends PID (an Xvfb) once
# COMMAND returns, so an aborted run (ctest killed, a timeout) leaves no Xvfb.
KillWhenDone() {
  local pid="$1"; shift
  setsid bash -c '"$@"; kill '"$pid"' 2>/dev/null' watchdog "$@" </dev/null >/dev/null 2>&1 &
}

SESSION="$STATE/session"

case "$mode" in
  start-session)
    EnsurePrefix
    "$0" --stop-session "$TREE" >/dev/null 2>&1
    if [[ -z "${DISPLAY:-}" ]]; then
      display="$(StartXvfb "$SESSION.xvfb")" || exit 1
      echo "$display" >"$SESSION.display"
      export DISPLAY="$display"
    fi
    # One warm server for every test of the run: parallel programs share it
    # and none pays Wine's cold start.
    # It lingers 60 s after the last program, so an aborted run cleans up
    # by itself; the watchdog then ends Xvfb too.
    timeout 20 wineserver -w >/dev/null 2>&1
    wineserver -p60 </dev/null >/dev/null 2>&1
    wine cmd /c exit </dev/null >/dev/null 2>&1
    if [[ -f "$SESSION.xvfb" ]]; then
      KillWhenDone "$(cat "$SESSION.xvfb")" wineserver -w
    fi
    echo "wine session ready${DISPLAY:+ on display $DISPLAY}"
    exit 0 ;;
  stop-session)
    wineserver -k >/dev/null 2>&1
    if [[ -f "$SESSION.xvfb" ]]; then
      pid="$(cat "$SESSION.xvfb")"
      if Alive "$pid"; then
        kill "$pid"
        for ((i = 0; i < 100; i++)); do Alive "$pid" || break; sleep 0.05; done
      fi
    fi
    rm -f "$SESSION.xvfb" "$SESSION.display"
    echo "wine session stopped"
    exit 0 ;;
esac

EnsurePrefix
own_xvfb=""
[[ "$DEPTH" == 24 && -z "$OWN_PREFIX" ]] || unset DISPLAY
if [[ -z "${DISPLAY:-}" ]]; then
  if [[ "$DEPTH" == 24 && -z "$OWN_PREFIX" && -f "$SESSION.display" ]] && Alive "$(cat "$SESSION.xvfb" 2>/dev/null)"; then
    export DISPLAY="$(cat "$SESSION.display")"
  else
    listing=0
    for arg in "$@"; do
      [[ "$arg" == --gtest_list_tests ]] && listing=1
    done
    # Listing tests needs no windows; everything else gets a display.
    if ((listing == 0)); then
      own_xvfb="$STATE/xvfb.$$.pid"
      display="$(StartXvfb "$own_xvfb")" || exit 1
      export DISPLAY="$display"
      KillWhenDone "$(cat "$own_xvfb")" bash -c "while kill -0 $$ 2>/dev/null; do sleep 1; done"
    fi
  fi
fi

# Wine's helper processes keep a cold server's stderr open for seconds after
# the program ends, so stderr goes to a file and is printed afterwards.
errlog="$(mktemp "$STATE/stderr.XXXXXX")"
# Now and then Wine's loader finds the fixed address of its shared data page
# taken by the kernel's address randomisation and gives up at once, before
# the program has run: that start is simply tried again.
for _ in 1 2 3 4; do
  wine "$@" 2>"$errlog"
  rc=$?
  ((rc != 0)) && grep -q 'failed to map the shared user data' "$errlog" || break
done
cat "$errlog" >&2
rm -f "$errlog"

if [[ -n "$own_xvfb" ]]; then
  # Let Wine's desktop process go before its display does; a server shared
  # with other programs of this tree is left running.
  timeout 5 wineserver -w >/dev/null 2>&1
  pid="$(cat "$own_xvfb")"
  Alive "$pid" && kill "$pid"
  rm -f "$own_xvfb"
fi
exit "$rc"
