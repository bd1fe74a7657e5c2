// FrameDamage: the damaged rectangles between frames and how they are merged.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/frame_damage.h"
#include "engine/render/layer_cache.h"

using namespace engine;
using Box = FrameDamage::Box;
using Mode = FrameDamage::Mode;

namespace {
constexpr Vec2 VIEW{100, 100};

bool contains(const Box& outer, const Box& inner) {
  return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}

bool covered(const std::vector<Box>& rects, const Box& b) {
  for (const Box& r : rects)
    if (contains(r, b)) return true;
  return false;
}
}  // namespace

TEST(FrameDamage, MergingKeepsEveryBoxInsideAtMostTheAllowedRectangles) {
  struct Case {
    const char* what;
    std::vector<Box> in;
    size_t max;
    size_t expected;
  };
  const std::vector<Case> cases = {
      {"boxes that mostly overlap become one", {{0, 0, 10, 10}, {2, 2, 12, 12}}, 6, 1},
      {"boxes that overlap a corner stay two", {{0, 0, 10, 10}, {8, 8, 18, 18}}, 6, 2},
      {"far apart boxes stay apart", {{0, 0, 5, 5}, {90, 90, 95, 95}}, 6, 2},
      {"empty boxes go", {{0, 0, 5, 5}, {10, 10, 10, 20}, {}}, 6, 1},
      {"too many are merged down",
       {{0, 0, 2, 2}, {10, 0, 12, 2}, {20, 0, 22, 2}, {30, 0, 32, 2}, {40, 0, 42, 2}, {50, 0, 52, 2},
        {60, 0, 62, 2}, {70, 0, 72, 2}},
       3, 3},
  };
  for (const Case& c : cases) {
    std::vector<Box> out = FrameDamage::merge(c.in, c.max);
    EXPECT_EQ(out.size(), c.expected) << c.what;
    for (const Box& b : c.in)
      if (!b.empty()) {
        EXPECT_TRUE(covered(out, b)) << c.what;
      }
  }
}

TEST(FrameDamage, AFrameIsDrawnWholeUntilTheCopyIsCurrentThenWhereItChanged) {
  FrameDamage d;
  std::vector<uint64_t> h = {1, 2, 3};
  std::vector<Box> b = {{0, 0, 100, 100}, {10, 10, 20, 20}, {50, 50, 60, 60}};
  EXPECT_EQ(d.update(h, b, VIEW, 7).mode, Mode::DIRECT);  // nothing to compare with
  EXPECT_EQ(d.update(h, b, VIEW, 7).mode, Mode::FULL);    // the copy is made
  FrameDamage::Result same = d.update(h, b, VIEW, 7);
  EXPECT_EQ(same.mode, Mode::RECTS);
  EXPECT_TRUE(same.rects.empty());

  // Batch 2 moves: the new fingerprint damages where it was and where it is.
  std::vector<uint64_t> moved = {1, 4, 3};
  std::vector<Box> moved_boxes = {{0, 0, 100, 100}, {14, 10, 24, 20}, {50, 50, 60, 60}};
  FrameDamage::Result r = d.update(moved, moved_boxes, VIEW, 7);
  ASSERT_EQ(r.mode, Mode::RECTS);
  EXPECT_TRUE(covered(r.rects, {10, 10, 24, 20}));
  EXPECT_FALSE(covered(r.rects, {50, 50, 60, 60}));

  // Two batches swap places: their boxes are drawn again.
  FrameDamage::Result swapped = d.update({1, 3, 4}, {b[0], b[2], moved_boxes[1]}, VIEW, 7);
  ASSERT_EQ(swapped.mode, Mode::RECTS);
  EXPECT_FALSE(swapped.rects.empty());

  // A new key (another viewport or clear colour), or a change over most of the screen.
  EXPECT_EQ(d.update({1, 3, 4}, {b[0], b[2], moved_boxes[1]}, VIEW, 8).mode, Mode::DIRECT);
  d.update({1, 3, 4}, {b[0], b[2], moved_boxes[1]}, VIEW, 8);
  EXPECT_EQ(d.update({9, 3, 4}, {b[0], b[2], moved_boxes[1]}, VIEW, 8).mode, Mode::DIRECT);
}

TEST(FrameDamage, ABatchThatChangedDamagesOnlyItsQuadsThatChanged) {
  // A background, then one batch of two figures apart; one figure moves.
  auto frame = [](Box moving, uint64_t state) {
    FrameDamage::Quads q;
    q.states = {10, state};
    q.first = {0, 1};
    q.count = {1, 2};
    q.hashes = {100, 200, static_cast<uint64_t>(moving.x0) * 1000 + static_cast<uint64_t>(state)};
    q.boxes = {{0, 0, 100, 100}, {0, 0, 10, 10}, moving};
    return q;
  };
  auto update = [](FrameDamage& d, const FrameDamage::Quads& q) {
    Box batch = q.boxes[1];
    batch.add(q.boxes[2]);
    return d.update({1, q.hashes[2] * 7}, {q.boxes[0], batch}, VIEW, 7, &q);
  };
  FrameDamage d;
  update(d, frame({30, 0, 40, 10}, 11));
  update(d, frame({30, 0, 40, 10}, 11));
  FrameDamage::Result r = update(d, frame({32, 0, 42, 10}, 11));
  ASSERT_EQ(r.mode, Mode::RECTS);
  EXPECT_TRUE(covered(r.rects, {30, 0, 42, 10}));
  EXPECT_FALSE(covered(r.rects, {0, 0, 10, 10})) << "the figure that stood still";

  // Another texture for the batch: it is drawn again whole.
  r = update(d, frame({32, 0, 42, 10}, 12));
  ASSERT_EQ(r.mode, Mode::RECTS);
  EXPECT_TRUE(covered(r.rects, {0, 0, 10, 10}));
  EXPECT_TRUE(covered(r.rects, {32, 0, 42, 10}));
}

