// LayerCache: batch hashes, runs of unchanged batches, their cost and the offscreen copies.
#include "engine/render/layer_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "engine/render/gl.h"
#include "engine/render/gl_context.h"
#include "engine/render/render_batcher.h"
#include "engine/render/shader.h"

namespace engine {

namespace {
// A run is worth a copy when the pixels it fills are at least this share of the pixels that
// showing the copy covers, and the copy covers at least this share of the viewport. Showing a
// copy samples one texel per pixel; the sprites sample and blend between mip levels, which
// llvmpipe takes about three times as long for (a match's skyline: 11 ms drawn, 3.5 ms from its
// copy, on one thread).
constexpr double MIN_OVERDRAW = 0.5;
constexpr double MIN_VIEWPORT_SHARE = 1.0 / 32.0;
// Pixels of a shader of its own count this much: llvmpipe draws the dither, say, at about a
// third of the speed of a plain textured quad.
constexpr double CUSTOM_SHADER_WEIGHT = 3.0;

using Box = LayerCache::Box;

struct RunInfo {
  size_t first, last;
  uint64_t hash;
  Box box;
  double fill = 0.0;
};
}  // namespace

void LayerCache::Box::add(const Box& b) {
  x0 = std::min(x0, b.x0);
  y0 = std::min(y0, b.y0);
  x1 = std::max(x1, b.x1);
  y1 = std::max(y1, b.y1);
}

void LayerCache::Box::clip(double cx0, double cy0, double cx1, double cy1) {
  x0 = std::max(x0, cx0);
  y0 = std::max(y0, cy0);
  x1 = std::min(x1, cx1);
  y1 = std::min(y1, cy1);
}

uint64_t LayerCache::mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 31);
}

uint64_t LayerCache::state_of(const BatchInfo& b, const std::vector<ClipBox>& clips) {
  uint64_t h = mix(mix(mix(mix(0x51ED2701u, b.texture), b.texture_serial), b.world ? 1u : 0u),
                   static_cast<uint64_t>(reinterpret_cast<uintptr_t>(b.shader)));
  if (b.clip >= 0) {
    const ClipBox& c = clips[b.clip];
    h = mix(mix(h, (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) | static_cast<uint32_t>(c.y)),
            (static_cast<uint64_t>(static_cast<uint32_t>(c.w)) << 32) | static_cast<uint32_t>(c.h));
  }
  return h;
}

std::vector<uint64_t> LayerCache::identities(const std::vector<uint64_t>& states) {
  // A frame has tens of batches: sorted by state (frame order kept among equal ones), each one's
  // count of the same state before it is its place in its group. Two allocations, where a map
  // made one per batch, twice a frame.
  std::vector<uint32_t> order(states.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return states[a] < states[b]; });
  std::vector<uint64_t> ids(states.size());
  uint64_t count = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    count = k > 0 && states[order[k - 1]] == states[order[k]] ? count + 1 : 0;
    ids[order[k]] = mix(states[order[k]], count);
  }
  return ids;
}

LayerCache::~LayerCache() { clear(); }

void LayerCache::set_enabled(bool on) {
  if (on == _enabled) return;
  _enabled = on;
  if (!on) clear();
}

bool OffscreenCopy::ready(int w, int h) const {
  return fbo && generation == GlContext::generation() && width == w && height == h;
}

bool OffscreenCopy::ensure(int w, int h) {
  if (ready(w, h)) return true;
  release();
  generation = GlContext::generation();
  width = w;
  height = h;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Shown pixel for pixel: the nearest texel is the one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!ok) release();
  return ok;
}

void OffscreenCopy::release() {
  if (generation == GlContext::generation()) {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (tex) glDeleteTextures(1, &tex);
  }
  *this = OffscreenCopy{};
}

void LayerCache::_release(Slot& s) {
  s.copy.release();
  s = Slot{};
}

void LayerCache::between_frames() {
  for (Slot& s : _slots)
    if (s.copy.fbo && s.used + IDLE_FRAMES < _frame) _release(s);
  const int w = static_cast<int>(_viewport.x), h = static_cast<int>(_viewport.y);
  for (Slot& s : _slots) {
    if (_wanted <= 0) break;
    if (s.copy.ready(w, h)) continue;
    --_wanted;
    // Counted as shown now, so that it is not let go before the run that wanted it takes it.
    if (s.copy.ensure(w, h)) s.used = _frame;
  }
  _wanted = 0;
}

