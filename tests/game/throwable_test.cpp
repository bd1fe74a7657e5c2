// Throwable: defaults, the launch velocity and spin, the size fit, clearing the thrower, bodies
// it starts in, the bounce gate, the first hit with its burst, sound, shake and turn change,
// the satellite hit, and the later freeze.
#include "game/throwable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/core/node_2d.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_body_2d.h"
#include "engine/render/camera_2d.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/assets.h"
#include "game/audio_manager.h"
#include "game/character_rig.h"
#include "game/game_settings.h"
#include "game/level_builder.h"
#include "game/player.h"
#include "game/satellite.h"

using namespace game;
using engine::Vec2;
namespace fs = std::filesystem;

namespace {
constexpr double DT = 1.0 / 60.0;

// Stands in for the match: counts the requests of thrown objects and hit animals.
struct FakeMatch : engine::Node, MatchFlow {
  FakeMatch() : Node("FakeMatch") {}
  void next_player() override { ++next_calls; }
  void remove_player(Player* p) override { removed.push_back(p); }
  int next_calls = 0;
  std::vector<Player*> removed;
};

// A world with physics, the settings, the real prefab data and silent sounds.
class ThrowableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PhysicsWorld::install(tree, {0.0, 980.0});
    cfg = (fs::temp_directory_path() / ("wimmel_throw_" + std::to_string(::getpid()) + ".cfg")).string();
    settings = tree.root()->add(std::make_unique<GameSettings>(cfg, std::vector<std::string>{}, "en", nullptr));
    settings->game_scene = GameScene::GAME;
    assets = tree.root()->add(std::make_unique<Assets>("data/unity_prefabs.json"));
    AudioManager::Setup setup;
    setup.audio = AudioManager::audio_group(assets->data());
    setup.headless = true;
    audio = tree.root()->add(std::make_unique<AudioManager>(std::move(setup)));
    engine::Random::seed(3);  // after the sound service, which seeds the generator anew
    world = tree.root()->add(std::make_unique<engine::Node2D>("World"));
  }
  void TearDown() override { fs::remove(cfg); }

  // One main-loop iteration: a physics step, then a frame.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      tree.physics_step(DT);
      tree.process_frame(DT);
    }
  }
  Throwable* add(std::unique_ptr<Throwable> t, Vec2 at) {
    t->set_position(at);
    return world->add(std::move(t));
  }
  engine::StaticBody2D* box(engine::Node* parent, Vec2 at, Vec2 size, const std::string& name = "Box") {
    auto b = std::make_unique<engine::StaticBody2D>(name);
    b->set_position(at);
    b->set_collision_layer(1);
    b->set_collision_mask(0);
    b->add_shape(engine::Shape2D::rectangle(size));
    return parent->add(std::move(b));
  }
  FakeMatch* match() {
    FakeMatch* m = tree.root()->add(std::make_unique<FakeMatch>());
    m->add_to_group("game_controller");
    return m;
  }
  bool playing(const char* sound) const {
    const AudioManager::SoundEntry* e = audio->sound(sound);
    return e && e->player && e->player->is_playing();
  }
  int emitters_in(engine::Node* parent) const {
    int n = 0;
    for (auto& c : parent->children()) n += dynamic_cast<engine::ParticleEmitter*>(c.get()) != nullptr;
    return n;
  }

  engine::SceneTree tree;
  std::string cfg;
  GameSettings* settings = nullptr;
  Assets* assets = nullptr;
  AudioManager* audio = nullptr;
  engine::Node2D* world = nullptr;
};
}  // namespace

