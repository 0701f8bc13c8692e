# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
# The web game (preset "web"): the program mainline_web, built from the app's
# start-up code, the desktop renderer and sound, and platform/backend/web, and the
# static site around it in <build>/site:
#   index.html app.js style.css manifest.webmanifest icon.svg   the page (web/)
#   mainline.js mainline.wasm                                    the program
#   mainline.data                                                assets/ and the font
#   sw.js                                                        the offline cache, named
#                                                                after a hash of the rest
# Target mainline_site builds all of it. Included from the top-level CMakeLists.txt.

option(MAINLINE_WEB_SITE "Build the web game and its site (emcmake builds only)" ON)
if(NOT MAINLINE_WEB_SITE)
  return()
endif()

set(MAINLINE_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(MAINLINE_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT EXISTS ${MAINLINE_WEB_FONT})
  message(FATAL_ERROR "Mainline web build: ${MAINLINE_WEB_FONT} is missing (apt-get install fonts-dejavu-core)")
endif()
find_path(MAINLINE_WEB_STB_INCLUDE stb_truetype.h PATHS /usr/include/stb NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT MAINLINE_WEB_STB_INCLUDE)
  message(FATAL_ERROR "Mainline web build: /usr/include/stb is missing (apt-get install libstb-dev)")
endif()

file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)
list(FILTER WEB_APP_SOURCES EXCLUDE REGEX "/app/main\\.cpp$")
file(GLOB WEB_BACKEND_SOURCES CONFIGURE_DEPENDS
  platform/backend/web/*.cpp platform/backend/gles/*.cpp platform/backend/openal/*.cpp)
add_executable(mainline_web ${WEB_APP_SOURCES} ${WEB_BACKEND_SOURCES} platform/backend/stb_implementations.cpp
               platform/backend/font_metrics.cpp)
set_target_properties(mainline_web PROPERTIES
  OUTPUT_NAME mainline SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${MAINLINE_SITE_DIR} MAINLINE_WEB_PAGE ON)
target_link_libraries(mainline_web PRIVATE mainline_game nlohmann_json::nlohmann_json)
target_include_directories(mainline_web SYSTEM PRIVATE ${MAINLINE_WEB_STB_INCLUDE})
target_compile_options(mainline_web PRIVATE ${MAINLINE_WARNINGS})
target_compile_definitions(mainline_web PRIVATE MAINLINE_ASSETS_DIR="/assets")

set(WEB_DIR ${CMAKE_SOURCE_DIR}/platform/backend/web)
file(GLOB_RECURSE MAINLINE_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
target_link_options(mainline_web PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sEXIT_RUNTIME=0
  -sINITIAL_MEMORY=33554432
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -lopenal -lidbfs.js
  "SHELL:--js-library ${WEB_DIR}/web_library.js"
  "SHELL:--pre-js ${WEB_DIR}/web_pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${MAINLINE_WEB_FONT}@/assets/fonts/DejaVuSans.ttf")
# Relink when the JavaScript parts or the packaged assets change.
set_property(TARGET mainline_web PROPERTY LINK_DEPENDS
  ${WEB_DIR}/web_library.js ${WEB_DIR}/web_pre.js ${MAINLINE_WEB_ASSETS})

# The page files are copied beside the program, and the offline cache's worker is
# written with a version that changes whenever any file of the site does.
file(GLOB MAINLINE_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js
  ${CMAKE_SOURCE_DIR}/web/*.css ${CMAKE_SOURCE_DIR}/web/*.webmanifest ${CMAKE_SOURCE_DIR}/web/*.svg)
add_custom_command(
  OUTPUT ${MAINLINE_SITE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${MAINLINE_SITE_DIR} -DPAGE_DIR=${CMAKE_SOURCE_DIR}/web
    -P ${CMAKE_SOURCE_DIR}/cmake/web_site_files.cmake
  DEPENDS mainline_web ${MAINLINE_PAGE_FILES} ${CMAKE_SOURCE_DIR}/web/sw.js.in ${CMAKE_SOURCE_DIR}/cmake/web_site_files.cmake
  COMMENT "Writing the web site in ${MAINLINE_SITE_DIR}")
add_custom_target(mainline_site ALL DEPENDS ${MAINLINE_SITE_DIR}/sw.js)

# One GamePlay frame as the web build runs it, under node (bench/web/gameplay_frame.cpp);
# built and run by tools/web-test, not part of the site.
add_executable(mainline_gameplay_frame EXCLUDE_FROM_ALL bench/gameplay_run.cpp bench/web/gameplay_frame.cpp)
set_target_properties(mainline_gameplay_frame PROPERTIES
  OUTPUT_NAME gameplay_frame RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(mainline_gameplay_frame PRIVATE mainline_game)
target_compile_options(mainline_gameplay_frame PRIVATE ${MAINLINE_WARNINGS})
target_compile_definitions(mainline_gameplay_frame PRIVATE MAINLINE_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
