// Texture: an image handed to the GPU. The pixels stay in memory (the game reads them back to
// recolour icons) and are uploaded on first draw, so textures can be made before any GL context
// exists, and again after a new context replaced the old one.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/image.h"

namespace engine {

/// How a texture is sampled.
struct TextureOptions {
  /// Smaller copies for drawing below full size (trilinear filtering).
  bool mipmaps = true;
  /// Linear filtering; false picks the nearest texel.
  bool filter = true;
  /// The pixels are premultiplied by alpha already.
  bool premultiplied = false;
};

/// An image on the GPU, shared by every sprite that shows it.
class Texture {
 public:
  /// Makes a texture from an image (an empty image gives a 1 × 1 transparent texture).
  static std::shared_ptr<Texture> create(Image image, TextureOptions options = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Width in pixels.
  int width() const { return _image.width(); }
  /// Height in pixels.
  int height() const { return _image.height(); }
  /// Size in pixels.
  Vec2 size() const { return {static_cast<double>(width()), static_cast<double>(height())}; }
  /// The pixels as given (straight alpha unless made with `premultiplied`).
  const Image& image() const { return _image; }
  /// The sampling options.
  const TextureOptions& options() const { return _options; }

  /// Writes `patch` into the texture with its top-left corner at (x, y) (clipped to the
  /// texture): into the pixels it holds and, once uploaded, into the GL texture in place. Only
  /// the patch is uploaded, and the serial changes.
  void update(int x, int y, const Image& patch);

  /// The GL texture name, uploading the pixels first if this context has not seen them.
  unsigned gl_id();
  /// A number that no other upload in this run has had (0 before the first upload): GL names
  /// come back after a texture is deleted, this does not.
  uint64_t serial() const { return _serial; }
  /// Whether every pixel is fully opaque (worked out from the pixels once).
  bool is_opaque() const;

 private:
  Texture(Image image, TextureOptions options);
  void _upload();

  Image _image;
  TextureOptions _options;
  unsigned _id = 0;
  uint64_t _generation = 0;
  uint64_t _serial = 0;
  mutable int8_t _opaque = -1;  // -1: not known yet
};

}  // namespace engine