TEST_F(ThrowableTest, MissingPrefabTakesEveryDefault) {
  Throwable* t = add(Throwable::create("NoSuchBall"), {});
  EXPECT_DOUBLE_EQ(t->mass(), 1.0);
  EXPECT_DOUBLE_EQ(t->radius_px, 50.0);
  EXPECT_EQ(t->explosion_color, engine::Color(1, 0, 0, 1));
  EXPECT_DOUBLE_EQ(t->gravity_scale(), 1.0);
  EXPECT_DOUBLE_EQ(t->linear_damping(), 0.0);
  EXPECT_DOUBLE_EQ(t->angular_damping(), 0.05);
  EXPECT_EQ(t->collision_layer(), 4u);
  EXPECT_EQ(t->collision_mask(), 3u) << "the world and the animals, never other throwables";
  EXPECT_TRUE(t->continuous_cd());
  EXPECT_EQ(t->sprite()->texture(), nullptr);
  EXPECT_FALSE(t->explode);
  EXPECT_TRUE(t->enable_effects);
  EXPECT_EQ(t->z_index(), 0);
}

TEST_F(ThrowableTest, LaunchVelocityAndSpinFollowForceTorqueAndMass) {
  // A throwable of mass 1 and radius 0.5 units: I = 0.125, so a torque of -300 gives 48°/s.
  struct Case {
    double angle, force, torque;
    Vec2 velocity;
    double spin;
  };
  const double d48 = engine::deg_to_rad(48.0);
  const Case cases[] = {
      {0.0, 5.0, -300.0, {0.0, -10.0}, d48},     {90.0, 5.0, -300.0, {10.0, 0.0}, d48},
      {-90.0, 5.0, 300.0, {-10.0, 0.0}, -d48},   {30.0, 50.0, -390.0, {50.0, -86.6025}, d48 * 1.3},
      {0.0, 0.0, 0.0, {0.0, 0.0}, 0.0},
  };
  for (const Case& c : cases) {
    Throwable* t = add(Throwable::create("NoSuchBall"), {});
    t->hold();
    t->launch(nullptr, c.angle, c.force, c.torque, 0.3);
    EXPECT_FALSE(t->is_frozen());
    EXPECT_DOUBLE_EQ(t->gravity_scale(), 0.3);
    EXPECT_NEAR(t->linear_velocity().x, c.velocity.x, 1e-3) << c.angle;
    EXPECT_NEAR(t->linear_velocity().y, c.velocity.y, 1e-3) << c.angle;
    EXPECT_NEAR(t->angular_velocity(), c.spin, 1e-4) << c.angle;
  }
  // A light ball would spin wildly: the spin is clamped to 15 rad/s either way.
  for (double torque : {-300.0, 3000.0}) {
    Throwable* ball = add(Throwable::create("YarnBall"), {});
    ball->launch(nullptr, 0.0, 5.0, torque);
    EXPECT_NEAR(ball->angular_velocity(), torque < 0 ? 15.0 : -15.0, 1e-4);
    EXPECT_NEAR(ball->linear_velocity().y, -5.0 / ball->mass() * 2.0, 1e-3);
  }
}

TEST_F(ThrowableTest, CollisionDetectionIsOffForTheFirstStepAfterTheLaunch) {
  Throwable* t = add(Throwable::create("YarnBall"), {});
  t->launch(nullptr, 0.0, 5.0, 0.0);
  EXPECT_FALSE(t->continuous_cd());
  tree.physics_step(DT);
  EXPECT_FALSE(t->continuous_cd()) << "the first step after the launch moves without sweeping";
  tree.physics_step(DT);
  EXPECT_TRUE(t->continuous_cd());
}

