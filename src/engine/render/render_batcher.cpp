// RenderBatcher: the vertex buffer, the shared quad index buffer and the draw calls.
#include "engine/render/render_batcher.h"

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
      _batches.back().clip != _clip) {
    _batches.push_back({_texture, _shader, _clip, static_cast<uint32_t>(_vertices.size() / 4), 0});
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

void RenderBatcher::flush() {
  _last_calls = 0;
  _last_quads = static_cast<int>(_vertices.size() / 4);
  if (_vertices.empty()) return;
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  _ensure_indices(_vertices.size() / 4);
  // A fresh store every frame lets the driver keep the previous frame's data in flight.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
               _vertices.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  unsigned bound_tex = 0;
  Shader* bound_shader = nullptr;
  int bound_clip = -2;
  for (const Batch& b : _batches) {
    if (b.shader != bound_shader) {
      Shader* s = b.shader;
      if (!s->bind()) {  // a broken custom shader draws like the standard one
        s = Shader::standard().get();
        s->bind();
      }
      glUniform2f(s->screen_uniform(), static_cast<float>(_viewport.x), static_cast<float>(_viewport.y));
      bound_shader = b.shader;
    }
    if (b.texture != bound_tex) {
      glBindTexture(GL_TEXTURE_2D, b.texture);
      bound_tex = b.texture;
    }
    if (b.clip != bound_clip) {
      if (b.clip < 0) {
        glDisable(GL_SCISSOR_TEST);
      } else {
        const ClipBox& c = _clips[b.clip];
        glEnable(GL_SCISSOR_TEST);
        glScissor(c.x, static_cast<int>(_viewport.y) - c.y - c.h, c.w, c.h);
      }
      bound_clip = b.clip;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quad_count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(b.first_quad) * 6 * sizeof(uint32_t)));
    ++_last_calls;
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace engine
