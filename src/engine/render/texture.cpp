// Texture: decoding files for textures; the upload with premultiplied alpha and mip levels made
// here, in pieces ahead of a texture's first draw or all at once at it; and letting go of a
// file's pixels once the driver has them.
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>

#include "engine/render/gl.h"
#include "engine/render/gl_context.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_decoded{0};
uint64_t g_uploads = 0;  // GL uploads so far (on the GL thread): the serials

// What the alpha channel says in one pass: all opaque, and the rectangle of visible pixels.
struct AlphaScan {
  bool opaque = true;
  Rect2 used;
};

AlphaScan scan_alpha(const Image& img) {
  AlphaScan s;
  int w = img.width(), h = img.height();
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  const uint8_t* p = img.data();
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = p + static_cast<size_t>(y) * w * 4;
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x) {
      uint8_t a = row[x * 4 + 3];
      if (a != 255) s.opaque = false;
      if (a) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (w <= 0 || h <= 0) s.opaque = false;
  if (x1 >= 0)
    s.used = {static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1 - x0 + 1),
              static_cast<double>(y1 - y0 + 1)};
  return s;
}

// Bytes of pixels sent to the driver in one piece: a few rows at a time, so that an upload
// ahead of use fits beside a frame, and a whole one needs no copy of the whole image.
constexpr size_t PIECE_BYTES = 64 * 1024;

// The middle column of an image's pixels (kept for `centre_color` when the pixels go).
Image middle_column(const Image& img) { return img.cropped(img.width() / 2, 0, img.width() > 0 ? 1 : 0, img.height()); }

// One row of the next mip level from two premultiplied rows of `width` pixels above it: each
// pixel the mean of the 2 × 2 block it covers, an odd last column left out (a 1-wide level
// repeats its one column).
void mip_row(const uint8_t* r0, const uint8_t* r1, int width, uint8_t* out) {
  const int w = std::max(1, width / 2);
  const size_t right = width > 1 ? 4 : 0;
  for (int x = 0; x < w; ++x, out += 4) {
    const size_t i = static_cast<size_t>(x) * 8;
    for (int c = 0; c < 4; ++c)
      out[c] = static_cast<uint8_t>((r0[i + c] + r0[i + right + c] + r1[i + c] + r1[i + right + c] + 2) >> 2);
  }
}

int mip_levels(int w, int h) {
  int n = 1;
  while (w > 1 || h > 1) {
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    ++n;
  }
  return n;
}

// Sends premultiplied RGBA rows to the bound texture: as they are, or as luminance and alpha for
// a texture of coverage (`scratch` holds the two bytes a pixel on their way).
void send_rows(const TextureOptions& options, int level, int x, int y, int w, int rows, const uint8_t* rgba,
               std::vector<uint8_t>& scratch) {
  if (!options.coverage) {
    glTexSubImage2D(GL_TEXTURE_2D, level, x, y, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return;
  }
  const size_t n = static_cast<size_t>(w) * rows;
  scratch.resize(n * 2);
  for (size_t i = 0; i < n; ++i) {
    scratch[2 * i] = rgba[4 * i];
    scratch[2 * i + 1] = rgba[4 * i + 3];
  }
  glTexSubImage2D(GL_TEXTURE_2D, level, x, y, w, rows, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, scratch.data());
}

// Textures made and not uploaded yet, oldest first (on the GL thread).
std::deque<std::weak_ptr<Texture>> g_waiting;

}  // namespace

TextureData TextureData::read(const std::string& file, int reduction) {
  TextureData d;
  d.file = file;
  d.reduction = reduction == 2 || reduction == 4 ? reduction : 1;
  Image img = Image::load(file);
  if (img.empty()) return d;
  ++g_decoded;
  d.width = img.width();
  d.height = img.height();
  AlphaScan s = scan_alpha(img);
  d.opaque = s.opaque;
  d.used = s.used;
  d.pixels = std::move(img);
  for (int r = d.reduction; r > 1; r /= 2) d.pixels = d.pixels.halved();
  return d;
}