TEST_F(ThrowableTest, EveryPlayerThrowableIsDrawnWithTheYarnBallsVisibleArea) {
  auto drawn_area = [](const Throwable* t) {
    const engine::Sprite* s = t->sprite();
    engine::Rect2 used = s->texture()->pixels()->used_rect();  // measured here from the pixels
    return used.size.x * std::abs(s->scale().x) * used.size.y * std::abs(s->scale().y);
  };
  auto ref = Throwable::create("YarnBall");
  double yarn = drawn_area(ref.get());
  ASSERT_GT(yarn, 100.0);
  EXPECT_NEAR(Throwable::drawn_area("YarnBall"), yarn, 1e-6);
  for (const char* name : {"GiftBox", "IceCream", "EasterEgg", "Pumpkin"}) {
    auto t = Throwable::create(name);
    ASSERT_NE(t->sprite()->texture(), nullptr) << name;
    EXPECT_NEAR(drawn_area(t.get()), yarn, yarn * 1e-9) << name;
    EXPECT_DOUBLE_EQ(t->radius_px, 15.0) << name << ": the collision circle keeps its data size";
  }
  // The star replaces the gift box's picture and takes its name; it too is fitted.
  auto star = Throwable::create("GiftBox", "Player", "Star");
  EXPECT_EQ(star->name(), "Star");
  EXPECT_EQ(star->sprite()->modulate(), engine::Color(1, 1, 1, 1)) << "not tinted from data";
  EXPECT_NEAR(drawn_area(star.get()), yarn, yarn * 1e-9);
  // The level's throwables are not fitted: the coconut is drawn at its nominal size.
  auto coconut = Throwable::create("Coconut", "Level");
  EXPECT_TRUE(coconut->is_coconut);
  ImageRef img = assets->image("level", "Coconut");
  EXPECT_DOUBLE_EQ(coconut->sprite()->scale().x, img.scale);
}

TEST_F(ThrowableTest, ScaleBodyScalesImageRadiusAndOffset) {
  auto t = Throwable::create("YarnBall");
  Vec2 before = t->sprite()->scale();
  t->scale_body(2.0);
  EXPECT_DOUBLE_EQ(t->radius_px, 30.0);
  EXPECT_DOUBLE_EQ(t->sprite()->scale().x, before.x * 2.0);
  EXPECT_DOUBLE_EQ(t->shape(0)->radius, 30.0);
}

TEST_F(ThrowableTest, ThrowerIsClearedOnceOutsideItsFigureAndItsCircle) {
  box(world, {0, 50}, {8000, 20});
  struct Case {
    const char* type;
    double angle;
  };
  // Straight up the figure's top decides; sideways the circle, which is wider than the figure.
  const Case cases[] = {{"Cat", 0.0}, {"Penguin", -60.0}, {"Penguin", 60.0}, {"Hippo", -30.0}};
  double x = -2000.0;  // far apart: no ball lands on another thrower
  for (const Case& c : cases) {
    auto made = Player::create(c.type, 0.09);
    made->set_position({x += 1000.0, 0});
    Player* thrower = world->add(std::move(made));
    step(30);  // it settles on the slab
    Throwable* t = add(Throwable::create("YarnBall"), thrower->get_throwable_position());
    t->launch(thrower, c.angle, 50.0, 0.0);
    ASSERT_TRUE(t->has_collision_exception_with(thrower));
    bool was_clear = false;
    for (int i = 0; i < 120 && t->has_collision_exception_with(thrower); ++i) {
      // The check of the next step sees where the ball and the figure are now.
      engine::Rect2 r = thrower->get_image_rect();
      Vec2 p = t->global_position();
      Vec2 near{std::clamp(p.x, r.position.x, r.end().x), std::clamp(p.y, r.position.y, r.end().y)};
      was_clear = p.distance_to(near) > t->radius_px &&
                  p.distance_to(thrower->global_position()) > t->radius_px + thrower->radius_px();
      step();
    }
    EXPECT_FALSE(t->has_collision_exception_with(thrower)) << c.type << " " << c.angle;
    EXPECT_TRUE(was_clear) << "cleared at the first step that saw the ball outside";
    if (c.angle != 0.0) {
      step(60);
      EXPECT_NE(thrower->rig->state(), CharacterRig::State::DEAD) << c.type << " hit itself";
    }
  }

  // A thrower without a figure is cleared 60 px beyond the radius from its centre.
  auto rock = std::make_unique<engine::RigidBody2D>("Rock");
  rock->set_position({500, -300});
  rock->add_shape(engine::Shape2D::circle(10));
  rock->set_collision_layer(2);  // not a building: it is not among the bodies the ball starts in
  rock->set_freeze(true);
  engine::RigidBody2D* r = world->add(std::move(rock));
  Throwable* u = add(Throwable::create("YarnBall"), {500, -300});
  u->launch(r, 90.0, u->mass() * 60.0, 0.0, 0.0);  // 120 px/s to the right, no gravity
  int steps = 0;
  while (u->has_collision_exception_with(r) && steps < 100) {
    step();
    ++steps;
  }
  // 75 px at 2 px a step: the 38th step sees the ball 76 px away.
  EXPECT_EQ(steps, 39);
}

