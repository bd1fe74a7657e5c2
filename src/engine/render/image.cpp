// Image: pixel access, file reading and writing, resizing, recolouring, blending, visible bounds.
#include "engine/render/image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
// Compiled here, privately, so no other module's copy of stb can clash with ours.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if __has_include(<stb/stb_image.h>)
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#else
#include <stb_image.h>
#include <stb_image_write.h>
#endif
#pragma GCC diagnostic pop

namespace engine {

namespace {
// Rounds to the nearest byte and saturates: 0.5 gives 127.5, which becomes 128, while 1.2 gives
// 255 and -0.1 gives 0. The resizing below relies on the clamp, because its filter can produce
// values outside 0 to 1.
uint8_t to_byte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L)); }

// Windowed sinc: 1 at the centre, 0 at every other whole number and from A outwards, negative in
// between in places; 0.5 gives about 0.61. The centre needs its own case because the formula would
// divide zero by zero there.
double lanczos(double x) {
  constexpr double A = Image::LANCZOS_A;
  if (x == 0.0) return 1.0;
  if (x <= -A || x >= A) return 0.0;
  double px = PI * x;
  return A * std::sin(px) * std::sin(px / A) / (px * px);
}

// For each destination column (or row), the source indices and normalised weights that make it.
struct Taps {
  // May be negative, or run past the last source index once the count is added; filter_pass clamps
  // each index when it reads.
  std::vector<int> first;      // first source index per destination index
  std::vector<int> count;      // number of taps per destination index
  std::vector<double> weight;  // count weights per destination index, back to back
  std::vector<int> offset;     // where a destination index's weights start
};

// Both sizes must be positive. Shrinking 4 pixels to 2 gives scale 2 and support 6, so destination
// 0 has its centre at 1 and takes the 13 taps from -5 to 7.
Taps make_taps(int src, int dst) {
  Taps t;
  double scale = static_cast<double>(src) / dst;
  double stretch = std::max(1.0, scale);  // widen the kernel when shrinking, against aliasing
  double support = Image::LANCZOS_A * stretch;
  for (int i = 0; i < dst; ++i) {
    // Pixel centres lie at half units, so destination centres map onto source centres and the
    // picture does not shift.
    double center = (i + 0.5) * scale;
    int lo = static_cast<int>(std::floor(center - support));
    int hi = static_cast<int>(std::ceil(center + support));
    t.first.push_back(lo);
    // Taken before this index's weights are appended, so it points at the first of them.
    t.offset.push_back(static_cast<int>(t.weight.size()));
    double sum = 0.0;
    // The range is rounded outwards, so its end taps can lie beyond the kernel; lanczos gives
    // those weight 0.
    for (int j = lo; j <= hi; ++j) {
      double w = lanczos((j + 0.5 - center) / stretch);
      t.weight.push_back(w);
      sum += w;
    }
    // The sampled kernel does not add up to exactly 1. Dividing by the sum keeps an area of one
    // colour at that colour.
    for (size_t k = t.offset.back(); k < t.weight.size(); ++k) t.weight[k] /= sum;
    t.count.push_back(hi - lo + 1);
  }
  return t;
}

// One filter pass over premultiplied float pixels; `along_x` picks the axis.
std::vector<float> filter_pass(const std::vector<float>& src, int sw, int sh, int dw, int dh,
                               bool along_x) {
  // Only the chosen axis changes size; the other must have the same length in source and
  // destination, since its index is used unchanged for both.
  std::vector<float> out(static_cast<size_t>(dw) * dh * 4, 0.0f);
  Taps taps = along_x ? make_taps(sw, dw) : make_taps(sh, dh);
  int limit = along_x ? sw - 1 : sh - 1;
  for (int y = 0; y < dh; ++y) {
    for (int x = 0; x < dw; ++x) {
      int i = along_x ? x : y;
      double acc[4] = {0, 0, 0, 0};
      const double* w = &taps.weight[taps.offset[i]];
      for (int k = 0; k < taps.count[i]; ++k) {
        int s = std::clamp(taps.first[i] + k, 0, limit);  // edges repeat
        const float* p = along_x ? &src[(static_cast<size_t>(y) * sw + s) * 4]
                                 : &src[(static_cast<size_t>(s) * sw + x) * 4];
        for (int c = 0; c < 4; ++c) acc[c] += w[k] * p[c];
      }
      float* o = &out[(static_cast<size_t>(y) * dw + x) * 4];
      // Left unclamped, so overshoot reaches the second pass and the division by alpha in resized.
      for (int c = 0; c < 4; ++c) o[c] = static_cast<float>(acc[c]);
    }
  }
  return out;
}

