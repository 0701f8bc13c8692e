# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
# The libraries of a WebAssembly build (emcmake), in place of find_package: glm and
# nlohmann-json are Debian's header-only packages, seen through a folder holding only
# links to them, since /usr/include itself on an em++ include path would put glibc's
# headers in front of emscripten's libc. GoogleTest builds from Debian's sources.
# Included from the top-level CMakeLists.txt before anything looks for a package.

set(MAINLINE_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${MAINLINE_WEB_INCLUDE})
foreach(lib glm nlohmann)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "Mainline web build: /usr/include/${lib} is missing (apt-get install libglm-dev nlohmann-json3-dev)")
  endif()
  if(NOT EXISTS ${MAINLINE_WEB_INCLUDE}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${MAINLINE_WEB_INCLUDE}/${lib} SYMBOLIC)
  endif()
endforeach()

add_library(mainline_web_headers INTERFACE)
target_include_directories(mainline_web_headers SYSTEM INTERFACE ${MAINLINE_WEB_INCLUDE})
add_library(glm::glm ALIAS mainline_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS mainline_web_headers)

# clang does not know some of GCC's warning flags (-Wshadow=local, -Wno-restrict);
# with -Werror an unknown flag would fail every file.
add_compile_options(-Wno-unknown-warning-option)
# Emscripten's libc++ has coroutines only as <experimental/coroutine>; web-compat/coroutine
# brings them into std, which clang 14 accepts with a deprecation warning.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Test programs and the command-line program run under node, on the real file system;
# the web page (MAINLINE_WEB_PAGE set) gets its own link options in web_site.cmake.
set(CMAKE_CROSSCOMPILING_EMULATOR "node;--no-experimental-fetch" CACHE STRING "" FORCE)
set(MAINLINE_NODE_PROGRAM "$<NOT:$<BOOL:$<TARGET_PROPERTY:MAINLINE_WEB_PAGE>>>")
add_link_options(-sALLOW_MEMORY_GROWTH=1
  "$<${MAINLINE_NODE_PROGRAM}:-sNODERAWFS=1;-sEXIT_RUNTIME=1;-sENVIRONMENT=node;--pre-js=${CMAKE_SOURCE_DIR}/cmake/web_node_pre.js>")

if(MAINLINE_TESTS)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # tests/ asks find_package for GTest: point it at the targets just made.
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/gtest-config.cmake "set(GTest_FOUND TRUE)\n")
endif()
