// The renderer on an offscreen framebuffer: exact colours at chosen pixels for draw order,
// tints, mirroring, clipping, the camera, screen layers, alpha edges, panels, nine-part images,
// the dither material and screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/render/camera_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/color_rect.h"
#include "engine/render/layer_cache.h"
#include "engine/render/material.h"
#include "engine/render/nine_patch_rect.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_batcher.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_layer.h"
#include "engine/render/screenshot_taker.h"
#include "engine/render/sprite.h"
#include "offscreen_gl.h"

using namespace engine;

namespace {
constexpr int SIZE = 64;
constexpr uint32_t BLACK = 0x000000ffu, RED = 0xff0000ffu, GREEN = 0x00ff00ffu, BLUE = 0x0000ffffu,
                   WHITE = 0xffffffffu;

std::unique_ptr<ColorRect> rect(Color c, Rect2 r = {0, 0, SIZE, SIZE}, int z = 0) {
  auto n = std::make_unique<ColorRect>();
  n->set_position(r.position);
  n->set_size(r.size);
  n->set_color(c);
  n->set_z_index(z);
  return n;
}

std::string hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", v);
  return buf;
}

// The largest difference of any channel of any pixel between two frames of the view's size.
int worst_difference(const Image& a, const Image& b) {
  int worst = 0;
  for (size_t i = 0; i < static_cast<size_t>(SIZE * SIZE * 4); ++i)
    worst = std::max(worst, std::abs(a.data()[i] - b.data()[i]));
  return worst;
}

// A node whose draw hook runs a function (the way UI widgets draw).
class HookNode : public DrawNode {
 public:
  explicit HookNode(std::function<void(Canvas&)> fn) : _fn(std::move(fn)) {}
  void draw(Canvas& c) override { _fn(c); }

 private:
  std::function<void(Canvas&)> _fn;
};
}  // namespace

class RenderPixels : public OffscreenGl<SIZE> {
 protected:
  void SetUp() override {
    OffscreenGl::SetUp();
    if (HasFatalFailure()) return;
    renderer = std::make_unique<Renderer>();
    target = std::make_unique<RenderTarget>(SIZE, SIZE);
    ASSERT_TRUE(target->ok());
  }
  void TearDown() override {
    target.reset();
    renderer.reset();
  }
  Image draw(SceneTree& t) {
    renderer->render_to(t.root(), *target);
    return target->read();
  }
  Image draw() { return draw(tree); }

  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<RenderTarget> target;
  SceneTree tree;
};

TEST_F(RenderPixels, DrawOrderRelativeAbsoluteAndTreeOrder) {
  struct Case {
    const char* what;
    std::function<void(Node*)> build;
    uint32_t expect;
  };
  const Case cases[] = {
      {"relative orders add up: 5 - 3 lies under 3",
       [](Node* root) {
         auto parent = std::make_unique<Node2D>();
         parent->set_z_index(5);
         parent->add(rect(Color(1, 0, 0), {0, 0, SIZE, SIZE}, -3));
         root->add(std::move(parent));
         root->add(rect(Color(0, 1, 0), {0, 0, SIZE, SIZE}, 3));
       },
       GREEN},
      {"relative orders add up: 5 - 1 lies over 3",
       [](Node* root) {
         auto parent = std::make_unique<Node2D>();
         parent->set_z_index(5);
         parent->add(rect(Color(1, 0, 0), {0, 0, SIZE, SIZE}, -1));
         root->add(std::move(parent));
         root->add(rect(Color(0, 1, 0), {0, 0, SIZE, SIZE}, 3));
       },
       RED},
      {"an absolute order ignores the parent's",
       [](Node* root) {
         auto parent = std::make_unique<Node2D>();
         parent->set_z_index(100);
         auto child = rect(Color(1, 0, 0), {0, 0, SIZE, SIZE}, 1);
         child->set_z_as_relative(false);
         parent->add(std::move(child));
         root->add(std::move(parent));
         root->add(rect(Color(0, 1, 0), {0, 0, SIZE, SIZE}, 2));
       },
       GREEN},
      {"equal orders: a child draws over its parent",
       [](Node* root) { root->add(rect(Color(1, 0, 0)))->add(rect(Color(0, 1, 0))); },
       GREEN},
      {"equal orders: a later sibling draws over an earlier one and its children",
       [](Node* root) {
         root->add(rect(Color(1, 0, 0)))->add(rect(Color(0, 1, 0)));
         root->add(rect(Color(0, 0, 1)));
       },
       BLUE},
      {"a lower order draws first whatever the tree order",
       [](Node* root) {
         root->add(rect(Color(0, 0, 1), {0, 0, SIZE, SIZE}, 1));
         root->add(rect(Color(1, 0, 0), {0, 0, SIZE, SIZE}, -1000));
       },
       BLUE},
  };
  for (const Case& c : cases) {
    SceneTree t;
    c.build(t.root());
    EXPECT_EQ(hex(draw(t).pixel_rgba8(32, 32)), hex(c.expect)) << c.what;
  }
}

TEST_F(RenderPixels, TintsMultiplyDownTheTreeAndSelfTintStaysOwn) {
  auto parent = rect(Color(1, 1, 1), {0, 0, 32, SIZE});
  parent->set_modulate(Color(1, 0.5, 1));
  parent->set_self_modulate(Color(0, 1, 1));  // only the parent's own rectangle
  auto child = rect(Color(1, 1, 1), {32, 0, 32, SIZE});
  child->set_self_modulate(Color(0.5, 1, 1));
  child->add(rect(Color(1, 1, 1), {0, 32, 32, 32}));  // under the child: parent tint only
  parent->add(std::move(child));
  tree.root()->add(std::move(parent));
  Image img = draw();
  EXPECT_EQ(hex(img.pixel_rgba8(10, 10)), hex(0x0080ffffu));  // white × (1,.5,1) × (0,1,1)
  EXPECT_EQ(hex(img.pixel_rgba8(40, 10)), hex(0x8080ffffu));  // white × (1,.5,1) × (.5,1,1)
  EXPECT_EQ(hex(img.pixel_rgba8(40, 40)), hex(0xff80ffffu));  // white × (1,.5,1)
}

TEST_F(RenderPixels, NegativeScaleMirrorsASprite) {
  Image two(2, 1);
  two.set_pixel(0, 0, Color(1, 0, 0));
  two.set_pixel(1, 0, Color(0, 1, 0));
  auto tex = Texture::create(two, {.mipmaps = false, .filter = false});
  for (double sx : {1.0, -1.0}) {
    SceneTree t;
    auto s = std::make_unique<Sprite>();
    s->set_texture(tex);
    s->set_position({32, 32});
    s->set_scale({16 * sx, 16});
    t.root()->add(std::move(s));
    Image img = draw(t);
    EXPECT_EQ(hex(img.pixel_rgba8(20, 32)), hex(sx > 0 ? RED : GREEN)) << "scale x " << sx;
    EXPECT_EQ(hex(img.pixel_rgba8(44, 32)), hex(sx > 0 ? GREEN : RED)) << "scale x " << sx;
    EXPECT_EQ(hex(img.pixel_rgba8(32, 20)), hex(BLACK)) << "one texel is 16 pixels high";
  }
}

