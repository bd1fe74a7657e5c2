// Effects: the figures of the small and big bursts (lifetimes, speeds, damping, sizes, colours),
// their delay and pausing, self-removal, the shared textures, fireworks and the camera shake.
#include "game/effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/node_2d.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/render/camera_2d.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/texture.h"
#include "game/assets.h"

using namespace game;
using engine::Color;
using engine::ParticleEmitter;
using engine::Vec2;

namespace {
// One frame at 60 per second. The tests pick their frame counts from it to land just before or
// just after a moment, for example 7 frames are 0.117 s and 9 are 0.15 s.
constexpr double DT = 1.0 / 60.0;

// The tree owns the nodes that are added to it; assets and world are borrowed pointers and stay
// valid only as long as the tree keeps those nodes. Bursts are hung on world, so its children show
// which emitters exist at a given moment.
class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes the random draws, such as the shake's offsets, the same in each run.
    engine::Random::seed(7);
    assets = tree.root()->add(std::make_unique<Assets>("data/unity_prefabs.json"));
    world = tree.root()->add(std::make_unique<engine::Node2D>("World"));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) tree.process_frame(DT);
  }
  // Looks at direct children of world only. The pointers are a snapshot: once finished emitters
  // have removed themselves they dangle, so tests call this again instead of reading an old list
  // after a long run.
  std::vector<ParticleEmitter*> emitters() const {
    std::vector<ParticleEmitter*> out;
    for (auto& c : world->children())
      if (auto* e = dynamic_cast<ParticleEmitter*>(c.get())) out.push_back(e);
    return out;
  }

  engine::SceneTree tree;
  Assets* assets = nullptr;
  engine::Node2D* world = nullptr;
};
}  // namespace

TEST_F(EffectsTest, BurstFiguresAtSizeOneAndThree) {
  // What the layer tables give: lifetime, its randomness, speed, damping range, birth circle.
  struct Expect {
    // Values for k = 1. Speed, damping and radius are lengths and grow with k, while lifetime and
    // its randomness must stay the same at any size.
    double life, randomness, speed, damp_min, damp_max;
    double radius;  // 0: born at the burst's position
  };
  const Expect small{0.5 / 0.6, 0.4, 60.0, 0.0, 0.0, 10.0};
  const Expect puff{1.5, 0.5, 200.0, 167.92, 205.23, 0.0};
  const Expect streak{1.0, 0.25, 160.0, 0.0, 0.0, 0.0};
  for (double k : {1.0, 3.0}) {
    auto check = [k](const engine::ParticleSettings& s, const Expect& e, const char* what) {
      EXPECT_NEAR(s.lifetime, e.life, 1e-9) << what << " k=" << k;
      EXPECT_NEAR(s.lifetime_randomness, e.randomness, 1e-9) << what;
      EXPECT_NEAR(s.speed_min, e.speed * k, 1e-9) << what;
      EXPECT_NEAR(s.speed_max, e.speed * k, 1e-9) << what;
      // The expected damping figures are rounded to two decimals, hence the wider tolerance, which
      // grows with k as they do.
      EXPECT_NEAR(s.damping_min, e.damp_min * k, 0.01 * k) << what;
      EXPECT_NEAR(s.damping_max, e.damp_max * k, 0.01 * k) << what;
      EXPECT_NEAR(s.emission_radius.value_or(0.0), e.radius * k, 1e-9) << what;
      EXPECT_EQ(s.direction, Vec2(0, -1));
      EXPECT_DOUBLE_EQ(s.spread, 180.0);
      EXPECT_EQ(s.gravity, Vec2(0, 0));
    };
    auto small_layers = Effects::small_burst_layers(Color(1, 0, 0));
    ASSERT_EQ(small_layers.size(), 1u);
    check(Effects::layer_settings(small_layers[0], k), small, "small");
    auto big = Effects::big_burst_layers(Color(1, 0, 0));
    ASSERT_EQ(big.size(), 11u);
    int amount = 0;
    for (size_t i = 0; i < big.size(); ++i) {
      // The layers are built without k, so the particle count cannot depend on the burst's size.
      amount += big[i].amount;
      check(Effects::layer_settings(big[i], k), i < 10 ? puff : streak, i < 10 ? "puff/star" : "streak");
    }
    EXPECT_EQ(amount, 96);
  }
}

