# Shared compile settings and the source-globbing helper used by every folder.

set(PIXORA_WARNINGS -Wall -Wextra)

if(PIXORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(PIXORA_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(WIN32)
  # The program and its tools import only system DLLs.
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

# Tests that run Windows programs under Wine require this ctest fixture
# (defined in tests/CMakeLists.txt): one Xvfb when there is no display and one
# warm wineserver for the whole run, both stopped at its end.
if(WIN32)
  set(PIXORA_WINE_FIXTURE WineSession)
endif()

# pixora_screen_depth_test(NAME TARGET DEPTH FILTER): runs the GoogleTest
# program TARGET's tests matching FILTER under Wine on a private Xvfb of
# DEPTH bits (8 gives a palette device, 16 a high-colour one).
function(pixora_screen_depth_test name target depth filter)
  if(WIN32)
    add_test(NAME ${name} COMMAND ${target} --gtest_filter=${filter})
    # Runs of one depth share a Wine prefix, whose desktop belongs to the
    # first display it saw: they take turns.
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "PIXORA_XVFB_DEPTH=${depth}" TIMEOUT 300
                         RESOURCE_LOCK "pixora_xvfb_depth_${depth}")
  endif()
endfunction()

# pixora_sources(OUT DIR...) collects *.cpp of the folders, leaving out
# *_win32.cpp on other platforms and *_native.cpp on Windows (also with a
# suffix after the platform word, as in options_win32_test.cpp).
function(pixora_sources out)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    foreach(f ${found})
      if(WIN32 AND f MATCHES "_native(_[A-Za-z0-9]+)*\\.cpp$")
        continue()
      endif()
      if(NOT WIN32 AND f MATCHES "_win32(_[A-Za-z0-9]+)*\\.cpp$")
        continue()
      endif()
      list(APPEND result ${f})
    endforeach()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(pixora_target_defaults target)
  target_compile_options(${target} PRIVATE ${PIXORA_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# pixora_library(NAME DIR [LIBS...]): a static library of DIR's sources (an
# empty one where none build on this platform), linking LIBS publicly.
function(pixora_library name dir)
  pixora_sources(srcs ${dir})
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  pixora_target_defaults(${name})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()