TEST_F(RenderPixels, UncentredSpritesHangFromTheirCornerPlusOffset) {
  auto s = std::make_unique<Sprite>();
  s->set_texture(Texture::create(Image(2, 2, Color(1, 1, 1)), {.mipmaps = false, .filter = false}));
  s->set_centered(false);
  s->set_offset({1, 1});
  s->set_position({16, 16});
  s->set_scale({8, 8});  // covers 24..40
  tree.root()->add(std::move(s));
  Image img = draw();
  EXPECT_EQ(hex(img.pixel_rgba8(24, 24)), hex(WHITE));
  EXPECT_EQ(hex(img.pixel_rgba8(39, 39)), hex(WHITE));
  EXPECT_EQ(hex(img.pixel_rgba8(23, 30)), hex(BLACK));
  EXPECT_EQ(hex(img.pixel_rgba8(40, 30)), hex(BLACK));
}

TEST_F(RenderPixels, QuadsShareDrawCallsUntilTextureOrMaterialChange) {
  auto a = Texture::create(Image(4, 4, Color(1, 0, 0)));
  auto b = Texture::create(Image(4, 4, Color(0, 1, 0)));
  auto add = [&](std::shared_ptr<Texture> tex, std::shared_ptr<Material> mat = nullptr) {
    auto s = std::make_unique<Sprite>();
    s->set_texture(std::move(tex));
    s->set_material(std::move(mat));
    s->set_position({32, 32});
    tree.root()->add(std::move(s));
  };
  renderer->set_layer_cache(false);  // counts the frame's own draw calls, no copies
  for (int i = 0; i < 50; ++i) add(a);
  renderer->render_to(tree.root(), *target);
  EXPECT_EQ(renderer->quads(), 50);
  EXPECT_EQ(renderer->draw_calls(), 1);
  add(b);
  add(b, Material::load("shaders/dither"));
  add(a);
  renderer->render_to(tree.root(), *target);
  EXPECT_EQ(renderer->draw_calls(), 4);
}

