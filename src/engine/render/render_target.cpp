// RenderTarget: framebuffer set-up and read-back.
#include "engine/render/render_target.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/gl.h"

namespace engine {

// Creates a framebuffer with a single RGBA8 colour renderbuffer and copies its pixels back into an
// image. The constructor ends with framebuffer 0 bound, so drawing reaches the target only after
// bind(). read() binds it and leaves the copying to read_bound(), which takes whatever framebuffer
// is bound.
RenderTarget::RenderTarget(int width, int height) : _width(width), _height(height) {
  glGenRenderbuffers(1, &_color);
  glBindRenderbuffer(GL_RENDERBUFFER, _color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
  // Must come before the unbind below, as the status is that of the bound framebuffer.
  _ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RenderTarget::~RenderTarget() {
  glDeleteFramebuffers(1, &_fbo);
  glDeleteRenderbuffers(1, &_color);
}

void RenderTarget::bind() { glBindFramebuffer(GL_FRAMEBUFFER, _fbo); }

void RenderTarget::unbind() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

Image RenderTarget::read() {
  bind();
  Image img = read_bound(_width, _height);
  // Framebuffer 0 is bound now, whichever one was bound before the call.
  unbind();
  return img;
}

Image RenderTarget::read_bound(int width, int height) {
  Image img(width, height);
  if (img.empty()) return img;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.data());
  // GL counts rows from the bottom; images from the top.
  size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Height 5 swaps rows 0 and 4, then 1 and 3; row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = img.data() + row * y;
    uint8_t* b = img.data() + row * (height - 1 - y);
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  return img;
}

}  // namespace engine
