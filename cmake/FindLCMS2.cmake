# Little CMS 2: the system's library natively, the cross-built static one
# (scripts/cross-deps.sh) for Windows. Defines the target LCMS2::LCMS2.
find_path(LCMS2_INCLUDE_DIR lcms2.h)
find_library(LCMS2_LIBRARY NAMES lcms2)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LCMS2 REQUIRED_VARS LCMS2_LIBRARY LCMS2_INCLUDE_DIR)
if(LCMS2_FOUND AND NOT TARGET LCMS2::LCMS2)
  # The static library takes its locks from the threads library.
  find_package(Threads REQUIRED)
  add_library(LCMS2::LCMS2 UNKNOWN IMPORTED)
  set_target_properties(LCMS2::LCMS2 PROPERTIES IMPORTED_LOCATION "${LCMS2_LIBRARY}"
                        INTERFACE_INCLUDE_DIRECTORIES "${LCMS2_INCLUDE_DIR}"
                        INTERFACE_LINK_LIBRARIES Threads::Threads)
endif()
mark_as_advanced(LCMS2_INCLUDE_DIR LCMS2_LIBRARY)
