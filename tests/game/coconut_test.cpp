// Palm coconuts: where the level builder hangs them (mirrored and scaled with their palm), one
// coconut per contact of another throwable, never by a coconut, falling through their own palm,
// and the kill of an animal below without a camera shake.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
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
#include "game/assets.h"
#include "game/audio_manager.h"
#include "game/character_rig.h"
#include "game/game_settings.h"
#include "game/level_builder.h"
#include "game/player.h"
#include "game/throwable.h"

using namespace game;
using engine::Vec2;
namespace fs = std::filesystem;

namespace {
constexpr double DT = 1.0 / 60.0;

// The real data with an island of palms only, so every building carries coconuts.
std::string palm_island(const std::string& path) {
  std::ifstream in("data/unity_prefabs.json");
  Json data = Json::parse(in);
  Json level = Json::object();
  level["Palm3"] = data["Level"]["Palm3"];
  level["Coconut"] = data["Level"]["Coconut"];
  data["Level"] = level;
  std::ofstream(path) << data.dump();
  return path;
}

class CoconutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PhysicsWorld::install(tree, {0.0, 980.0});
    std::string stem = (fs::temp_directory_path() / ("wimmel_coconut_" + std::to_string(::getpid()))).string();
    cfg = stem + ".cfg";
    data = palm_island(stem + ".json");
    settings = tree.root()->add(std::make_unique<GameSettings>(cfg, std::vector<std::string>{}, "en", nullptr));
    settings->game_scene = GameScene::GAME;
    settings->set_game_level(GameLevel::TROPIC_ISLAND);
    settings->players = {"Cat", "Dog"};
    assets = tree.root()->add(std::make_unique<Assets>(data));
    AudioManager::Setup setup;
    setup.audio = AudioManager::audio_group(assets->data());
    setup.headless = true;
    audio = tree.root()->add(std::make_unique<AudioManager>(std::move(setup)));
    engine::Random::seed(5);  // after the sound service, which seeds the generator anew
    world = tree.root()->add(std::make_unique<engine::Node2D>("World"));
  }
  void TearDown() override {
    fs::remove(cfg);
    fs::remove(data);
  }
  LevelBuilder* build(Vec2 viewport = {1920, 1080}) {
    LevelBuilder* b = world->add(std::make_unique<LevelBuilder>());
    b->build(viewport);
    return b;
  }
  std::vector<engine::StaticBody2D*> palms(LevelBuilder* b) const {
    std::vector<engine::StaticBody2D*> out;
    for (auto& c : b->children())
      if (auto* s = dynamic_cast<engine::StaticBody2D*>(c.get())) out.push_back(s);
    return out;
  }
  static CoconutList& coconuts(engine::StaticBody2D* palm) {
    CoconutList* list = palm->meta_ptr<CoconutList>("coconuts");
    EXPECT_NE(list, nullptr);
    static CoconutList none;
    return list ? *list : none;
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      tree.physics_step(DT);
      tree.process_frame(DT);
    }
  }
  int emitters_in(engine::Node* parent) const {
    int n = 0;
    for (auto& c : parent->children()) n += dynamic_cast<engine::ParticleEmitter*>(c.get()) != nullptr;
    return n;
  }
  // A thrown object that does not explode, so that it can touch a palm again and again.
  Throwable* ball() {
    Throwable* t = world->add(Throwable::create("YarnBall"));
    t->set_position({20000, 0});  // far from everything: its contacts are made by hand
    t->enable_effects = false;    // its own hit on the palm shakes nothing
    t->launch(nullptr, 0.0, 0.0, 0.0);
    return t;
  }

  engine::SceneTree tree;
  std::string cfg, data;
  GameSettings* settings = nullptr;
  Assets* assets = nullptr;
  AudioManager* audio = nullptr;
  engine::Node2D* world = nullptr;
};
}  // namespace

TEST_F(CoconutTest, EveryPalmCarriesTwoHangingCoconutsMirroredAndScaledWithIt) {
  for (Vec2 view : {Vec2{1920, 1080}, Vec2{1600, 1200}}) {
    LevelBuilder* b = build(view);
    const double k = b->scaling_factor;
    auto list = palms(b);
    ASSERT_EQ(list.size(), 11u);
    for (size_t i = 0; i < list.size(); ++i) {
      engine::StaticBody2D* palm = list[i];
      const double sx = i < 5 ? -k : k;  // the left half is mirrored
      const CoconutList& nuts = coconuts(palm);
      ASSERT_EQ(nuts.size(), 2u);
      for (size_t c = 0; c < 2; ++c) {
        Throwable* nut = nuts[c].get();
        ASSERT_NE(nut, nullptr);
        Vec2 want = palm->position() + Vec2(LevelBuilder::COCONUTS[c].x * sx, -LevelBuilder::COCONUTS[c].y * k) * 100.0;
        EXPECT_NEAR(nut->position().x, want.x, 1e-9) << "palm " << i << " nut " << c;
        EXPECT_NEAR(nut->position().y, want.y, 1e-9);
        EXPECT_EQ(nut->parent(), b);
        EXPECT_TRUE(nut->is_coconut);
        EXPECT_FALSE(nut->explode);
        EXPECT_FALSE(nut->enable_effects);
        EXPECT_TRUE(nut->is_frozen());
        EXPECT_TRUE(nut->is_shape_disabled(0));
        EXPECT_EQ(nut->z_index(), palm->z_index() + 1) << "just in front of its palm";
        EXPECT_NEAR(nut->radius_px, 19.0 * k, 1e-9);
        EXPECT_GT(nut->sprite()->scale().x, 0.0) << "never mirrored";
      }
    }
    b->queue_free();
    step();
  }
}