// Runs of drawing that stand still are shown from copies; what moves between and above them is
// drawn as before. Every frame must look as it does without the copies (within the rounding of
// blending the copy as a whole).
TEST_F(RenderPixels, StillRunsAreShownFromCopiesAndLookTheSame) {
  // A mover between two still runs splits them, unless none of its quads overlaps the later
  // run: it is then drawn after that run, and the two runs join into one copy. One that moves
  // only every few frames stays a mover in between.
  struct Case {
    const char* what;
    double between_y;
    int period;  // frames between its moves, after the first two
    int copies;
  };
  const Case cases[] = {
      {"the mover apart from the veil goes after it", 8, 1, 1},
      {"the mover over the veil keeps its place", 28, 1, 2},
      {"a mover that rests between moves stays after the veil", 8, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneTree t;
    t.root()->add(rect(Color(0, 0, 1), {0, 0, SIZE, SIZE}, 0));
    auto dithered = rect(Color(1, 0, 0, 0.5), {0, 0, SIZE / 2, SIZE}, 1);
    dithered->set_material(Material::load("shaders/dither"));
    t.root()->add(std::move(dithered));
    ColorRect* between = t.root()->add(rect(Color(0, 1, 0), {0, c.between_y, 8, 8}, 2));
    // A picture of its own: quads of one texture in a row are one batch, and the cache tells
    // batches apart, so the plain rectangles above and below would make it one with the movers.
    auto veil = std::make_unique<Sprite>();
    veil->set_texture(Texture::create(Image(4, 4, Color(1, 1, 1, 0.25))));
    veil->set_centered(false);
    veil->set_position({0, SIZE / 2});
    veil->set_scale({SIZE / 4.0, SIZE / 8.0});
    veil->set_z_index(3);
    t.root()->add(std::move(veil));
    ColorRect* above = t.root()->add(rect(Color(0, 0, 0, 0.5), {0, 40, 6, 6}, 4));
    auto place = [&](int frame) {
      const int moves = frame <= 2 ? frame : 2 + (frame - 2) / c.period;
      between->set_position({4.0 * moves, c.between_y});
      above->set_position({SIZE - 6 - 3.0 * frame, 40});
    };
    constexpr int FRAMES = 12;
    renderer = std::make_unique<Renderer>();
    std::vector<Image> cached;
    for (int f = 0; f < FRAMES; ++f) {
      place(f);
      cached.push_back(draw(t));
      // Frame 0 knows nothing; in frame 1 the still runs are there for the first time; in
      // frame 2 they are copied, and from then on the copies are shown.
      EXPECT_EQ(renderer->layer_copies_shown(), f >= 2 ? c.copies : 0) << "frame " << f;
      EXPECT_EQ(renderer->layer_copies_drawn(), f == 2 ? c.copies : 0) << "frame " << f;
    }
    renderer->set_layer_cache(false);
    for (int f = 0; f < FRAMES; ++f) {
      place(f);
      Image direct = draw(t);
      EXPECT_EQ(renderer->layer_copies_shown(), 0);
      int worst = 0;
      for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
          for (int ch = 0; ch < 4; ++ch) {
            int a = cached[f].data()[(y * SIZE + x) * 4 + ch], b = direct.data()[(y * SIZE + x) * 4 + ch];
            worst = std::max(worst, std::abs(a - b));
          }
      EXPECT_LE(worst, 1) << "frame " << f;
    }
  }
}

TEST_F(RenderPixels, CopiesNotShownForAWhileLetTheirPixelsGoAndComeBackBetweenFramesWhenNeeded) {
  ColorRect* ground = tree.root()->add(rect(Color(0, 0, 1), {0, 0, SIZE, SIZE}, 0));
  auto dithered = rect(Color(1, 0, 0, 0.5), {0, 0, SIZE / 2, SIZE}, 1);
  dithered->set_material(Material::load("shaders/dither"));
  ColorRect* veil = tree.root()->add(std::move(dithered));
  ColorRect* mover = tree.root()->add(rect(Color(0, 1, 0), {0, 8, 8, 8}, 2));
  int frame = 0;
  auto frames = [&](uint64_t n, bool shown = true) {
    Image last;
    for (uint64_t i = 0; i < n; ++i, ++frame) {
      mover->set_position({static_cast<double>(frame % 40), 8});
      last = draw();
      if (shown) renderer->after_frame();  // as the installed renderer does once it is shown
    }
    return last;
  };
  frames(3);
  EXPECT_EQ(renderer->layer_copies_held(), LayerCache::MAX_SLOTS);  // all made with the first frame
  ASSERT_EQ(renderer->layer_copies_shown(), 1);
  // Not inside a frame: the driver gives their memory back then, a millisecond or two of work.
  frames(LayerCache::IDLE_FRAMES + 2, false);
  EXPECT_EQ(renderer->layer_copies_held(), LayerCache::MAX_SLOTS) << "let go between frames only";
  renderer->after_frame();
  EXPECT_EQ(renderer->layer_copies_shown(), 1);
  EXPECT_EQ(renderer->layer_copies_held(), 1);  // the ones never shown went
  ground->set_visible(false);
  veil->set_visible(false);
  frames(LayerCache::IDLE_FRAMES + 2);
  EXPECT_EQ(renderer->layer_copies_held(), 0);
  ground->set_visible(true);
  veil->set_visible(true);
  // Made again between frames too: the frame that wants the copy draws the run directly.
  frames(2);  // a run not seen the frame before gets no copy
  frames(1, false);
  EXPECT_EQ(renderer->layer_copies_shown(), 0);
  EXPECT_EQ(renderer->layer_copies_held(), 0) << "made between frames only";
  renderer->after_frame();
  EXPECT_EQ(renderer->layer_copies_held(), 1);
  Image cached = frames(1);
  EXPECT_EQ(renderer->layer_copies_shown(), 1);
  EXPECT_EQ(renderer->layer_copies_held(), 1);
  renderer->set_layer_cache(false);
  --frame;  // the same frame, drawn directly
  Image direct = frames(1);
  int worst = 0;
  for (size_t i = 0; i < static_cast<size_t>(SIZE * SIZE * 4); ++i)
    worst = std::max(worst, std::abs(cached.data()[i] - direct.data()[i]));
  EXPECT_LE(worst, 1);
}

// Frames drawn again only where they changed look like frames drawn whole, through moves,
// swaps of draw order, things that go and come back, tints and a new clear colour: drawn into
// the screen's copy, or straight into a screen that keeps its pixels.
class RenderDamagePixels : public RenderPixels, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(ScreenCopiedOrKept, RenderDamagePixels, ::testing::Values(false, true));

TEST_P(RenderDamagePixels, FramesDrawnWhereTheyChangedLookLikeFramesDrawnWhole) {
  renderer->set_screen_kept(GetParam());
  tree.root()->add(rect(Color(0.2, 0.3, 0.4), {0, 0, SIZE, SIZE}, 0));
  auto square = [&](Color c, Vec2 at, int z) {
    auto s = std::make_unique<Sprite>();
    s->set_texture(Texture::create(Image(4, 4, c)));
    s->set_centered(false);
    s->set_position(at);
    s->set_scale({4, 4});
    s->set_z_index(z);
    return tree.root()->add(std::move(s));
  };
  Sprite* a = square(Color(1, 0, 0, 0.8), {4, 4}, 1);
  Sprite* b = square(Color(0, 1, 0, 0.6), {12, 12}, 2);  // overlaps a
  Sprite* c = square(Color(0, 0, 1), {40, 40}, 3);
  // Two of one texture: one batch, of which one quad moves.
  Sprite* d = square(Color(1, 1, 0), {2, 48}, 4);
  auto e_node = std::make_unique<Sprite>();
  e_node->set_texture(d->texture());
  e_node->set_centered(false);
  e_node->set_position({48, 2});
  e_node->set_scale({4, 4});
  e_node->set_z_index(4);
  Sprite* e = tree.root()->add(std::move(e_node));
  using Step = std::function<void()>;
  const std::vector<Step> steps = {
      [] {},
      [] {},
      [&] { c->set_position({42, 40}); },
      [&] {  // a goes over b: the same two pictures in the other order
        a->set_z_index(2);
        b->set_z_index(1);
      },
      [&] { b->set_visible(false); },
      [] {},
      [&] { b->set_visible(true); },
      [&] { c->set_modulate({1, 1, 1, 0.5}); },
      [&] { renderer->set_clear_color({1, 0, 1, 1}); },
      [] {},
      [&] { a->set_position({30, 2}); },
      [&] { e->set_position({50, 4}); },
      [&] { d->set_visible(false); },
      [&] { e->set_position({20, 30}); },
  };
  std::vector<Image> frames;
  int by_damage = 0;
  for (const Step& step : steps) {
    step();
    frames.push_back(draw());
    by_damage += renderer->drew_by_damage();
    if (renderer->drew_by_damage()) {
      EXPECT_LT(renderer->redrawn_pixels(), SIZE * SIZE / 2.0);
    }
  }
  EXPECT_GE(by_damage, 5);
  // The same steps again from the start, every frame drawn whole.
  a->set_position({4, 4});
  a->set_z_index(1);
  b->set_z_index(2);
  c->set_position({40, 40});
  c->set_modulate({1, 1, 1, 1});
  d->set_visible(true);
  e->set_position({48, 2});
  renderer->set_clear_color({0, 0, 0, 1});
  renderer->set_layer_cache(false);
  for (size_t f = 0; f < steps.size(); ++f) {
    steps[f]();
    Image whole = draw();
    EXPECT_FALSE(renderer->drew_by_damage());
    int worst = 0;
    for (size_t i = 0; i < static_cast<size_t>(SIZE * SIZE * 4); ++i)
      worst = std::max(worst, std::abs(frames[f].data()[i] - whole.data()[i]));
    EXPECT_LE(worst, 1) << "frame " << f;
  }
}

TEST_F(RenderPixels, ASnappingNodeLandsOnWholePixelsAndChangesNothingUntilItGetsThere) {
  renderer->set_screen_kept(true);
  tree.root()->add(rect(Color(0.2, 0.3, 0.4), {0, 0, SIZE, SIZE}, 0));
  auto drifter = std::make_unique<Node2D>();
  drifter->set_snaps_to_pixels(true);
  Node2D* snapped = tree.root()->add(std::move(drifter));
  auto picture = std::make_unique<Sprite>();  // a soft picture: any fraction of a pixel would show
  Image soft(4, 4, Color(1, 1, 1, 1));
  for (int i = 0; i < 4; ++i) soft.set_pixel(i, 0, Color(1, 0.5, 0, 0.5));
  picture->set_texture(Texture::create(std::move(soft)));
  picture->set_centered(false);
  picture->set_position({1, 1});
  picture->set_scale({3, 3});
  snapped->add(std::move(picture));
  // The same picture at whole pixels, unsnapped, in a tree of its own.
  auto at_whole = [&](Vec2 at) {
    SceneTree t;
    t.root()->add(rect(Color(0.2, 0.3, 0.4), {0, 0, SIZE, SIZE}, 0));
    auto s = std::make_unique<Sprite>();
    s->set_texture(static_cast<Sprite*>(snapped->children().front().get())->texture());
    s->set_centered(false);
    s->set_position(at + Vec2{1, 1});
    s->set_scale({3, 3});
    t.root()->add(std::move(s));
    Renderer r;
    r.set_layer_cache(false);
    r.render_to(t.root(), *target);
    return target->read();
  };
  struct Step {
    double x;     // where the drifter is
    double shown;  // the whole pixel it shows at
    bool changed;  // whether the frame changed from the one before
  };
  const Step steps[] = {{10.3, 10, true}, {10.3, 10, false}, {10.3, 10, false}, {10.45, 10, false},
                        {10.6, 11, true}, {11.2, 11, false}, {12.5, 13, true}, {9.49, 9, true}};
  for (const Step& st : steps) {
    SCOPED_TRACE("at " + std::to_string(st.x));
    snapped->set_position({st.x, 20.25});
    Image got = draw();
    if (renderer->drew_by_damage()) {
      EXPECT_EQ(renderer->redrawn_pixels() > 0, st.changed);
    }
    Image want = at_whole({st.shown, 20});
    int worst = 0;
    for (size_t i = 0; i < static_cast<size_t>(SIZE * SIZE * 4); ++i)
      worst = std::max(worst, std::abs(got.data()[i] - want.data()[i]));
    EXPECT_EQ(worst, 0);
  }
}

TEST_F(RenderPixels, ASnappingNodeThatTurnsIsDrawnAtAnglesThatMoveItsCornersByWholePixels) {
  Image ramp(4, 4, Color(1, 1, 1, 1));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) ramp.set_pixel(i, j, Color(i / 3.0, 1.0 - j / 3.0, 0.5, 1));
  std::shared_ptr<Texture> texture = Texture::create(std::move(ramp));
  auto scene = [&](SceneTree& t, bool snaps) {
    t.root()->add(rect(Color(0.2, 0.3, 0.4), {0, 0, SIZE, SIZE}, 0));
    auto s = std::make_unique<Sprite>();
    s->set_texture(texture);
    s->set_position({32, 32});
    s->set_scale({3, 3});
    s->set_snaps_to_pixels(snaps);
    return t.root()->add(std::move(s));
  };
  // Its corners lie 3 * sqrt(8) pixels from its middle: one pixel along their circle is this angle.
  const double step = 1.0 / (3.0 * std::sqrt(8.0));
  struct Step {
    double angle;  // how far it has turned
    int shown;     // the steps it is drawn at
    bool changed;  // whether the frame changed from the one before
  };
  const Step steps[] = {{0.0, 0, true},   {0.0, 0, false},  {0.0, 0, false}, {0.05, 0, false},
                        {0.07, 1, true},  {0.15, 1, false}, {0.2, 2, true},  {-0.3, -3, true}};
  std::vector<Image> wanted;
  {
    SceneTree t;
    Sprite* s = scene(t, false);
    Renderer r;
    r.set_layer_cache(false);
    for (const Step& st : steps) {
      s->set_rotation(st.shown * step);
      r.render_to(t.root(), *target);
      wanted.push_back(target->read());
    }
  }
  renderer->set_screen_kept(true);
  Sprite* turner = scene(tree, true);
  for (size_t f = 0; f < std::size(steps); ++f) {
    SCOPED_TRACE("at " + std::to_string(steps[f].angle));
    turner->set_rotation(steps[f].angle);
    Image got = draw();
    if (renderer->drew_by_damage()) {
      EXPECT_EQ(renderer->redrawn_pixels() > 0, steps[f].changed);
    }
    EXPECT_LE(worst_difference(got, wanted[f]), 1);
  }
}