TEST_F(ThrowableTest, ThrowableLaunchedInsideABuildingFliesOutFreely) {
  auto* level = world->add(std::make_unique<LevelBuilder>());
  engine::StaticBody2D* b = box(level, {0, 0}, {100, 100}, "DayShop");
  Throwable* t = add(Throwable::create("NoSuchBall"), {0, 0});  // radius 50, mass 1
  t->launch(nullptr, 90.0, 700.0, 0.0, 0.0);                     // 1400 px/s
  EXPECT_EQ(t->stuck_count(), 1u);
  EXPECT_TRUE(t->has_collision_exception_with(b));
  step(8);
  EXPECT_EQ(t->stuck_count(), 0u);
  EXPECT_FALSE(t->has_collision_exception_with(b)) << "out of the building, it can hit it again";
  EXPECT_FALSE(t->has_hit());
  EXPECT_GT(t->position().x, 150.0);
}

TEST_F(ThrowableTest, ExplodingThrowableStillStuckAfterSixStepsHitsThatBuilding) {
  FakeMatch* m = match();
  auto cam = std::make_unique<engine::Camera2D>();
  engine::Camera2D* camera = tree.root()->add(std::move(cam));
  camera->make_current();
  auto* level = world->add(std::make_unique<LevelBuilder>());
  engine::StaticBody2D* b = box(level, {0, 0}, {400, 400}, "DayTower");
  Throwable* t = add(Throwable::create("YarnBall"), {0, 0});
  t->explode = true;
  t->launch(nullptr, 0.0, 0.0, 0.0, 0.0);
  engine::Handle<Throwable> h(t);
  for (int i = 0; i < 5; ++i) tree.physics_step(DT);
  EXPECT_FALSE(t->has_hit());
  tree.physics_step(DT);
  ASSERT_TRUE(t->has_hit()) << "the sixth step counts as a hit";
  EXPECT_FALSE(t->has_collision_exception_with(b));
  EXPECT_FALSE(t->sprite()->visible());
  EXPECT_TRUE(t->is_shape_disabled(0));
  EXPECT_TRUE(playing("Hit"));
  EXPECT_EQ(emitters_in(world), 1) << "a small burst";
  EXPECT_DOUBLE_EQ(t->gravity_scale(), 0.6);
  EXPECT_DOUBLE_EQ(t->linear_damping(), 0.7);
  tree.process_frame(DT);
  EXPECT_NE(camera->offset(), Vec2(0, 0)) << "the camera shakes";
  // The turn passes 1 s after the hit, and the throwable is gone 2 s after it.
  for (int i = 0; i < 58; ++i) step();
  EXPECT_EQ(m->next_calls, 0);
  step(2);
  EXPECT_EQ(m->next_calls, 1);
  EXPECT_EQ(camera->offset(), Vec2(0, 0));
  step(58);
  EXPECT_TRUE(alive(h));
  step(3);
  EXPECT_FALSE(alive(h));
  EXPECT_EQ(m->next_calls, 1);
}

