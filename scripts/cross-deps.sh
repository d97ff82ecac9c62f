#!/usr/bin/env bash
# Cross-builds libjpeg-turbo (with SIMD), libpng, libtiff, GoogleTest and Little CMS for
# mingw-w64 from Debian's source packages, static, into
#   ${XDG_CACHE_HOME:-$HOME/.cache}/pixora-deps/<key>
# The key follows this recipe and the toolchain it builds with;
# cmake/mingw-w64.cmake derives the same key to find the prefix.
# Normally run by scripts/setup-deps.sh, which installs the tools first.
#
# Usage: scripts/cross-deps.sh [--prefix]
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TOOLCHAIN="$ROOT/cmake/mingw-w64.cmake"

DepsKey() {
  local a b
  a="$(sha256sum "$ROOT/scripts/cross-deps.sh" | cut -c1-64)"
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

Log() { printf '[cross-deps] %s\n' "$*"; }

mkdir -p "$CACHE_ROOT"
exec 9>"$CACHE_ROOT/.lock"
flock 9
if [[ -f "$STAMP" ]]; then
  Log "present: $PREFIX"
  exit 0
fi

WORK="$CACHE_ROOT/work-$$"
DOWNLOADS="$CACHE_ROOT/sources"
rm -rf "$PREFIX" "$WORK"
mkdir -p "$PREFIX" "$WORK" "$DOWNLOADS"
trap 'rm -rf "$WORK"' EXIT
JOBS="$(nproc)"

# Fetches NAME's Debian source and unpacks it into $WORK/NAME. The newest
# listed revision sometimes has no downloadable .dsc, so the earlier listed
# revisions are tried in turn. Downloads are kept for the next recipe change.
FetchSource() {
  local name="$1" ver dsc versions
  local dir="$DOWNLOADS/$name"
  mkdir -p "$dir"
  mapfile -t versions < <(apt-cache showsrc --only-source "$name" 2>/dev/null |
                          awk '/^Version:/ {print $2}' | sort -Vru)
  for ver in "${versions[@]}"; do
    dsc="$dir/${name}_${ver#*:}.dsc"
    if [[ ! -f "$dsc" ]]; then
      Log "fetching $name $ver"
      if ! (cd "$dir" && apt-get source -q --download-only --only-source "$name=$ver") \
             >"$WORK/fetch-$name.log" 2>&1; then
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

for name in libjpeg-turbo libpng1.6 tiff googletest; do
  if ! FetchSource "$name"; then
    if [[ "$name" == googletest && -d /usr/src/googletest ]]; then
      Log "using the installed googletest sources"
      cp -a /usr/src/googletest "$WORK/$name"
    else
      Log "no revision of $name could be fetched (are deb-src entries enabled?)"
      exit 1
    fi
  fi
done

CMakeBuild libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DREQUIRE_SIMD=ON \
  -DWITH_TURBOJPEG=OFF
CMakeBuild libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
# Only the codecs TIFF files in the wild need: JPEG, deflate, LZW, PackBits, CCITT.
CMakeBuild tiff -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF \
  -Dtiff-deprecated=OFF -Dcxx=OFF -Dwebp=OFF -Dzstd=OFF -Dlzma=OFF -Djbig=OFF -Dlerc=OFF \
  -Dlibdeflate=OFF -Dtiff-opengl=OFF -Djpeg12=OFF
CMakeBuild googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON

# Little CMS (colour profiles) builds with its own configure script; only the
# library and its header are installed, without the JPEG/TIFF tools.
if ! FetchSource lcms2; then
  Log "no revision of lcms2 could be fetched (are deb-src entries enabled?)"
  exit 1
fi
Log "building lcms2"
if ! (cd "$WORK/lcms2" &&
      ./configure --host=x86_64-w64-mingw32 --prefix="$PREFIX" --disable-shared --enable-static \
        --without-jpeg --without-tiff --without-zlib CC=x86_64-w64-mingw32-gcc-posix CFLAGS=-O2 &&
      make -C src -j "$JOBS" && make -C src install && make -C include install) \
     >"$WORK/build-lcms2.log" 2>&1; then
  tail -n 40 "$WORK/build-lcms2.log"
  Log "building lcms2 failed (log above)"
  exit 1
fi

# WebP: the decoder with the demuxer for animations, and the mux library whose
# animation encoder the test fixtures use; no tools, no image-format readers.
FetchSource libwebp || { Log "no revision of libwebp could be fetched"; exit 1; }
CMakeBuild libwebp -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
  -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
  -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_LIBWEBPMUX=ON -DWEBP_USE_THREAD=ON

touch "$STAMP"
Log "ready: $PREFIX"
