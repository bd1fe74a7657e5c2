// Player: the body from its prefab, the hold point, the seasonal choice of throwable, holding in
// the paw, the throw's force, spin and sound, the hit, the death fling, the removal off screen,
// and the figure's image rectangle.
#include "game/player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/core/log.h"
#include "engine/core/node_2d.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_body_2d.h"
#include "engine/render/camera_2d.h"
#include "engine/render/sprite.h"
#include "game/assets.h"
#include "game/audio_manager.h"
#include "game/character_rig.h"
#include "game/game_settings.h"
#include "game/throwable.h"

using namespace game;
using engine::Color;
using engine::Vec2;
namespace fs = std::filesystem;

namespace {
// Puts real Player bodies into a scene tree with a physics world and drives them by hand at 60
// steps a second. The fixture hangs settings, assets and sound on the root and every body under
// one "World" node; a test then spawns an animal, gives it a throwable, and steps until the
// figure's own signals (throw_released, died) tell that something happened. Values that the next
// step would change are checked inside those signal handlers. Pixels are 100 to the unit and y
// grows downward, so "up" is negative throughout.
constexpr double DT = 1.0 / 60.0;

// Records what a Player reports to the match. The list keeps order and repeats, so comparing it
// with a list of one cat proves exactly one removal, not merely at least one.
struct FakeMatch : engine::Node, MatchFlow {
  FakeMatch() : Node("FakeMatch") {}
  void next_player() override { ++next_calls; }
  void remove_player(Player* p) override { removed.push_back(p); }
  int next_calls = 0;
  std::vector<Player*> removed;
};

// The real prefab data plus "Tester", an animal without figure files whose own throwable has
// no prefab (so it has mass 1 and radius 0.5 units, which keeps its spin below the clamp).
std::string data_with_tester(const std::string& path) {
  // The path is relative, so the tests must run from the directory that holds data/.
  std::ifstream in("data/unity_prefabs.json");
  Json data = Json::parse(in);
  data["Player"]["Tester"] = Json::parse(R"([{"name": "Tester", "components": {
      "Player": {"throwablePrefab": {"asset": "Assets/Prefabs/Player/NoSuchBall.prefab"}},
      "circle": {"radius": 5.12, "offset": {"x": 0, "y": 0}}}}])");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // path is returned and Assets reads it.
  std::ofstream(path) << data.dump();
  return path;
}

// The tree owns every node; the raw pointers here only borrow and are valid as long as it lives.
// Assets must join the tree before the sound service, whose setup is read from the assets' data.
class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::set_date_override({2023, 3, 15});  // no holiday
    engine::PhysicsWorld::install(tree, {0.0, 980.0});
    // The process id keeps test processes that run side by side from writing each other's files.
    std::string stem = (fs::temp_directory_path() / ("wimmel_player_" + std::to_string(::getpid()))).string();
    cfg = stem + ".cfg";
    data = data_with_tester(stem + ".json");
    settings = tree.root()->add(std::make_unique<GameSettings>(cfg, std::vector<std::string>{}, "en", nullptr));
    settings->game_scene = GameScene::GAME;
    assets = tree.root()->add(std::make_unique<Assets>(data));
    AudioManager::Setup setup;
    setup.audio = AudioManager::audio_group(assets->data());
    setup.headless = true;
    audio = tree.root()->add(std::make_unique<AudioManager>(std::move(setup)));
    engine::Random::seed(11);  // after the sound service, which seeds the generator anew
    world = tree.root()->add(std::make_unique<engine::Node2D>("World"));
  }
  void TearDown() override {
    engine::set_date_override({0, 1, 1});
    fs::remove(cfg);
    fs::remove(data);
  }
  // One step is a physics step followed by a frame, so 60 of them are one second. Tests that must
  // not let bodies move call process_frame alone instead.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      tree.physics_step(DT);
      tree.process_frame(DT);
    }
  }
  Player* spawn(const std::string& type, double scale, Vec2 at = {}) {
    auto p = Player::create(type, scale);
    // Placed before it joins the world, so the body never exists in the tree at the origin first.
    p->set_position(at);
    return world->add(std::move(p));
  }
  FakeMatch* match() {
    FakeMatch* m = tree.root()->add(std::make_unique<FakeMatch>());
    // Nothing hands the match to a Player here; membership in this group is the only link, so a
    // test must call match() before the death it wants recorded.
    m->add_to_group("game_controller");
    return m;
  }
  void floor_at(double y) {
    auto b = std::make_unique<engine::StaticBody2D>("Roof");
    // The slab is 20 px thick and placed by its centre, so its top edge lies at y: floor_at(46.08)
    // is centred at 56.08 and just touches a cat of radius 46.08 standing at 0.
    b->set_position({0, y + 10});
    b->add_shape(engine::Shape2D::rectangle({3000, 20}));
    world->add(std::move(b));
  }
  int throwables() const {
    int n = 0;
    for (auto& c : world->children()) n += dynamic_cast<Throwable*>(c.get()) != nullptr;
    return n;
  }

  engine::SceneTree tree;
  std::string cfg, data;
  GameSettings* settings = nullptr;
  Assets* assets = nullptr;
  AudioManager* audio = nullptr;
  engine::Node2D* world = nullptr;
};
}  // namespace

