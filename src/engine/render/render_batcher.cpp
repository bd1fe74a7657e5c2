// RenderBatcher: the vertex buffer, the shared quad index buffer and the draw calls.
#include "engine/render/render_batcher.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/render/gl.h"
#include "engine/render/gl_context.h"
#include "engine/render/shader.h"

namespace engine {

namespace {
// A vertex array over the shared vertex buffer with its own index buffer.
void make_vertex_array(unsigned vbo, unsigned ibo, unsigned* vao) {
  glGenVertexArrays(1, vao);
  glBindVertexArray(*vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}
}  // namespace

RenderBatcher::RenderBatcher() {
  glGenBuffers(1, &_vbo);
  glGenBuffers(1, &_ibo);
  glGenBuffers(1, &_pass_ibo);
  make_vertex_array(_vbo, _ibo, &_vao);
  make_vertex_array(_vbo, _pass_ibo, &_pass_vao);
}

RenderBatcher::~RenderBatcher() {
  glDeleteBuffers(1, &_vbo);
  glDeleteBuffers(1, &_ibo);
  glDeleteBuffers(1, &_pass_ibo);
  glDeleteVertexArrays(1, &_vao);
  glDeleteVertexArrays(1, &_pass_vao);
}

void RenderBatcher::begin(Vec2 viewport) {
  _viewport = viewport;
  _vertices.clear();
  _batches.clear();
  _clips.clear();
  _round_quads.clear();
  _texture = 0;
  _shader = nullptr;
  _clip = -1;
  _world = false;
}

int RenderBatcher::add_clip(ClipBox box) {
  _clips.push_back(box);
  return static_cast<int>(_clips.size()) - 1;
}

Vertex* RenderBatcher::add_quad() {
  if (_batches.empty() || _batches.back().texture != _texture || _batches.back().shader != _shader ||
      _batches.back().clip != _clip || _batches.back().texture_serial != _texture_serial ||
      _batches.back().world != _world) {
    _batches.push_back({_texture, _texture_serial, _shader, _clip, static_cast<uint32_t>(_vertices.size() / 4), 0,
                        _world});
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

namespace {
// A quad over viewport pixels [x0, x1) x [y0, y1) that shows the pixels of an offscreen copy
// that lie (dx, dy) pixels back from it (the same ones when not moved); the copy's rows run
// bottom to top as GL draws them.
void add_copy_quad(std::vector<Vertex>& out, double x0d, double y0d, double x1d, double y1d, Vec2 viewport,
                   double dx = 0.0, double dy = 0.0) {
  const float w = static_cast<float>(viewport.x), h = static_cast<float>(viewport.y);
  const float x0 = static_cast<float>(x0d), x1 = static_cast<float>(x1d);
  const float y0 = static_cast<float>(y0d), y1 = static_cast<float>(y1d);
  const float u0 = static_cast<float>(x0d - dx) / w, u1 = static_cast<float>(x1d - dx) / w;
  const float v0 = 1.0f - static_cast<float>(y0d - dy) / h, v1 = 1.0f - static_cast<float>(y1d - dy) / h;
  const Vertex quad[4] = {{x0, y0, u0, v0, 0xffffffffu},
                          {x1, y0, u1, v0, 0xffffffffu},
                          {x1, y1, u1, v1, 0xffffffffu},
                          {x0, y1, u0, v1, 0xffffffffu}};
  out.insert(out.end(), quad, quad + 4);
}

// The quad that shows a step's copy, moved by its shake. Where the copy reaches an edge of the
// viewport and the move opens a gap there, the quad reaches on to the edge and repeats the
// copy's last pixels (the copy clamps at its edges): the world goes on beyond the view.
void add_step_quad(std::vector<Vertex>& out, const LayerCache::Step& st, Vec2 viewport) {
  double x0 = st.x0 + st.dx, x1 = st.x1 + st.dx, y0 = st.y0 + st.dy, y1 = st.y1 + st.dy;
  if (st.x0 <= 0) x0 = std::min(x0, 0.0);
  if (st.y0 <= 0) y0 = std::min(y0, 0.0);
  if (st.x1 >= viewport.x) x1 = std::max(x1, viewport.x);
  if (st.y1 >= viewport.y) y1 = std::max(y1, viewport.y);
  add_copy_quad(out, x0, y0, x1, y1, viewport, st.dx, st.dy);
}

void set_clear_color(Color c) {
  glClearColor(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a));
}
}  // namespace

void RenderBatcher::_hold_small_moves() {
  // Each batch is matched with the one of the last frame that has its identity.
  std::vector<uint64_t> states(_batches.size());
  for (size_t i = 0; i < _batches.size(); ++i) states[i] = LayerCache::state_of(_batches[i], _clips);
  std::vector<uint64_t> ids = LayerCache::identities(states);
  // The last frame's identities, sorted for lookup (the first of equal ones wins).
  std::vector<std::pair<uint64_t, size_t>> before(_drawn_ids.size());
  for (size_t j = 0; j < _drawn_ids.size(); ++j) before[j] = {_drawn_ids[j], j};
  std::sort(before.begin(), before.end());
  std::vector<uint8_t> held(_vertices.size() / 4, 0);
  for (size_t i = 0; i < _batches.size(); ++i) {
    const Batch& b = _batches[i];
    auto it = std::lower_bound(before.begin(), before.end(), std::pair<uint64_t, size_t>{ids[i], 0});
    if (it == before.end() || it->first != ids[i]) continue;
    const Batch& old = _drawn_batches[it->second];
    if (old.quad_count != b.quad_count) continue;
    for (uint32_t k = 0; k < b.quad_count; ++k) {
      Vertex* now = &_vertices[(static_cast<size_t>(b.first_quad) + k) * 4];
      const Vertex* then = &_drawn_vertices[(static_cast<size_t>(old.first_quad) + k) * 4];
      const uint8_t frames = _held_frames[old.first_quad + k];
      bool same = true, near = frames < HOLD_FRAMES;
      for (int v = 0; v < 4 && near; ++v) {
        if (now[v].u != then[v].u || now[v].v != then[v].v || now[v].color != then[v].color) near = false;
        const float dx = std::fabs(now[v].x - then[v].x), dy = std::fabs(now[v].y - then[v].y);
        if (dx > HOLD_DISTANCE || dy > HOLD_DISTANCE) near = false;
        if (dx != 0.0f || dy != 0.0f) same = false;
      }
      if (!near || same) continue;
      std::copy(then, then + 4, now);
      held[b.first_quad + k] = static_cast<uint8_t>(frames + 1);
    }
  }
  _drawn_batches = _batches;
  _drawn_ids = std::move(ids);
  _drawn_vertices = _vertices;
  _held_frames = std::move(held);
}

void RenderBatcher::flush(Color clear) {
  _last_calls = 0;
  _last_quads = static_cast<int>(_vertices.size() / 4);
  _last_mode = FrameDamage::Mode::DIRECT;
  _last_damage = 0.0;
  _last_rects.clear();
  if (_vertices.empty()) {
    set_clear_color(clear);
    glClear(GL_COLOR_BUFFER_BIT);
    _damage.reset();
    return;
  }
  auto channel = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
  uint32_t clear_rgba = channel(clear.r) << 24 | channel(clear.g) << 16 | channel(clear.b) << 8 | channel(clear.a);
  if (_layers.enabled()) {
    // Every copy is made with the first frame at a size: a new one costs a frame a few
    // milliseconds (the driver clears its pixels), better spent before the scene moves.
    _layers.reserve(_viewport);
    if (!_screen_kept) _screen_copy.ensure(static_cast<int>(_viewport.x), static_cast<int>(_viewport.y));
    _hold_small_moves();
  } else {
    _drawn_batches.clear();
    _drawn_ids.clear();
    _drawn_vertices.clear();
  }
  std::vector<LayerCache::Step> steps = _layers.plan(_batches, _vertices, _clips, _viewport, clear_rgba, _shift, &_round_quads);
  FrameDamage::Result damage;
  // A shaken frame moves the whole world, and the one after it moves it back: drawn whole.
  const bool shaken = _shift.x != 0.0 || _shift.y != 0.0;
  if (shaken || _last_shift.x != 0.0 || _last_shift.y != 0.0) _damage.reset();
  _last_shift = _shift;
  if (_layers.enabled()) {
    uint64_t key = LayerCache::mix(LayerCache::mix(LayerCache::mix(clear_rgba, static_cast<uint64_t>(_viewport.x)),
                                   static_cast<uint64_t>(_viewport.y)),
                           GlContext::generation());
    damage = _damage.update(_layers.batch_hashes(), _layers.batch_boxes(), _viewport, key, &_layers.quads());
  } else {
    _damage.reset();
  }

  // The quads that show the copies go after the frame's own, then the one that shows the screen's.
  const uint32_t copies_from = static_cast<uint32_t>(_vertices.size() / 4);
  if (shaken) {
    const float dx = static_cast<float>(_shift.x), dy = static_cast<float>(_shift.y);
    for (const Batch& b : _batches) {
      if (!b.world) continue;
      Vertex* v = &_vertices[static_cast<size_t>(b.first_quad) * 4];
      for (uint32_t k = 0; k < b.quad_count * 4; ++k) {
        v[k].x += dx;
        v[k].y += dy;
      }
    }
  }
  for (const LayerCache::Step& st : steps)
    if (st.slot >= 0) add_step_quad(_vertices, st, _viewport);
  const uint32_t screen_quad = static_cast<uint32_t>(_vertices.size() / 4);
  add_copy_quad(_vertices, 0.0, 0.0, _viewport.x, _viewport.y, _viewport);

  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  _ensure_indices(_vertices.size() / 4);
  Bound bound;
  bound.vao = _vao;
  // A fresh store every frame lets the driver keep the previous frame's data in flight.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
               _vertices.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);

  GLint screen = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
  GLint target = screen;
  if (damage.mode != FrameDamage::Mode::DIRECT && !_screen_kept) {
    if (_screen_copy.ensure(static_cast<int>(_viewport.x), static_cast<int>(_viewport.y))) {
      target = static_cast<GLint>(_screen_copy.fbo);
    } else {
      damage.mode = FrameDamage::Mode::DIRECT;
      _damage.reset();
    }
  }
  _last_mode = damage.mode;

  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  // Only a frame drawn by damage leaves pixels as they were (a full-screen clear is 3.5 MB of
  // writes for a software driver).
  if (damage.mode != FrameDamage::Mode::RECTS) {
    set_clear_color(clear);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Each pass draws the frame within one rectangle (a null one: all of it).
  std::vector<const LayerCache::Box*> passes;
  _last_rects = std::move(damage.rects);
  if (damage.mode == FrameDamage::Mode::RECTS) {
    for (const LayerCache::Box& r : _last_rects) {
      passes.push_back(&r);
      _last_damage += r.area();
    }
    _gather_passes(passes, steps);
  } else {
    passes.push_back(nullptr);
    _last_damage = _viewport.x * _viewport.y;
  }
  // Copies made this frame are drawn first, also when no rectangle of the frame shows them yet:
  // the next frames show them as made.
  for (const LayerCache::Step& st : steps) {
    if (!st.render) continue;
    _draw_layer(st, clear, bound);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  }
  // A copy over the clear colour that covers the viewport first in the frame clears each pass
  // itself (a clear under a scissor is drawn as a quad).
  const bool covered = !steps.empty() && steps[0].slot >= 0 && steps[0].opaque && steps[0].x0 <= 0 &&
                       steps[0].y0 <= 0 && steps[0].x1 >= _viewport.x && steps[0].y1 >= _viewport.y;
  for (size_t p = 0; p < passes.size(); ++p) {
    const LayerCache::Box* rect = passes[p];
    if (rect && !covered) {
      _scissor(bound, rect);
      set_clear_color(clear);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    uint32_t copy_quad = copies_from;
    for (size_t k = 0; k < steps.size(); ++k) {
      const LayerCache::Step& st = steps[k];
      if (st.slot < 0) {
        _draw(st.first, st.last, bound, rect, p);
        continue;
      }
      _show_copy(st, copy_quad++, bound, rect);
    }
  }
  if (target != screen) _show_screen_copy(static_cast<GLuint>(screen), screen_quad, bound);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  _vertices.resize(static_cast<size_t>(copies_from) * 4);
}

void RenderBatcher::set_screen_kept(bool kept) {
  if (kept == _screen_kept) return;
  _screen_kept = kept;
  _damage.set_screen_kept(kept);
  _damage.reset();
  if (kept) _screen_copy.release();
}

void RenderBatcher::_draw_layer(const LayerCache::Step& step, Color clear, Bound& bound) {
  // A layer is drawn into its copy with the driver idle before and after. A software driver
  // (llvmpipe) draws each stretch of work as a "scene" and takes the first finished one of its
  // list for the next; a scene keeps the framebuffer it drew into until it is taken again.
  // Drawn while the frame so far is still being filled, the layer lands in a scene further down
  // the list, which may never be taken again: the driver then treats the copy as being drawn
  // into for good and starts drawing the frame so far, waking every thread, each time the copy
  // is bound (once or twice a frame for a copy shown in every damaged rectangle). With the
  // waits, the layer takes the first scene, which the next frame takes again. Only the rare
  // frame that draws a layer waits. A copy is only ever shown within the box of what it holds:
  // the clear keeps to it.
  const LayerCache::Box box{static_cast<double>(step.x0), static_cast<double>(step.y0), static_cast<double>(step.x1),
                            static_cast<double>(step.y1)};
  glBindFramebuffer(GL_FRAMEBUFFER, _layers.framebuffer(step.slot));
  glFinish();
  _scissor(bound, &box);
  set_clear_color(step.opaque ? clear : Color(0, 0, 0, 0));
  glClear(GL_COLOR_BUFFER_BIT);
  _draw(step.first, step.last, bound, nullptr);
  glFinish();
}

void RenderBatcher::_blit(unsigned from, unsigned to, Bound& bound) {
  _scissor(bound, nullptr);  // a blit is cut by the scissor too
  const int w = static_cast<int>(_viewport.x), h = static_cast<int>(_viewport.y);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  if (w > 0 && h > 0) glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, to);
  ++_last_calls;
}

void RenderBatcher::_show_screen_copy(unsigned screen, uint32_t quad, Bound& bound) {
  glBindFramebuffer(GL_FRAMEBUFFER, screen);
  // A blit copies rows, where a textured quad costs a software driver a shader run per pixel.
  // The copy is drawn to the end by then, so waiting for it holds nothing up. A multisampled
  // screen takes the quad.
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
  if (samples == 0) {
    _blit(_screen_copy.fbo, screen, bound);
    return;
  }
  LayerCache::Step whole;  // nothing under it needs blending in
  whole.opaque = true;
  whole.x1 = static_cast<int>(_viewport.x);
  whole.y1 = static_cast<int>(_viewport.y);
  _show_texture(_screen_copy.tex, whole, quad, bound, nullptr);
}

void RenderBatcher::_scissor(Bound& bound, const LayerCache::Box* box) {
  if (!box) {
    if (bound.scissor_on != 0) glDisable(GL_SCISSOR_TEST);
    bound.scissor_on = 0;
    return;
  }
  ClipBox c{static_cast<int>(std::floor(box->x0)), static_cast<int>(std::floor(box->y0)), 0, 0};
  c.w = std::max(0, static_cast<int>(std::ceil(box->x1)) - c.x);
  c.h = std::max(0, static_cast<int>(std::ceil(box->y1)) - c.y);
  if (bound.scissor_on != 1) glEnable(GL_SCISSOR_TEST);
  if (bound.scissor_on != 1 || c.x != bound.scissor.x || c.y != bound.scissor.y || c.w != bound.scissor.w ||
      c.h != bound.scissor.h)
    glScissor(c.x, static_cast<int>(_viewport.y) - c.y - c.h, c.w, c.h);
  bound.scissor_on = 1;
  bound.scissor = c;
}

void RenderBatcher::_gather_passes(const std::vector<const LayerCache::Box*>& passes,
                                   const std::vector<LayerCache::Step>& steps) {
  // A batch shared by figures all over the screen would otherwise send every figure through the
  // driver once for each rectangle, to be cut away by the scissor. Rectangles lie on whole
  // pixels, so a quad whose box stays outside one covers none of its pixels.
  const std::vector<LayerCache::Box>& boxes = _layers.batch_boxes();
  const std::vector<LayerCache::Box>& quad_boxes = _layers.quads().boxes;
  const size_t batches = _batches.size();
  _pass_indices.clear();
  _pass_ranges.assign(passes.size() * batches, PassRange{});
  for (size_t p = 0; p < passes.size(); ++p) {
    const LayerCache::Box& rect = *passes[p];
    PassRange* row = &_pass_ranges[p * batches];
    for (const LayerCache::Step& st : steps) {
      if (st.slot >= 0) continue;
      for (size_t i = st.first; i < st.last; ++i) {
        if (!rect.overlaps(boxes[i])) continue;
        const Batch& b = _batches[i];
        row[i].first = static_cast<uint32_t>(_pass_indices.size());
        for (uint32_t q = b.first_quad; q < b.first_quad + b.quad_count; ++q) {
          if (!rect.overlaps(quad_boxes[q])) continue;
          const uint32_t v = q * 4;
          _pass_indices.insert(_pass_indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        row[i].count = static_cast<uint32_t>(_pass_indices.size()) - row[i].first;
      }
    }
  }
  if (_pass_indices.empty()) return;
  glBindVertexArray(_pass_vao);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_pass_indices.size() * sizeof(uint32_t)),
               _pass_indices.data(), GL_STREAM_DRAW);
  glBindVertexArray(_vao);
}

void RenderBatcher::_bind_vao(Bound& bound, unsigned vao) {
  if (bound.vao == vao) return;
  glBindVertexArray(vao);
  bound.vao = vao;
}

void RenderBatcher::_draw(size_t first, size_t last, Bound& bound, const LayerCache::Box* within, size_t pass) {
  const PassRange* row = within ? &_pass_ranges[pass * _batches.size()] : nullptr;
  for (size_t i = first; i < last; ++i) {
    const Batch& b = _batches[i];
    if (row && row[i].count == 0) continue;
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
    if (b.clip < 0) {
      _scissor(bound, within);
    } else {
      const ClipBox& c = _clips[b.clip];
      LayerCache::Box box{static_cast<double>(c.x), static_cast<double>(c.y), static_cast<double>(c.x + c.w),
                          static_cast<double>(c.y + c.h)};
      if (b.world) {  // moved with the world's quads (never inside a layer's copy while it shakes)
        box.x0 += _shift.x;
        box.x1 += _shift.x;
        box.y0 += _shift.y;
        box.y1 += _shift.y;
      }
      if (within) box.clip(within->x0, within->y0, within->x1, within->y1);
      if (box.empty()) continue;
      _scissor(bound, &box);
    }
    if (row) {
      _bind_vao(bound, _pass_vao);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(row[i].count), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(row[i].first) * sizeof(uint32_t)));
    } else {
      _bind_vao(bound, _vao);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quad_count * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(b.first_quad) * 6 * sizeof(uint32_t)));
    }
    ++_last_calls;
  }
}

