// FrameDamage: which pixels of a frame can differ from the frame before. The frame is drawn into
// an offscreen copy of the screen, and only the damaged rectangles of it are drawn again; the
// copy is then shown whole. A software rasteriser thus fills the backdrop, the skyline and the
// figures that stand still once, not sixty times a second.
//
// A pixel keeps its colour when the batches that cover it are the same, in the same order, as
// the frame before. The batches common to both frames in order are their longest common
// subsequence (of batch fingerprints); every other batch, old or new, damages the pixels it
// covers. Two batches that swap places are not both in it, so their overlap is drawn again.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/layer_cache.h"

namespace engine {

/// The damaged rectangles between one frame and the next.
class FrameDamage {
 public:
  using Box = LayerCache::Box;

  /// How a frame is drawn.
  enum class Mode {
    DIRECT,  // straight to the screen, as if there were no copy (most of it changed)
    FULL,    // all of it into the copy, which is then shown (the copy is new or out of date)
    RECTS,   // only `rects` into the copy, which is then shown
  };
  struct Result {
    Mode mode = Mode::DIRECT;
    std::vector<Box> rects;  // whole pixels, inside the viewport
  };

  /// At most this many rectangles: more are merged into fewer, larger ones.
  static constexpr int MAX_RECTS = 6;
  /// A frame whose damage covers more than this share of the viewport is drawn directly.
  static constexpr double MAX_SHARE = 0.5;

  /// A frame's quads batch by batch.
  using Quads = LayerCache::Quads;

  /// Compares this frame's batches (fingerprints and the pixels they cover, in drawing order)
  /// with the last frame's. `key` stands for everything else that shows: the viewport size, the
  /// clear colour, the GL context; a new key damages everything.
  ///
  /// With `quads`, a batch that changed into one of the same state damages only its quads that
  /// changed (compared the same way), not its whole box.
  Result update(const std::vector<uint64_t>& hashes, const std::vector<Box>& boxes, Vec2 viewport,
                uint64_t key, const Quads* quads = nullptr);
  /// Forgets the last frame (the next one is drawn directly or in full).
  void reset();
  /// Whether the screen itself keeps its pixels between frames (a kept back buffer, drawn into
  /// by damage): a frame drawn straight to it then leaves it current.
  void set_screen_kept(bool kept) { _screen_kept = kept; }

  /// Merges rectangles until at most `max` are left, always the pair whose union adds the
  /// fewest pixels; a pair whose union has no more pixels than the two (they overlap enough)
  /// is merged whatever their number.
  static std::vector<Box> merge(std::vector<Box> rects, size_t max);

 private:
  void _damage_quads(size_t old_batch, size_t new_batch, const Quads& now, std::vector<Box>& damaged);
  // Damages the quads in [from, to) that differ from the quad in the same place the frame
  // before, folded into few boxes; false (and nothing added) when they spread into too many.
  static bool _damage_in_place(const uint64_t* a, const uint64_t* b, const Box* old_boxes, const Box* new_boxes,
                               uint32_t from, uint32_t to, std::vector<Box>& damaged);

  std::vector<uint64_t> _hashes;
  std::vector<Box> _boxes;
  Quads _quads;  // the last frame's
  bool _have_quads = false;
  uint64_t _key = 0;
  bool _have_last = false;
  bool _copy_current = false;  // the copy holds the last frame
  bool _screen_kept = false;
};

}  // namespace engine