TEST_F(PlayerTest, BodyFromItsPrefab) {
  Player* cat = spawn("Cat", 0.09);
  // The colours are compared with the card the body is built from, so a change of the data needs
  // no change here.
  const Json& card = assets->prefab_root("Player", "Cat")["components"]["Player"];
  EXPECT_EQ(cat->name(), "Cat");
  EXPECT_EQ(cat->type_name, "Cat");
  EXPECT_EQ(cat->frame_color, Assets::to_color(card["frameColor"]));
  EXPECT_EQ(cat->background_color, Assets::to_color(card["backgroundColor"]));
  EXPECT_EQ(cat->gift_color, Assets::to_color(card["giftColor"]));
  EXPECT_EQ(cat->throwable_name, "YarnBall");
  EXPECT_DOUBLE_EQ(cat->mass(), 50.0);
  EXPECT_DOUBLE_EQ(cat->linear_damping(), 1.0);
  EXPECT_TRUE(cat->lock_rotation());
  EXPECT_EQ(cat->collision_layer(), 2u);
  // 5 is 1 + 4: the world layer and the layer of thrown things. The animals' own layer 2 is not in
  // it, so animals do not collide with each other.
  EXPECT_EQ(cat->collision_mask(), 5u);
  EXPECT_EQ(cat->z_index(), 500);
  EXPECT_EQ(cat->max_contacts_reported(), 4);
  // 5.12 units × 100 px × 0.09. The animal without data below gets the same 5.12 by default: 512 ×
  // 0.2 = 102.4.
  EXPECT_NEAR(cat->radius_px(), 46.08, 1e-9);
  ASSERT_NE(cat->rig, nullptr);
  EXPECT_EQ(cat->rig->scale(), Vec2(0.09, 0.09));
  EXPECT_EQ(cat->rig->type_name(), "Cat");

  // An animal without prefab data gets every default; its figure reports the gap.
  std::vector<std::string> errors;
  engine::set_log_sink([&](std::string_view level, std::string_view text) {
    if (level == "error") errors.emplace_back(text);
  });
  Player* nobody = spawn("Nobody", 0.2);
  // The sink writes into a local vector, so it must be taken out before the test ends, or later
  // log lines would go to a vector that is gone.
  engine::set_log_sink(nullptr);
  EXPECT_DOUBLE_EQ(nobody->mass(), 50.0);
  EXPECT_NEAR(nobody->radius_px(), 102.4, 1e-9);
  EXPECT_EQ(nobody->frame_color, Color(1, 1, 1, 1));
  EXPECT_EQ(nobody->throwable_name, "YarnBall");
  EXPECT_EQ(errors, std::vector<std::string>{"No prefab data for Nobody"});
}

