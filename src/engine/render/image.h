// Image: RGBA pixels in memory (8 bits per channel, straight alpha) and the pixel work the game
// does on them: PNG reading and writing, Lanczos resizing, recolouring, blending, the rectangle
// of visible pixels and radial gradients.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// One stop of a colour gradient: a colour at an offset from 0 to 1.
struct GradientStop {
  double offset = 0.0;
  Color color;
};

/// A picture in memory: width × height pixels, rows top to bottom, RGBA with straight alpha.
class Image {
 public:
  /// Width of the Lanczos kernel (lobes to each side).
  static constexpr int LANCZOS_A = 3;

  /// An empty image (no pixels).
  Image() = default;
  /// An image of this size filled with one colour.
  Image(int width, int height, Color fill = Color(0, 0, 0, 0));

  /// Reads a PNG (or any format stb_image knows); an empty image when it cannot be read.
  static Image load(const std::string& path);
  /// Writes the image as PNG; false when the file cannot be written.
  bool save_png(const std::string& path) const;

  /// A radial gradient: each pixel centre at distance d from `center` takes the stops' colour
  /// at d / radius (linear between stops, the end colours beyond them).
  static Image radial_gradient(int width, int height, Vec2 center, double radius,
                               const std::vector<GradientStop>& stops);

  /// Width in pixels.
  int width() const { return _width; }
  /// Height in pixels.
  int height() const { return _height; }
  /// Whether the image has no pixels.
  bool empty() const { return _width <= 0 || _height <= 0; }
  /// The raw bytes, RGBA per pixel, rows top to bottom.
  const uint8_t* data() const { return _pixels.data(); }
  uint8_t* data() { return _pixels.data(); }

  /// The colour of a pixel (transparent black outside the image).
  Color pixel(int x, int y) const;
  /// Sets a pixel (ignored outside the image).
  void set_pixel(int x, int y, Color c);
  /// The 8-bit channels of a pixel, packed as 0xRRGGBBAA (0 outside the image).
  uint32_t pixel_rgba8(int x, int y) const;

  /// A copy resized to width × height with a Lanczos filter (a = 3). Colours are filtered with
  /// their alpha as weight, so transparent pixels do not darken the edges.
  Image resized(int width, int height) const;
  /// A copy resized to `height` pixels high; the width keeps the aspect ratio, rounded to the
  /// nearest whole pixel (halves away from zero).
  Image resized_to_height(int height) const;
  /// A copy at half the width and height (rounded up): each pixel is the mean of a 2 × 2 block,
  /// its colour weighted by alpha, so transparent neighbours do not darken the edges. A block
  /// cut off by an odd edge averages the pixels it has.
  Image halved() const;
  /// Multiplies every pixel's red, green, blue and alpha by the colour's.
  void multiply(Color c);
  /// Alpha-blends `src` over this image with its top-left corner at (x, y).
  void blend(const Image& src, int x = 0, int y = 0);
  /// Copies `src` into this image with its top-left corner at (x, y), clipped to this image.
  void paste(const Image& src, int x = 0, int y = 0);
  /// A copy of the rectangle of `width` × `height` pixels at (x, y), which lies inside.
  Image cropped(int x, int y, int width, int height) const;
  /// The smallest rectangle that holds every pixel with alpha above zero (empty when none).
  Rect2 used_rect() const;
  /// Multiplies the colour channels by alpha (for the GPU, which filters premultiplied colour).
  void premultiply_alpha();
  /// The same for `pixels` RGBA pixels in memory.
  static void premultiply_alpha(uint8_t* rgba, size_t pixels);

 private:
  int _width = 0;
  int _height = 0;
  std::vector<uint8_t> _pixels;
};

}  // namespace engine
