#!/usr/bin/env bash
# Builds what is needed and runs Pixora32.exe under Wine (on a private Xvfb
# when there is no display), passing the arguments on. Arguments naming
# existing files or folders are handed over as Windows paths.
#
# Usage: scripts/run.sh [FILE|FOLDER|PATTERN|/p|/v ...]
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/windows"

"$ROOT/scripts/setup-deps.sh" >/dev/null
if [[ ! -f "$BUILD/CMakeCache.txt" ]]; then
  (cd "$ROOT" && cmake --preset windows >/dev/null)
fi
cmake --build "$BUILD" --target Pixora32 >/dev/null

export PIXORA_WINE_TREE="$BUILD"
args=()
for arg in "$@"; do
  if [[ -e "$arg" ]]; then
    args+=("$(WINEPREFIX="$BUILD/wine/prefix" winepath -w "$(realpath "$arg")" 2>/dev/null || echo "$arg")")
  else
    args+=("$arg")
  fi
done
exec "$ROOT/scripts/wine-run.sh" "$BUILD/bin/Pixora32.exe" "${args[@]}"