TEST_F(EffectsTest, ParticleSizesAreDrawnWidthsInUnits) {
  // Scale × texture width = size × 100 × k pixels, whatever the texture.
  auto big = Effects::big_burst_layers(Color(1, 0, 0));
  // At k = 3 one unit is 300 pixels. A 64 pixel wide texture with size 1 would need a scale of 300
  // / 64 = 4.6875, so a texture of another resolution must not change the drawn width.
  for (const auto& layer : big) {
    ASSERT_NE(layer.tex, nullptr);
    auto s = Effects::layer_settings(layer, 3.0);
    EXPECT_NEAR(s.scale_min * layer.tex->width(), layer.size[0] * 300.0, 1e-9);
    EXPECT_NEAR(s.scale_max * layer.tex->width(), layer.size[1] * 300.0, 1e-9);
  }
  auto streak = Effects::layer_settings(big[10], 1.0);
  EXPECT_TRUE(streak.align_to_velocity);
  EXPECT_DOUBLE_EQ(ParticleEmitter::sample_curve(streak.scale_curve, 0.0), 0.0) << "grows from nothing";
  EXPECT_DOUBLE_EQ(ParticleEmitter::sample_curve(streak.scale_curve, 1.0), 1.0);
  auto small = Effects::layer_settings(Effects::small_burst_layers(Color(1, 0, 0))[0], 1.0);
  EXPECT_DOUBLE_EQ(small.angle_min, 0.0);
  EXPECT_DOUBLE_EQ(small.angle_max, 360.0);
}

TEST_F(EffectsTest, ColourRampsFadeAndDarkenAsTheLayersSay) {
  // Three different channel values, so that swapped or mixed-up channels would show.
  const Color own(0.2, 0.4, 0.8);
  auto big = Effects::big_burst_layers(own);
  // Layer 1 takes the burst's colour and ends at 75 % brightness; layers 3 to 10 at 46 %.
  auto first = Effects::layer_settings(big[0], 1.0).color_ramp;
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first.front().color, Color(0.2, 0.4, 0.8, 1.0));
  EXPECT_NEAR(first.back().color.b, 0.8 * 0.75, 1e-12);
  EXPECT_DOUBLE_EQ(first.back().color.a, 0.0);
  auto third = Effects::layer_settings(big[2], 1.0).color_ramp;
  EXPECT_NEAR(third.back().color.r, 1.0 * 0.46, 1e-12);
  // Brightness falls in a straight line from 1 to 0.46, and the middle stop lies at 0.33 of the
  // way: 1 - 0.54 * 0.33 = 0.8218, times the layer's green of 0.2 gives 0.16436.
  EXPECT_NEAR(third[1].color.g, 0.2 * (1.0 + (0.46 - 1.0) * 0.33), 1e-12);
  EXPECT_NEAR(third[1].color.a, 0.9, 1e-12);
  auto streak = Effects::layer_settings(big[10], 1.0).color_ramp;
  EXPECT_NEAR(streak.front().color.a, 0.4, 1e-12);
  // The streak starts at 0.4 opacity and ends at 4 % of that, 0.016, so unlike the puffs it does
  // not reach zero.
  EXPECT_NEAR(streak.back().color.a, 0.4 * 0.04, 1e-12);
  // The small burst only fades in and out, keeping its brightness.
  auto small = Effects::layer_settings(Effects::small_burst_layers(own)[0], 1.0).color_ramp;
  ASSERT_EQ(small.size(), 3u);
  EXPECT_DOUBLE_EQ(small[0].color.a, 0.0);
  EXPECT_EQ(small[1].color, Color(0.2, 0.4, 0.8, 1.0));
  EXPECT_EQ(small[2].color, Color(0.2, 0.4, 0.8, 0.0));
}