uint64_t TextureData::decoded() { return g_decoded.load(); }

std::shared_ptr<Texture> Texture::create(Image image, TextureOptions options) {
  if (image.empty()) image = Image(1, 1);
  auto tex = std::shared_ptr<Texture>(new Texture(std::make_shared<Image>(std::move(image)), options));
  tex->_width = tex->_pixel_width;
  tex->_height = tex->_pixel_height;
  g_waiting.push_back(tex);
  return tex;
}

std::shared_ptr<Texture> Texture::create(TextureData data, TextureOptions options) {
  if (!data.ok()) return create(Image(), options);
  auto tex = std::shared_ptr<Texture>(new Texture(std::make_shared<Image>(std::move(data.pixels)), options));
  tex->_file = std::move(data.file);
  tex->_reduction = data.reduction;
  tex->_width = data.width;
  tex->_height = data.height;
  tex->_opaque = data.opaque ? 1 : 0;
  tex->_used = data.used;
  tex->_used_known = 1;
  g_waiting.push_back(tex);
  return tex;
}

std::shared_ptr<Texture> Texture::create(Image image, TextureOptions options, std::function<Image()> remake) {
  auto tex = create(std::move(image), options);
  tex->_remake = std::move(remake);
  return tex;
}

std::shared_ptr<Texture> Texture::region(std::shared_ptr<Texture> atlas, int x, int y, const TextureData& data) {
  auto tex = std::shared_ptr<Texture>(new Texture(std::make_shared<Image>(), atlas->options()));
  tex->_image.reset();  // the atlas holds the pixels
  tex->_file = data.file;
  tex->_reduction = data.reduction;
  tex->_width = data.width;
  tex->_height = data.height;
  tex->_pixel_width = data.pixels.width();
  tex->_pixel_height = data.pixels.height();
  tex->_opaque = data.opaque ? 1 : 0;
  tex->_used = data.used;
  tex->_used_known = 1;
  tex->_centre_column = middle_column(data.pixels);
  const double aw = std::max(1, atlas->pixel_width()), ah = std::max(1, atlas->pixel_height());
  tex->_uv = {x / aw, y / ah, tex->_pixel_width / aw, tex->_pixel_height / ah};
  tex->_atlas_x = x;
  tex->_atlas_y = y;
  tex->_atlas = std::move(atlas);
  return tex;
}

Texture::Texture(std::shared_ptr<Image> image, TextureOptions options)
    : _image(std::move(image)), _options(options), _pixel_width(_image->width()),
      _pixel_height(_image->height()) {}

Texture::~Texture() {
  if (_id && _generation == GlContext::generation()) glDeleteTextures(1, &_id);
}

unsigned Texture::gl_id() {
  if (_atlas) return _atlas->gl_id();
  if (!_id || _generation != GlContext::generation()) _begin_upload();
  if (_pending) _send(SIZE_MAX);
  return _id;
}

std::shared_ptr<const Image> Texture::pixels() const {
  if (_image) return _image;
  return std::make_shared<Image>(_read_again());
}

Image Texture::_read_again() const {
  if (_remake) {
    Image again = _remake();
    if (again.width() != _pixel_width || again.height() != _pixel_height) return Image(_pixel_width, _pixel_height);
    return again;
  }
  TextureData again = TextureData::read(_file, _reduction);
  // A file that is gone or changed size since is not these pixels any more: transparent ones of
  // the size the texture has stand in.
  if (again.pixels.width() != _pixel_width || again.pixels.height() != _pixel_height)
    return Image(_pixel_width, _pixel_height);
  return std::move(again.pixels);
}

const Image& Texture::image() const {
  static const Image NONE;
  return _image ? *_image : NONE;
}

bool Texture::is_opaque() const {
  if (_opaque < 0) _opaque = _image && scan_alpha(*_image).opaque ? 1 : 0;
  return _opaque == 1;
}

Rect2 Texture::used_rect() const {
  if (!_used_known && _image) {
    _used = scan_alpha(*_image).used;
    _used_known = 1;
  }
  return _used;
}

