# The licence data step: tools/licenses/collect_licenses.py reads the copyright files of the
# installed packages that the game incorporates (and the font's npm package) and writes
# <build>/imported/licenses.json, which ships with the game beside the imported rasters (the web
# build packages that folder as /imported). The licence screen reads it, so its list is true for
# the build. Also here: the address the web build sends the page to when the player quits and
# the page has no quit function of its own (the menu's quit; escaped for JavaScript in the game).
find_program(WIMMEL_PYTHON3 python3 REQUIRED)

set(WIMMEL_HOME_URL "/" CACHE STRING "Where the web build's quit leads when the page has no quit function")
# As a C++ string literal (the game escapes it once more for JavaScript).
string(REPLACE "\\" "\\\\" _home_literal "${WIMMEL_HOME_URL}")
string(REPLACE "\"" "\\\"" _home_literal "${_home_literal}")
target_compile_definitions(game PRIVATE "WIMMEL_HOME_URL=\"${_home_literal}\"")

if(EMSCRIPTEN)
  set(_licenses_target web)
else()
  set(_licenses_target desktop)
endif()
set(WIMMEL_LICENSES_JSON ${CMAKE_BINARY_DIR}/imported/licenses.json)
set(_licenses_script ${CMAKE_SOURCE_DIR}/tools/licenses/collect_licenses.py)
set(_npm_dir ${CMAKE_SOURCE_DIR}/build/npm/node_modules)
# Rebuilt when the script or a package's copyright file changes (an upgrade, a new package).
# CONFIGURE_DEPENDS: a package (or the font) installed after configuring brings its file in.
file(GLOB _licenses_inputs CONFIGURE_DEPENDS /usr/share/doc/libsdl2-*/copyright /usr/share/doc/libbox2d*/copyright
  /usr/share/doc/libfreetype*/copyright /usr/share/doc/libopenal*/copyright /usr/share/doc/libstb*/copyright
  /usr/share/doc/nlohmann-json*/copyright /usr/share/doc/libfontconfig*/copyright
  /usr/share/doc/fluid-soundfont-gm/copyright /usr/share/doc/emscripten/copyright
  ${_npm_dir}/@expo-google-fonts/bangers/LICENSE_FONT)
add_custom_command(OUTPUT ${WIMMEL_LICENSES_JSON}
  COMMAND ${WIMMEL_PYTHON3} ${_licenses_script} --out ${WIMMEL_LICENSES_JSON}
          --target ${_licenses_target} --npm-dir ${_npm_dir}
  DEPENDS ${_licenses_script} ${_licenses_inputs}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Collecting the licence data"
  VERBATIM)
add_custom_target(licenses ALL DEPENDS ${WIMMEL_LICENSES_JSON})
add_dependencies(wimmelpottz licenses)
# The tests read the data too; their targets are made after this file is read.
function(wimmel_licenses_before_tests)
  if(TARGET game_tests)
    add_dependencies(game_tests licenses)
  endif()
endfunction()
cmake_language(DEFER CALL wimmel_licenses_before_tests)