// Expects stops in ascending order of offset. With stops at 0.2 and 0.6, t = 0.3 lies a quarter of
// the way between their colours. Two stops at one offset make a hard edge: t exactly there takes
// the first one's colour.
Color gradient_at(const std::vector<GradientStop>& stops, double t) {
  if (stops.empty()) return {};
  if (t <= stops.front().offset) return stops.front().color;
  for (size_t i = 1; i < stops.size(); ++i) {
    const GradientStop& a = stops[i - 1];
    const GradientStop& b = stops[i];
    if (t <= b.offset) {
      double span = b.offset - a.offset;
      return span > 0.0 ? lerp(a.color, b.color, (t - a.offset) / span) : b.color;
    }
  }
  return stops.back().color;
}
}  // namespace

// Negative sizes become 0. The pixel buffer is sized from the clamped members, which works because
// the class declares them before it.
Image::Image(int width, int height, Color fill)
    : _width(std::max(0, width)), _height(std::max(0, height)),
      _pixels(static_cast<size_t>(_width) * _height * 4) {
  uint8_t c[4] = {to_byte(fill.r), to_byte(fill.g), to_byte(fill.b), to_byte(fill.a)};
  for (size_t i = 0; i < _pixels.size(); i += 4) std::copy(c, c + 4, &_pixels[i]);
}

// The final 4 makes stb_image expand every format to RGBA, so the buffer is w × h × 4 bytes
// whatever channel count the file has (reported in n).
Image Image::load(const std::string& path) {
  int w = 0, h = 0, n = 0;
  stbi_uc* p = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!p) return {};
  Image img;
  img._width = w;
  img._height = h;
  img._pixels.assign(p, p + static_cast<size_t>(w) * h * 4);
  // The buffer belongs to stb_image, so it is released once the pixels are copied.
  stbi_image_free(p);
  return img;
}

bool Image::save_png(const std::string& path) const {
  if (empty()) return false;
  return stbi_write_png(path.c_str(), _width, _height, 4, _pixels.data(), _width * 4) != 0;
}

Image Image::radial_gradient(int width, int height, Vec2 center, double radius,
                             const std::vector<GradientStop>& stops) {
  Image img(width, height);
  for (int y = 0; y < img._height; ++y)
    for (int x = 0; x < img._width; ++x) {
      double d = Vec2(x + 0.5, y + 0.5).distance_to(center);
      // A radius of zero or less puts every pixel at offset 1. With radius 10 and the centre at
      // (0, 0), pixel (2, 3) is measured from (2.5, 3.5), a distance of about 4.3, and takes
      // offset 0.43.
      img.set_pixel(x, y, gradient_at(stops, radius > 0.0 ? d / radius : 1.0));
    }
  return img;
}

Color Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return Color(0, 0, 0, 0);
  const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
  return Color::from_rgba8(p[0], p[1], p[2], p[3]);
}

void Image::set_pixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
  p[0] = to_byte(c.r);
  p[1] = to_byte(c.g);
  p[2] = to_byte(c.b);
  p[3] = to_byte(c.a);
}

