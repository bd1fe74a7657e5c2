// TextureCache: the run-long table of textures loaded from image files, one object per path.
#pragma once

#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace engine {

/// Loads image files once and hands out the same texture for the same path.
class TextureCache {
 public:
  /// The texture of an image file: a PNG as it is, an SVG through the raster that the import
  /// step made of it (twice its nominal size). Null, with a warning, when it cannot be read;
  /// a failed path is tried again on the next call.
  static std::shared_ptr<Texture> get(const std::string& path);
  /// Whether a texture for this path is loaded already.
  static bool contains(const std::string& path);
};

}  // namespace engine
