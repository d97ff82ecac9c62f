#!/usr/bin/env bash
# Installs what the build, the tests and the program need, and cross-builds
# the image libraries and GoogleTest for mingw-w64 into a cache outside the
# source tree. A second run finds everything in place and returns in seconds.
#
# Usage: scripts/setup-deps.sh            (as root, or with sudo available)
#        scripts/setup-deps.sh --prefix   prints the cross dependency prefix
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TOOLCHAIN="$ROOT/cmake/mingw-w64.cmake"

# The cache key follows the recipe: this script and the toolchain it builds
# with. cmake/mingw-w64.cmake computes the same key to find the prefix.
DepsKey() {
  local a b
  a="$(sha256sum "$ROOT/scripts/setup-deps.sh" | cut -c1-64)"
  b="$(sha256sum "$TOOLCHAIN" | cut -c1-64)"
  printf '%s%s' "$a" "$b" | sha256sum | cut -c1-16
}
CACHE_ROOT="${XDG_CACHE_HOME:-$HOME/.cache}/pixora-deps"
PREFIX="${PIXORA_DEPS_PREFIX:-$CACHE_ROOT/$(DepsKey)}"
STAMP="$PREFIX/.complete"

if [[ "${1:-}" == "--prefix" ]]; then
  echo "$PREFIX"
  exit 0
fi

PACKAGES=(
  build-essential cmake ninja-build nasm dpkg-dev
  mingw-w64 gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  wine wine64 xvfb fonts-wqy-microhei imagemagick
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libjpeg62-turbo-dev libpng-dev libtiff-dev zlib1g-dev
  clang libclang-rt-14-dev
)
# Debian source packages cross-built for the Windows program.
SOURCES=(libjpeg-turbo libpng1.6 tiff googletest)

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

HasDebSrc() {
  local files=()
  [[ -f /etc/apt/sources.list ]] && files+=(/etc/apt/sources.list)
  files+=(/etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
  grep -hsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' "${files[@]}" >/dev/null 2>&1
}

# Adds source entries mirroring the configured binary ones, so the archive
# is whatever this machine already uses.
EnableDebSrc() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" ]] || continue
    if grep -qE '^Types:.*\bdeb\b' "$f" && ! grep -q 'deb-src' "$f"; then
      Log "adding deb-src to $f"
      "${SUDO[@]}" sed -i -E 's/^(Types:.*\bdeb\b.*)$/\1 deb-src/' "$f"
    fi
  done
  local lists=()
  [[ -f /etc/apt/sources.list ]] && lists+=(/etc/apt/sources.list)
  for f in /etc/apt/sources.list.d/*.list; do
    [[ -f "$f" ]] && lists+=("$f")
  done
  if ((${#lists[@]})); then
    local extra
    extra="$(grep -hE '^[[:space:]]*deb[[:space:]]' "${lists[@]}" | sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' || true)"
    if [[ -n "$extra" ]]; then
      Log "adding deb-src entries for the configured one-line sources"
      printf '%s\n' "$extra" | "${SUDO[@]}" tee /etc/apt/sources.list.d/pixora-deb-src.list >/dev/null
    fi
  fi
}

# --- Debian packages ------------------------------------------------------
updated=0
AptUpdate() {
  if ((updated == 0)); then
    Log "apt-get update"
    "${SUDO[@]}" apt-get update -q
    updated=1
  fi
}

need_deps=0
[[ -f "$STAMP" ]] || need_deps=1

if ((need_deps)) && ! HasDebSrc; then
  EnableDebSrc
  AptUpdate
fi

mapfile -t missing < <(MissingPackages)
if ((${#missing[@]})); then
  Log "installing: ${missing[*]}"
  AptUpdate
  "${SUDO[@]}" apt-get install -y -q "${missing[@]}"
fi

if ((need_deps == 0)); then
  Log "everything present (cross dependencies in $PREFIX)"
  exit 0
fi

# --- Cross-built libraries --------------------------------------------------
mkdir -p "$CACHE_ROOT"
exec 9>"$CACHE_ROOT/.lock"
flock 9
if [[ -f "$STAMP" ]]; then
  Log "built by a concurrent run: $PREFIX"
  exit 0
fi

if [[ -z "$(apt-cache showsrc --only-source libpng1.6 2>/dev/null)" ]]; then
  AptUpdate
fi

WORK="$CACHE_ROOT/work-$$"
DOWNLOADS="$CACHE_ROOT/sources"
rm -rf "$PREFIX" "$WORK"
mkdir -p "$PREFIX" "$WORK" "$DOWNLOADS"
trap 'rm -rf "$WORK"' EXIT
JOBS="$(nproc)"

# Fetches NAME's Debian source and unpacks it into $WORK/NAME. The newest
# listed revision sometimes has no downloadable .dsc, so earlier listed
# revisions are tried in turn.
FetchSource() {
  local name="$1" ver dsc
  local dir="$DOWNLOADS/$name"
  mkdir -p "$dir"
  mapfile -t versions < <(apt-cache showsrc --only-source "$name" 2>/dev/null |
                          awk '/^Version:/ {print $2}' | sort -Vru)
  for ver in "${versions[@]}"; do
    dsc="$dir/${name}_${ver#*:}.dsc"
    if [[ ! -f "$dsc" ]]; then
      Log "fetching $name $ver"
      if ! (cd "$dir" && apt-get source -q --download-only --only-source "$name=$ver" >"$WORK/fetch-$name.log" 2>&1); then
        Log "  $name $ver could not be downloaded; trying an earlier revision"
        rm -f "$dsc"
        continue
      fi
    fi
    if dpkg-source --no-check -x "$dsc" "$WORK/$name" >"$WORK/unpack-$name.log" 2>&1; then
      return 0
    fi
    Log "  $name $ver did not unpack; trying an earlier revision"
    rm -rf "$WORK/$name"
  done
  return 1
}

# CMakeBuild NAME [cmake options...]: configure, build and install one library.
CMakeBuild() {
  local name="$1"; shift
  Log "building $name"
  local log="$WORK/build-$name.log"
  if ! { cmake -S "$WORK/$name" -B "$WORK/$name-build" -G Ninja \
           -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DPIXORA_DEPS_PREFIX="$PREFIX" \
           -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
           -DBUILD_SHARED_LIBS=OFF "$@" &&
         cmake --build "$WORK/$name-build" -j "$JOBS" &&
         cmake --install "$WORK/$name-build"; } >"$log" 2>&1; then
    tail -n 40 "$log"
    Log "building $name failed (log above)"
    exit 1
  fi
}

for name in "${SOURCES[@]}"; do
  if ! FetchSource "$name"; then
    if [[ "$name" == googletest && -d /usr/src/googletest ]]; then
      Log "using the installed googletest sources"
      cp -a /usr/src/googletest "$WORK/$name"
    else
      Log "no revision of $name could be fetched"
      exit 1
    fi
  fi
done

CMakeBuild libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DREQUIRE_SIMD=ON \
  -DWITH_TURBOJPEG=OFF
CMakeBuild libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
CMakeBuild tiff -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF \
  -Dtiff-deprecated=OFF -Dcxx=OFF -Dwebp=OFF -Dzstd=OFF -Dlzma=OFF -Djbig=OFF -Dlerc=OFF \
  -Dlibdeflate=OFF -Dtiff-opengl=OFF -Djpeg12=OFF
CMakeBuild googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON

touch "$STAMP"
Log "cross dependencies ready in $PREFIX"