uint32_t Image::pixel_rgba8(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
  const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
  // Widening to 32 unsigned bits first keeps a red of 128 or more from shifting into the sign bit
  // of an int.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

Image Image::resized(int width, int height) const {
  if (empty() || width <= 0 || height <= 0) return {};
  std::vector<float> pre(_pixels.size());
  for (size_t i = 0; i < _pixels.size(); i += 4) {
    float a = _pixels[i + 3] / 255.0f;
    for (int c = 0; c < 3; ++c) pre[i + c] = _pixels[i + c] / 255.0f * a;
    pre[i + 3] = a;
  }
  // Two one-dimensional passes replace a two-dimensional filter: the first changes the width only,
  // and the second takes that new width with the old height.
  std::vector<float> wide = filter_pass(pre, _width, _height, width, _height, true);
  std::vector<float> out = filter_pass(wide, width, _height, width, height, false);
  Image img(width, height);
  for (size_t i = 0; i < out.size(); i += 4) {
    // Divide by the filtered alpha before clamping it, so that overshoot next to an edge
    // (Lanczos rings) changes neither the hue nor the brightness.
    double a = out[i + 3];
    // Filtered alpha 1.05 with colour 0.525 gives back 0.5. Alpha near zero or negative, which the
    // kernel's negative lobes can cause, yields black instead of a meaningless quotient.
    for (int c = 0; c < 3; ++c) img._pixels[i + c] = a > 1e-6 ? to_byte(out[i + c] / a) : 0;
    img._pixels[i + 3] = to_byte(a);
  }
  return img;
}

Image Image::resized_to_height(int height) const {
  if (empty() || height <= 0) return {};
  double w = static_cast<double>(_width) * height / _height;
  // A very narrow picture keeps at least one column: 3 × 1000 at height 100 works out at 0.3,
  // which would round to none.
  return resized(std::max(1, static_cast<int>(std::round(w))), height);
}

// A 5 × 3 image becomes 3 × 2. A 1 × 1 image stays 1 × 1, so a loop that halves repeatedly must
// stop there by itself.
Image Image::halved() const {
  if (empty()) return {};
  Image img;
  img._width = (_width + 1) / 2;
  img._height = (_height + 1) / 2;
  img._pixels.resize(static_cast<size_t>(img._width) * img._height * 4);
  for (int y = 0; y < img._height; ++y) {
    int y0 = 2 * y, y1 = std::min(2 * y + 1, _height - 1);
    for (int x = 0; x < img._width; ++x) {
      int x0 = 2 * x, x1 = std::min(2 * x + 1, _width - 1);
      // The block's pixels (one cut by an odd edge has fewer).
      const uint8_t* block[4];
      int n = 0;
      for (int sy = y0; sy <= y1; ++sy)
        for (int sx = x0; sx <= x1; ++sx) block[n++] = &_pixels[(static_cast<size_t>(sy) * _width + sx) * 4];
      unsigned alpha = 0, rgb[3] = {0, 0, 0};
      for (int k = 0; k < n; ++k) {
        unsigned a = block[k][3];
        alpha += a;
        for (int c = 0; c < 3; ++c) rgb[c] += block[k][c] * a;
      }
      uint8_t* o = &img._pixels[(static_cast<size_t>(y) * img._width + x) * 4];
      // Adding half the divisor rounds to nearest. One opaque red pixel among three transparent
      // ones keeps red at 255, and its alpha becomes (255 + 2) / 4 = 64.
      for (int c = 0; c < 3; ++c) o[c] = alpha ? static_cast<uint8_t>((rgb[c] + alpha / 2) / alpha) : 0;
      o[3] = static_cast<uint8_t>((alpha + n / 2) / n);
    }
  }
  return img;
}

void Image::multiply(Color c) {
  // Each channel's 256 products worked out once (menus tint a dozen icons while they are built).
  const double f[4] = {c.r, c.g, c.b, c.a};
  uint8_t table[4][256];
  for (int k = 0; k < 4; ++k)
    for (int v = 0; v < 256; ++v) table[k][v] = to_byte(v / 255.0 * f[k]);
  for (size_t i = 0; i < _pixels.size(); i += 4)
    for (int k = 0; k < 4; ++k) _pixels[i + k] = table[k][_pixels[i + k]];
}

// Replaces the pixels, alpha included, without blending. At x = -3 the copy starts from source
// column 3 and lands in column 0.
void Image::paste(const Image& src, int x, int y) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(_width, x + src._width), y1 = std::min(_height, y + src._height);
  // Without overlap the width could be negative, and the cast to size_t below would turn it into a
  // huge row length.
  if (x1 <= x0 || y1 <= y0) return;
  const size_t row = static_cast<size_t>(x1 - x0) * 4;
  for (int r = y0; r < y1; ++r)
    std::memcpy(&_pixels[(static_cast<size_t>(r) * _width + x0) * 4],
                &src._pixels[(static_cast<size_t>(r - y) * src._width + (x0 - x)) * 4], row);
}

