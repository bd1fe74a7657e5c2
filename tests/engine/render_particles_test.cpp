// The one-shot particle emitter: one batch, lifetimes, motion with damping and gravity, birth
// circle, spread, curves, alignment, the finished signal and pausing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/render/particle_emitter.h"

using namespace engine;

namespace {
// Steps a particle emitter at a fixed sixtieth of a second and compares its particles with values
// worked out by hand. Settings go in first, emit() then fills the batch, and each frame of the
// tree moves and ages it. Tests that look only at the moment of birth use an emitter without a
// tree. The random generator is shared by all emitters, so tests that check random ranges or
// repeatability seed it before they emit.
constexpr double DT = 1.0 / 60.0;

// An emitter in a tree of its own, stepped frame by frame.
struct Rig {
  SceneTree tree;
  ParticleEmitter* emitter;
  explicit Rig(ParticleSettings s) {
    auto e = std::make_unique<ParticleEmitter>();
    e->set_settings(std::move(s));
    // The tree owns the node from here on; the raw pointer is good only as long as the tree keeps
    // it.
    emitter = tree.root()->add(std::move(e));
  }
  void run(double seconds) {
    // Rounded, not truncated: a quotient just under a whole number would otherwise lose a frame.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / DT)); i < n; ++i) tree.process_frame(DT);
  }
};

// With equal minimum and maximum and no spread, all particles fly alike along x, so particle 0 can
// stand for the batch.
ParticleSettings moving(double speed, double damping = 0.0) {
  ParticleSettings s;
  s.amount = 20;
  s.direction = {1, 0};
  s.spread = 0;
  s.speed_min = s.speed_max = speed;
  s.damping_min = s.damping_max = damping;
  s.lifetime = 3.0;
  return s;
}
}  // namespace

TEST(ParticleEmitter, SendsOneBatchAndFinishesWhenTheLastDies) {
  Random::seed(1);
  ParticleSettings s = moving(10);
  s.amount = 30;
  s.lifetime = 1.0;
  s.lifetime_randomness = 0.4;
  Rig rig(s);
  int finished = 0;
  rig.emitter->finished.connect([&] { ++finished; });
  rig.run(0.5);
  EXPECT_EQ(rig.emitter->alive_count(), 0u) << "nothing flies before emit";
  rig.emitter->emit();
  // A second call during the flight must neither add particles nor bring a second finished signal.
  rig.emitter->emit();
  ASSERT_EQ(rig.emitter->particles().size(), 30u);
  double shortest = 1.0, longest = 0.0;
  for (const auto& p : rig.emitter->particles()) {
    // Randomness only shortens a life: 1.0 × (1 - 0.4) = 0.6 is the least.
    EXPECT_GE(p.life, 0.6);
    EXPECT_LE(p.life, 1.0);
    shortest = std::min(shortest, p.life);
    longest = std::max(longest, p.life);
  }
  EXPECT_LT(shortest, 0.75) << "lives spread over the randomness";
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) rig.tree.process_frame(DT);
  };
  // Stops at least a frame short of the first death, so rounding in the summed age cannot matter:
  // a life of 0.63 s is 37.8 frames, so 36 are run.
  int before_first = static_cast<int>(std::floor(shortest / DT)) - 1;
  frames(before_first);
  EXPECT_EQ(rig.emitter->alive_count(), 30u);
  frames(static_cast<int>(std::floor(longest / DT)) - 1 - before_first);
  EXPECT_GE(rig.emitter->alive_count(), 1u);
  EXPECT_EQ(finished, 0);
  // Two frames past the whole frames of the longest life, enough to end it.
  frames(3);
  EXPECT_EQ(rig.emitter->alive_count(), 0u);
  EXPECT_TRUE(rig.emitter->is_finished());
  rig.run(1.0);
  EXPECT_EQ(finished, 1);
}

TEST(ParticleEmitter, DampingStopsAParticleAfterTheDistanceItAllows) {
  // v = 200 px/s against 100 px/s² stops after v² / 2d = 200 px, at 2 s, and stays there.
  Rig rig(moving(200, 100));
  rig.emitter->emit();
  rig.run(1.0);
  // 200 × 1 - ½ × 100 × 1² = 150; the tolerance takes in the error of stepping by frames.
  EXPECT_NEAR(rig.emitter->particles()[0].position.x, 150, 3);
  rig.run(1.5);
  const auto& p = rig.emitter->particles()[0];
  EXPECT_NEAR(p.position.x, 200, 3);
  // Exactly zero: damping must stop at rest and not push the particle backwards.
  EXPECT_EQ(p.velocity.length(), 0.0);
  EXPECT_TRUE(p.alive) << "a particle at rest lives on";
}

TEST(ParticleEmitter, GravityBendsThePath) {
  ParticleSettings s = moving(100);
  s.gravity = {0, 120};
  Rig rig(s);
  rig.emitter->emit();
  rig.run(1.0);
  const auto& p = rig.emitter->particles()[0];
  EXPECT_NEAR(p.position.x, 100, 1);
  // Frame steps give about 59 or 61 instead of 60, depending on whether position or velocity is
  // advanced first.
  EXPECT_NEAR(p.position.y, 60, 2);  // ½ g t²
}

