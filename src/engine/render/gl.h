// The one place that includes the OpenGL ES 3.0 header (WebGL 2 under Emscripten).
#pragma once

#include <GLES3/gl3.h>
