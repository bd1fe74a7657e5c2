// GlContext: counts the GL contexts that the renderer has drawn with, so that textures and
// shaders made under an earlier context know to upload or compile again.
#pragma once

#include <cstdint>

namespace engine {

/// The count of GL contexts seen so far.
class GlContext {
 public:
  /// The current context's number (starts at 1).
  static uint64_t generation();
  /// Marks that a new context is in use (or that the old one is gone).
  static void changed();
};

}  // namespace engine