TEST(FrameDamage, ABatchWithManyQuadsChangedDamagesTheirBoxWhole) {
  // A cloud of sparks, every one of them moving: one box around them all, not one each.
  auto sparks = [](double dx) {
    FrameDamage::Quads q;
    q.states = {10, 11};
    q.first = {0, 1};
    q.count = {1, 40};
    q.hashes = {100};
    q.boxes = {{0, 0, 100, 100}};
    for (int i = 0; i < 40; ++i) {
      q.hashes.push_back(static_cast<uint64_t>(1000 + i + dx * 100));
      q.boxes.push_back({10 + i + dx, 10, 11 + i + dx, 11});
    }
    return q;
  };
  auto update = [](FrameDamage& d, const FrameDamage::Quads& q) {
    Box all;
    for (size_t i = 1; i < q.boxes.size(); ++i) all.add(q.boxes[i]);
    return d.update({1, q.hashes[1]}, {q.boxes[0], all}, VIEW, 7, &q);
  };
  FrameDamage d;
  update(d, sparks(0));
  update(d, sparks(0));
  FrameDamage::Result r = update(d, sparks(1));
  ASSERT_EQ(r.mode, Mode::RECTS);
  EXPECT_TRUE(covered(r.rects, {10, 10, 51, 11}));
}

TEST(FrameDamage, ManyQuadsChangedInPlaceDamageEachFigureButScatteredOnesTheirBox) {
  // One batch of parts, in order, each changing in its place from one frame to the next (every
  // figure breathing), or of sparks far apart from each other.
  constexpr Vec2 WIDE{1000, 200};
  auto batch = [](const std::vector<Box>& parts, uint64_t frame) {
    FrameDamage::Quads q;
    q.states = {10, 11};
    q.first = {0, 1};
    q.count = {1, static_cast<uint32_t>(parts.size())};
    q.hashes = {100};
    q.boxes = {{0, 0, 1000, 200}};
    for (size_t i = 0; i < parts.size(); ++i) {
      q.hashes.push_back(1000 + i * 10 + frame);
      q.boxes.push_back(parts[i]);
    }
    return q;
  };
  auto update = [&](FrameDamage& d, const FrameDamage::Quads& q) {
    Box all;
    for (size_t i = 1; i < q.boxes.size(); ++i) all.add(q.boxes[i]);
    return d.update({1, q.hashes[1]}, {q.boxes[0], all}, WIDE, 7, &q);
  };
  auto figures = [](double dy) {
    std::vector<Box> parts;
    for (double x : {20.0, 270.0, 520.0, 770.0})
      for (int p = 0; p < 10; ++p) parts.push_back({x + p * 4, 100 + dy, x + p * 4 + 20, 130 + dy});
    return parts;
  };
  auto figures_part_by_part = [](double dy) {  // every figure's shadow, then every body, ...
    std::vector<Box> parts;
    for (int p = 0; p < 10; ++p)
      for (double x : {20.0, 270.0, 520.0, 770.0}) parts.push_back({x + p * 4, 100 + dy, x + p * 4 + 20, 130 + dy});
    return parts;
  };
  auto sparks = [](double dx) {
    std::vector<Box> parts;
    for (int i = 0; i < 48; ++i) parts.push_back({i * 20.0 + dx, 50, i * 20.0 + dx + 2, 52});
    return parts;
  };
  struct Case {
    const char* what;
    std::vector<Box> (*parts)(double);
    std::vector<Box> damaged;  // each inside one rectangle
    std::vector<Box> kept;     // none inside one
  };
  const std::vector<Case> cases = {
      {"figures breathing", figures, {{20, 100, 76, 131}, {770, 100, 826, 131}}, {{100, 100, 250, 130}}},
      {"figures drawn part by part", figures_part_by_part, {{20, 100, 76, 131}, {770, 100, 826, 131}},
       {{100, 100, 250, 130}}},
      {"scattered sparks", sparks, {{0, 50, 943, 52}}, {}},
  };
  for (const Case& c : cases) {
    FrameDamage d;
    update(d, batch(c.parts(0), 0));
    update(d, batch(c.parts(0), 0));
    FrameDamage::Result r = update(d, batch(c.parts(1), 1));
    ASSERT_EQ(r.mode, Mode::RECTS) << c.what;
    for (const Box& b : c.damaged) EXPECT_TRUE(covered(r.rects, b)) << c.what;
    for (const Box& b : c.kept) EXPECT_FALSE(covered(r.rects, b)) << c.what;
  }
}

TEST(LayerCacheIdentity, ABatchIsKnownByItsStateAndHowManyOfThatStateCameBefore) {
  // What tells a frame's batches apart from those of the frame before: the third batch of a
  // texture is the third of that texture the frame before too, wherever the others went.
  struct Case {
    const char* what;
    std::vector<uint64_t> states;
    std::vector<uint32_t> ordinals;
  };
  const Case cases[] = {
      {"none", {}, {}},
      {"all different", {9, 4, 7}, {0, 0, 0}},
      {"interleaved", {5, 7, 5, 5, 7}, {0, 0, 1, 2, 1}},
      {"all the same", {3, 3, 3, 3}, {0, 1, 2, 3}},
      {"largest and smallest", {~0ull, 0, ~0ull, 0}, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    const std::vector<uint64_t> ids = LayerCache::identities(c.states);
    ASSERT_EQ(ids.size(), c.states.size()) << c.what;
    for (size_t i = 0; i < ids.size(); ++i)
      EXPECT_EQ(ids[i], LayerCache::mix(c.states[i], c.ordinals[i])) << c.what << ", batch " << i;
  }
}
