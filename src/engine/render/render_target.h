// RenderTarget: an offscreen framebuffer to draw into and read back (tests, captures).
#pragma once

#include "engine/render/image.h"

namespace engine {

/// A framebuffer of RGBA8 pixels that is not shown on screen.
class RenderTarget {
 public:
  /// Makes a framebuffer of this size (needs a current GL context).
  RenderTarget(int width, int height);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  /// Width in pixels.
  int width() const { return _width; }
  /// Height in pixels.
  int height() const { return _height; }
  /// Size in pixels.
  Vec2 size() const { return {static_cast<double>(_width), static_cast<double>(_height)}; }
  /// Whether the framebuffer could be made.
  bool ok() const { return _ok; }
  /// Draws into this framebuffer from now on.
  void bind();
  /// Draws into the window's framebuffer again.
  static void unbind();
  /// The pixels, top row first.
  Image read();

  /// Reads the bound framebuffer's pixels, top row first (alpha as drawn).
  static Image read_bound(int width, int height);

 private:
  int _width, _height;
  unsigned _fbo = 0, _color = 0;
  bool _ok = false;
};

}  // namespace engine
