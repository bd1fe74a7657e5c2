// Skybox: which prefab objects each mode keeps, the day sky for other levels, placement through
// the parents, image folders and the dither, draw orders, and the clouds, waves and stars of the
// frame update.
#include "game/skybox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/moon.h"
#include "game/satellite.h"
#include "game/sun.h"

using namespace game;
using engine::Sprite;
using engine::Vec2;
namespace fs = std::filesystem;

namespace {

// A tree with a physics world and a "World" node, as the scenes have.
struct Scene {
  // The tree owns every node added below it. `world` and the pointers that `add` returns are
  // borrowed, and they dangle once their node is freed.
  engine::SceneTree tree;
  engine::Node2D* world;

  Scene() {
    engine::PhysicsWorld::install(tree, {0.0, 980.0});
    world = tree.root()->add(std::make_unique<engine::Node2D>("World"));
  }
  // Skyboxes pile up under the same world when a test adds several, so each one has to be examined
  // through the pointer returned here.
  Skybox* add(GameLevel level, double width = 2133.0, Skybox::Mode mode = Skybox::Mode::GAME) {
    return world->add(Skybox::create(level, width, mode));
  }
  // Runs frame updates without any physics step: time passes for clouds, waves and stars, but no
  // body moves and no area reports a hit.
  void frames(int n, double dt) {
    for (int i = 0; i < n; ++i) tree.process_frame(dt);
  }
};

// Looks at direct children and keeps their order. Several sprites may share one name, as the stars
// do, which a lookup of a single child could not count.
std::vector<Sprite*> sprites_named(const engine::Node* node, const std::string& name) {
  std::vector<Sprite*> out;
  for (const auto& child : node->children())
    if (auto* s = dynamic_cast<Sprite*>(child.get()); s && s->name() == name) out.push_back(s);
  return out;
}

bool has_child_starting(const engine::Node* node, const std::string& prefix) {
  // Searching backwards from position 0 can match at the very start and nowhere else, so this is a
  // plain prefix test.
  for (const auto& child : node->children())
    if (child->name().rfind(prefix, 0) == 0) return true;
  return false;
}

class SkyboxTest : public ::testing::Test {
 protected:
  // Cloud places, cloud speeds and star phases are random; a fixed seed makes every run draw the
  // same values.
  void SetUp() override { engine::Random::seed(7); }
  // Declared before `scene` so that it is built first and destroyed last. `Skybox::create` gets no
  // Assets argument, so the data must already exist when a test calls it.
  Assets assets;  // the game's own prefab data
  Scene scene;
};

}  // namespace