TEST_F(EffectsTest, BigBurstWaitsAnEighthOfASecondAlsoThroughAPauseThenRemovesItself) {
  Effects::burst(world, {100, 50}, Color(1, 0, 0), 1.0, true);
  auto list = emitters();
  ASSERT_EQ(list.size(), 11u);
  for (ParticleEmitter* e : list) {
    EXPECT_EQ(e->z_index(), 700);
    EXPECT_EQ(e->position(), Vec2(100, 50));
  }
  // The delay is 0.125 s. Seven frames stay below it, and the two after the pause bring the
  // running time to 0.15 s. Had the 30 paused frames counted, the burst would have gone off 0.5 s
  // earlier.
  frames(7);  // 0.117 s
  for (ParticleEmitter* e : list) EXPECT_FALSE(e->has_emitted());
  tree.set_paused(true);
  frames(30);
  for (ParticleEmitter* e : list) EXPECT_FALSE(e->has_emitted()) << "the delay stops while paused";
  tree.set_paused(false);
  frames(2);
  for (ParticleEmitter* e : list) EXPECT_TRUE(e->has_emitted());
  // 100 frames are 1.67 s, more than the longest lifetime.
  frames(100);  // the longest particle lives 1.5 s
  EXPECT_TRUE(emitters().empty()) << "finished emitters remove themselves";
}

TEST_F(EffectsTest, SmallBurstGoesOffAtOnceAndBurstWithoutParentDoesNothing) {
  Effects::burst(world, {0, 0}, Color(0, 1, 0));
  auto list = emitters();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(list[0]->has_emitted());
  EXPECT_EQ(list[0]->particles().size(), 15u);
  // No frame has run since the burst, so these are still the birth positions inside the 10 pixel
  // circle.
  for (const auto& p : list[0]->particles()) EXPECT_LE(p.position.length(), 10.0 + 1e-9);
  Effects::burst(nullptr, {0, 0}, Color(0, 1, 0), 1.0, true);
}

TEST_F(EffectsTest, BigPuffWithMeanDampingStopsAfterAbout107Pixels) {
  auto s = Effects::layer_settings(Effects::big_burst_layers(Color(1, 1, 1))[0], 1.0);
  // The mean is 186.575 pixels per second squared. From 200 pixels per second a particle stops
  // after 200 / 186.575 = 1.07 s and 200² / (2 * 186.575) = 107.2 pixels.
  double mean = (s.damping_min + s.damping_max) / 2.0;
  s.damping_min = s.damping_max = mean;
  // Without this some particles could die before they come to rest and drop out of the check.
  s.lifetime_randomness = 0.0;
  s.lifetime = 1.5;
  auto e = std::make_unique<ParticleEmitter>();
  e->set_settings(s);
  ParticleEmitter* emitter = world->add(std::move(e));
  emitter->emit();
  frames(66);  // 1.1 s: at rest since about 1.07 s
  for (const auto& p : emitter->particles()) {
    // The tolerance allows for stepping in whole frames: at full speed one frame covers 3.3
    // pixels.
    EXPECT_NEAR(p.position.length(), 107.2, 3.0);
    EXPECT_LT(p.velocity.length(), 1e-9);
  }
}

TEST_F(EffectsTest, TexturesAreMadeOnceAndShared) {
  auto puff = Effects::texture("puff");
  auto line = Effects::texture("line");
  auto star = Effects::texture("star");
  ASSERT_NE(puff, nullptr);
  ASSERT_NE(line, nullptr);
  ASSERT_NE(star, nullptr) << "the menu's star";
  EXPECT_EQ(Effects::texture("puff"), puff);
  auto a = Effects::big_burst_layers(Color(1, 0, 0));
  auto b = Effects::big_burst_layers(Color(0, 0, 1));
  // Bursts of different colours share the textures because the colour comes from the ramp.
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].tex, b[i].tex);
  EXPECT_EQ(a[0].tex, puff);
  EXPECT_EQ(a[1].tex, star);
  EXPECT_EQ(a[10].tex, line);

  const engine::Image& p = puff->image();
  ASSERT_EQ(p.width(), 64);
  ASSERT_EQ(p.height(), 64);
  EXPECT_NEAR(p.pixel(32, 32).a, 1.0, 0.03);
  EXPECT_EQ(p.pixel(0, 0).a, 0.0);
  // Pixel centres lie at half positions, so this one is 22.5 / 32 = 0.703 of the radius from the
  // middle.
  EXPECT_NEAR(p.pixel(32 + 22, 32).a, 0.85, 0.04) << "0.85 at 0.7 of the radius";

  // The streak: a capsule, opaque up to two thirds of its half width, with round ends.
  const engine::Image& l = line->image();
  ASSERT_EQ(l.width(), 16);
  ASSERT_EQ(l.height(), 160);
  EXPECT_EQ(l.pixel(8, 80).a, 1.0);
  EXPECT_EQ(l.pixel(3, 80).a, 1.0);   // r = 0.5625
  EXPECT_LT(l.pixel(1, 80).a, 0.75);  // r = 0.8125: fading
  EXPECT_EQ(l.pixel(0, 0).a, 0.0);    // outside the round end
  EXPECT_EQ(l.pixel(8, 3).a, 1.0);    // near the end's middle, r = 0.57
}

