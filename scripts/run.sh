#!/usr/bin/env bash
# Builds what is needed and runs Pixora32.exe under Wine (on a private Xvfb
# when there is no display), passing the arguments on. Arguments naming
# existing files or folders are handed over as Windows paths.
#
# Usage: scripts/run.sh [FILE|FOLDER|PATTERN|/p|/v ...]
# With no arguments it opens the browser, in the folder of sample pictures
# made by scripts/make-samples.py when no folder is remembered.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/windows"

"$ROOT/scripts/setup-deps.sh" >/dev/null
mkdir -p "$BUILD"
log="$BUILD/run-build.log"
if ! { [[ -f "$BUILD/CMakeCache.txt" ]] || (cd "$ROOT" && cmake --preset windows); } >"$log" 2>&1 ||
   ! cmake --build "$BUILD" --target Pixora32 >>"$log" 2>&1; then
  tail -n 40 "$log"
  echo "run.sh: building Pixora32.exe failed (log: $log)" >&2
  exit 1
fi

export PIXORA_WINE_TREE="$BUILD"
# Without arguments the browser opens; the sample pictures' folder is the
# current one, which it shows when it remembers no other.
if (($# == 0)); then
  python3 "$ROOT/scripts/make-samples.py" "$BUILD/samples"
  cd "$BUILD/samples"
fi
# Wine's drive Z: is the Linux root.
args=()
for arg in "$@"; do
  if [[ -e "$arg" ]]; then
    path="$(realpath "$arg")"
    args+=("Z:${path//\//\\}")
  else
    args+=("$arg")
  fi
done
exec "$ROOT/scripts/wine-run.sh" "$BUILD/bin/Pixora32.exe" "${args[@]}"