TEST_F(RenderPixels, ASnappingNodeMirroredOrOnItsSideStaysSquareToThePixels) {
  // A mirrored basis points half a turn away: counted from an upright basis, that angle lies
  // between two steps and the picture would be drawn a little askew.
  Image ramp(4, 4, Color(1, 1, 1, 1));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) ramp.set_pixel(i, j, Color(i / 3.0, 1.0 - j / 3.0, 0.5, 1));
  std::shared_ptr<Texture> texture = Texture::create(std::move(ramp));
  struct Case {
    const char* what;
    Vec2 scale;
    double rotation;
  };
  const Case cases[] = {{"mirrored", {-3, 3}, 0.0},
                        {"upside down", {3, 3}, TAU / 2.0},
                        {"on its side", {3, 3}, TAU / 4.0},
                        {"mirrored on its side", {-3, 3}, -TAU / 4.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto drawn = [&](bool snaps) {
      SceneTree t;
      t.root()->add(rect(Color(0.2, 0.3, 0.4), {0, 0, SIZE, SIZE}, 0));
      auto s = std::make_unique<Sprite>();
      s->set_texture(texture);
      s->set_position({32, 32});
      s->set_scale(c.scale);
      s->set_rotation(c.rotation);
      s->set_snaps_to_pixels(snaps);
      t.root()->add(std::move(s));
      Renderer r;
      r.set_layer_cache(false);
      r.render_to(t.root(), *target);
      return target->read();
    };
    EXPECT_EQ(worst_difference(drawn(true), drawn(false)), 0);
  }
}

TEST_F(RenderPixels, APictureWithClearMarginsIsFilledAndDamagedOnlyAsFarAsItsTexelsReach) {
  // A 4 x 4 picture in the middle of 16 x 16 clear texels, drawn at twice its size and moved by
  // a pixel. Without mip levels its quad keeps to the visible texels and one more on each side;
  // the frames are those of the whole quad (drawn with mip levels, which keeps it whole).
  Image picture(16, 16, Color(0, 0, 0, 0));
  for (int y = 6; y < 10; ++y)
    for (int x = 6; x < 10; ++x) picture.set_pixel(x, y, Color(x / 9.0, y / 9.0, 0.5, x == 6 ? 0.5 : 1.0));
  struct Run {
    Image first, moved;
    double redrawn = 0;
  };
  auto run = [&](TextureOptions options) {
    SceneTree t;
    t.root()->add(rect(Color(0.2, 0.3, 0.4), {0, 0, SIZE, SIZE}, 0));
    auto s = std::make_unique<Sprite>();
    s->set_texture(Texture::create(picture, options));
    s->set_position({30, 30});
    s->set_scale({2, 2});
    Sprite* sprite = t.root()->add(std::move(s));
    Renderer r;
    r.set_screen_kept(true);
    Run out;
    r.render_to(t.root(), *target);
    out.first = target->read();
    sprite->set_position({31, 30});
    r.render_to(t.root(), *target);
    out.moved = target->read();
    EXPECT_TRUE(r.drew_by_damage());
    out.redrawn = r.redrawn_pixels();
    return out;
  };
  const Run whole = run({});
  const Run trimmed = run({.mipmaps = false});
  EXPECT_LE(worst_difference(trimmed.first, whole.first), 1);
  EXPECT_LE(worst_difference(trimmed.moved, whole.moved), 1);
  EXPECT_GT(whole.redrawn, 32 * 32) << whole.redrawn;
  // Six texels are twelve pixels, the move one more, and the damage a pixel all round.
  EXPECT_LE(trimmed.redrawn, 15 * 14) << trimmed.redrawn;
  EXPECT_GT(trimmed.redrawn, 0);
}

