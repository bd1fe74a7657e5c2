// RenderBatcher: collects the frame's quads into one vertex buffer and groups them into draw
// calls by texture, shader and clip rectangle, keeping their order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/frame_damage.h"
#include "engine/render/layer_cache.h"

namespace engine {

class Shader;

/// A vertex as the GPU reads it: position in viewport pixels, texture coordinates, and the tint
/// as premultiplied 8-bit RGBA.
struct Vertex {
  float x, y;
  float u, v;
  uint32_t color;
};

/// A clip rectangle in viewport pixels (top-left origin).
struct ClipBox {
  int x = 0, y = 0, w = 0, h = 0;
};

/// Batches quads and draws them with as few GL calls as their order allows.
class RenderBatcher {
 public:
  RenderBatcher();
  ~RenderBatcher();
  RenderBatcher(const RenderBatcher&) = delete;
  RenderBatcher& operator=(const RenderBatcher&) = delete;

  /// Starts a frame for a viewport of this size; the clip table starts empty.
  void begin(Vec2 viewport);
  /// Adds a clip rectangle and returns its index for `set_state`.
  int add_clip(ClipBox box);
  /// The clip rectangle of an index.
  const ClipBox& clip(int index) const { return _clips[index]; }
  /// Sets texture, shader and clip (-1: none) for the quads that follow. `texture_serial`
  /// tells this texture apart from others that had the same GL name before. `world`: the quads
  /// are the world's, seen through the camera (see `set_camera_shift`).
  void set_state(unsigned texture, Shader* shader, int clip, uint64_t texture_serial = 0, bool world = false) {
    _texture = texture;
    _texture_serial = texture_serial;
    _shader = shader;
    _clip = clip;
    _world = world;
  }
  /// Moves the quads given as the world's (`set_state`) by this many whole pixels when they are
  /// drawn: the camera's shake. Their layers' copies are shown moved alike (see LayerCache).
  void set_camera_shift(Vec2 shift) { _shift = shift; }
  /// Room for one quad's four vertices (corners in order top-left, top-right, bottom-right,
  /// bottom-left); valid until the next call.
  Vertex* add_quad();
  /// Tells that the last quad's picture lies within the ellipse inscribed in it (a round
  /// picture): turned, it changes no pixel outside that ellipse's bounds.
  void mark_round() { _round_quads.push_back(static_cast<uint32_t>(_vertices.size() / 4 - 1)); }
  /// Uploads the vertices and issues the draw calls into the bound framebuffer, which has
  /// been cleared to `clear`. Runs that stand still are shown from the layer cache.
  ///
  /// A quad that moved by less than `HOLD_DISTANCE` pixels since the last frame, and is the
  /// same otherwise, is drawn where it was drawn then, for up to `HOLD_FRAMES` frames in a row:
  /// what breathes or bobs by a tenth of a pixel a frame changes the picture every few frames,
  /// not every frame (a software rasteriser fills each change). With the layer cache off, every
  /// quad is drawn where it is.
  void flush(Color clear = Color(0, 0, 0, 1));
  static constexpr float HOLD_DISTANCE = 0.25f;
  static constexpr uint8_t HOLD_FRAMES = 15;

  /// The copies of unchanged runs of draw calls.
  LayerCache& layer_cache() { return _layers; }
  /// How the last frame was drawn (straight to the screen, or into the screen's copy), and how
  /// many pixels of it were drawn again.
  FrameDamage::Mode last_mode() const { return _last_mode; }
  double last_damage() const { return _last_damage; }
  /// The rectangles the last frame drew again, in viewport pixels (when drawn by damage).
  const std::vector<LayerCache::Box>& last_rects() const { return _last_rects; }
  /// Whether the bound framebuffer keeps its pixels from one flush to the next (a kept back
  /// buffer): frames are then drawn by damage straight into it, without a copy of the screen.
  void set_screen_kept(bool kept);

  /// Draw calls of the last flush.
  int draw_calls() const { return _last_calls; }
  /// Quads of the last flush.
  int quads() const { return _last_quads; }

 private:
  using Batch = LayerCache::BatchInfo;
  struct Bound {
    unsigned texture = 0;
    Shader* shader = nullptr;
    int scissor_on = -1;  // -1: not known yet
    ClipBox scissor;
    unsigned vao = 0;
  };
  // A batch's quads that reach into one damaged rectangle: a range of the pass indices.
  struct PassRange {
    uint32_t first = 0, count = 0;
  };
  void _ensure_indices(size_t quads);
  // Quads that moved by less than `HOLD_DISTANCE` since the last frame are drawn where they
  // were drawn then (see flush).
  void _hold_small_moves();
  // Gathers, rectangle by rectangle, the quads of the directly drawn batches that reach into it,
  // and uploads their indices.
  void _gather_passes(const std::vector<const LayerCache::Box*>& passes, const std::vector<LayerCache::Step>& steps);
  void _bind_vao(Bound& bound, unsigned vao);
  // Draws batches [first, last); with `within` (pass number `pass`), only inside it and only the
  // quads that reach into it.
  void _draw(size_t first, size_t last, Bound& bound, const LayerCache::Box* within, size_t pass = 0);
  void _show_copy(const LayerCache::Step& step, uint32_t quad, Bound& bound, const LayerCache::Box* within);
  void _show_texture(unsigned tex, const LayerCache::Step& step, uint32_t quad, Bound& bound,
                     const LayerCache::Box* within);
  // Draws a layer's batches into its copy; leaves its framebuffer bound.
  void _draw_layer(const LayerCache::Step& step, Color clear, Bound& bound);
  // Shows the screen's copy whole on `screen` (bound on return).
  void _show_screen_copy(unsigned screen, uint32_t quad, Bound& bound);
  // Copies framebuffer `from` into `to` whole (a copy of rows, no drawing); leaves `to` bound.
  void _blit(unsigned from, unsigned to, Bound& bound);
  void _scissor(Bound& bound, const LayerCache::Box* box);

  Vec2 _viewport;
  std::vector<Vertex> _vertices;
  std::vector<Batch> _batches;
  std::vector<ClipBox> _clips;
  std::vector<uint32_t> _round_quads;  // in order
  unsigned _texture = 0;
  uint64_t _texture_serial = 0;
  bool _world = false;
  Vec2 _shift, _last_shift;
  Shader* _shader = nullptr;
  int _clip = -1;
  unsigned _vao = 0, _vbo = 0, _ibo = 0;
  size_t _index_quads = 0;
  // The same vertices with the frame's own indices: each damaged rectangle's quads.
  unsigned _pass_vao = 0, _pass_ibo = 0;
  std::vector<uint32_t> _pass_indices;
  std::vector<PassRange> _pass_ranges;  // pass by pass, batch by batch
  int _last_calls = 0;
  int _last_quads = 0;
  LayerCache _layers;
  FrameDamage _damage;
  OffscreenCopy _screen_copy;  // the screen as last drawn, when frames are drawn by damage
  FrameDamage::Mode _last_mode = FrameDamage::Mode::DIRECT;
  double _last_damage = 0.0;
  std::vector<LayerCache::Box> _last_rects;
  bool _screen_kept = false;
  // The last frame's batches and quads as drawn (before the shake), and how many frames in a row
  // each quad was held where it had been drawn.
  std::vector<Batch> _drawn_batches;
  std::vector<uint64_t> _drawn_ids;  // their identities (LayerCache::identities)
  std::vector<Vertex> _drawn_vertices;
  std::vector<uint8_t> _held_frames;
};

}  // namespace engine
