// Texture: lazy upload with premultiplied alpha and mip levels.
#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>

#include "engine/render/gl.h"
#include "engine/render/gl_context.h"

namespace engine {

namespace {
uint64_t g_uploads = 0;
}  // namespace

std::shared_ptr<Texture> Texture::create(Image image, TextureOptions options) {
  if (image.empty()) image = Image(1, 1);
  return std::shared_ptr<Texture>(new Texture(std::move(image), options));
}

Texture::Texture(Image image, TextureOptions options) : _image(std::move(image)), _options(options) {}

Texture::~Texture() {
  if (_id && _generation == GlContext::generation()) glDeleteTextures(1, &_id);
}

unsigned Texture::gl_id() {
  if (!_id || _generation != GlContext::generation()) _upload();
  return _id;
}

bool Texture::is_opaque() const {
  if (_opaque < 0) {
    const uint8_t* p = _image.data();
    size_t n = static_cast<size_t>(_image.width()) * static_cast<size_t>(_image.height());
    bool opaque = true;
    for (size_t i = 0; i < n && opaque; ++i) opaque = p[i * 4 + 3] == 255;
    _opaque = opaque ? 1 : 0;
  }
  return _opaque == 1;
}

void Texture::update(int x, int y, const Image& patch) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(width(), x + patch.width()), y1 = std::min(height(), y + patch.height());
  if (x1 <= x0 || y1 <= y0) return;
  const size_t row = static_cast<size_t>(x1 - x0) * 4;
  for (int r = y0; r < y1; ++r)
    std::memcpy(_image.data() + (static_cast<size_t>(r) * width() + x0) * 4,
                patch.data() + (static_cast<size_t>(r - y) * patch.width() + (x0 - x)) * 4, row);
  _opaque = -1;
  if (!_id || _generation != GlContext::generation()) return;  // the next upload takes it all
  Image region(x1 - x0, y1 - y0);
  for (int r = y0; r < y1; ++r)
    std::memcpy(region.data() + static_cast<size_t>(r - y0) * row,
                _image.data() + (static_cast<size_t>(r) * width() + x0) * 4, row);
  if (!_options.premultiplied) region.premultiply_alpha();
  glBindTexture(GL_TEXTURE_2D, _id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, region.data());
  if (_options.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  _serial = ++g_uploads;
}

void Texture::_upload() {
  // The GPU filters premultiplied colour, so edges that fade to transparent keep their colour
  // instead of picking up the black of fully transparent pixels.
  Image pre = _image;
  if (!_options.premultiplied) pre.premultiply_alpha();
  _serial = ++g_uploads;
  _id = 0;
  _generation = GlContext::generation();
  glGenTextures(1, &_id);
  glBindTexture(GL_TEXTURE_2D, _id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pre.width(), pre.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pre.data());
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