TEST_F(RenderPixels, ARoundPictureThatTurnsIsDrawnAgainOnlyWithinItsCircle) {
  // A disc on a clear square, 32 pixels across on screen, turning about its middle.
  Image disc(16, 16, Color(0, 0, 0, 0));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (std::hypot(x + 0.5 - 8.0, y + 0.5 - 8.0) < 7.0) disc.set_pixel(x, y, Color(x / 15.0, y / 15.0, 0.5, 1));
  std::shared_ptr<Texture> texture = Texture::create(std::move(disc));
  const double angles[] = {0.0, 0.0, 0.0, 0.5, 0.9, 0.9};
  for (bool round : {true, false}) {
    SCOPED_TRACE(round ? "round" : "square");
    auto scene = [&](SceneTree& t) {
      t.root()->add(rect(Color(0.2, 0.3, 0.4), {0, 0, SIZE, SIZE}, 0));
      auto s = std::make_unique<Sprite>();
      s->set_texture(texture);
      s->set_position({32, 32});
      s->set_scale({2, 2});
      s->set_round(round);
      return t.root()->add(std::move(s));
    };
    std::vector<Image> wanted;
    {
      SceneTree t;
      Sprite* s = scene(t);
      Renderer r;
      r.set_layer_cache(false);
      for (double a : angles) {
        s->set_rotation(a);
        r.render_to(t.root(), *target);
        wanted.push_back(target->read());
      }
    }
    SceneTree t;
    Sprite* turner = scene(t);
    renderer = std::make_unique<Renderer>();
    renderer->set_screen_kept(true);
    for (size_t f = 0; f < std::size(angles); ++f) {
      turner->set_rotation(angles[f]);
      Image got = draw(t);
      if (f == 3 || f == 4) {
        // The circle's box and a pixel round it, against the turned square's box (drawn whole:
        // more than half the screen).
        const double redrawn = renderer->drew_by_damage() ? renderer->redrawn_pixels() : SIZE * SIZE;
        if (round) {
          EXPECT_LE(redrawn, 36.0 * 36.0) << "frame " << f;
        } else {
          EXPECT_GT(redrawn, 40.0 * 40.0) << "frame " << f;
        }
      }
      EXPECT_LE(worst_difference(got, wanted[f]), 1) << "frame " << f;
    }
  }
}

TEST_F(RenderPixels, AQuadThatMovedByLessThanAQuarterPixelIsDrawnWhereItWasForAFewFrames) {
  // A picture that changes from left to right: a tenth of a pixel shows.
  Image ramp(4, 4, Color(1, 1, 1, 1));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) ramp.set_pixel(i, j, Color(i / 3.0, 1.0 - i / 3.0, 0.5, 1));
  std::shared_ptr<Texture> texture = Texture::create(std::move(ramp));
  auto scene = [&](SceneTree& t) {
    t.root()->add(rect(Color(0.2, 0.3, 0.4), {0, 0, SIZE, SIZE}, 0));
    auto s = std::make_unique<Sprite>();
    s->set_texture(texture);
    s->set_centered(false);
    s->set_scale({3, 3});
    return t.root()->add(std::move(s));
  };
  struct Step {
    const char* what;
    double x;      // where the picture is
    double shown;  // where it is drawn
    bool changed;  // whether the frame changed from the one before
    Color tint = Color();
  };
  std::vector<Step> steps = {{"first", 10, 10, true},
                             {"still", 10, 10, false},
                             {"still", 10, 10, false},
                             {"a tenth", 10.1, 10, false},
                             {"a fifth", 10.2, 10, false},
                             {"past a quarter", 10.3, 10.3, true},
                             {"a tenth again", 10.4, 10.3, false},
                             {"a tint with it", 10.45, 10.45, true, Color(1, 0.5, 0.5)},
                             {"a twentieth, tinted", 10.5, 10.45, false, Color(1, 0.5, 0.5)}};
  for (int f = 1; f < RenderBatcher::HOLD_FRAMES; ++f)
    steps.push_back({"resting near", 10.5, 10.45, false, Color(1, 0.5, 0.5)});
  steps.push_back({"held long enough", 10.5, 10.5, true, Color(1, 0.5, 0.5)});
  steps.push_back({"a long way", 30.0, 30.0, true, Color(1, 0.5, 0.5)});

  // Each frame as it should look: drawn whole where the picture is drawn, nothing kept.
  std::vector<Image> wanted;
  {
    SceneTree t;
    Sprite* s = scene(t);
    Renderer r;
    r.set_layer_cache(false);
    for (const Step& st : steps) {
      s->set_position({st.shown, 20});
      s->set_modulate(st.tint);
      r.render_to(t.root(), *target);
      wanted.push_back(target->read());
    }
  }
  renderer->set_screen_kept(true);
  Sprite* mover = scene(tree);
  int by_damage = 0;
  for (size_t f = 0; f < steps.size(); ++f) {
    const Step& st = steps[f];
    SCOPED_TRACE(std::string(st.what) + " at " + std::to_string(st.x));
    mover->set_position({st.x, 20});
    mover->set_modulate(st.tint);
    Image got = draw();
    if (renderer->drew_by_damage()) {
      ++by_damage;
      EXPECT_EQ(renderer->redrawn_pixels() > 0, st.changed);
    }
    EXPECT_LE(worst_difference(got, wanted[f]), 1);
  }
  EXPECT_GE(by_damage, static_cast<int>(steps.size()) - 3);
}

TEST_F(RenderPixels, ACopyIsNotShownForANewTextureWhereAnOldOneWas) {
  auto red = Texture::create(Image(4, 4, Color(1, 0, 0)));
  auto sprite = std::make_unique<Sprite>();
  sprite->set_texture(red);
  sprite->set_centered(false);
  sprite->set_scale({SIZE / 4.0, SIZE / 4.0});
  Sprite* back = tree.root()->add(std::move(sprite));
  ColorRect* mover = tree.root()->add(rect(Color(0, 0, 0), {0, 0, 2, 2}, 1));
  for (int f = 0; f < 4; ++f) {
    mover->set_position({2.0 * f, 0});
    EXPECT_EQ(hex(draw().pixel_rgba8(32, 32)), hex(RED));
  }
  ASSERT_EQ(renderer->layer_copies_shown(), 1);
  // The red texture goes, so its GL name is free for the green one, drawn at the same place.
  back->set_texture(nullptr);
  red.reset();
  back->set_texture(Texture::create(Image(4, 4, Color(0, 1, 0))));
  mover->set_position({20, 0});
  EXPECT_EQ(hex(draw().pixel_rgba8(32, 32)), hex(GREEN));
}

