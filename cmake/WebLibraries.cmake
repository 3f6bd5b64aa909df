# The libraries of the browser build (emcmake; scripts/web.sh sets it up).
#
# SDL2 and Bullet are Debian's sources compiled for the browser and installed under
# FLIPDUEL_WEB_PREFIX. The header-only libraries are the installed Debian packages' headers, each
# folder linked alone into one include folder: /usr/include itself would put glibc's headers in
# the place of emscripten's own.

set(FLIPDUEL_WEB_PREFIX "" CACHE PATH "Where SDL2 and Bullet compiled for the browser are installed")
if(NOT IS_DIRECTORY "${FLIPDUEL_WEB_PREFIX}/lib")
  message(FATAL_ERROR "FLIPDUEL_WEB_PREFIX (${FLIPDUEL_WEB_PREFIX}) holds no SDL2 and Bullet for the browser: "
                      "build through scripts/web.sh")
endif()
# Searched as it stands: emscripten's toolchain would look for everything inside its own sysroot,
# where its SDL "port" has a config of its own.
list(PREPEND CMAKE_FIND_ROOT_PATH "${FLIPDUEL_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${FLIPDUEL_WEB_PREFIX}")
set(ENV{PKG_CONFIG_PATH} "${FLIPDUEL_WEB_PREFIX}/lib/pkgconfig")

set(flipduel_debian_headers ${CMAKE_BINARY_DIR}/debian-headers)
foreach(header IN ITEMS glm nlohmann CLI spdlog fmt stb GL/glcorearb.h)
  if(NOT EXISTS /usr/include/${header})
    message(FATAL_ERROR "/usr/include/${header} is missing: run scripts/install-deps.sh")
  endif()
  get_filename_component(parent ${flipduel_debian_headers}/${header} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK /usr/include/${header} ${flipduel_debian_headers}/${header} SYMBOLIC)
endforeach()

# The names the desktop build finds through the packages' CMake configs.
foreach(target IN ITEMS nlohmann_json::nlohmann_json glm::glm CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE ${flipduel_debian_headers})
endforeach()
# spdlog and fmt compiled in from their headers, as in the package build.
add_library(flipduel_log INTERFACE)
target_include_directories(flipduel_log SYSTEM INTERFACE ${flipduel_debian_headers})
target_compile_definitions(flipduel_log INTERFACE SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
add_library(flipduel_web_stb INTERFACE)
target_include_directories(flipduel_web_stb SYSTEM INTERFACE ${flipduel_debian_headers}/stb)
# The GL header that names the renderer's function pointer types (Khronos's, from libgl-dev).
add_library(flipduel_web_gl INTERFACE)
target_include_directories(flipduel_web_gl SYSTEM INTERFACE ${flipduel_debian_headers})

# The game reports bad input by exceptions (the command line, the assets): the browser build
# catches them as the desktop does.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
