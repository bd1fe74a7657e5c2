// LayerCache: runs of draw calls that have not changed since the last frame are drawn once into
// an offscreen copy and then shown from it, as one quad, for as long as they stay the same. A
// software rasteriser pays for every pixel of every layer every frame: a backdrop of several
// full-screen pictures (some with the dither shader, which leaves the rasteriser's fast path)
// that stands still then costs one copy a frame instead.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Shader;
struct Vertex;
struct ClipBox;

/// A viewport-sized texture to draw into and to show: RGBA, sampled at the nearest texel.
struct OffscreenCopy {
  unsigned fbo = 0, tex = 0;
  int width = 0, height = 0;
  uint64_t generation = 0;
  /// Makes the framebuffer at this size unless it is there already; false when it cannot be
  /// made. The bound framebuffer stays bound.
  bool ensure(int width, int height);
  /// Whether the framebuffer is there at this size, in the current context.
  bool ready(int width, int height) const;
  /// Deletes the GL objects (unless their context is gone).
  void release();
};

/// Which batches of a frame to draw from cached copies, and the copies themselves.
class LayerCache {
 public:
  /// What the cache needs to know of one batch of quads.
  struct BatchInfo {
    unsigned texture;
    uint64_t texture_serial;  // tells apart textures that had the same GL name at other times
    Shader* shader;
    int clip;
    uint32_t first_quad;
    uint32_t quad_count;
    bool world;  // seen through the camera: moved by its shake (see `plan`)
  };

  /// A rectangle of viewport pixels, top-left origin (empty when x1 <= x0 or y1 <= y0).
  struct Box {
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    void add(const Box& b);
    void clip(double cx0, double cy0, double cx1, double cy1);
    double area() const { return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0.0; }
    bool empty() const { return !(x1 > x0 && y1 > y0); }
    bool overlaps(const Box& b) const { return b.x0 < x1 && x0 < b.x1 && b.y0 < y1 && y0 < b.y1; }
  };

  /// A frame's quads batch by batch, for telling what changed inside a batch that changed.
  struct Quads {
    std::vector<uint64_t> states;        // each batch's state (texture, shader, clip)
    std::vector<uint32_t> first, count;  // each batch's quads
    std::vector<uint64_t> hashes;        // each quad's fingerprint, by the frame's quad index
    std::vector<Box> boxes;              // and the pixels it covers
  };

  /// One piece of the frame: batches [first, last) drawn as they are, or shown from a copy.
  struct Step {
    size_t first = 0, last = 0;
    int slot = -1;          // the copy, or -1 to draw the batches directly
    bool render = false;    // the copy must be drawn (again) from the batches first
    bool opaque = false;    // the copy starts from the clear colour: show it without blending
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the pixels it covers, top-left origin
    int dx = 0, dy = 0;     // where the copy is shown, moved by the camera's shake
  };

  /// Folds `v` into the fingerprint `h` (also for other keys of what a frame shows).
  static uint64_t mix(uint64_t h, uint64_t v);
  /// A batch's fingerprint of its state alone: texture, shader, clip box, world or screen.
  static uint64_t state_of(const BatchInfo& batch, const std::vector<ClipBox>& clips);
  /// What tells batches apart from one frame to the next: each one's state with the number of
  /// batches of that state before it (the third batch of a texture is the third the frame
  /// before too).
  static std::vector<uint64_t> identities(const std::vector<uint64_t>& states);

  /// How many copies are kept at most (each is a viewport of RGBA pixels).
  static constexpr int MAX_SLOTS = 3;
  /// A copy not shown for this many frames lets its pixels go (`between_frames`); it is made
  /// again, between two frames, when a run needs it (a match shows one copy: each of the others
  /// would hold 3.5 MiB for nothing).
  static constexpr uint64_t IDLE_FRAMES = 180;
  /// A batch that changed counts as a mover for this many frames: one that changes every few
  /// frames (a cloud on whole pixels) keeps its place in the drawing order meanwhile.
  static constexpr uint64_t MOVER_FRAMES = 60;

  LayerCache() = default;
  ~LayerCache();
  LayerCache(const LayerCache&) = delete;
  LayerCache& operator=(const LayerCache&) = delete;

  /// Whether runs are cached at all (off: every step draws directly).
  void set_enabled(bool on);
  bool enabled() const { return _enabled; }