TEST_F(RenderPixels, ATextureUpdatedInPlaceShowsTheNewPixelsAlsoWhereACopyShowedIt) {
  auto tex = Texture::create(Image(4, 4, Color(1, 0, 0)), {.mipmaps = false, .filter = false});
  auto sprite = std::make_unique<Sprite>();
  sprite->set_texture(tex);
  sprite->set_centered(false);
  sprite->set_scale({SIZE / 4.0, SIZE / 4.0});
  tree.root()->add(std::move(sprite));
  ColorRect* mover = tree.root()->add(rect(Color(0, 0, 0), {0, 0, 2, 2}, 1));
  for (int f = 0; f < 4; ++f) {
    mover->set_position({2.0 * f, 0});
    draw();
  }
  ASSERT_EQ(renderer->layer_copies_shown(), 1);
  uint64_t serial = tex->serial();
  tex->update(2, 2, Image(2, 2, Color(0, 0, 1)));  // the lower right quarter turns blue
  EXPECT_NE(tex->serial(), serial);
  EXPECT_EQ(hex(tex->image().pixel_rgba8(3, 3)), hex(BLUE));
  tex->update(3, -1, Image(2, 2, Color(0, 1, 0)));  // clipped: only texel (3, 0) is inside
  mover->set_position({20, 0});
  Image img = draw();
  EXPECT_EQ(hex(img.pixel_rgba8(48, 48)), hex(BLUE));
  EXPECT_EQ(hex(img.pixel_rgba8(16, 48)), hex(RED));
  EXPECT_EQ(hex(img.pixel_rgba8(56, 8)), hex(GREEN));
  EXPECT_EQ(hex(img.pixel_rgba8(40, 8)), hex(RED));
}

TEST_F(RenderPixels, ParticlesWithoutTextureAreColouredSquares) {
  auto e = std::make_unique<ParticleEmitter>();
  ParticleSettings& s = e->settings();
  s.amount = 1;
  s.scale_min = s.scale_max = 10;  // one pixel, ten times
  s.color_ramp = {{0.0, Color(0, 0, 1)}, {1.0, Color(0, 0, 1)}};
  e->set_position({32, 32});
  ParticleEmitter* emitter = tree.root()->add(std::move(e));
  EXPECT_EQ(hex(draw().pixel_rgba8(32, 32)), hex(BLACK)) << "nothing before the batch";
  emitter->emit();
  // Exactly the square's pixels, at a whole pixel and between two: nothing of what it is drawn
  // with shows around it.
  for (Vec2 at : {Vec2(32, 32), Vec2(32.3, 31.6)}) {
    emitter->set_position(at);
    emitter->emit();
    Image img = draw();
    int wrong = 0;
    for (int y = 16; y < 56; ++y)
      for (int x = 16; x < 56; ++x) {
        const bool inside = x + 0.5 >= at.x - 5 && x + 0.5 < at.x + 5 && y + 0.5 >= at.y - 5 && y + 0.5 < at.y + 5;
        if (hex(img.pixel_rgba8(x, y)) != hex(inside ? BLUE : BLACK)) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "at " << at.x << ", " << at.y;
  }
}

TEST_F(RenderPixels, ClippingKeepsChildrenInsideTheRectangle) {
  auto frame = std::make_unique<DrawNode>();
  frame->set_position({4, 4});
  frame->set_clip_children(Rect2(8, 8, 16, 16));  // viewport 12..28
  frame->add(rect(Color(1, 0, 0), {-4, -4, SIZE, SIZE}));
  // A clip inside the clip is cut to the outer one.
  auto inner = std::make_unique<DrawNode>();
  inner->set_clip_children(Rect2(20, 0, 40, 40));  // viewport 24..64, within 12..28
  inner->add(rect(Color(0, 1, 0), {-4, -4, SIZE, SIZE}, 1));
  frame->add(std::move(inner));
  tree.root()->add(std::move(frame));
  // A draw hook clips its own drawing.
  tree.root()->add(std::make_unique<HookNode>([](Canvas& c) {
    c.push_clip({40, 40, 8, 8});
    c.draw_rect({32, 32, 32, 32}, Color(0, 0, 1));
    c.pop_clip();
    c.draw_rect({60, 0, 4, 4}, Color(1, 1, 1));
  }));
  Image img = draw();
  EXPECT_EQ(hex(img.pixel_rgba8(12, 12)), hex(RED));
  EXPECT_EQ(hex(img.pixel_rgba8(23, 27)), hex(RED));
  EXPECT_EQ(hex(img.pixel_rgba8(11, 20)), hex(BLACK));
  EXPECT_EQ(hex(img.pixel_rgba8(20, 28)), hex(BLACK));
  EXPECT_EQ(hex(img.pixel_rgba8(24, 20)), hex(GREEN));
  EXPECT_EQ(hex(img.pixel_rgba8(28, 20)), hex(BLACK));
  EXPECT_EQ(hex(img.pixel_rgba8(40, 40)), hex(BLUE));
  EXPECT_EQ(hex(img.pixel_rgba8(47, 47)), hex(BLUE));
  EXPECT_EQ(hex(img.pixel_rgba8(48, 44)), hex(BLACK));
  EXPECT_EQ(hex(img.pixel_rgba8(62, 1)), hex(WHITE)) << "pop_clip ends the clip";
}

TEST_F(RenderPixels, QuadsInsideTheirClipsBatchAcrossClipsAndTheRestStayCut) {
  // Two clipped frames side by side (the menu's cards): what lies inside each needs no
  // scissor, so it draws in one call with its neighbour; what pokes out is still cut.
  auto frame_at = [&](double x) {
    auto frame = std::make_unique<DrawNode>();
    frame->set_clip_children(Rect2(x, 0, 16, 16));
    frame->add(rect(Color(1, 0, 0), {x + 4, 4, 8, 8}));
    return tree.root()->add(std::move(frame));
  };
  frame_at(0);
  DrawNode* second = frame_at(32);
  renderer->set_layer_cache(false);
  Image img = draw();
  EXPECT_EQ(renderer->draw_calls(), 1);
  EXPECT_EQ(hex(img.pixel_rgba8(6, 6)), hex(RED));
  EXPECT_EQ(hex(img.pixel_rgba8(38, 6)), hex(RED));

  second->add(rect(Color(0, 1, 0), {40, 8, 20, 4}));  // reaches out of its frame (32..48)
  img = draw();
  EXPECT_EQ(renderer->draw_calls(), 2);
  EXPECT_EQ(hex(img.pixel_rgba8(44, 10)), hex(GREEN));
  EXPECT_EQ(hex(img.pixel_rgba8(50, 10)), hex(BLACK)) << "cut at the frame's edge";
}

TEST_F(RenderPixels, CameraZoomsAndOffsetsTheWorldButNotTheScreenLayers) {
  auto cam = std::make_unique<Camera2D>();
  cam->set_position({100, 100});
  cam->set_zoom(2.0);
  Camera2D* camera = tree.root()->add(std::move(cam));
  tree.root()->add(rect(Color(1, 0, 0), {100, 100, 4, 4}));
  auto layer = std::make_unique<ScreenLayer>(3);
  layer->add_child(rect(Color(0, 0, 1), {0, 0, 8, 8}));
  tree.root()->add_child(std::move(layer));
  Image img = draw();
  EXPECT_EQ(renderer->current_camera(), camera);
  EXPECT_EQ(hex(img.pixel_rgba8(32, 32)), hex(RED));
  EXPECT_EQ(hex(img.pixel_rgba8(39, 39)), hex(RED));
  EXPECT_EQ(hex(img.pixel_rgba8(31, 33)), hex(BLACK));
  EXPECT_EQ(hex(img.pixel_rgba8(40, 33)), hex(BLACK));
  EXPECT_EQ(hex(img.pixel_rgba8(4, 4)), hex(BLUE));
  EXPECT_EQ(renderer->window_to_world({36, 40}), Vec2(102, 104));

  camera->set_offset({2, 0});  // the world shifts left by 2 world pixels, 4 on screen
  img = draw();
  EXPECT_EQ(hex(img.pixel_rgba8(28, 32)), hex(RED));
  EXPECT_EQ(hex(img.pixel_rgba8(36, 32)), hex(BLACK));
  EXPECT_EQ(hex(img.pixel_rgba8(4, 4)), hex(BLUE));
}

TEST_F(RenderPixels, AShakenCameraShowsTheWorldsCopiesMovedByWholePixelsAndLeavesTheScreenStill) {
  auto cam = std::make_unique<Camera2D>();
  cam->set_position({SIZE / 2, SIZE / 2});
  Camera2D* camera = tree.root()->add(std::move(cam));
  // A still world (red and green halves under a veil of its own texture, so a run of two
  // batches worth a copy), something that moves in it, and a mark on the screen.
  tree.root()->add(rect(Color(1, 0, 0), {0, 0, SIZE / 2, SIZE}, 0));
  tree.root()->add(rect(Color(0, 1, 0), {SIZE / 2, 0, SIZE / 2, SIZE}, 0));
  auto veil = std::make_unique<Sprite>();
  veil->set_texture(Texture::create(Image(4, 4, Color(1, 1, 1, 0.25))));
  veil->set_centered(false);
  veil->set_scale({SIZE / 4.0, SIZE / 8.0});
  veil->set_z_index(1);
  tree.root()->add(std::move(veil));
  ColorRect* mover = tree.root()->add(rect(Color(0, 0, 0), {0, 40, 4, 4}, 2));
  auto layer = std::make_unique<ScreenLayer>(3);
  layer->add_child(rect(Color(0, 0, 1), {0, 0, 4, 4}));
  tree.root()->add_child(std::move(layer));
  for (int f = 0; f < 4; ++f) {
    mover->set_position({2.0 * f, 40});
    draw();
  }
  ASSERT_EQ(renderer->layer_copies_shown(), 1);

  mover->set_position({20, 40});
  camera->set_offset({2.6, 0});  // the world moves left by three whole pixels
  Image shaken = draw();
  EXPECT_EQ(renderer->layer_copies_shown(), 1);
  EXPECT_EQ(renderer->layer_copies_drawn(), 0) << "the copy is shown moved, not drawn again";
  EXPECT_EQ(hex(shaken.pixel_rgba8(28, 50)), hex(RED));
  EXPECT_EQ(hex(shaken.pixel_rgba8(29, 50)), hex(GREEN));
  EXPECT_EQ(hex(shaken.pixel_rgba8(63, 50)), hex(GREEN)) << "the gap at the edge repeats the world's edge";
  EXPECT_EQ(hex(shaken.pixel_rgba8(1, 1)), hex(BLUE)) << "the screen does not shake";
  EXPECT_EQ(hex(shaken.pixel_rgba8(18, 41)), hex(BLACK)) << "what is drawn directly moves alike";
  EXPECT_EQ(hex(shaken.pixel_rgba8(22, 41)), hex(RED));

  // The same frame drawn without copies, but for the gap, which shows the clear colour then.
  renderer->set_layer_cache(false);
  Image direct = draw();
  int worst = 0;
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE - 3; ++x)
      for (int ch = 0; ch < 4; ++ch)
        worst = std::max(worst, std::abs(shaken.data()[(y * SIZE + x) * 4 + ch] - direct.data()[(y * SIZE + x) * 4 + ch]));
  EXPECT_LE(worst, 1);
  renderer->set_layer_cache(true);

  camera->set_offset({0, 0});
  draw();
  draw();
  Image still = draw();
  EXPECT_EQ(renderer->layer_copies_shown(), 1);
  EXPECT_EQ(hex(still.pixel_rgba8(31, 50)), hex(RED));
  EXPECT_EQ(hex(still.pixel_rgba8(32, 50)), hex(GREEN));
  EXPECT_EQ(hex(still.pixel_rgba8(21, 41)), hex(BLACK));
}

