# The renderer's libraries: OpenGL ES 3.0 natively, WebGL 2 under Emscripten; stb_image for PNG.
if(EMSCRIPTEN)
  target_link_options(engine PUBLIC -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
else()
  find_library(GLESV2_LIBRARY NAMES GLESv2 REQUIRED)
  target_link_libraries(engine PUBLIC ${GLESV2_LIBRARY})
endif()
# stb's headers come from Debian's libstb-dev (<stb/stb_image.h>); image.cpp compiles them itself.
# Where the running game looks for its data when the working directory does not hold it: the
# source tree it was built from, and the import folder next to the binary.
target_compile_definitions(engine PRIVATE
  WIMMEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  WIMMEL_IMPORT_DIR="${CMAKE_BINARY_DIR}/imported")
