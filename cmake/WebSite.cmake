# The browser build's program and page: flipduel.js, flipduel.wasm and flipduel.data (the parameter
# assets, the pictures and the two fonts, packed) beside index.html in one folder that any static
# file server can serve.

set(FLIPDUEL_WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Folder of the page and the program it loads")
set_target_properties(flipduel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${FLIPDUEL_WEB_SITE_DIR})

set(web_fonts ${FLIPDUEL_SYSTEM_FONT_DIR}/DejaVuSans.ttf ${FLIPDUEL_SYSTEM_FONT_DIR}/DejaVuSans-Bold.ttf)
foreach(font IN LISTS web_fonts)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: run scripts/install-deps.sh (fonts-dejavu-core)")
  endif()
endforeach()
# SDL's audio calls two JavaScript helpers of emscripten's that only emscripten's own SDL port
# asks for. Named in a file, one a line: their '$' would not get through the build tool's quoting.
set(web_js_helpers ${CMAKE_CURRENT_BINARY_DIR}/sdl-js-helpers.txt)
file(WRITE ${web_js_helpers} "$autoResumeAudioContext\n$dynCall\n")
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/*)

target_link_options(
  flipduel PRIVATE
  # SDL2 compiled from Debian's source, not emscripten's own SDL 1 in JavaScript.
  -sUSE_SDL=0
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_js_helpers}
  # The renderer speaks OpenGL ES 3.0, which is WebGL 2.
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  # The assets' folder as the program finds it, less the JSON Schemas only editors read.
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@${flipduel_asset_dir}"
  "SHELL:--exclude-file ${CMAKE_CURRENT_SOURCE_DIR}/assets/schema"
  "SHELL:--preload-file ${FLIPDUEL_SYSTEM_FONT_DIR}/DejaVuSans.ttf@${flipduel_font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${FLIPDUEL_SYSTEM_FONT_DIR}/DejaVuSans-Bold.ttf@${flipduel_font_dir}/DejaVuSans-Bold.ttf"
  # The save kept in IndexedDB, loaded into the data folder before main (app/BrowserSaveStore.h).
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/app/web/save-store.js")
set_property(TARGET flipduel APPEND PROPERTY LINK_DEPENDS ${web_assets} ${web_fonts}
                                                          ${CMAKE_CURRENT_SOURCE_DIR}/app/web/save-store.js)

# The page: the canvas, its touch handling, the safe-area probe and the message overlay.
configure_file(app/web/index.html ${FLIPDUEL_WEB_SITE_DIR}/index.html COPYONLY)