TEST(ParticleEmitter, BirthCircleAndSpreadBoundTheBatch) {
  Random::seed(5);
  ParticleSettings s;
  s.amount = 400;
  s.direction = {0, -1};
  s.spread = 30;
  s.speed_min = 50;
  s.speed_max = 80;
  s.emission_radius = 10.0;
  s.scale_min = 0.5;
  s.scale_max = 0.7;
  s.angle_min = 10;
  s.angle_max = 20;
  ParticleEmitter e;
  e.set_settings(s);
  e.emit();
  double farthest = 0;
  for (const auto& p : e.particles()) {
    farthest = std::max(farthest, p.position.length());
    // Y grows downwards, so up is -y: a velocity of (0, -50) gives 0 degrees, (50, -50) gives 45.
    // The spread counts to each side.
    double off_up = std::abs(rad_to_deg(std::atan2(p.velocity.x, -p.velocity.y)));
    EXPECT_LE(off_up, 30.0 + 1e-9);
    EXPECT_GE(p.velocity.length(), 50 - 1e-9);
    EXPECT_LE(p.velocity.length(), 80 + 1e-9);
    EXPECT_GE(p.base_scale, 0.5);
    EXPECT_LE(p.base_scale, 0.7);
    // Settings take degrees, particles hold radians.
    EXPECT_GE(rad_to_deg(p.angle), 10 - 1e-9);
    EXPECT_LE(rad_to_deg(p.angle), 20 + 1e-9);
  }
  EXPECT_LE(farthest, 10.0);
  // Among 400 births some must come near the rim, or the circle is not filled.
  EXPECT_GT(farthest, 9.0);

  ParticleEmitter at_point;
  at_point.settings().amount = 5;
  at_point.emit();
  for (const auto& p : at_point.particles()) EXPECT_EQ(p.position, Vec2());
}

TEST(ParticleEmitter, TheSameSeedGivesTheSameBatch) {
  ParticleSettings s;
  s.amount = 10;
  s.spread = 180;
  s.speed_max = 100;
  s.emission_radius = 5.0;
  auto batch = [&] {
    ParticleEmitter e;
    e.set_settings(s);
    e.emit();
    // Returns a copy, which outlives the local emitter.
    return e.particles();
  };
  Random::seed(77);
  auto a = batch();
  // The first batch moved the generator on, so it has to be set back.
  Random::seed(77);
  auto b = batch();
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].velocity, b[i].velocity);
  }
}

TEST(ParticleEmitter, AlignedParticlesPointTheirVerticalAxisAlongTheirFlight) {
  Random::seed(3);
  ParticleSettings s;
  s.amount = 50;
  s.spread = 180;
  s.speed_min = s.speed_max = 160;
  s.gravity = {0, 300};
  s.align_to_velocity = true;
  s.lifetime = 2.0;
  Rig rig(s);
  rig.emitter->emit();
  // Checked at birth and again after half a second, when gravity has bent the paths and the angles
  // must have followed.
  for (int step = 0; step < 2; ++step) {
    for (const auto& p : rig.emitter->particles()) {
      Vec2 axis(-std::sin(p.angle), std::cos(p.angle));  // the particle's own y axis
      EXPECT_NEAR(axis.dot(p.velocity.normalized()), 1.0, 1e-9);
    }
    rig.run(0.5);
  }
}

TEST(ParticleEmitter, ScaleCurveHasFlatTangentsAndRampIsLinear) {
  const std::vector<CurvePoint> curve = {{0.0, 0.71}, {0.16, 1.0}, {0.39, 1.0}, {1.0, 0.0}};
  struct Case {
    double x, expect;
  };
  // Halfway gives the mean, (0.71 + 1) / 2 = 0.855; a quarter of the way gives 3/16 - 2/64 =
  // 0.15625 of the rise, where a straight line would give 0.25. Outside the curve the end values
  // hold.
  const Case cases[] = {{-1.0, 0.71}, {0.0, 0.71}, {0.08, 0.855}, {0.04, 0.71 + 0.29 * 0.15625},
                        {0.3, 1.0}, {0.695, 0.5}, {1.0, 0.0}, {2.0, 0.0}};
  for (const Case& c : cases) EXPECT_NEAR(ParticleEmitter::sample_curve(curve, c.x), c.expect, 1e-9) << c.x;
  EXPECT_EQ(ParticleEmitter::sample_curve({}, 0.5), 1.0);

  const std::vector<ColorPoint> ramp = {{0.0, Color(1, 1, 1, 0)}, {0.2, Color(1, 0.5, 0, 1)}, {1.0, Color(0, 0, 0, 0)}};
  Color c = ParticleEmitter::sample_ramp(ramp, 0.1);
  EXPECT_NEAR(c.g, 0.75, 1e-9);
  EXPECT_NEAR(c.a, 0.5, 1e-9);
  // 0.6 lies midway between the points at 0.2 and 1.0.
  c = ParticleEmitter::sample_ramp(ramp, 0.6);
  EXPECT_NEAR(c.r, 0.5, 1e-9);
  EXPECT_NEAR(c.a, 0.5, 1e-9);
  EXPECT_EQ(ParticleEmitter::sample_ramp(ramp, 1.5), Color(0, 0, 0, 0));
  EXPECT_EQ(ParticleEmitter::sample_ramp({}, 0.5), Color());
}

TEST(ParticleEmitter, StopsWhileItsOwnerIsPaused) {
  Rig rig(moving(60));
  rig.emitter->emit();
  rig.run(0.5);
  double x = rig.emitter->particles()[0].position.x;
  rig.tree.set_paused(true);
  rig.run(1.0);
  EXPECT_EQ(rig.emitter->particles()[0].position.x, x);
  EXPECT_NEAR(rig.emitter->particles()[0].age, 0.5, 1e-9);
  rig.tree.set_paused(false);
  rig.run(0.5);
  // One second of flight at 60 px/s; counting the paused second would give 120.
  EXPECT_NEAR(rig.emitter->particles()[0].position.x, 60, 1e-6);
}
