# The web build (Emscripten): where the libraries compiled for the web are found, the compile and
# link settings of the game in a page (WebGL 2, exceptions, IndexedDB storage, the packaged game
# files) and the page's own files copied next to the program. The web preset includes this file
# right after project() (CMAKE_PROJECT_INCLUDE), before any library is looked up; the settings
# that need the game's targets run at the end of the top-level CMakeLists.txt (a deferred call).
if(NOT EMSCRIPTEN)
  return()
endif()

# --- libraries ---------------------------------------------------------------------------------
# SDL2, Box2D and FreeType come from tools/web/deps.sh (Debian's sources, built with emcmake).
# SDL2_DIR is given explicitly: the Emscripten sysroot carries a stub SDL2 config that would ask
# for Emscripten's own SDL port, which is downloaded.
set(WIMMEL_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Prefix of the libraries built for the web by tools/web/deps.sh")
if(NOT EXISTS "${WIMMEL_WEB_DEPS}/lib/cmake/SDL2/SDL2Config.cmake")
  message(FATAL_ERROR "No SDL2 built for the web in ${WIMMEL_WEB_DEPS}: run tools/web/build.sh")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${WIMMEL_WEB_DEPS}")
set(SDL2_DIR "${WIMMEL_WEB_DEPS}/lib/cmake/SDL2" CACHE PATH "SDL2 built for the web" FORCE)
set(box2d_DIR "${WIMMEL_WEB_DEPS}/lib/cmake/box2d" CACHE PATH "Box2D built for the web" FORCE)
set(freetype_DIR "${WIMMEL_WEB_DEPS}/lib/cmake/freetype" CACHE PATH "FreeType built for the web" FORCE)

# Debian's header-only libraries (nlohmann-json, stb) live in /usr/include, which must never be
# on emcc's include path (its glibc headers would shadow the sysroot's). A folder of links to just
# those libraries stands in for it, and nlohmann_json gets a config of its own that points there.
set(_web_include "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${_web_include}")
foreach(lib nlohmann stb)
  if(EXISTS "/usr/include/${lib}" AND NOT EXISTS "${_web_include}/${lib}")
    file(CREATE_LINK "/usr/include/${lib}" "${_web_include}/${lib}" SYMBOLIC)
  endif()
endforeach()
set(_web_config "${CMAKE_BINARY_DIR}/web-config/nlohmann_json")
file(WRITE "${_web_config}/nlohmann_jsonConfig.cmake"
  "# Written by cmake/platform_web.cmake: Debian's nlohmann-json headers for the web build.\n"
  "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
  "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES\n"
  "    INTERFACE_INCLUDE_DIRECTORIES \"${_web_include}\")\n"
  "endif()\n")
file(WRITE "${_web_config}/nlohmann_jsonConfigVersion.cmake"
  "set(PACKAGE_VERSION 3.11.2)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
set(nlohmann_json_DIR "${_web_config}" CACHE PATH "nlohmann-json for the web build" FORCE)
# stb: both spellings, <stb/stb_image.h> through the links and <stb_image.h> through its folder.
# The modules' own look-ups of stb are answered here (a look-up in /usr/include finds nothing
# under Emscripten, which searches its sysroot only).
foreach(var STB_IMAGE_INCLUDE_DIR STB_VORBIS_INCLUDE_DIR)
  set(${var} "${_web_include}" CACHE PATH "stb for the web build" FORCE)
endforeach()
include_directories(SYSTEM "${_web_include}" /usr/include/stb)

# --- compiling ---------------------------------------------------------------------------------
# Emscripten 3.1.6's libc++ (13) still keeps coroutines in <experimental/coroutine>; a small
# header maps them into std for the engine's <coroutine>.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/tools/web/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The game catches parse errors inside its modules: exceptions must work (off by default here).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# --- the program in a page -----------------------------------------------------------------------
# Files the running game reads, packaged into wimmelpottz.data and mounted at the root of the
# page's file system: source folder => folder in the page. The SVGs stay behind: the game draws
# the rasters that the import step made of them, at half the desktop's zoom (a quarter of the
# download; a page's canvas seldom has the pixels of a large monitor). The music stays behind
# too: it lies beside the page (assets/audio/music/), and the game fetches each piece when it
# first plays it.
set(WIMMEL_IMPORT_ZOOM 1)
set(WIMMEL_WEB_PACKAGE
  "assets=/assets" "data=/data" "scenes=/scenes" "shaders=/shaders" "LICENSE=/LICENSE")
# The page's own files (web/), copied next to wimmelpottz.js.
set(WIMMEL_WEB_PAGE_FILES index.html wimmel_page.js wimmel_page.css)

# A build to look for faults in (tools/web/build.sh --debug): function names in the stacks, the
# runtime's checks of calls, memory and GL use, and wasm traps named in the console.
option(WIMMEL_WEB_DEBUG "Web build with function names and the runtime's checks" OFF)

function(_wimmel_web_program)
  if(NOT TARGET wimmelpottz)
    return()
  endif()
  set(opts
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=8388608
    -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']"
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
  if(WIMMEL_WEB_DEBUG)
    list(APPEND opts --profiling-funcs -sASSERTIONS=2 -sGL_ASSERTIONS=1 -sSAFE_HEAP=1
         -sSTACK_OVERFLOW_CHECK=2)
  endif()
  set(packaged)
  # A packaged folder that appears later (scenes/ before its first file, say) reconfigures.
  file(GLOB _top_level CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/*")
  foreach(entry ${WIMMEL_WEB_PACKAGE})
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    if(EXISTS "${CMAKE_SOURCE_DIR}/${from}")
      list(APPEND opts "--preload-file=${CMAKE_SOURCE_DIR}/${from}@${to}")
      if(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/${from}")
        file(GLOB_RECURSE files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${from}/*")
        list(APPEND packaged ${files})
      else()
        list(APPEND packaged "${CMAKE_SOURCE_DIR}/${from}")
      endif()
    endif()
  endforeach()
  # The rasters of the import step (the folder is made by the import target, a dependency).
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/imported")
  list(APPEND opts "--preload-file=${CMAKE_BINARY_DIR}/imported@/imported" "--exclude-file=*.svg"
       "--exclude-file=*/assets/audio/music/*")
  target_link_options(wimmelpottz PRIVATE ${opts})
  # Relink (and so repackage) when a packaged file changes.
  set_property(TARGET wimmelpottz APPEND PROPERTY LINK_DEPENDS ${packaged})

  set(page_outputs)
  foreach(f ${WIMMEL_WEB_PAGE_FILES})
    add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/${f}"
      COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/${f}" "${CMAKE_BINARY_DIR}/${f}"
      DEPENDS "${CMAKE_SOURCE_DIR}/web/${f}" VERBATIM)
    list(APPEND page_outputs "${CMAKE_BINARY_DIR}/${f}")
  endforeach()
  # The music beside the page, encoded anew at Vorbis quality 0 (about 60 kbit/s instead of
  # 110): a piece is fetched while the game runs, so it has to come quickly.
  find_program(WIMMEL_SOX sox REQUIRED)
  file(GLOB _music CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/audio/music/*.ogg")
  foreach(f ${_music})
    get_filename_component(name "${f}" NAME)
    set(out "${CMAKE_BINARY_DIR}/assets/audio/music/${name}")
    add_custom_command(OUTPUT "${out}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/assets/audio/music"
      COMMAND ${WIMMEL_SOX} "${f}" -C 0 "${out}"
      DEPENDS "${f}" COMMENT "Encoding ${name} for the page" VERBATIM)
    list(APPEND page_outputs "${out}")
  endforeach()
  add_custom_target(web_page ALL DEPENDS ${page_outputs})
  add_dependencies(wimmelpottz web_page)
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _wimmel_web_program)