// With r as the throwable's radius, the point lies 1.5 r above the circle's lowest point: r for
// the ball itself and half as much again as a gap. r grows with the figure, 15 px at 0.09 and
// 33.33 px at 0.2.
TEST_F(PlayerTest, HoldPointSitsAboveTheLowestPointOfTheCircle) {
  struct Case {
    double scale, below;
  };
  // At 0.09 the circle rule (46.08 - 15 - 7.5) wins over 27 px; at 0.2 it is 102.4 - 33.33 - 16.67.
  for (const Case& c : {Case{0.09, 23.58}, Case{0.2, 52.4}}) {
    Player* p = spawn("Cat", c.scale, {100, -50});
    EXPECT_NEAR(p->get_throwable_position().x, 100.0, 1e-9);
    EXPECT_NEAR(p->get_throwable_position().y, -50.0 + c.below, 1e-6) << c.scale;
  }
}

TEST_F(PlayerTest, AttachMakesTheSeasonalThrowableOfTheDay) {
  const Color gift = assets->to_color(assets->prefab_root("Player", "Cat")["components"]["Player"]["giftColor"]);
  struct Case {
    engine::Date date;
    std::string name;
    bool tinted;
    Color burst;  // used when not tinted
  };
  const Case cases[] = {
      {{2023, 12, 27}, "YarnBall", false, Color(0.86, 0.12, 0.12)},
      {{2023, 12, 31}, "GiftBox", true, {}},
      {{2023, 12, 25}, "Star", false, Color(1.0, 0.82, 0.12)},
      {{2024, 4, 1}, "EasterEgg", true, {}},
      {{2038, 4, 30}, "Pumpkin", false, Color(1.0, 0.55, 0.1)},
  };
  for (const Case& c : cases) {
    engine::set_date_override(c.date);
    Player* cat = spawn("Cat", 0.2, {0, -100});
    cat->attach_throwable();
    Throwable* t = cat->held_throwable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name(), c.name) << c.date.month << "/" << c.date.day;
    // As a sibling it does not go when the animal is freed, which is why both are queued for
    // removal at the end of each case.
    EXPECT_EQ(t->parent(), world) << "the throwable lives beside the body";
    EXPECT_TRUE(t->explode);
    EXPECT_TRUE(t->is_frozen());
    EXPECT_EQ(t->z_index(), 600);
    // 15 px belongs to scale 0.09, so at 0.2 the radius is 33.33 px.
    EXPECT_NEAR(t->radius_px, 15.0 * 0.2 / 0.09, 1e-9);
    EXPECT_EQ(t->global_position(), cat->get_throwable_position());
    if (c.tinted) {
      EXPECT_EQ(t->explosion_color, gift);
      EXPECT_EQ(t->sprite()->modulate(), gift);
    } else {
      EXPECT_EQ(t->explosion_color, c.burst);
    }
    cat->attach_throwable();
    EXPECT_EQ(cat->held_throwable(), t) << "a held throwable is kept";
    cat->queue_free();
    t->queue_free();
    // Queued nodes go only when the tree runs, so this step empties the world for the next date.
    step();
  }
}

