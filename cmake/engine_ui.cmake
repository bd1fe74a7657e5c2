# The widget toolkit (src/engine/ui) draws its text with FreeType (outlines through its stroker)
# and finds system fonts by family with fontconfig on the desktop. The web build brings its own
# FreeType (built from Debian's source by tools/web/deps.sh) and has no fontconfig: there the
# toolkit falls back to a font file of the game.
if(EMSCRIPTEN)
  find_package(freetype CONFIG REQUIRED)
  target_link_libraries(engine PRIVATE freetype)
else()
  find_package(Freetype REQUIRED)
  find_package(Fontconfig REQUIRED)
  target_link_libraries(engine PRIVATE Freetype::Freetype Fontconfig::Fontconfig)
endif()