TEST_F(RenderPixels, ScreenLayersDrawByLevelAboveTheWorld) {
  tree.root()->add(rect(Color(1, 1, 1), {0, 0, SIZE, SIZE}, 4000));
  auto high = std::make_unique<ScreenLayer>(5);
  high->add_child(rect(Color(0, 0, 1), {0, 0, 32, SIZE}));
  auto low = std::make_unique<ScreenLayer>(1);
  low->add_child(rect(Color(1, 0, 0), {0, 0, SIZE, 32}, 99));
  auto hidden = std::make_unique<ScreenLayer>(9);
  hidden->set_visible(false);
  hidden->add_child(rect(Color(0, 1, 0)));
  tree.root()->add_child(std::move(high));
  tree.root()->add_child(std::move(low));
  tree.root()->add_child(std::move(hidden));
  Image img = draw();
  EXPECT_EQ(hex(img.pixel_rgba8(10, 10)), hex(BLUE));
  EXPECT_EQ(hex(img.pixel_rgba8(40, 10)), hex(RED));
  EXPECT_EQ(hex(img.pixel_rgba8(40, 40)), hex(WHITE));
}

TEST_F(RenderPixels, HiddenAndTransparentNodesDrawNothing) {
  auto parent = std::make_unique<Node2D>();
  parent->add(rect(Color(1, 0, 0), {0, 0, 32, SIZE}));
  parent->hide();
  tree.root()->add(std::move(parent));
  auto faded = rect(Color(0, 1, 0), {32, 0, 32, SIZE});
  faded->set_modulate(Color(1, 1, 1, 0));
  tree.root()->add(std::move(faded));
  Image img = draw();
  EXPECT_EQ(hex(img.pixel_rgba8(10, 10)), hex(BLACK));
  EXPECT_EQ(hex(img.pixel_rgba8(40, 10)), hex(BLACK));
}

