# Cross toolchain: mingw-w64 x86_64 with posix threads; programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
# x86_64 (not AMD64): libpng and libjpeg-turbo pick their SIMD code from it.
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PIXORA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PIXORA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PIXORA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PIXORA_MINGW_TRIPLE}-windres)

# The cross-built libjpeg-turbo, libpng, libtiff and GoogleTest live in a
# cache keyed by the recipe; scripts/cross-deps.sh derives the same key.
if(NOT PIXORA_DEPS_PREFIX)
  if(DEFINED ENV{PIXORA_DEPS_PREFIX})
    set(PIXORA_DEPS_PREFIX "$ENV{PIXORA_DEPS_PREFIX}")
  else()
    get_filename_component(_pixora_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
    file(SHA256 "${_pixora_root}/scripts/cross-deps.sh" _pixora_a)
    file(SHA256 "${CMAKE_CURRENT_LIST_FILE}" _pixora_b)
    string(SHA256 _pixora_key "${_pixora_a}${_pixora_b}")
    string(SUBSTRING "${_pixora_key}" 0 16 _pixora_key)
    if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
      set(_pixora_cache "$ENV{XDG_CACHE_HOME}")
    else()
      set(_pixora_cache "$ENV{HOME}/.cache")
    endif()
    set(PIXORA_DEPS_PREFIX "${_pixora_cache}/pixora-deps/${_pixora_key}")
  endif()
  if(NOT EXISTS "${PIXORA_DEPS_PREFIX}/.complete")
    message(FATAL_ERROR "Cross dependencies not found in ${PIXORA_DEPS_PREFIX}: run scripts/setup-deps.sh")
  endif()
  set(PIXORA_DEPS_PREFIX "${PIXORA_DEPS_PREFIX}" CACHE PATH "Cross-built dependencies")
endif()
# Try-compile projects re-read this file; hand the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PIXORA_DEPS_PREFIX)

# CMAKE_PREFIX_PATH alone would be re-rooted under the sysroot.
set(CMAKE_FIND_ROOT_PATH /usr/${PIXORA_MINGW_TRIPLE} "${PIXORA_DEPS_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Otherwise zlib's import library wins and programs need zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh")