Color Texture::centre_color(double y) const {
  int row = static_cast<int>(std::floor(y * _pixel_height / std::max(1, _height)));
  if (_image) return _image->pixel(_pixel_width / 2, row);
  return _centre_column.pixel(0, row);
}

bool Texture::_clip_patch(int x, int y, const Image& patch, int& x0, int& y0, int& x1, int& y1) const {
  x0 = std::max(0, x);
  y0 = std::max(0, y);
  x1 = std::min(_pixel_width, x + patch.width());
  y1 = std::min(_pixel_height, y + patch.height());
  return x1 > x0 && y1 > y0;
}

void Texture::update(int x, int y, const Image& patch) {
  int x0, y0, x1, y1;
  if (!_clip_patch(x, y, patch, x0, y0, x1, y1)) return;
  if (_atlas) {  // into the atlas, within this rectangle
    _atlas->update(_atlas_x + x0, _atlas_y + y0, patch.cropped(x0 - x, y0 - y, x1 - x0, y1 - y0));
    _opaque = -1;
    return;
  }
  if (_pending) _send(SIZE_MAX);  // the rest of the upload would overwrite the patch
  if (!_image) _image = std::make_shared<Image>(_read_again());
  if (_image.use_count() > 1) _image = std::make_shared<Image>(*_image);  // someone else holds these
  _image->paste(patch, x, y);
  _opaque = -1;
  if (_pixel_width == _width && _pixel_height == _height) _used_known = 0;  // worked out again from the pixels held
  if (!_id || _generation != GlContext::generation()) return;  // the next upload takes it all
  _send_patch(x0, y0, _image->cropped(x0, y0, x1 - x0, y1 - y0));
}

void Texture::update_made_again(int x, int y, const Image& patch) {
  if (_image || _atlas || !_remake) {
    update(x, y, patch);
    return;
  }
  int x0, y0, x1, y1;
  if (!_clip_patch(x, y, patch, x0, y0, x1, y1)) return;
  if (_pending) _send(SIZE_MAX);  // pixels made before the patch: sent first, the patch over them
  _opaque = -1;
  _used = {0, 0, static_cast<double>(_width), static_cast<double>(_height)};  // not scanned again
  _used_known = 1;
  if (!_id || _generation != GlContext::generation()) return;  // the next upload makes them all again
  _send_patch(x0, y0, patch.cropped(x0 - x, y0 - y, x1 - x0, y1 - y0));
}