  /// Splits a frame into steps. A run of batches is shown from a copy when every batch in it
  /// was drawn the same way in the frame before (and is not a mover, below), the run itself was
  /// there the frame before (so what changes every frame never costs an extra copy) and its
  /// pixels cost more to draw than to copy. A run is all of the world or none of it. The world's
  /// batches are given unshaken and are drawn moved by `shake` (whole pixels): a run of them that
  /// has a copy is shown moved by it, and while the camera shakes no new copy of the world is
  /// made.
  ///
  /// A mover is a batch that changed in one of the last `MOVER_FRAMES` frames. Movers are taken
  /// later in `batches`, past the batches after them that none of their quads overlaps (of the
  /// same world or screen), so that the still runs on either side join: the sun turning between
  /// the sky and the skyline leaves one copy of both, not two. The frame looks the same.
  ///
  /// `round_quads` (in order) are quads whose pictures lie within the ellipses inscribed in
  /// them: each covers the bounds of its ellipse, not of its corners.
  std::vector<Step> plan(std::vector<BatchInfo>& batches, const std::vector<Vertex>& vertices,
                         const std::vector<ClipBox>& clips, Vec2 viewport, uint32_t clear_rgba,
                         Vec2 shake = {}, const std::vector<uint32_t>* round_quads = nullptr);

  /// Each batch's fingerprint and the pixels it covers, as the last `plan` found them (also
  /// when copies are off).
  const std::vector<uint64_t>& batch_hashes() const { return _hashes; }
  const std::vector<Box>& batch_boxes() const { return _boxes; }
  /// Each batch's fingerprint of its state alone (texture, shader, clip) and its quads, each
  /// quad's fingerprint of its vertices with the pixels it covers.
  const Quads& quads() const { return _quads; }

  /// The framebuffer and the texture of a copy (made on first use by `prepare_slot`).
  unsigned framebuffer(int slot) const { return _slots[slot].copy.fbo; }
  unsigned texture(int slot) const { return _slots[slot].copy.tex; }
  /// Makes sure a slot's framebuffer exists at the viewport's size; false when it cannot be
  /// made (the step then draws directly).
  bool prepare_slot(int slot);
  /// Makes every slot's copy at this viewport size, at the first frame of a size (a new size
  /// forgets them all first, as `plan` would); later frames make them only when a run needs one.
  void reserve(Vec2 viewport);
  /// How many copies hold pixels now.
  int held() const;
  /// Lets go of the copies not shown for `IDLE_FRAMES` frames, and makes the ones the last frame
  /// wanted and had none for. Called between frames, not inside one: a software driver clears a
  /// new copy's pixels and hands a copy's pixels back to the system at once, a few milliseconds
  /// of the calling thread either way. A run that wanted a copy is drawn directly until then.
  void between_frames();

  /// Copies shown from the cache, and copies drawn, in the last frame.
  int shown() const { return _shown; }
  int drawn() const { return _drawn; }

  /// Forgets every copy (the GL objects go too).
  void clear();

 private:
  struct Slot {
    uint64_t run = 0;  // the run it holds (0: none)
    bool opaque = false;
    uint64_t used = 0;  // the last frame it was shown
    OffscreenCopy copy;
  };
  void _release(Slot& s);
  void _use_viewport(Vec2 viewport);  // forgets every copy when the size or the context changes
  void _fingerprint(const std::vector<BatchInfo>& batches, const std::vector<Vertex>& vertices,
                    const std::vector<ClipBox>& clips, Vec2 viewport, const std::vector<uint32_t>* round_quads);
  // Finds the movers and the still batches, and takes the movers later (see `plan`); the
  // fingerprints follow the batches.
  void _reorder(std::vector<BatchInfo>& batches);
  // Whether no quad of the batches in `group` overlaps a quad of batch `b`.
  bool _apart(const std::vector<size_t>& group, const Box& group_box, size_t b) const;

  bool _enabled = true;
  bool _reserved = false;  // the copies were made for the viewport's size
  int _wanted = 0;         // copies the last frame had no slot with pixels for
  Slot _slots[MAX_SLOTS];
  std::unordered_set<uint64_t> _last_batches;  // the batch hashes of the frame before
  // What was last seen of each batch, by its state and how many batches of that state came
  // before it: the fingerprint, the frame it last changed in (0: never), the frame it was seen.
  struct Seen {
    uint64_t hash = 0, changed = 0, frame = 0;
  };
  std::unordered_map<uint64_t, Seen> _seen;
  std::vector<char> _still;  // each batch: the same as the frame before and not a mover
  std::unordered_set<uint64_t> _last_runs;     // the run hashes of the frame before
  std::vector<uint64_t> _hashes;
  std::vector<Box> _boxes;
  std::vector<double> _fills;
  Quads _quads;
  uint64_t _frame = 0;
  Vec2 _viewport;
  uint64_t _generation = 0;  // the GL context the copies were made in
  int _shown = 0, _drawn = 0;
};

}  // namespace engine