TEST_F(RenderPixels, SoftEdgesOfTexturesHaveNoDarkFringe) {
  // Opaque white fading into transparent black, as rasterised vector art stores its edges,
  // stretched so that filtering blends the two across many pixels.
  Image edge(4, 1, Color(0, 0, 0, 0));
  edge.set_pixel(0, 0, Color(1, 1, 1));
  edge.set_pixel(1, 0, Color(1, 1, 1));
  auto tex = Texture::create(edge, {.mipmaps = false});
  tree.root()->add(rect(Color(1, 1, 1)));
  tree.root()->add(std::make_unique<HookNode>([tex](Canvas& c) { c.draw_texture_rect(*tex, {0, 0, SIZE, SIZE}); }));
  Image img = draw();
  for (int x = 0; x < SIZE; ++x) EXPECT_EQ(hex(img.pixel_rgba8(x, 32)), hex(WHITE)) << "x " << x;
}

TEST_F(RenderPixels, RoundedPanelsAndNinePartImages) {
  auto panel = rect(Color(0, 1, 0), {12, 12, 40, 40});
  panel->set_corner_radius(12);
  tree.root()->add(std::move(panel));
  Image img = draw();
  EXPECT_EQ(hex(img.pixel_rgba8(12, 12)), hex(BLACK)) << "the corner is cut";
  EXPECT_EQ(hex(img.pixel_rgba8(13, 13)), hex(BLACK));
  EXPECT_EQ(hex(img.pixel_rgba8(20, 20)), hex(GREEN)) << "inside the corner's arc";
  EXPECT_GT(img.pixel(12, 32).g, 0.85) << "a straight edge reaches the side";
  EXPECT_EQ(hex(img.pixel_rgba8(11, 32)), hex(BLACK));
  EXPECT_EQ(hex(img.pixel_rgba8(15, 32)), hex(GREEN));
  EXPECT_EQ(hex(img.pixel_rgba8(32, 32)), hex(GREEN));

  // A 6 × 6 image with 2-pixel margins: red corners, green edges, blue middle.
  Image nine(6, 6, Color(0, 0, 1));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      bool ex = x < 2 || x >= 4, ey = y < 2 || y >= 4;
      if (ex || ey) nine.set_pixel(x, y, ex && ey ? Color(1, 0, 0) : Color(0, 1, 0));
    }
  SceneTree t;
  auto box = std::make_unique<NinePatchRect>();
  box->set_texture(Texture::create(nine, {.mipmaps = false, .filter = false}));
  box->set_size({60, 30});
  box->set_margins({2, 2, 2, 2});
  t.root()->add(std::move(box));
  img = draw(t);
  EXPECT_EQ(hex(img.pixel_rgba8(1, 1)), hex(RED)) << "corners keep their size";
  EXPECT_EQ(hex(img.pixel_rgba8(58, 28)), hex(RED));
  EXPECT_EQ(hex(img.pixel_rgba8(2, 2)), hex(BLUE));
  EXPECT_EQ(hex(img.pixel_rgba8(30, 1)), hex(GREEN)) << "edges stretch along";
  EXPECT_EQ(hex(img.pixel_rgba8(1, 15)), hex(GREEN));
  EXPECT_EQ(hex(img.pixel_rgba8(30, 15)), hex(BLUE)) << "the middle stretches both ways";
  EXPECT_EQ(hex(img.pixel_rgba8(30, 31)), hex(BLACK));
}

TEST_F(RenderPixels, TheDitherMaterialBreaksAFlatColourIntoTwoNeighbouringLevels) {
  auto flat = rect(Color(0.5, 0.5, 0.5));
  flat->set_material(Material::load("shaders/dither"));
  tree.root()->add(std::move(flat));
  Image img = draw();
  std::set<int> levels;
  double sum = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      Color p = img.pixel(x, y);
      int v = static_cast<int>(std::lround(p.r * 255));
      EXPECT_EQ(p.r, p.g);
      levels.insert(v);
      sum += v;
    }
  ASSERT_EQ(levels.size(), 2u) << "the two levels next to the colour";
  EXPECT_LT(*levels.begin(), 128);
  EXPECT_GT(*levels.rbegin(), 128);
  EXPECT_LE(*levels.rbegin() - *levels.begin(), 32) << "neighbouring levels";
  EXPECT_NEAR(sum / 256, 128, 1.5) << "the pattern keeps the colour on average";
}

// An ordered pattern holds each of its 64 thresholds once in every 8 x 8 block of the screen: a
// flat grey then lifts exactly as many pixels of each block to the upper level as thresholds lie
// past its fraction between the two levels.
TEST_F(RenderPixels, EveryBlockOfTheDitherHoldsEachThresholdOnce) {
  for (int grey : {128, 100, 77, 200, 9}) {
    SCOPED_TRACE(grey);
    SceneTree t;
    auto flat = rect(Color(grey / 255.0, grey / 255.0, grey / 255.0));
    flat->set_material(Material::load("shaders/dither"));
    t.root()->add(std::move(flat));
    Image img = draw(t);
    const double x = grey * 15.0 / 255.0;  // the grey in levels
    int expected = 0;
    for (int v = 0; v < 64; ++v)
      if (std::floor(x + (v + 0.5) / 64.0) > std::floor(x)) ++expected;
    for (int by = 0; by < 32; by += 8)
      for (int bx = 0; bx < 32; bx += 8) {
        int upper = 0;
        for (int y = by; y < by + 8; ++y)
          for (int px = bx; px < bx + 8; ++px)
            if (img.pixel_rgba8(px, y) >> 24 > static_cast<uint32_t>(grey)) ++upper;
        EXPECT_EQ(upper, expected) << "block at " << bx << ", " << by;
      }
  }
}

TEST_F(RenderPixels, ScreenshotsAreTakenAtTheirGameTimes) {
  std::string early = testing::TempDir() + "render_shot_early.png";
  std::string late = testing::TempDir() + "render_shot_late.png";
  std::remove(early.c_str());
  std::remove(late.c_str());
  ScreenshotTaker shots({{late, 1.0}, {early, 0.5}});
  tree.root()->add(rect(Color(0, 1, 0), {0, 0, 32, 32}));
  renderer->render_to(tree.root(), *target);
  target->bind();
  shots.capture_due(0.4, target->size());
  EXPECT_EQ(shots.pending(), 2u);
  shots.capture_due(0.5, target->size());
  EXPECT_EQ(shots.pending(), 1u);
  shots.capture_due(59 * (1.0 / 60.0) + 1.0 / 60.0 - 1e-9, target->size());  // a summed 1.0
  RenderTarget::unbind();
  EXPECT_EQ(shots.pending(), 0u);
  for (const std::string& f : {early, late}) {
    Image shot = Image::load(f);
    ASSERT_EQ(shot.width(), SIZE) << f;
    EXPECT_EQ(hex(shot.pixel_rgba8(10, 5)), hex(GREEN)) << "top row first: " << f;
    EXPECT_EQ(hex(shot.pixel_rgba8(10, 60)), hex(BLACK)) << f;
    EXPECT_EQ(hex(shot.pixel_rgba8(40, 3)), hex(BLACK)) << f;
    std::remove(f.c_str());
  }
}