TEST_F(EffectsTest, FireworkAfterItsDelayUnlessItsParentIsGone) {
  Effects::firework(world, {10, -300}, Color(1, 0.3, 0.3), 0.5, 1.0);
  // 25 frames are 0.42 s, before the 0.5 s delay ends; ten more make 0.58 s.
  frames(25);
  EXPECT_TRUE(emitters().empty());
  frames(10);
  auto list = emitters();
  ASSERT_EQ(list.size(), 1u);
  ParticleEmitter* f = list[0];
  EXPECT_EQ(f->z_index(), 50);
  EXPECT_EQ(f->particles().size(), 70u);
  const auto& s = f->settings();
  EXPECT_EQ(s.gravity, Vec2(0, 120));
  EXPECT_EQ(s.texture, nullptr);
  EXPECT_DOUBLE_EQ(s.lifetime_randomness, 0.0);
  // Green goes 40 % of the way to white, 0.58. Red is already 1 and could not show the lightening.
  EXPECT_NEAR(s.color_ramp.front().color.g, 0.3 + 0.7 * 0.4, 1e-12) << "lightened towards white";
  EXPECT_EQ(s.color_ramp[1].color, Color(1, 0.3, 0.3));
  EXPECT_DOUBLE_EQ(s.color_ramp.back().color.a, 0.0);
  frames(120);
  EXPECT_TRUE(emitters().empty());

  auto* doomed = world->add(std::make_unique<engine::Node2D>("Doomed"));
  Effects::firework(doomed, {0, 0}, Color(1, 1, 1), 0.2);
  // The parent goes while the 0.2 s delay still runs; the 30 frames below carry on past its end.
  doomed->queue_free();
  frames(30);  // nothing is made, nothing breaks
  EXPECT_TRUE(emitters().empty());
}

TEST_F(EffectsTest, CameraShakeEndsWithTheOffsetExactlyZero) {
  engine::Camera2D* cam = world->add(std::make_unique<engine::Camera2D>());
  // The shake is given only the tree and finds the camera through it, so the camera must be
  // current first.
  cam->make_current();
  Effects::shake_camera(&tree, 0.15, 40.0);
  Vec2 first = cam->offset();
  EXPECT_NE(first, Vec2(0, 0));
  EXPECT_LE(std::abs(first.x), 40.0);
  EXPECT_LE(std::abs(first.y), 40.0);
  frames(5);
  EXPECT_NE(cam->offset(), Vec2(0, 0));
  frames(5);
  // Compared exactly, since any remainder would leave the view shifted for good. Ten frames are
  // 0.167 s, just past the 0.15 s shake.
  EXPECT_EQ(cam->offset(), Vec2(0.0, 0.0));
  // Without a view or a camera nothing happens; a camera freed mid-shake ends it.
  Effects::shake_camera(nullptr, 0.15, 40.0);
  Effects::shake_camera(&tree, 1.0, 40.0);
  // Only the start of the 1 s shake has passed, so it is still running when its camera goes. The
  // last call then finds no camera; these steps pass by not crashing.
  cam->queue_free();
  frames(3);
  Effects::shake_camera(&tree, 0.15, 40.0);
  frames(3);
}