void LayerCache::clear() {
  for (Slot& s : _slots) _release(s);
  _reserved = false;
  _wanted = 0;
  _last_batches.clear();
  _seen.clear();
  _last_runs.clear();
}

void LayerCache::_use_viewport(Vec2 viewport) {
  const uint64_t generation = GlContext::generation();
  if (viewport.x == _viewport.x && viewport.y == _viewport.y && generation == _generation) return;
  // What the copies hold is of another size, or of a context that is gone: a copy made again
  // starts empty, whatever run it held.
  clear();
  _viewport = viewport;
  _generation = generation;
}

void LayerCache::reserve(Vec2 viewport) {
  _use_viewport(viewport);
  if (_reserved) return;
  _reserved = true;
  for (Slot& s : _slots) s.copy.ensure(static_cast<int>(viewport.x), static_cast<int>(viewport.y));
}

int LayerCache::held() const {
  int n = 0;
  for (const Slot& s : _slots) n += s.copy.fbo != 0;
  return n;
}

bool LayerCache::prepare_slot(int slot) {
  return _slots[slot].copy.ensure(static_cast<int>(_viewport.x), static_cast<int>(_viewport.y));
}

void LayerCache::_fingerprint(const std::vector<BatchInfo>& batches, const std::vector<Vertex>& vertices,
                              const std::vector<ClipBox>& clips, Vec2 viewport,
                              const std::vector<uint32_t>* round_quads) {
  size_t next_round = 0;
  // Each batch's fingerprint, and how many pixels it fills.
  const Shader* standard = Shader::standard().get();
  const double vw = viewport.x, vh = viewport.y;
  _hashes.assign(batches.size(), 0);
  _boxes.assign(batches.size(), Box{});
  _fills.assign(batches.size(), 0.0);
  _quads.states.assign(batches.size(), 0);
  _quads.first.resize(batches.size());
  _quads.count.resize(batches.size());
  const size_t quads = vertices.size() / 4;
  _quads.hashes.assign(quads, 0);
  _quads.boxes.assign(quads, Box{});
  for (size_t i = 0; i < batches.size(); ++i) {
    const BatchInfo& b = batches[i];
    uint64_t h = state_of(b, clips);
    double cx0 = 0, cy0 = 0, cx1 = vw, cy1 = vh;
    if (b.clip >= 0) {
      const ClipBox& c = clips[b.clip];
      cx0 = std::max(cx0, static_cast<double>(c.x));
      cy0 = std::max(cy0, static_cast<double>(c.y));
      cx1 = std::min(cx1, static_cast<double>(c.x + c.w));
      cy1 = std::min(cy1, static_cast<double>(c.y + c.h));
    }
    _quads.states[i] = h;
    _quads.first[i] = b.first_quad;
    _quads.count[i] = b.quad_count;
    double weight = b.shader == standard ? 1.0 : CUSTOM_SHADER_WEIGHT;
    const Vertex* v = vertices.data() + static_cast<size_t>(b.first_quad) * 4;
    const size_t n = static_cast<size_t>(b.quad_count) * 4;
    for (size_t k = 0; k < n; k += 4) {
      Box q;
      uint64_t qh = 0x9E3779B97F4A7C15ull;
      for (size_t j = k; j < k + 4; ++j) {
        uint64_t words[3];
        static_assert(sizeof(Vertex) == 20, "a vertex is five 32-bit words");
        std::memcpy(words, &v[j], 16);
        words[2] = v[j].color;
        qh = mix(mix(mix(qh, words[0]), words[1]), words[2]);
        q.add({v[j].x, v[j].y, v[j].x, v[j].y});
      }
      h = mix(h, qh);
      const uint32_t index32 = b.first_quad + static_cast<uint32_t>(k / 4);
      while (round_quads && next_round < round_quads->size() && (*round_quads)[next_round] < index32) ++next_round;
      if (round_quads && next_round < round_quads->size() && (*round_quads)[next_round] == index32) {
        // The bounds of the inscribed ellipse: its middle and half axes from the corners.
        const Vertex* c = v + k;
        const double mx = (c[0].x + c[2].x) * 0.5, my = (c[0].y + c[2].y) * 0.5;
        const double ax = (c[1].x - c[0].x) * 0.5, ay = (c[1].y - c[0].y) * 0.5;
        const double bx = (c[3].x - c[0].x) * 0.5, by = (c[3].y - c[0].y) * 0.5;
        const double ex = std::sqrt(ax * ax + bx * bx), ey = std::sqrt(ay * ay + by * by);
        q.clip(mx - ex, my - ey, mx + ex, my + ey);
      }
      q.clip(cx0, cy0, cx1, cy1);
      _fills[i] += q.area() * weight;
      if (q.area() > 0) _boxes[i].add(q);
      const size_t index = b.first_quad + k / 4;
      _quads.hashes[index] = qh;
      _quads.boxes[index] = q;
    }
    _hashes[i] = h;
  }
}

