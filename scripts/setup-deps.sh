#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, then
# has scripts/cross-deps.sh build the Windows libraries into their cache.
# A second run finds everything in place and returns in about a second.
#
# Usage: scripts/setup-deps.sh            (as root, or with sudo available)
#        scripts/setup-deps.sh --prefix   prints the cross dependency prefix
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PREFIX="$("$ROOT/scripts/cross-deps.sh" --prefix)"

if [[ "${1:-}" == "--prefix" ]]; then
  echo "$PREFIX"
  exit 0
fi

PACKAGES=(
  build-essential cmake ninja-build nasm dpkg-dev git
  mingw-w64 gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  wine wine64 xvfb fonts-wqy-microhei imagemagick
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libjpeg62-turbo-dev libpng-dev libtiff-dev zlib1g-dev
  liblcms2-dev
  clang libclang-rt-14-dev
  python3 python3-olefile
  cups-daemon ghostscript
  libwebp-dev webp
)

Log() { printf '[setup-deps] %s\n' "$*"; }

SUDO=()
if [[ $(id -u) -ne 0 ]]; then
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

MissingPackages() {
  local p status
  for p in "${PACKAGES[@]}"; do
    status="$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)"
    [[ "$status" == "installed" ]] || printf '%s\n' "$p"
  done
}

# shellcheck source=lib/apt-sources.sh
source "$ROOT/scripts/lib/apt-sources.sh"

updated=0
AptUpdate() {
  if ((updated == 0)); then
    Log "apt-get update"
    "${SUDO[@]}" apt-get update -q
    updated=1
  fi
}

need_cross=0
[[ -f "$PREFIX/.complete" ]] || need_cross=1

# Enable the sources before the one update, so a fresh machine updates once.
if ((need_cross)) && ! HasDebSrc; then
  EnableDebSrc
  AptUpdate
fi

mapfile -t missing < <(MissingPackages)
if ((${#missing[@]})); then
  Log "installing: ${missing[*]}"
  AptUpdate
  "${SUDO[@]}" apt-get install -y -q "${missing[@]}"
fi

if ((need_cross)); then
  if [[ -z "$(apt-cache showsrc --only-source libpng1.6 2>/dev/null)" ]]; then
    AptUpdate
  fi
  "$ROOT/scripts/cross-deps.sh"
else
  Log "everything present (cross dependencies in $PREFIX)"
fi