TEST_F(ThrowableTest, HeldThrowableNeitherHitsNorWhooshes) {
  box(world, {0, 0}, {400, 400});
  Throwable* t = add(Throwable::create("YarnBall"), {0, -300});
  t->hold();
  t->set_position({0, 0});
  step(20);
  EXPECT_FALSE(t->has_hit());
  EXPECT_FALSE(playing("Fly"));
  EXPECT_EQ(t->z_index(), 600);
  EXPECT_TRUE(t->is_frozen());
}

TEST_F(ThrowableTest, FlyingThrowableWhooshesUntilItsFirstHit) {
  box(world, {0, 0}, {2000, 20});
  Throwable* t = add(Throwable::create("YarnBall"), {0, -400});
  t->launch(nullptr, 0.0, 0.0, 0.0, 1.0);
  step(10);
  EXPECT_TRUE(playing("Fly"));
  const AudioManager::SoundEntry* fly = audio->sound("Fly");
  ASSERT_NE(fly, nullptr);
  EXPECT_GT(fly->player->pitch_scale(), 1.2) << "above y = 0 the whoosh is higher";
  for (int i = 0; i < 120 && !t->has_hit(); ++i) step();
  ASSERT_TRUE(t->has_hit());
  EXPECT_FALSE(playing("Fly"));
  // The first hit without `explode`: it rolls on, and is frozen 6 s later.
  EXPECT_TRUE(t->sprite()->visible());
  step(6 * 60 - 2);
  EXPECT_FALSE(t->is_frozen());
  step(3);
  EXPECT_TRUE(t->is_frozen());
}

TEST_F(ThrowableTest, IntroBallBouncesOnlyWhileFast) {
  settings->game_scene = GameScene::INTRO;
  box(world, {0, 0}, {2000, 20});
  Throwable* t = add(Throwable::create("YarnBall"), {0, -200});
  t->set_physics_material({1.0, 0.8});
  t->launch(nullptr, 180.0, t->mass() * 300.0, 0.0, 1.0);  // 600 px/s straight down
  int checked = 0, slow = 0;
  for (int i = 0; i < 240; ++i) {
    double vy = std::abs(t->linear_velocity().y);
    step();
    if (t->is_frozen()) break;
    double want = vy >= Throwable::BOUNCE_THRESHOLD ? 0.8 : 0.0;
    EXPECT_DOUBLE_EQ(t->physics_material().bounce, want) << "step " << i << " at " << vy << " px/s";
    ++checked;
    slow += vy < Throwable::BOUNCE_THRESHOLD;
  }
  EXPECT_GT(checked, 100);
  EXPECT_GT(slow, 10) << "it came to rest";
  // The intro freezes its ball 10 s after the first hit.
  ASSERT_TRUE(t->has_hit());
  EXPECT_FALSE(t->is_frozen());
}

TEST_F(ThrowableTest, HitOnASatelliteKnocksItOutWithABoing) {
  Satellite* sat = world->add(Satellite::create({14, 14}, {-14, 14}));
  Throwable* t = add(Throwable::create("YarnBall"), {0, -1300});
  t->launch(nullptr, 0.0, 5.0, 0.0);
  t->body_entered.emit(sat);
  EXPECT_TRUE(t->has_hit());
  EXPECT_TRUE(sat->is_hit());
  EXPECT_TRUE(playing("Boing"));
  EXPECT_EQ(emitters_in(world), 0) << "no burst on a satellite";
}

TEST_F(ThrowableTest, ThrowableThatHitsAPlayerMakesTheBigBurstEvenWithoutEffects) {
  auto made = Player::create("Cat", 0.09);
  Player* cat = world->add(std::move(made));
  Throwable* t = add(Throwable::create("Coconut", "Level"), {0, -100});
  t->enable_effects = false;
  t->launch(nullptr, 0.0, 0.0, 0.0);
  t->body_entered.emit(cat);
  EXPECT_EQ(emitters_in(world), 11) << "the big burst";
  EXPECT_TRUE(playing("Boing"));
  EXPECT_FALSE(playing("Hit"));
}