bool LayerCache::_apart(const std::vector<size_t>& group, const Box& group_box, size_t b) const {
  if (!group_box.overlaps(_boxes[b])) return true;
  // Quad by quad, up to a point: beyond it the two count as overlapping.
  constexpr size_t MAX_PAIRS = 4096;
  size_t pairs = 0;
  const uint32_t bf = _quads.first[b], bl = bf + _quads.count[b];
  for (size_t g : group) {
    if (!_boxes[g].overlaps(_boxes[b])) continue;
    for (uint32_t q = _quads.first[g]; q < _quads.first[g] + _quads.count[g]; ++q) {
      const Box& qb = _quads.boxes[q];
      if (!qb.overlaps(_boxes[b])) continue;
      for (uint32_t r = bf; r < bl; ++r) {
        if (++pairs > MAX_PAIRS || qb.overlaps(_quads.boxes[r])) return false;
      }
    }
  }
  return true;
}

void LayerCache::_reorder(std::vector<BatchInfo>& batches) {
  const size_t n = batches.size();
  // Movers: batches that changed lately. A batch is known by its state and by how many of that
  // state came before it in the frame; one seen for the first time is no mover (a new scene's
  // first frame keeps its order).
  std::vector<char> mover(n, 0);
  _still.assign(n, 0);
  const std::vector<uint64_t> ids = identities(_quads.states);
  for (size_t i = 0; i < n; ++i) {
    auto [it, fresh] = _seen.try_emplace(ids[i], Seen{_hashes[i], 0, _frame});
    Seen& seen = it->second;
    if (!fresh && seen.hash != _hashes[i]) seen.changed = _frame;
    seen.hash = _hashes[i];
    seen.frame = _frame;
    mover[i] = seen.changed != 0 && seen.changed + MOVER_FRAMES > _frame;
    _still[i] = !mover[i] && _last_batches.count(_hashes[i]);
  }
  for (auto it = _seen.begin(); it != _seen.end();) it = it->second.frame == _frame ? std::next(it) : _seen.erase(it);

  // Movers are carried along, in their order, past each batch after them of the same world or
  // screen that none of their quads overlaps: the pixels come out the same.
  std::vector<size_t> order, carried;
  order.reserve(n);
  Box carried_box;
  auto put_down = [&] {
    order.insert(order.end(), carried.begin(), carried.end());
    carried.clear();
    carried_box = Box{};
  };
  for (size_t i = 0; i < n; ++i) {
    if (!carried.empty() && batches[carried.front()].world != batches[i].world) put_down();
    if (mover[i]) {
      carried.push_back(i);
      carried_box.add(_boxes[i]);
      continue;
    }
    if (!carried.empty() && !_apart(carried, carried_box, i)) put_down();
    order.push_back(i);
  }
  put_down();
  bool same_order = true;
  for (size_t i = 0; i < n && same_order; ++i) same_order = order[i] == i;
  if (same_order) return;

  auto permute = [&](auto& v) {
    auto copy = v;
    for (size_t i = 0; i < n; ++i) v[i] = copy[order[i]];
  };
  permute(batches);
  permute(_hashes);
  permute(_boxes);
  permute(_fills);
  permute(_quads.states);
  permute(_quads.first);
  permute(_quads.count);
  permute(_still);
}