TEST_F(PlayerTest, HeldThrowableFollowsTheHoldPartThroughTheWalk) {
  Player* cat = spawn("Cat", 0.09);
  // Without this the falling body would carry the paw down, and the range measured at the end
  // would not prove that the walk moves it.
  cat->set_gravity_scale(0.0);
  cat->attach_throwable();
  cat->walk();
  Throwable* t = cat->held_throwable();
  ASSERT_TRUE(cat->rig->hand_global_position().has_value());
  double lowest = 1e9, highest = -1e9;
  for (int i = 0; i < 60; ++i) {
    step();
    Vec2 hand = *cat->rig->hand_global_position();
    // Compared after the whole step: a throwable placed before the figure's pose is updated would
    // trail the paw by one frame and fail here.
    EXPECT_NEAR(t->global_position().x, hand.x, 1e-9) << i;
    EXPECT_NEAR(t->global_position().y, hand.y, 1e-9) << i;
    lowest = std::min(lowest, hand.y);
    highest = std::max(highest, hand.y);
  }
  EXPECT_GT(highest - lowest, 1.0) << "the paw moves while walking";
}

TEST_F(PlayerTest, ThrowLaunchesFromTheHoldPointWithForceAndSpin) {
  // The tester's ball: mass 1, radius 50 px, I = 0.125; a torque T gives -T × 0.16 °/s.
  struct Case {
    double power, angle, force;
    Vec2 velocity;
    double spin_deg;
  };
  const Case cases[] = {
      {0.0, 0.0, 5.0, {0.0, -10.0}, 48.0},
      {100.0, 30.0, 50.0, {50.0, -86.6025}, 62.4},
      {100.0, -30.0, 50.0, {-50.0, -86.6025}, -62.4},
      {999.0, 90.0, 5.0 + std::sqrt(999.0) * 4.5, {2.0 * (5.0 + std::sqrt(999.0) * 4.5), 0.0}, 91.2},
  };
  for (const Case& c : cases) {
    Player* p = spawn("Tester", 0.09, {0, -200});
    p->set_gravity_scale(0.0);
    p->attach_throwable();
    Throwable* t = p->held_throwable();
    ASSERT_NE(t, nullptr);
    bool released = false;
    int id = p->rig->throw_released.connect([&] {
      released = true;
      EXPECT_FALSE(t->is_frozen());
      // Launched from the hold point of this ball: 46.08 - 50 - 25 px from the origin.
      EXPECT_NEAR(t->global_position().x, 0.0, 1e-9);
      EXPECT_NEAR(t->global_position().y, -200.0 - 28.92, 1e-9);
      EXPECT_NEAR(t->linear_velocity().x, c.velocity.x, 1e-3) << c.angle;
      EXPECT_NEAR(t->linear_velocity().y, c.velocity.y, 1e-3) << c.angle;
      EXPECT_NEAR(t->angular_velocity(), engine::deg_to_rad(c.spin_deg), 1e-4) << c.angle;
      EXPECT_DOUBLE_EQ(t->gravity_scale(), 0.3);
      // The ball starts 28.92 px above the centre with a radius of 50, deep inside the thrower's
      // circle, so it would hit its own thrower at once without this exception.
      EXPECT_TRUE(t->has_collision_exception_with(p));
    });
    p->throw_(c.power, c.angle);
    // The force is fixed by the call itself, while the ball leaves only when the throwing motion
    // reaches its release.
    EXPECT_NEAR(p->throwing_force(), c.force, 1e-9);
    EXPECT_DOUBLE_EQ(p->throwing_angle, c.angle);
    // Frames without physics steps: the motion plays, but the ball neither moves nor falls before
    // it is checked.
    for (int i = 0; i < 30 && !released; ++i) tree.process_frame(DT);
    EXPECT_TRUE(released);
    // The second throw below plays the same motion on the same figure; a handler still connected
    // would test the ball again and write to this case's locals.
    p->rig->throw_released.disconnect(id);
    EXPECT_EQ(p->held_throwable(), nullptr);
    p->throw_(50, 0);  // a second throw in the turn: the motion alone
    for (int i = 0; i < 30; ++i) tree.process_frame(DT);
    p->queue_free();
    t->queue_free();
    step();
  }
}

