# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
# Run as a script (cmake -DSITE=<site folder> -DPAGE_DIR=<web folder> -P ...) after
# the web program is linked: copies the page's files into the site and writes sw.js,
# the offline cache's worker, listing every file of the site and naming its cache
# after their hash, so that a new build replaces what a phone keeps.

file(GLOB page_files ${PAGE_DIR}/*.html ${PAGE_DIR}/*.js ${PAGE_DIR}/*.css ${PAGE_DIR}/*.webmanifest ${PAGE_DIR}/*.svg)
foreach(f ${page_files})
  file(COPY ${f} DESTINATION ${SITE})
endforeach()

set(program_files mainline.js mainline.wasm mainline.data)
set(names "")
set(hashes "")
foreach(f ${page_files})
  get_filename_component(name ${f} NAME)
  list(APPEND names ${name})
endforeach()
list(APPEND names ${program_files})
list(SORT names)
set(list_text "")
foreach(name ${names})
  if(NOT EXISTS ${SITE}/${name})
    message(FATAL_ERROR "web site: ${SITE}/${name} is missing")
  endif()
  file(SHA256 ${SITE}/${name} h)
  string(APPEND hashes "${name}:${h}\n")
  string(APPEND list_text "  '${name}',\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 MAINLINE_SITE_VERSION)
set(MAINLINE_SITE_FILES "${list_text}")
configure_file(${PAGE_DIR}/sw.js.in ${SITE}/sw.js @ONLY)
message(STATUS "web site: version ${MAINLINE_SITE_VERSION}")
