// Texture: decoding files for textures, lazy upload with premultiplied alpha and mip levels, and
// letting go of a file's pixels once the driver has them.
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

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
}  // namespace

TextureData TextureData::read(const std::string& file, int reduction) {
  TextureData d;
  d.file = file;
  d.reduction = reduction == 2 ? 2 : 1;
  Image img = Image::load(file);
  if (img.empty()) return d;
  ++g_decoded;
  d.width = img.width();
  d.height = img.height();
  AlphaScan s = scan_alpha(img);
  d.opaque = s.opaque;
  d.used = s.used;
  d.pixels = d.reduction == 2 ? img.halved() : std::move(img);
  return d;
}

uint64_t TextureData::decoded() { return g_decoded.load(); }

std::shared_ptr<Texture> Texture::create(Image image, TextureOptions options) {
  if (image.empty()) image = Image(1, 1);
  auto tex = std::shared_ptr<Texture>(new Texture(std::make_shared<Image>(std::move(image)), options));
  tex->_width = tex->_pixel_width;
  tex->_height = tex->_pixel_height;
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
  return tex;
}

Texture::Texture(std::shared_ptr<Image> image, TextureOptions options)
    : _image(std::move(image)), _options(options), _pixel_width(_image->width()),
      _pixel_height(_image->height()) {}

Texture::~Texture() {
  if (_id && _generation == GlContext::generation()) glDeleteTextures(1, &_id);
}

unsigned Texture::gl_id() {
  if (!_id || _generation != GlContext::generation()) _upload();
  return _id;
}

std::shared_ptr<const Image> Texture::pixels() const {
  if (_image) return _image;
  return std::make_shared<Image>(_read_again());
}

Image Texture::_read_again() const {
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

void Texture::update(int x, int y, const Image& patch) {
  if (!_image) _image = std::make_shared<Image>(_read_again());
  if (_image.use_count() > 1) _image = std::make_shared<Image>(*_image);  // someone else holds these
  const int w = _pixel_width, h = _pixel_height;
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(w, x + patch.width()), y1 = std::min(h, y + patch.height());
  if (x1 <= x0 || y1 <= y0) return;
  const size_t row = static_cast<size_t>(x1 - x0) * 4;
  for (int r = y0; r < y1; ++r)
    std::memcpy(_image->data() + (static_cast<size_t>(r) * w + x0) * 4,
                patch.data() + (static_cast<size_t>(r - y) * patch.width() + (x0 - x)) * 4, row);
  _opaque = -1;
  if (w == _width && h == _height) _used_known = 0;  // worked out again from the pixels held
  if (!_id || _generation != GlContext::generation()) return;  // the next upload takes it all
  Image region(x1 - x0, y1 - y0);
  for (int r = y0; r < y1; ++r)
    std::memcpy(region.data() + static_cast<size_t>(r - y0) * row,
                _image->data() + (static_cast<size_t>(r) * w + x0) * 4, row);
  if (!_options.premultiplied) region.premultiply_alpha();
  glBindTexture(GL_TEXTURE_2D, _id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, region.data());
  if (_options.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  _serial = ++g_uploads;
}

void Texture::_upload() {
  // The GPU filters premultiplied colour, so edges that fade to transparent keep their colour
  // instead of picking up the black of fully transparent pixels. Pixels that go after the upload
  // are premultiplied where they are; pixels that stay (or that someone else holds) are copied.
  bool let_go = !_file.empty();
  std::shared_ptr<Image> pre;
  if (!_image) {
    pre = std::make_shared<Image>(_read_again());
  } else if (_options.premultiplied || (let_go && _image.use_count() == 1)) {
    pre = _image;
  } else {
    pre = std::make_shared<Image>(*_image);
  }
  if (let_go && _image) {
    _centre_column = Image(1, _pixel_height);
    for (int y = 0; y < _pixel_height; ++y) _centre_column.set_pixel(0, y, _image->pixel(_pixel_width / 2, y));
  }
  if (!_options.premultiplied) pre->premultiply_alpha();
  if (let_go) _image.reset();
  _serial = ++g_uploads;
  _id = 0;
  _generation = GlContext::generation();
  glGenTextures(1, &_id);
  glBindTexture(GL_TEXTURE_2D, _id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pre->width(), pre->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pre->data());
  GLint mag = _options.filter ? GL_LINEAR : GL_NEAREST;
  GLint min = mag;
  if (_options.mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    min = _options.filter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace engine