TEST_F(SkyboxTest, ModesLeaveOutTheIntroSceneryInTheGameAndTheSandElsewhere) {
  struct Case {
    GameLevel level;
    Skybox::Mode mode;
    bool intro_scenery;
    bool sand;
  };
  // The two extras are exclusive: the intro scenery belongs to the city outside the game, the sand
  // to the island inside it. The other two island rows have neither.
  const Case cases[] = {
      {GameLevel::CITY_DAY, Skybox::Mode::GAME, false, false},
      {GameLevel::CITY_DAY, Skybox::Mode::INTRO, true, false},
      {GameLevel::CITY_DAY, Skybox::Mode::MENU, true, false},
      {GameLevel::TROPIC_ISLAND, Skybox::Mode::GAME, false, true},
      {GameLevel::TROPIC_ISLAND, Skybox::Mode::INTRO, false, false},
      {GameLevel::TROPIC_ISLAND, Skybox::Mode::MENU, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Skybox* sky = scene.add(c.level, 2133.0, c.mode);
    EXPECT_EQ(has_child_starting(sky, "BackgroundIntro"), c.intro_scenery);
    EXPECT_EQ(sky->find_child("Sand") != nullptr, c.sand);
    EXPECT_NE(sky->find_child("Sky"), nullptr);
  }
}

TEST_F(SkyboxTest, OtherLevelsGetTheDaySkyWithItsSun) {
  auto day_sky = assets.image("background", "DaySky").texture;
  ASSERT_TRUE(day_sky);
  // SNOW_LAND and NONE have to end up with the same sky as CITY_DAY, which is in the list as the
  // reference case.
  for (GameLevel level : {GameLevel::SNOW_LAND, GameLevel::NONE, GameLevel::CITY_DAY}) {
    SCOPED_TRACE(static_cast<int>(level));
    Skybox* sky = scene.add(level);
    auto* backdrop = dynamic_cast<Sprite*>(sky->find_child("Sky"));
    ASSERT_NE(backdrop, nullptr);
    // This compares the texture objects and not their pixels, so it also relies on the assets
    // handing out one shared texture per image.
    EXPECT_EQ(backdrop->texture(), day_sky);
    ASSERT_NE(sky->sun(), nullptr);
    EXPECT_NE(sky->sun()->part("Augen"), nullptr);  // the plain sun, not the cool one
    EXPECT_EQ(sky->sun()->part("Sunglasses"), nullptr);
    EXPECT_EQ(sky->moon(), nullptr);
    EXPECT_EQ(sky->find_child("Satellite"), nullptr);
  }
  Skybox* island = scene.add(GameLevel::TROPIC_ISLAND);
  ASSERT_NE(island->sun(), nullptr);
  EXPECT_NE(island->sun()->part("Sunglasses"), nullptr);
}

TEST_F(SkyboxTest, EverySkyboxJoinsTheGroupAndDrawsBehindTheWorld) {
  Skybox* night = scene.add(GameLevel::CITY_NIGHT);
  EXPECT_EQ(night->name(), "Skybox");
  EXPECT_EQ(scene.tree.first_in_group("skybox"), night);
  // With an absolute z, the order of the parent cannot lift the sky in front of the world.
  EXPECT_FALSE(night->z_as_relative());
  EXPECT_EQ(night->effective_z(), -1000);
  EXPECT_EQ(night->find_child("Sky")->name(), "Sky");
  EXPECT_EQ(dynamic_cast<Sprite*>(night->find_child("Sky"))->effective_z(), -1000);
  // From back to front the layers are sky -1000, stars -999, sun or moon -998, clouds -995 and
  // satellites -990. Changing one value can swap two layers without any other visible error.
  EXPECT_EQ(sprites_named(night, "Star").front()->effective_z(), -999);
  EXPECT_EQ(night->moon()->effective_z(), -998);
  EXPECT_EQ(night->clouds().front()->effective_z(), -995);
  auto* satellite = dynamic_cast<Satellite*>(night->find_child("Satellite"));
  ASSERT_NE(satellite, nullptr);
  EXPECT_EQ(satellite->effective_z(), -990);
  EXPECT_NE(night->find_child("MoonHitArea"), nullptr);

  Skybox* island = scene.add(GameLevel::TROPIC_ISLAND);
  EXPECT_EQ(island->sun()->effective_z(), -998);
  EXPECT_EQ(island->waves().size(), 2u);
  // The waves are the exception: they belong to the skybox but are drawn far in front of it, at
  // 900.
  for (Sprite* wave : island->waves()) EXPECT_EQ(wave->effective_z(), 900);
  EXPECT_EQ(scene.tree.nodes_in_group("skybox").size(), 2u);
}

TEST_F(SkyboxTest, BackgroundImagesShareTheDitherAndOthersDrawPlainly) {
  Skybox* night = scene.add(GameLevel::CITY_NIGHT);
  Skybox* island = scene.add(GameLevel::TROPIC_ISLAND);
  ASSERT_TRUE(Skybox::dither());
  int dithered = 0;
  for (Skybox* sky : {night, island})
    for (const auto& child : sky->children())
      if (auto* s = dynamic_cast<Sprite*>(child.get())) {
        // The name decides what counts as background: exactly "Sky", "City" anywhere in the name,
        // or a name starting with "Sea" or "Islands". A new background image named otherwise fails
        // the check below.
        bool background = s->name() == "Sky" || s->name().find("City") != std::string::npos ||
                          s->name().rfind("Sea", 0) == 0 || s->name().rfind("Islands", 0) == 0;
        // Checks both directions: a background without the dither fails, and so does a cloud, star
        // or wave that has it.
        EXPECT_EQ(s->material() == Skybox::dither(), background) << s->name();
        dithered += background;
      }
  // The total keeps the loop from passing emptily, for example when renamed sprites no longer
  // match any of the background names.
  EXPECT_EQ(dithered, 7 + 7);  // sky and six city or sea and island strips each
}

TEST_F(SkyboxTest, SatellitesFlyOnlyInTheGame) {
  Skybox* game = scene.add(GameLevel::CITY_NIGHT, 2133.0, Skybox::Mode::GAME);
  std::vector<Vec2> starts;
  for (const auto& child : game->children())
    if (auto* s = dynamic_cast<Satellite*>(child.get())) starts.push_back(s->position());
  // No frame has run yet, so these are the untouched start positions. Comparing whole vectors also
  // fixes the number of satellites and their order among the children.
  EXPECT_EQ(starts, (std::vector<Vec2>{{1400.0, -1400.0}, {-1400.0, -1100.0}}));
  Skybox* menu = scene.add(GameLevel::CITY_NIGHT, 2133.0, Skybox::Mode::MENU);
  EXPECT_EQ(menu->find_child("Satellite"), nullptr);
  EXPECT_NE(menu->moon(), nullptr);
  EXPECT_NE(menu->find_child("MoonHitArea"), nullptr);
}

TEST_F(SkyboxTest, CloudsStartInTheirSlotsAndComeBackAtExactlyMinusHalf) {
  Skybox* sky = scene.add(GameLevel::CITY_NIGHT, 1000.0, Skybox::Mode::MENU);
  ASSERT_EQ(sky->clouds().size(), 5u);
  // The clouds share the width plus 300 px on either side: 1600 px in five slots of 320 px,
  // running from -800 to 800.
  const double slot = (1000.0 + 600.0) / 5.0, half = 500.0 + 300.0;
  for (size_t i = 0; i < 5; ++i) {
    Sprite* cloud = sky->clouds()[i];
    double left = -half + slot * static_cast<double>(i);
    // A cloud keeps a fifth of its slot free at both ends. The first slot starts at -800, so its
    // cloud lies between -736 and -544.
    EXPECT_GE(cloud->position().x, left + 0.2 * slot);
    EXPECT_LE(cloud->position().x, left + 0.8 * slot);
    // With y pointing down, the heights come out between -530 and -320.
    EXPECT_GE(cloud->position().y, -(6.5 - 1.5 + 0.3) * 100.0);
    EXPECT_LE(cloud->position().y, -(5.0 - 1.5 - 0.3) * 100.0);
    double speed = cloud->meta_or("speed", 0.0);
    // The bounds are 17 and 41.4 px/s: a base speed of 0.2 to 0.36 units, varied by 15 percent, at
    // 100 px a unit.
    EXPECT_GE(speed, 0.2 * 0.85 * 100.0);
    EXPECT_LE(speed, 0.36 * 1.15 * 100.0);
    EXPECT_EQ(cloud->modulate(), Skybox::NIGHT_CLOUD_TINT);
  }

  Sprite* cloud = sky->clouds()[0];
  // The frame update reads the speed from the metadata, so it can be replaced after creation. 100
  // px/s for 0.25 s gives steps of exactly 25 px, which allows comparing without a tolerance.
  cloud->set_meta("speed", 100.0);
  cloud->set_position({775.0, -400.0});
  scene.frames(1, 0.25);
  EXPECT_EQ(cloud->position().x, half);  // reaching the edge is not passing it
  scene.frames(1, 0.25);
  // The cloud would be at 825, past the edge at 800. It restarts at -800 and the 25 px beyond the
  // edge are dropped, not carried over.
  EXPECT_EQ(cloud->position(), Vec2(-half, -400.0));
  scene.frames(1, 0.25);
  EXPECT_EQ(cloud->position().x, -half + 25.0);

  // While the game is paused the sky stands still, and goes on from there.
  scene.world->set_process_mode(engine::ProcessMode::PAUSABLE);
  scene.tree.set_paused(true);
  scene.frames(10, 0.25);
  // Ten frames would have moved the cloud 250 px. The next check shows that the paused time is not
  // made up for afterwards either.
  EXPECT_EQ(cloud->position().x, -half + 25.0);
  scene.tree.set_paused(false);
  scene.frames(1, 0.25);
  EXPECT_EQ(cloud->position().x, -half + 50.0);
}

TEST_F(SkyboxTest, WavesTakeTurnsEveryFiveSecondsAndSlideLeft) {
  Skybox* first_frame = scene.add(GameLevel::TROPIC_ISLAND);
  scene.frames(1, 1.0 / 60.0);
  std::vector<Sprite*> waves = first_frame->waves();
  ASSERT_EQ(waves.size(), 2u);
  ASSERT_EQ(waves[0]->name(), "Wave1");
  EXPECT_TRUE(waves[0]->visible());
  // A wave covers 1536 px in 2.5 s, or 614.4 px/s, so one frame of 1/60 s moves it about 10.24 px.
  // The tolerance of 11 allows for that first step.
  EXPECT_NEAR(waves[0]->position().x, -1536.0, 11.0);
  EXPECT_FALSE(waves[1]->visible());
  // A wave hangs from its bottom-left corner.
  ASSERT_TRUE(waves[0]->texture());
  // The rectangle starts one image height above the node, because y grows downwards.
  EXPECT_EQ(waves[0]->rect().position, Vec2(0.0, -static_cast<double>(waves[0]->texture()->height())));
  first_frame->queue_free();
  // The frame of zero length carries out the queued deletion without advancing any clock. `waves`
  // now holds dangling pointers until it is filled again from the new skybox.
  scene.frames(1, 0.0);

  Skybox* sky = scene.add(GameLevel::TROPIC_ISLAND);
  waves = sky->waves();
  const double y = waves[0]->position().y;
  EXPECT_DOUBLE_EQ(y, 620.0);
  struct Step {
    int frames;  // of 0.5 s
    bool first_shown;
    double x;
  };
  // The rows stand for 2.5, 5, 7.5 and 10 s on a fresh clock. Steps of 0.5 s add up exactly in
  // floating point, so the change at 5 s falls on its own frame and not one later.
  const Step steps[] = {{5, true, -3072.0}, {5, false, -1536.0}, {5, false, -3072.0}, {5, true, -1536.0}};
  for (const Step& s : steps) {
    scene.frames(s.frames, 0.5);
    SCOPED_TRACE(sky->clock());
    EXPECT_EQ(waves[0]->visible(), s.first_shown);
    EXPECT_EQ(waves[1]->visible(), !s.first_shown);
    // The hidden wave moves along with the shown one, so both are checked against the same x.
    for (Sprite* wave : waves) EXPECT_NEAR(wave->position().x, s.x, 1e-9);
    EXPECT_EQ(waves[1]->position().y, y);
  }
}

TEST_F(SkyboxTest, StarsTwinkleWithinTheirBounds) {
  Skybox* sky = scene.add(GameLevel::CITY_NIGHT, 2133.0, Skybox::Mode::MENU);
  ASSERT_EQ(sky->stars().size(), sprites_named(sky, "Star").size());
  // The extremes checked at the end are gathered over all stars, so a sky with hardly any would
  // prove little.
  ASSERT_GT(sky->stars().size(), 10u);
  double lowest_alpha = 1.0, highest_alpha = 0.0, smallest = 2.0, largest = 0.0;
  for (Sprite* star : sky->stars()) {
    // The fallback values 0, -1 and 9 lie outside the allowed ranges, so a star that lacks its
    // metadata fails one of these checks.
    EXPECT_GE(star->meta_or("period", 0.0), 1.5);
    EXPECT_LE(star->meta_or("period", 0.0), 4.0);
    EXPECT_GE(star->meta_or("phase", -1.0), 0.0);
    EXPECT_LT(star->meta_or("phase", 9.0), engine::TAU);
  }
  // 600 frames are 10 s. Even the slowest star, with a period of 4 s, passes through two full
  // cycles and so reaches both ends of its range.
  for (int frame = 0; frame < 600; ++frame) {
    scene.frames(1, 1.0 / 60.0);
    for (Sprite* star : sky->stars()) {
      Vec2 base = star->meta_or("base_scale", Vec2{});
      double alpha = star->modulate().a, k = star->scale().x / base.x;
      // A star grows and shrinks evenly in both directions, relative to its own base size.
      EXPECT_NEAR(star->scale().y / base.y, k, 1e-9);
      lowest_alpha = std::min(lowest_alpha, alpha);
      highest_alpha = std::max(highest_alpha, alpha);
      smallest = std::min(smallest, k);
      largest = std::max(largest, k);
    }
  }
  // Each limit is tested from both sides: alpha must stay within 0.45 to 1 and the scale within
  // 0.85 to 1.1, yet both must come close to the ends. A star that does not twinkle would fail.
  EXPECT_GE(lowest_alpha, 0.45 - 1e-12);
  EXPECT_LT(lowest_alpha, 0.46);
  EXPECT_LE(highest_alpha, 1.0 + 1e-12);
  EXPECT_GT(highest_alpha, 0.99);
  EXPECT_GE(smallest, 0.85 - 1e-12);
  EXPECT_LT(smallest, 0.86);
  EXPECT_LE(largest, 1.1 + 1e-12);
  EXPECT_GT(largest, 1.09);
}

// Placement from a prefab of our own: parents' positions and scales apply, their rotations do
// not, the root contributes nothing, and a missing parent ends the chain.
TEST(SkyboxPrefabTest, ObjectsArePlacedThroughTheirParents) {
  fs::path file = fs::temp_directory_path() / "wimmel_skybox_test.json";
  // The stream is a temporary, so it is closed and flushed at the end of this statement, before
  // Assets reads the file.
  std::ofstream(file) << R"({"Level": {"SkyboxDay": [
    {"name": "SkyboxDay", "pos": {"x": 50, "y": 50}, "scale": {"x": 9, "y": 9}},
    {"name": "Group", "parent": "SkyboxDay", "pos": {"x": 1, "y": 2}, "scale": {"x": 2, "y": 2},
     "rotZ": 45},
    {"name": "Child", "parent": "Group", "pos": {"x": 0.5, "y": -0.25}, "scale": {"x": 1.5, "y": 1},
     "rotZ": 10, "components": {"sprite": {"sprite": {"asset": "Assets/Sprites/Skybox/Star.png"},
                                           "order": 2.7}}},
    {"name": "Orphan", "parent": "Nowhere", "pos": {"x": 3, "y": 1}, "scale": {"x": 1, "y": 1},
     "components": {"sprite": {"sprite": {"asset": "Assets/Sprites/Level/Palm3.png"}, "order": -1.5}}},
    {"name": "NoImage", "parent": "SkyboxDay", "pos": {"x": 0, "y": 0}, "scale": {"x": 1, "y": 1},
     "components": {"sprite": {"order": 1}}},
    {"name": "Wave1", "parent": "SkyboxDay", "pos": {"x": -15.36, "y": -6}, "scale": {"x": 1, "y": 1},
     "components": {"sprite": {"sprite": {"asset": "Assets/Sprites/Skybox/Wave1.png"}}}}
  ]}})";
  Assets assets(file.string());
  engine::Random::seed(3);
  std::unique_ptr<Skybox> sky = Skybox::create(GameLevel::CITY_DAY, 2133.0);
  // The data has been read by now. Removing the file before the first assertion leaves nothing
  // behind when one of them fails.
  fs::remove(file);

  auto* child = dynamic_cast<Sprite*>(sky->find_child("Child"));
  ASSERT_NE(child, nullptr);
  // Group lies at (100, -200) px. The child's offset of (50, 25) px is doubled by Group's scale,
  // which gives (200, -150); the root's position and its scale of 9 do not enter.
  EXPECT_EQ(child->position(), Vec2(100.0 + 50.0 * 2.0, -200.0 + 25.0 * 2.0));
  EXPECT_NEAR(child->scale().x, 0.5 * 1.5 * 2.0, 1e-12);  // the image's own 0.5 times the chain
  EXPECT_NEAR(child->scale().y, 0.5 * 1.0 * 2.0, 1e-12);
  // The sign flips because y points down here and up in the data. Group's 45 degrees are not
  // added.
  EXPECT_NEAR(child->rotation_degrees(), -10.0, 1e-9);
  // Orders are cut towards zero: 2.7 becomes 2, and the -1.5 of the orphan below becomes -1, where
  // rounding down would give -2.
  EXPECT_EQ(child->z_index(), 2);
  EXPECT_EQ(child->texture(), assets.image("skybox", "Star").texture);
  EXPECT_EQ(child->material(), nullptr);

  auto* orphan = dynamic_cast<Sprite*>(sky->find_child("Orphan"));
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->position(), Vec2(300.0, -100.0));
  EXPECT_EQ(orphan->z_index(), -1);
  // The folder in the asset path selects the image group: "Level" here, "Skybox" for the star
  // above.
  EXPECT_EQ(orphan->texture(), assets.image("level", "Palm3").texture);

  EXPECT_EQ(sky->find_child("NoImage"), nullptr);
  // Group gets no node of its own although it shapes the child's placement, so the chain of
  // parents has to be worked out from the data.
  EXPECT_EQ(sky->find_child("Group"), nullptr);
  ASSERT_EQ(sky->waves().size(), 1u);
  EXPECT_TRUE(sky->waves()[0]->meta_or("first", false));
  // The data has no prefab "Sun" here: the sun comes without parts but keeps its hit area.
  ASSERT_NE(sky->sun(), nullptr);
  EXPECT_EQ(sky->sun()->part("Sonne"), nullptr);
  EXPECT_NE(sky->sun()->find_child("HitArea"), nullptr);
}