void RenderBatcher::_show_copy(const LayerCache::Step& step, uint32_t quad, Bound& bound,
                               const LayerCache::Box* within) {
  _show_texture(_layers.texture(step.slot), step, quad, bound, within);
}

void RenderBatcher::_show_texture(unsigned tex, const LayerCache::Step& step, uint32_t quad, Bound& bound,
                                  const LayerCache::Box* within) {
  if (within && !within->overlaps({static_cast<double>(step.x0), static_cast<double>(step.y0),
                                   static_cast<double>(step.x1), static_cast<double>(step.y1)}))
    return;
  Shader* s = Shader::standard().get();
  if (bound.shader != s) {
    s->bind();
    glUniform2f(s->screen_uniform(), static_cast<float>(_viewport.x), static_cast<float>(_viewport.y));
    bound.shader = s;
  }
  glBindTexture(GL_TEXTURE_2D, tex);
  bound.texture = tex;
  _scissor(bound, within);
  _bind_vao(bound, _vao);
  // A copy that starts from the clear colour covers what lies under it: no blending needed, which
  // is also the cheaper copy for a software rasteriser.
  if (step.opaque) glDisable(GL_BLEND);
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(quad) * 6 * sizeof(uint32_t)));
  if (step.opaque) glEnable(GL_BLEND);
  ++_last_calls;
}

}  // namespace engine