TEST_F(CoconutTest, EachContactWithAPalmShakesOneCoconutLoose) {
  LevelBuilder* b = build();
  engine::StaticBody2D* palm = palms(b)[7];
  CoconutList nuts = coconuts(palm);
  Throwable* t = ball();
  t->body_entered.emit(palm);
  EXPECT_EQ(coconuts(palm).size(), 1u);
  Throwable* first = nuts[0].get();
  EXPECT_FALSE(first->is_frozen());
  EXPECT_FALSE(first->is_shape_disabled(0));
  EXPECT_DOUBLE_EQ(first->gravity_scale(), 0.3);
  EXPECT_EQ(first->z_index(), 600);
  EXPECT_TRUE(first->has_collision_exception_with(palm));
  EXPECT_TRUE(nuts[1]->is_frozen());
  // Also after the throwable's own first hit.
  ASSERT_TRUE(t->has_hit());
  t->body_entered.emit(palm);
  EXPECT_TRUE(coconuts(palm).empty());
  EXPECT_FALSE(nuts[1]->is_frozen());
  t->body_entered.emit(palm);  // nothing left to drop

  // A coconut that no longer exists is passed over.
  engine::StaticBody2D* other = palms(b)[3];
  CoconutList more = coconuts(other);
  more[0]->queue_free();
  step();
  ball()->body_entered.emit(other);
  EXPECT_TRUE(coconuts(other).empty());
  EXPECT_FALSE(more[1]->is_frozen());
}

TEST_F(CoconutTest, ACoconutNeverShakesAnotherLoose) {
  LevelBuilder* b = build();
  auto list = palms(b);
  Throwable* falling = coconuts(list[1]).front().get();
  ball()->body_entered.emit(list[1]);
  ASSERT_FALSE(falling->is_frozen());
  falling->body_entered.emit(list[2]);
  EXPECT_EQ(coconuts(list[2]).size(), 2u);
}

TEST_F(CoconutTest, DroppedCoconutFallsThroughItsOwnPalm) {
  LevelBuilder* b = build();
  engine::StaticBody2D* palm = palms(b)[6];
  for (engine::StaticBody2D* other : palms(b))
    if (other != palm) other->queue_free();  // nothing else to land on
  step();
  Throwable* nut = coconuts(palm).front().get();
  double start = nut->position().y;
  ball()->body_entered.emit(palm);
  step(120);
  // The trunk reaches 2.7 units below the palm's middle; the coconut is past all of it.
  EXPECT_GT(nut->position().y, palm->position().y + 2.7 * 100.0 * b->scaling_factor);
  EXPECT_GT(nut->position().y, start + 300.0);
  EXPECT_FALSE(nut->has_hit());
}

TEST_F(CoconutTest, CoconutLandingOnAnAnimalKillsItWithTheBigBurstButNoShake) {
  engine::Camera2D* cam = world->add(std::make_unique<engine::Camera2D>());
  cam->make_current();
  LevelBuilder* b = build();
  engine::StaticBody2D* palm = palms(b)[8];
  Throwable* nut = coconuts(palm).front().get();
  ball()->body_entered.emit(palm);
  // High above the skyline, an animal waits under the falling coconut.
  nut->set_position({palm->position().x, -3500});
  auto made = Player::create("Cat", 0.09);
  made->set_position({palm->position().x, -3350});
  made->set_gravity_scale(0.0);
  Player* cat = world->add(std::move(made));
  for (int i = 0; i < 120 && !nut->has_hit(); ++i) {
    step();
    EXPECT_EQ(cam->offset(), Vec2(0, 0));
  }
  ASSERT_TRUE(nut->has_hit());
  EXPECT_EQ(cat->rig->state(), CharacterRig::State::DEAD);
  EXPECT_EQ(emitters_in(b), 11) << "the big burst, beside the coconut";
  EXPECT_TRUE(audio->sound("Boing")->player->is_playing());
  EXPECT_TRUE(nut->sprite()->visible()) << "a coconut never explodes";
  step(10);
  EXPECT_EQ(cam->offset(), Vec2(0, 0));

  // Rolling on after its first hit it still kills, now without burst or sound.
  step(110);
  ASSERT_EQ(emitters_in(b), 0);
  audio->stop_sound("Boing");
  auto second = Player::create("Dog", 0.09);
  second->set_position(nut->position() + Vec2(0, 70));
  second->set_gravity_scale(0.0);
  Player* dog = world->add(std::move(second));
  for (int i = 0; i < 120 && dog->rig->state() != CharacterRig::State::DEAD; ++i) step();
  EXPECT_EQ(dog->rig->state(), CharacterRig::State::DEAD);
  EXPECT_EQ(emitters_in(b), 0);
  EXPECT_FALSE(audio->sound("Boing")->player->is_playing());
}