// Nothing is clipped here, unlike in paste: the rows are copied straight from the given rectangle,
// so the caller must keep it inside the image.
Image Image::cropped(int x, int y, int width, int height) const {
  Image out;
  out._width = width;
  out._height = height;
  out._pixels.resize(static_cast<size_t>(width) * height * 4);
  const size_t row = static_cast<size_t>(width) * 4;
  for (int r = 0; r < height; ++r)
    std::memcpy(&out._pixels[static_cast<size_t>(r) * row], &_pixels[(static_cast<size_t>(y + r) * _width + x) * 4], row);
  return out;
}

void Image::blend(const Image& src, int x, int y) {
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(_width, x + src._width), y1 = std::min(_height, y + src._height);
  for (int dy = y0; dy < y1; ++dy)
    for (int dx = x0; dx < x1; ++dx) {
      const uint8_t* s = &src._pixels[(static_cast<size_t>(dy - y) * src._width + (dx - x)) * 4];
      uint8_t* d = &_pixels[(static_cast<size_t>(dy) * _width + dx) * 4];
      // Both alphas are read before the destination is written, as each channel needs the old
      // value.
      double sa = s[3] / 255.0, da = d[3] / 255.0;
      double oa = sa + da * (1.0 - sa);
      for (int c = 0; c < 3; ++c) {
        // The weighted sum is premultiplied; dividing by the combined alpha returns it to straight
        // alpha. Two layers of alpha 0.5 combine to 0.75, with the upper weighing 0.5 and the
        // lower 0.25.
        double v = oa > 0.0 ? (s[c] / 255.0 * sa + d[c] / 255.0 * da * (1.0 - sa)) / oa : 0.0;
        d[c] = to_byte(v);
      }
      d[3] = to_byte(oa);
    }
}

Rect2 Image::used_rect() const {
  // The bounds start inverted, so the first visible pixel sets all four; x1 still at -1 means none
  // was found.
  int x0 = _width, y0 = _height, x1 = -1, y1 = -1;
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x)
      if (_pixels[(static_cast<size_t>(y) * _width + x) * 4 + 3] > 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  // The bounds are inclusive, hence the + 1: visible columns 2 to 5 make a width of 4.
  return {static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1 - x0 + 1),
          static_cast<double>(y1 - y0 + 1)};
}

// Works in place and leaves no mark on the image. A second call would darken it again, and blend,
// resized and halved would still read the result as straight alpha.
void Image::premultiply_alpha() { premultiply_alpha(_pixels.data(), _pixels.size() / 4); }

void Image::premultiply_alpha(uint8_t* rgba, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i, rgba += 4) {
    const unsigned a = rgba[3];
    // Adding 127 rounds to nearest: 200 at alpha 128 becomes 100. Alpha 255 leaves a channel
    // unchanged, and alpha 0 clears it.
    for (int c = 0; c < 3; ++c) rgba[c] = static_cast<uint8_t>((rgba[c] * a + 127) / 255);
  }
}

}  // namespace engine