TEST_F(PlayerTest, ReleasePlaysTheAnimalsSound) {
  Player* cat = spawn("Cat", 0.09);
  cat->attach_throwable();
  cat->throw_(200, 20);
  bool released = false;
  cat->rig->throw_released.connect([&] { released = true; });
  // Stops at the release, so the sound is looked at as it starts and not after it may have run
  // out.
  for (int i = 0; i < 60 && !released; ++i) step();
  ASSERT_TRUE(released);
  const AudioManager::SoundEntry* sound = audio->sound("Cat");
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->player->is_playing());
}

// The contacts are emitted by hand, so no physics step decides their order. The second throwable
// and the repeat of the first cover both ways a dying body can be touched again.
TEST_F(PlayerTest, BodyTouchedTwiceDiesOnceAndIsRemovedFromTheMatchOnce) {
  FakeMatch* m = match();
  Player* cat = spawn("Cat", 0.09);
  Player* dog = spawn("Dog", 0.09, {300, 0});
  cat->body_entered.emit(dog);  // only throwables kill
  EXPECT_NE(cat->rig->state(), CharacterRig::State::DEAD);
  Throwable* a = world->add(Throwable::create("YarnBall"));
  Throwable* b = world->add(Throwable::create("Coconut", "Level"));
  cat->body_entered.emit(a);
  cat->body_entered.emit(b);
  cat->body_entered.emit(a);
  EXPECT_EQ(cat->rig->state(), CharacterRig::State::DEAD);
  EXPECT_EQ(m->removed, std::vector<Player*>{cat});
}

TEST_F(PlayerTest, DeathFlingHasTheSameSpinAtEveryScale) {
  std::vector<double> spins;
  for (double scale : {0.09, 0.2}) {
    Player* p = spawn("Cat", scale, {scale * 1000, 0});
    // Gravity would already have eaten into the upward speed of 700 by the time it is read.
    p->set_gravity_scale(0.0);
    bool died = false;
    p->rig->died.connect([&] {
      died = true;
      spins.push_back(p->angular_velocity());
      EXPECT_NEAR(p->linear_velocity().y, -700.0, 1e-3);
      EXPECT_DOUBLE_EQ(p->mass(), 2.0);
      EXPECT_FALSE(p->lock_rotation());
      EXPECT_DOUBLE_EQ(p->linear_damping(), 0.5);
      EXPECT_DOUBLE_EQ(p->angular_damping(), 0.1);
    });
    Throwable* t = world->add(Throwable::create("YarnBall"));
    p->body_entered.emit(t);
    for (int i = 0; i < 60 && !died; ++i) step();
    ASSERT_TRUE(died);
    // One further step, as the layers are looked at after the death has been carried through and
    // not from inside its signal.
    step();
    EXPECT_EQ(p->collision_layer(), 0u) << "it passes through everything";
    EXPECT_EQ(p->collision_mask(), 0u);
  }
  ASSERT_EQ(spins.size(), 2u);
  EXPECT_NEAR(spins[0], -7.2 / (1.024 * 1.024), 1e-3) << "counter-clockwise on screen";
  EXPECT_NEAR(spins[0], spins[1], 1e-6);
}

