// FrameDamage: the common subsequence of two frames' batches, the damaged boxes and their merging.
#include "engine/render/frame_damage.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
using Box = LayerCache::Box;

// Beyond this many cells the comparison takes the changed middle as damaged whole instead of
// finding the common batches in it (a frame has a few hundred batches).
constexpr size_t MAX_TABLE = 1 << 18;
// The longest run of changed quads in a batch that is compared quad by quad.
constexpr uint32_t MAX_QUADS_COMPARED = 32;

Box united(const Box& a, const Box& b) {
  Box u = a;
  u.add(b);
  return u;
}

// The pixels a union adds to the two boxes' own (negative when they overlap).
double growth(const Box& a, const Box& b) { return united(a, b).area() - a.area() - b.area(); }

// Whether two boxes overlap or lie at most a few pixels apart (the parts of one figure).
bool near(const Box& a, const Box& b) {
  constexpr double GAP = 16.0;
  return a.x0 <= b.x1 + GAP && b.x0 <= a.x1 + GAP && a.y0 <= b.y1 + GAP && b.y0 <= a.y1 + GAP;
}

// Marks in `old_kept` and `new_kept` the batches that both frames have in the same order.
void common_batches(const uint64_t* a, size_t a_size, const uint64_t* b, size_t b_size,
                    std::vector<bool>& old_kept, std::vector<bool>& new_kept) {
  old_kept.assign(a_size, false);
  new_kept.assign(b_size, false);
  size_t lo = 0;
  while (lo < a_size && lo < b_size && a[lo] == b[lo]) old_kept[lo] = new_kept[lo] = true, ++lo;
  size_t ea = a_size, eb = b_size;
  while (ea > lo && eb > lo && a[ea - 1] == b[eb - 1]) old_kept[--ea] = new_kept[--eb] = true;
  const size_t n = ea - lo, m = eb - lo;
  if (n == 0 || m == 0 || n * m > MAX_TABLE) return;
  // Longest common subsequence of the middles: len[i][j] for the suffixes a[lo+i..], b[lo+j..].
  std::vector<uint16_t> len((n + 1) * (m + 1), 0);
  auto at = [&](size_t i, size_t j) -> uint16_t& { return len[i * (m + 1) + j]; };
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      at(i, j) = a[lo + i] == b[lo + j] ? static_cast<uint16_t>(at(i + 1, j + 1) + 1)
                                        : std::max(at(i + 1, j), at(i, j + 1));
  for (size_t i = 0, j = 0; i < n && j < m;) {
    if (a[lo + i] == b[lo + j]) {
      old_kept[lo + i] = new_kept[lo + j] = true;
      ++i, ++j;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      ++i;
    } else {
      ++j;
    }
  }
}
}  // namespace

void FrameDamage::_damage_quads(size_t old_batch, size_t new_batch, const Quads& now, std::vector<Box>& damaged) {
  const uint32_t of = _quads.first[old_batch], oc = _quads.count[old_batch];
  const uint32_t nf = now.first[new_batch], nc = now.count[new_batch];
  const uint64_t* a = _quads.hashes.data() + of;
  const uint64_t* b = now.hashes.data() + nf;
  // The quads both have at the start and at the end stay; a short middle is compared quad by
  // quad.
  uint32_t lo = 0, ea = oc, eb = nc;
  while (lo < oc && lo < nc && a[lo] == b[lo]) ++lo;
  while (ea > lo && eb > lo && a[ea - 1] == b[eb - 1]) --ea, --eb;
  if (ea - lo > MAX_QUADS_COMPARED || eb - lo > MAX_QUADS_COMPARED) {
    const Box* old_boxes = _quads.boxes.data() + of;
    const Box* new_boxes = now.boxes.data() + nf;
    // A long middle of as many quads as before (every figure breathing) is compared place by
    // place; its quads come figure by figure, so neighbours that overlap fold into one box.
    if (ea - lo == eb - lo && _damage_in_place(a, b, old_boxes, new_boxes, lo, ea, damaged)) return;
    // A cloud of sparks, all moving, damages its box whole: hundreds of little boxes would cost
    // more than drawing it.
    Box all;
    for (uint32_t k = lo; k < ea; ++k) all.add(old_boxes[k]);
    for (uint32_t k = lo; k < eb; ++k) all.add(new_boxes[k]);
    if (!all.empty()) damaged.push_back(all);
    return;
  }
  std::vector<bool> old_kept, new_kept;
  common_batches(a + lo, ea - lo, b + lo, eb - lo, old_kept, new_kept);
  for (uint32_t k = lo; k < ea; ++k)
    if (!old_kept[k - lo]) damaged.push_back(_quads.boxes[of + k]);
  for (uint32_t k = lo; k < eb; ++k)
    if (!new_kept[k - lo]) damaged.push_back(now.boxes[nf + k]);
}

