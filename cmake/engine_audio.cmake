# The sound layer's libraries: OpenAL Soft on the desktop, Emscripten's OpenAL in a web page;
# stb_vorbis (Debian's libstb-dev, /usr/include/stb) is compiled inside the layer itself.
if(EMSCRIPTEN)
  target_link_libraries(engine PUBLIC openal)  # Emscripten's own OpenAL on Web Audio
else()
  find_package(OpenAL REQUIRED)
  target_link_libraries(engine PUBLIC OpenAL::OpenAL)
endif()
find_path(STB_VORBIS_INCLUDE_DIR NAMES stb/stb_vorbis.h stb_vorbis.h PATHS /usr/include REQUIRED)

