# The import step: every SVG under assets/images/ (and the renderer's test fixtures) is rasterised
# at twice its nominal size into <build>/imported/, mirroring the folders: assets/images/a/B.svg
# becomes imported/images/a/B.png, tests/fixtures/render/C.svg imported/tests/fixtures/render/C.png.
# One custom command per file, so a build re-imports only what changed.
# WIMMEL_IMPORT_ZOOM sets the zoom of the game's images (the web build takes 1: a quarter of the
# pixels to download); the game is told, so that it draws them at their nominal size. The test
# fixtures keep twice their size.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
if(NOT DEFINED WIMMEL_IMPORT_ZOOM)
  set(WIMMEL_IMPORT_ZOOM 2)
endif()
target_compile_definitions(game PUBLIC WIMMEL_SVG_IMPORT_SCALE=${WIMMEL_IMPORT_ZOOM}.0)
set(WIMMEL_IMPORT_ROOT ${CMAKE_BINARY_DIR}/imported)
file(GLOB_RECURSE IMPORT_SVGS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/images/*.svg
  ${CMAKE_SOURCE_DIR}/tests/fixtures/render/*.svg)
set(IMPORTED_PNGS)
foreach(svg ${IMPORT_SVGS})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${svg})
  string(REGEX REPLACE "^assets/" "" rel ${rel})
  string(REGEX REPLACE "\\.svg$" ".png" rel ${rel})
  set(png ${WIMMEL_IMPORT_ROOT}/${rel})
  get_filename_component(png_dir ${png} DIRECTORY)
  set(zoom ${WIMMEL_IMPORT_ZOOM})
  if(rel MATCHES "^tests/")
    set(zoom 2)
  endif()
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
    COMMAND ${RSVG_CONVERT} --zoom=${zoom} --output=${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Importing ${rel}"
    VERBATIM)
  list(APPEND IMPORTED_PNGS ${png})
endforeach()
add_custom_target(import_images ALL DEPENDS ${IMPORTED_PNGS})
add_dependencies(wimmelpottz import_images)
# Tests read imported rasters too; their targets are made after this file is read, hence the
# deferred call at the end of the directory.
function(wimmel_import_before_tests)
  foreach(t engine_tests game_tests)
    if(TARGET ${t})
      add_dependencies(${t} import_images)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL wimmel_import_before_tests)
