// RenderBatcher: the vertex buffer, the shared quad index buffer and the draw calls.
#include "engine/render/render_batcher.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/gl.h"
#include "engine/render/shader.h"

namespace engine {

RenderBatcher::RenderBatcher() {
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glGenBuffers(1, &_ibo);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

RenderBatcher::~RenderBatcher() {
  glDeleteBuffers(1, &_vbo);
  glDeleteBuffers(1, &_ibo);
  glDeleteVertexArrays(1, &_vao);
}

void RenderBatcher::begin(Vec2 viewport) {
  _viewport = viewport;
  _vertices.clear();
  _batches.clear();
  _clips.clear();
  _texture = 0;
  _shader = nullptr;
  _clip = -1;
}

int RenderBatcher::add_clip(ClipBox box) {
  _clips.push_back(box);
  return static_cast<int>(_clips.size()) - 1;
}

Vertex* RenderBatcher::add_quad() {
  if (_batches.empty() || _batches.back().texture != _texture || _batches.back().shader != _shader ||
      _batches.back().clip != _clip || _batches.back().texture_serial != _texture_serial) {
    _batches.push_back({_texture, _texture_serial, _shader, _clip,
                        static_cast<uint32_t>(_vertices.size() / 4), 0});
  }
  ++_batches.back().quad_count;
  _vertices.resize(_vertices.size() + 4);
  return &_vertices[_vertices.size() - 4];
}

void RenderBatcher::_ensure_indices(size_t quads) {
  if (quads <= _index_quads) return;
  size_t n = 1024;
  while (n < quads) n *= 2;
  std::vector<uint32_t> idx(n * 6);
  for (size_t q = 0; q < n; ++q) {
    uint32_t v = static_cast<uint32_t>(q * 4);
    uint32_t* i = &idx[q * 6];
    i[0] = v; i[1] = v + 1; i[2] = v + 2;
    i[3] = v; i[4] = v + 2; i[5] = v + 3;
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
               idx.data(), GL_STATIC_DRAW);
  _index_quads = n;
}

void RenderBatcher::flush(Color clear) {
  _last_calls = 0;
  _last_quads = static_cast<int>(_vertices.size() / 4);
  if (_vertices.empty()) return;
  auto channel = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
  uint32_t clear_rgba = channel(clear.r) << 24 | channel(clear.g) << 16 | channel(clear.b) << 8 | channel(clear.a);
  std::vector<LayerCache::Step> steps = _layers.plan(_batches, _vertices, _clips, _viewport, clear_rgba);
  // The quads that show the copies go after the frame's own.
  const uint32_t copies_from = static_cast<uint32_t>(_vertices.size() / 4);
  const float w = static_cast<float>(_viewport.x), h = static_cast<float>(_viewport.y);
  for (const LayerCache::Step& st : steps) {
    if (st.slot < 0) continue;
    // The copy's rows run bottom to top, as GL draws them.
    const float x0 = static_cast<float>(st.x0), x1 = static_cast<float>(st.x1);
    const float y0 = static_cast<float>(st.y0), y1 = static_cast<float>(st.y1);
    const Vertex quad[4] = {{x0, y0, x0 / w, 1.0f - y0 / h, 0xffffffffu},
                            {x1, y0, x1 / w, 1.0f - y0 / h, 0xffffffffu},
                            {x1, y1, x1 / w, 1.0f - y1 / h, 0xffffffffu},
                            {x0, y1, x0 / w, 1.0f - y1 / h, 0xffffffffu}};
    _vertices.insert(_vertices.end(), quad, quad + 4);
  }

  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  _ensure_indices(_vertices.size() / 4);
  // A fresh store every frame lets the driver keep the previous frame's data in flight.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
               _vertices.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  GLint target = 0;
  bool any_copy = false;
  for (const LayerCache::Step& st : steps) any_copy = any_copy || st.slot >= 0;
  if (any_copy) glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);

  Bound bound;
  uint32_t copy_quad = copies_from;
  for (const LayerCache::Step& st : steps) {
    if (st.slot < 0) {
      _draw(st.first, st.last, bound);
      continue;
    }
    if (st.render) {
      glBindFramebuffer(GL_FRAMEBUFFER, _layers.framebuffer(st.slot));
      glDisable(GL_SCISSOR_TEST);
      bound.clip = -1;
      if (st.opaque)
        glClearColor(static_cast<float>(clear.r), static_cast<float>(clear.g), static_cast<float>(clear.b),
                     static_cast<float>(clear.a));
      else
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      _draw(st.first, st.last, bound);
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    }
    _show_copy(st, copy_quad++, bound);
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  _vertices.resize(static_cast<size_t>(copies_from) * 4);
}

void RenderBatcher::_draw(size_t first, size_t last, Bound& bound) {
  for (size_t i = first; i < last; ++i) {
    const Batch& b = _batches[i];
    if (b.shader != bound.shader) {
      Shader* s = b.shader;
      if (!s->bind()) {  // a broken custom shader draws like the standard one
        s = Shader::standard().get();
        s->bind();
      }
      glUniform2f(s->screen_uniform(), static_cast<float>(_viewport.x), static_cast<float>(_viewport.y));
      bound.shader = b.shader;
    }
    if (b.texture != bound.texture) {
      glBindTexture(GL_TEXTURE_2D, b.texture);
      bound.texture = b.texture;
    }
    if (b.clip != bound.clip) {
      if (b.clip < 0) {
        glDisable(GL_SCISSOR_TEST);
      } else {
        const ClipBox& c = _clips[b.clip];
        glEnable(GL_SCISSOR_TEST);
        glScissor(c.x, static_cast<int>(_viewport.y) - c.y - c.h, c.w, c.h);
      }
      bound.clip = b.clip;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quad_count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(b.first_quad) * 6 * sizeof(uint32_t)));
    ++_last_calls;
  }
}

void RenderBatcher::_show_copy(const LayerCache::Step& step, uint32_t quad, Bound& bound) {
  Shader* s = Shader::standard().get();
  if (bound.shader != s) {
    s->bind();
    glUniform2f(s->screen_uniform(), static_cast<float>(_viewport.x), static_cast<float>(_viewport.y));
    bound.shader = s;
  }
  unsigned tex = _layers.texture(step.slot);
  glBindTexture(GL_TEXTURE_2D, tex);
  bound.texture = tex;
  if (bound.clip != -1) {
    glDisable(GL_SCISSOR_TEST);
    bound.clip = -1;
  }
  // A copy that starts from the clear colour covers what lies under it: no blending needed, which
  // is also the cheaper copy for a software rasteriser.
  if (step.opaque) glDisable(GL_BLEND);
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(quad) * 6 * sizeof(uint32_t)));
  if (step.opaque) glEnable(GL_BLEND);
  ++_last_calls;
}

}  // namespace engine