void Texture::_send_patch(int x, int y, Image region) {
  if (!_options.premultiplied) region.premultiply_alpha();
  glBindTexture(GL_TEXTURE_2D, _id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  std::vector<uint8_t> scratch;
  send_rows(_options, 0, x, y, region.width(), region.height(), region.data(), scratch);
  if (_options.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  _serial = ++g_uploads;
}

// An upload under way: the level being sent, a few rows at a time, and the level below it, made
// from those rows as they go (mip levels are made here rather than by the driver: a software
// driver makes them by drawing, and compiles new shader code for each new texture shape).
struct Texture::Upload {
  std::shared_ptr<const Image> level_pixels;  // straight alpha at level 0 unless given premultiplied
  bool straight = true;
  int level = 0;
  int row = 0;                 // rows of the level sent so far
  Image below;                 // the next level, two rows above each of its rows
  std::vector<uint8_t> piece;  // premultiplied rows on their way
  std::vector<uint8_t> coverage;  // and as luminance and alpha, for a texture of coverage
};

void Texture::_begin_upload() {
  auto up = std::make_unique<Upload>();
  up->level_pixels = _image ? std::shared_ptr<const Image>(_image) : std::make_shared<Image>(_read_again());
  up->straight = !_options.premultiplied;
  _id = 0;
  _serial = 0;
  _generation = GlContext::generation();
  glGenTextures(1, &_id);
  glBindTexture(GL_TEXTURE_2D, _id);
  const int w = up->level_pixels->width(), h = up->level_pixels->height();
  const int levels = _options.mipmaps ? mip_levels(w, h) : 1;
  if (_options.coverage) {
    // Unsized luminance and alpha: the one two-byte format that samples as grey with alpha on
    // every GLES 3 (WebGL has no swizzles for a red-only texture), with levels of its own.
    for (int level = 0, lw = w, lh = h; level < levels; ++level, lw = std::max(1, lw / 2), lh = std::max(1, lh / 2))
      glTexImage2D(GL_TEXTURE_2D, level, GL_LUMINANCE_ALPHA, lw, lh, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, nullptr);
  } else {
    glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, w, h);
  }
  const GLint mag = _options.filter ? GL_LINEAR : GL_NEAREST;
  GLint min = mag;
  if (_options.mipmaps) min = _options.filter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  _pending = std::move(up);
}

bool Texture::_send(size_t bytes) {
  Upload& up = *_pending;
  glBindTexture(GL_TEXTURE_2D, _id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  size_t sent = 0;
  while (sent < bytes) {
    const Image& src = *up.level_pixels;
    const int w = src.width(), h = src.height();
    const size_t stride = static_cast<size_t>(w) * 4;
    if (up.row == 0 && _options.mipmaps && (w > 1 || h > 1)) up.below = Image(std::max(1, w / 2), std::max(1, h / 2));
    // An even number of rows, so that each row of the level below comes from one piece.
    int rows = static_cast<int>(std::min<size_t>(PIECE_BYTES / stride, static_cast<size_t>(h - up.row)));
    rows = std::max(rows & ~1, std::min(2, h - up.row));
    const uint8_t* first = src.data() + static_cast<size_t>(up.row) * stride;
    const uint8_t* pixels = first;
    if (up.straight) {
      up.piece.assign(first, first + static_cast<size_t>(rows) * stride);
      Image::premultiply_alpha(up.piece.data(), static_cast<size_t>(rows) * w);
      pixels = up.piece.data();
    }
    send_rows(_options, up.level, 0, up.row, w, rows, pixels, up.coverage);
    if (!up.below.empty()) {
      for (int y = up.row / 2; y < up.below.height() && 2 * y < up.row + rows; ++y) {
        const uint8_t* r0 = pixels + static_cast<size_t>(2 * y - up.row) * stride;
        const uint8_t* r1 = 2 * y + 1 < up.row + rows ? r0 + stride : r0;  // a 1-high level repeats its row
        mip_row(r0, r1, w, up.below.data() + static_cast<size_t>(y) * up.below.width() * 4);
      }
    }
    up.row += rows;
    sent += static_cast<size_t>(rows) * stride;
    if (up.row < h) continue;
    if (up.below.empty()) {
      _finish_upload();
      return true;
    }
    up.level_pixels = std::make_shared<Image>(std::move(up.below));
    up.below = Image();
    up.straight = false;
    ++up.level;
    up.row = 0;
  }
  return false;
}

void Texture::_finish_upload() {
  _pending.reset();
  _serial = ++g_uploads;
  if ((_file.empty() && !_remake) || !_image) return;
  // A file's pixels go now (or those made again); the middle column stays for `centre_color`.
  _centre_column = middle_column(*_image);
  _image.reset();
}

size_t Texture::upload_ahead(double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  size_t sent = 0;
  while (!g_waiting.empty()) {
    std::shared_ptr<Texture> tex = g_waiting.front().lock();
    if (!tex || (tex->_id && tex->_generation == GlContext::generation() && !tex->_pending)) {
      g_waiting.pop_front();  // gone, or uploaded when it was first drawn
      continue;
    }
    if (sent > 0 && Clock::now() >= until) break;  // one piece at least, so that it goes on
    if (!tex->_id || tex->_generation != GlContext::generation()) tex->_begin_upload();
    sent += PIECE_BYTES;
    if (tex->_send(PIECE_BYTES)) g_waiting.pop_front();
  }
  return sent;
}

}  // namespace engine
