# libwebp with its demuxer (animations) and mux library (the animation
# encoder the test fixtures use). Debian's native package installs no CMake
# package file, so both presets find the headers and libraries directly.
# Defines WebP::webp, WebP::webpdemux and WebP::webpmux.
find_path(WebP_INCLUDE_DIR webp/decode.h)
find_library(WebP_LIBRARY NAMES webp)
find_library(WebP_DEMUX_LIBRARY NAMES webpdemux)
find_library(WebP_MUX_LIBRARY NAMES webpmux)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(WebP
  REQUIRED_VARS WebP_LIBRARY WebP_DEMUX_LIBRARY WebP_MUX_LIBRARY WebP_INCLUDE_DIR)

if(WebP_FOUND AND NOT TARGET WebP::webp)
  add_library(WebP::webp UNKNOWN IMPORTED)
  set_target_properties(WebP::webp PROPERTIES
    IMPORTED_LOCATION "${WebP_LIBRARY}" INTERFACE_INCLUDE_DIRECTORIES "${WebP_INCLUDE_DIR}")
  foreach(part demux mux)
    string(TOUPPER ${part} upper)
    add_library(WebP::webp${part} UNKNOWN IMPORTED)
    set_target_properties(WebP::webp${part} PROPERTIES
      IMPORTED_LOCATION "${WebP_${upper}_LIBRARY}" INTERFACE_LINK_LIBRARIES WebP::webp)
  endforeach()
endif()
mark_as_advanced(WebP_INCLUDE_DIR WebP_LIBRARY WebP_DEMUX_LIBRARY WebP_MUX_LIBRARY)