std::vector<LayerCache::Step> LayerCache::plan(std::vector<BatchInfo>& batches,
                                               const std::vector<Vertex>& vertices,
                                               const std::vector<ClipBox>& clips, Vec2 viewport,
                                               uint32_t clear_rgba, Vec2 shake,
                                               const std::vector<uint32_t>* round_quads) {
  ++_frame;
  _shown = _drawn = 0;
  _fingerprint(batches, vertices, clips, viewport, round_quads);
  std::vector<Step> steps;
  if (!_enabled || batches.empty()) {
    if (!batches.empty()) steps.push_back({0, batches.size()});
    return steps;
  }
  _use_viewport(viewport);
  _reorder(batches);
  const double vw = viewport.x, vh = viewport.y;
  const std::vector<uint64_t>& hashes = _hashes;
  const std::vector<Box>& boxes = _boxes;
  const std::vector<double>& fills = _fills;

  // Runs of still batches: drawn the same way the frame before, and no movers.
  std::vector<RunInfo> runs;
  for (size_t i = 0; i < batches.size();) {
    if (!_still[i]) {
      ++i;
      continue;
    }
    // A run from the first batch on is copied over the clear colour, the others over nothing.
    RunInfo r{i, i, i == 0 ? mix(0xC0FFEEull, clear_rgba) : 0x7EA5ull, {}, 0.0};
    const bool world = batches[i].world;
    for (; i < batches.size() && _still[i] && batches[i].world == world; ++i) {
      r.hash = mix(r.hash, hashes[i]);
      r.box.add(boxes[i]);
      r.fill += fills[i];
    }
    r.last = i;
    r.box.clip(0, 0, vw, vh);
    double area = r.box.area();
    if (area >= vw * vh * MIN_VIEWPORT_SHARE && r.fill >= area * MIN_OVERDRAW) runs.push_back(r);
  }

  // Which runs get a copy: the ones that have one, then the ones seen the frame before.
  std::vector<int> slot_of(runs.size(), -1);
  std::vector<bool> fresh(runs.size(), false);
  for (size_t r = 0; r < runs.size(); ++r)
    for (int s = 0; s < MAX_SLOTS; ++s)
      if (_slots[s].run == runs[r].hash && _slots[s].used != _frame) {
        slot_of[r] = s;
        _slots[s].used = _frame;
        break;
      }
  const bool shaking = shake.x != 0.0 || shake.y != 0.0;
  bool ready[MAX_SLOTS];  // the slot holds pixels of the viewport's size
  for (int s = 0; s < MAX_SLOTS; ++s) ready[s] = _slots[s].copy.ready(static_cast<int>(vw), static_cast<int>(vh));
  _wanted = 0;
  bool claimed[MAX_SLOTS] = {};  // by a run that waits for its copy to be made
  for (size_t r = 0; r < runs.size(); ++r) {
    if (slot_of[r] >= 0 || !_last_runs.count(runs[r].hash)) continue;
    if (shaking && batches[runs[r].first].world) continue;  // it would be drawn moved
    // The slot shown longest ago, one with pixels before one without.
    int best = -1;
    for (int s = 0; s < MAX_SLOTS; ++s) {
      if (_slots[s].used == _frame || claimed[s]) continue;
      if (best < 0 || (ready[s] != ready[best] ? ready[s] : _slots[s].used < _slots[best].used)) best = s;
    }
    if (best < 0) break;
    if (!ready[best]) {
      // Made between frames (`between_frames`); the run is drawn directly until then.
      claimed[best] = true;
      ++_wanted;
      continue;
    }
    _slots[best].run = runs[r].hash;
    _slots[best].opaque = runs[r].first == 0;
    _slots[best].used = _frame;
    slot_of[r] = best;
    fresh[r] = true;
  }

  size_t next = 0;
  for (size_t r = 0; r < runs.size(); ++r) {
    if (slot_of[r] < 0 || !prepare_slot(slot_of[r])) {
      if (slot_of[r] >= 0) _slots[slot_of[r]].run = 0;
      continue;
    }
    if (runs[r].first > next) steps.push_back({next, runs[r].first});
    Step s;
    s.first = runs[r].first;
    s.last = runs[r].last;
    s.slot = slot_of[r];
    s.render = fresh[r];
    s.opaque = runs[r].first == 0;
    s.x0 = static_cast<int>(std::floor(runs[r].box.x0));
    s.y0 = static_cast<int>(std::floor(runs[r].box.y0));
    s.x1 = static_cast<int>(std::ceil(runs[r].box.x1));
    s.y1 = static_cast<int>(std::ceil(runs[r].box.y1));
    if (batches[s.first].world) {
      s.dx = static_cast<int>(shake.x);
      s.dy = static_cast<int>(shake.y);
    }
    steps.push_back(s);
    next = runs[r].last;
    ++_shown;
    if (s.render) ++_drawn;
  }
  if (next < batches.size()) steps.push_back({next, batches.size()});

  _last_batches.clear();
  _last_batches.insert(hashes.begin(), hashes.end());
  _last_runs.clear();
  for (const RunInfo& r : runs) _last_runs.insert(r.hash);
  return steps;
}

}  // namespace engine