bool FrameDamage::_damage_in_place(const uint64_t* a, const uint64_t* b, const Box* old_boxes, const Box* new_boxes,
                                   uint32_t from, uint32_t to, std::vector<Box>& damaged) {
  // Each changed quad folds into a box near it, the latest first: figures drawn one after the
  // other fold into one box each, and so do figures drawn part by part across all of them
  // (every shadow, then every body).
  const size_t start = damaged.size();
  auto add = [&](const Box& box) {
    if (box.empty()) return true;
    for (size_t i = damaged.size(); i-- > start;)
      if (near(damaged[i], box)) {
        damaged[i].add(box);
        return true;
      }
    damaged.push_back(box);
    return damaged.size() - start <= MAX_QUADS_COMPARED;
  };
  for (uint32_t k = from; k < to; ++k) {
    if (a[k] == b[k]) continue;
    if (!add(old_boxes[k]) || !add(new_boxes[k])) {
      damaged.resize(start);
      return false;
    }
  }
  return true;
}

void FrameDamage::reset() {
  _have_last = false;
  _copy_current = false;
  _have_quads = false;
  _hashes.clear();
  _boxes.clear();
}

std::vector<LayerCache::Box> FrameDamage::merge(std::vector<Box> rects, size_t max) {
  rects.erase(std::remove_if(rects.begin(), rects.end(), [](const Box& b) { return b.empty(); }),
              rects.end());
  // A first pass in order of the left edge folds each box into a rectangle it overlaps or
  // nearly touches, so the pairwise pass below has few left.
  std::sort(rects.begin(), rects.end(), [](const Box& a, const Box& b) { return a.x0 < b.x0; });
  std::vector<Box> out;
  for (const Box& r : rects) {
    bool folded = false;
    for (Box& o : out)
      if (growth(o, r) <= 0.0) {
        o.add(r);
        folded = true;
        break;
      }
    if (!folded) out.push_back(r);
  }
  while (out.size() > 1) {
    size_t bi = 0, bj = 1;
    double best = growth(out[0], out[1]);
    for (size_t i = 0; i < out.size(); ++i)
      for (size_t j = i + 1; j < out.size(); ++j)
        if (double g = growth(out[i], out[j]); g < best) best = g, bi = i, bj = j;
    if (out.size() <= max && best > 0.0) break;
    out[bi].add(out[bj]);
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(bj));
  }
  return out;
}

FrameDamage::Result FrameDamage::update(const std::vector<uint64_t>& hashes, const std::vector<Box>& boxes,
                                        Vec2 viewport, uint64_t key, const Quads* quads) {
  Result res;
  const double area = viewport.x * viewport.y;
  bool everything = !_have_last || key != _key || area <= 0.0;
  std::vector<Box> damaged;
  if (!everything) {
    std::vector<bool> old_kept, new_kept;
    common_batches(_hashes.data(), _hashes.size(), hashes.data(), hashes.size(), old_kept, new_kept);
    // Between two batches that both frames have, the batches that changed. A batch that
    // changed into one of the same texture, shader and clip (a batch of several figures, one of
    // them moving) damages only the quads that changed in it; the others damage their boxes.
    const bool by_quads = quads && _have_quads;
    for (size_t i = 0, j = 0; i < _hashes.size() || j < hashes.size(); ++i, ++j) {
      size_t k = i, l = j;
      while (i < _hashes.size() && !old_kept[i]) ++i;
      while (j < hashes.size() && !new_kept[j]) ++j;
      while (by_quads && k < i && l < j) {  // old [k, i) and new [l, j) changed: pair them in order
        if (_quads.states[k] == quads->states[l]) {
          _damage_quads(k++, l++, *quads, damaged);
        } else if (std::find(quads->states.begin() + static_cast<std::ptrdiff_t>(l) + 1,
                             quads->states.begin() + static_cast<std::ptrdiff_t>(j),
                             _quads.states[k]) != quads->states.begin() + static_cast<std::ptrdiff_t>(j)) {
          damaged.push_back(boxes[l++]);  // new, before the old one's counterpart
        } else {
          damaged.push_back(_boxes[k++]);  // gone
        }
      }
      for (; k < i; ++k) damaged.push_back(_boxes[k]);
      for (; l < j; ++l) damaged.push_back(boxes[l]);
    }
    // Whole pixels, one more on each side: a filtered edge never reaches past it.
    for (Box& b : damaged) {
      b.x0 = std::max(0.0, std::floor(b.x0) - 1.0);
      b.y0 = std::max(0.0, std::floor(b.y0) - 1.0);
      b.x1 = std::min(viewport.x, std::ceil(b.x1) + 1.0);
      b.y1 = std::min(viewport.y, std::ceil(b.y1) + 1.0);
    }
    res.rects = merge(std::move(damaged), MAX_RECTS);
    double covered = 0.0;
    for (const Box& r : res.rects) covered += r.area();
    everything = covered > area * MAX_SHARE;
  }
  _hashes = hashes;
  _boxes = boxes;
  _have_quads = quads != nullptr;
  if (quads) _quads = *quads;
  _key = key;
  _have_last = true;
  if (everything) {
    res.mode = Mode::DIRECT;
    res.rects.clear();
    _copy_current = _screen_kept;
  } else if (!_copy_current) {
    res.mode = Mode::FULL;
    res.rects.clear();
    _copy_current = true;
  } else {
    res.mode = Mode::RECTS;
  }
  return res;
}

}  // namespace engine