TEST_F(PlayerTest, DeadBodyIsRemovedThreeSecondsAfterLeavingTheScreen) {
  // The match's view: 1200 px high around the origin (the test viewport is 1280 × 720).
  engine::Camera2D* cam = world->add(std::make_unique<engine::Camera2D>());
  // A zoom of 0.6 shows 1200 px of the world in 720 px of the viewport, so the lower edge lies at
  // y = 600.
  cam->set_zoom(720.0 / 1200.0);
  cam->make_current();
  Player* alive_one = spawn("Dog", 0.09, {-300, 0});
  alive_one->set_gravity_scale(0.0);
  Player* cat = spawn("Cat", 0.09, {0, 0});
  // The body is deleted during this test; the handle can be asked about it afterwards, while the
  // raw pointer must not be used.
  engine::Handle<Player> h(cat);
  step();
  ASSERT_TRUE(cat->is_on_screen());
  cat->body_entered.emit(world->add(Throwable::create("YarnBall")));
  int frames = 0;
  // The limit of ten seconds turns a body that never leaves into a failed assertion instead of an
  // endless loop.
  while (cat->is_on_screen() && frames < 600) {
    step();
    ++frames;
  }
  ASSERT_FALSE(cat->is_on_screen());
  EXPECT_GT(cat->global_position().y, 600.0) << "it left through the bottom of the view";
  // Three seconds are 180 steps: the body must still be there after 178 and be gone after 182,
  // which leaves a few frames for where the count begins.
  step(178);
  EXPECT_TRUE(alive(h));
  step(4);
  EXPECT_FALSE(alive(h));

  // A living body that leaves the screen is left alone.
  alive_one->set_position({5000, 0});
  step(2);
  EXPECT_FALSE(alive_one->is_on_screen());
  // Four seconds, well past the three after which a dead body would be gone.
  step(240);
  EXPECT_EQ(alive_one->parent(), world);
}

// No contact is emitted here: the ball really rises and falls back. It can kill only if the
// exception for the thrower, set at the release, has ended by then.
TEST_F(PlayerTest, ThrowStraightUpComesDownOnTheThrowerAndKillsIt) {
  FakeMatch* m = match();
  floor_at(46.08);
  Player* cat = spawn("Cat", 0.09);
  // Lets the body settle on the roof before the throw.
  step(10);
  cat->attach_throwable();
  Throwable* t = cat->held_throwable();
  cat->throw_(100, 0);
  for (int i = 0; i < 360 && cat->rig->state() != CharacterRig::State::DEAD; ++i) step();
  EXPECT_EQ(cat->rig->state(), CharacterRig::State::DEAD);
  EXPECT_EQ(m->removed, std::vector<Player*>{cat});
  EXPECT_TRUE(t->has_hit());
}

TEST_F(PlayerTest, AnimalThatDiesHoldingItsThrowableDropsIt) {
  Player* cat = spawn("Cat", 0.09);
  cat->attach_throwable();
  Throwable* t = cat->held_throwable();
  cat->body_entered.emit(world->add(Throwable::create("Coconut", "Level")));
  // The drop is awaited over up to half a second, as it need not happen within the contact itself.
  for (int i = 0; i < 30 && cat->held_throwable(); ++i) step();
  EXPECT_EQ(cat->held_throwable(), nullptr);
  EXPECT_FALSE(t->is_frozen()) << "it falls, and its hit passes the turn on";
}

TEST_F(PlayerTest, ImageRectHoldsTheVisibleFigureOrElseTheCircle) {
  Player* cat = spawn("Cat", 0.09, {200, -100});
  cat->set_gravity_scale(0.0);
  step();
  engine::Rect2 r = cat->get_image_rect();
  EXPECT_TRUE(r.has_point({200, -100}));
  EXPECT_GT(r.size.x, 40.0);
  EXPECT_LT(r.size.x, 140.0);
  EXPECT_GT(r.size.y, 60.0);
  EXPECT_LT(r.size.y, 140.0);
  // The circle ends at -100 + 46.08 = -53.92; 2 px are allowed for the edges of the images.
  EXPECT_LE(r.end().y, -100 + 46.08 + 2.0) << "the feet stand on the bottom of the circle";
  // With no visible figure the rectangle falls back to the square around the circle, 2 × 46.08 =
  // 92.16 px wide. No step runs in between, so it is worked out at the call.
  cat->rig->hide();
  engine::Rect2 square = cat->get_image_rect();
  EXPECT_NEAR(square.position.x, 200 - 46.08, 1e-6);
  EXPECT_NEAR(square.position.y, -100 - 46.08, 1e-6);
  EXPECT_NEAR(square.size.x, 92.16, 1e-6);
  EXPECT_NEAR(square.size.y, 92.16, 1e-6);
}
