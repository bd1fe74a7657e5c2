// LevelBuilder: proportions, spawn slots, placement, the height draws, mirroring, shapes and
// draw orders, and the failed build.
#include "game/level_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/static_body_2d.h"
#include "engine/render/sprite.h"
#include "game/game_settings.h"

using namespace game;
namespace fs = std::filesystem;

namespace {
// Seeds the random generator, builds levels from a fixture or from the shipped data, and checks
// the buildings, spawns, shapes and logged errors that come out. Two plain tests call the static
// calculations directly; the others go through the fixture, whose build() stores the level and
// player count in the settings before LevelBuilder runs. Settings, assets and builders are owned
// by one scene tree, and the raw pointers borrow from it. The seed has to be set before build(),
// since the main building's place and the heights are drawn there.
class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time from sharing one
    // settings file.
    cfg = (fs::temp_directory_path() / ("wimmel_level_" + std::to_string(::getpid()) + ".cfg")).string();
    fs::remove(cfg);
    settings = tree.root()->add(std::make_unique<GameSettings>(cfg, std::vector<std::string>{}, "en", nullptr));
    errors.clear();
    // The sink captures this, so TearDown has to unset it before the fixture and its errors vector
    // are destroyed.
    engine::set_log_sink([this](std::string_view level, std::string_view text) {
      if (level == "error") errors.emplace_back(text);
    });
  }
  void TearDown() override {
    engine::set_log_sink(nullptr);
    fs::remove(cfg);
  }
  LevelBuilder* build(const std::string& data, GameLevel level, int players, engine::Vec2 view) {
    // Assets are created on the first call and kept, so a later call in the same test with another
    // data path would still use the first one.
    if (!assets) assets = tree.root()->add(std::make_unique<Assets>(data));
    settings->set_game_level(level);
    // The number of entries is what sets how many animals get a spawn; "Cat" is merely a filler
    // for the type.
    settings->players.assign(static_cast<size_t>(players), "Cat");
    auto* b = tree.root()->add(std::make_unique<LevelBuilder>());
    b->build(view);
    return b;
  }
  std::vector<engine::StaticBody2D*> bodies(LevelBuilder* b) {
    std::vector<engine::StaticBody2D*> out;
    // A child of another type would be stored as null, which keeps the indices equal to the child
    // order.
    for (auto& c : b->children()) out.push_back(dynamic_cast<engine::StaticBody2D*>(c.get()));
    return out;
  }
  engine::SceneTree tree;
  GameSettings* settings = nullptr;
  Assets* assets = nullptr;
  std::string cfg;
  std::vector<std::string> errors;
};
}  // namespace

// The view is scaled to a height of 1200, so 1920x1080 becomes 1920 * 1200 / 1080 = 2133.333 wide.
// The factor is that width divided by the 16:9 width and stops at 1: 1600 / 2133.333 = 0.75.
// Narrow views keep 11 buildings, while wider ones take as many whole 16:9 spacings of 193.94 as
// fit: 2844.444 / 193.94 = 14.67 gives 14.
TEST(LevelProportions, ByViewRatio) {
  struct Case {
    double w, h, width, factor;
    int count;
  };
  const Case cases[] = {{1500, 1200, 1500, 0.703125, 11},    {1600, 1200, 1600, 0.75, 11},
                        {1920, 1200, 1920, 0.9, 11},         {1920, 1080, 2133.333, 1.0, 11},
                        {2560, 1080, 2844.444, 1.0, 14},     {3840, 1080, 4266.667, 1.0, 22}};
  for (const Case& c : cases) {
    auto p = LevelBuilder::proportions({c.w, c.h});
    EXPECT_NEAR(p.view_width, c.width, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(p.scaling_factor, c.factor, 1e-9) << c.w << "x" << c.h;
    EXPECT_EQ(p.building_count, c.count) << c.w << "x" << c.h;
  }
}

// With 11 buildings the slots run from 1 to 9 in equal steps, rounded: four animals give 1, 3.67,
// 6.33 and 9, hence 1, 4, 6, 9. Multisets are compared because the order of the slots is not part
// of the check, while a duplicate slot would be noticed.
TEST(LevelSpawnSlots, SpreadFromTheSecondToThePenultimateBuilding) {
  const std::vector<std::vector<int>> expected = {{1}, {1, 9}, {1, 5, 9}, {1, 4, 6, 9}, {1, 3, 5, 7, 9}};
  for (int n = 1; n <= 5; ++n) {
    for (uint64_t seed = 0; seed < 20; ++seed) {
      engine::Random::seed(seed);
      std::vector<int> slots = LevelBuilder::spawn_slots(n, 11);
      std::multiset<int> got(slots.begin(), slots.end());
      std::multiset<int> want(expected[n - 1].begin(), expected[n - 1].end());
      EXPECT_EQ(got, want) << n << " animals, seed " << seed;
    }
  }
  // A slot on a half goes either way: N = 14 with three animals puts the middle one on 6 or 7.
  std::set<int> middles;
  // The exact middle is (1 + 12) / 2 = 6.5. Sixty seeds are tried so that both roundings turn up.
  for (uint64_t seed = 0; seed < 60; ++seed) {
    engine::Random::seed(seed);
    auto slots = LevelBuilder::spawn_slots(3, 14);
    std::sort(slots.begin(), slots.end());
    middles.insert(slots[1]);
  }
  EXPECT_EQ(middles, (std::set<int>{6, 7}));
}

TEST_F(LevelTest, SixteenByNineLayoutMainSpacingMirroringAndSpawns) {
  engine::Random::seed(5);
  LevelBuilder* b = build("tests/fixtures/level/prefabs.json", GameLevel::SNOW_LAND, 2, {1920, 1080});
  auto list = bodies(b);
  ASSERT_EQ(list.size(), 11u);
  // W is the scaled view width and d the spacing, about 193.94 for 11 buildings.
  double W = 1200.0 * 16 / 9, d = W / 11;
  int m = -1;
  for (int i = 0; i < 11; ++i)
    if (list[static_cast<size_t>(i)]->name() == "Big") m = i;
  ASSERT_GE(m, 4);
  ASSERT_LE(m, 6);
  for (int i = 0; i < 11; ++i) {
    // The main building takes up two spacings and stands in their middle. With m = 5, building 4
    // is at 4d, the main one at 5.5d (x = 0) and building 6 at 7d, counted from the left edge.
    // Buildings after it are therefore shifted by one more d, which puts the last one exactly on
    // the right edge.
    double want = i < m ? -W / 2 + i * d : i == m ? -W / 2 + (m + 0.5) * d : -W / 2 + (i + 1) * d;
    EXPECT_NEAR(list[static_cast<size_t>(i)]->position().x, want, 1e-6) << i;
    auto* sprite = dynamic_cast<engine::Sprite*>(list[static_cast<size_t>(i)]->child(0));
    ASSERT_NE(sprite, nullptr);
    // Mirroring goes by index, not by position: 11 / 2 = 5, so buildings 0 to 4 have a negative x
    // scale even when the main building is among them.
    EXPECT_EQ(sprite->scale().x < 0, i < 5) << "the left half is mirrored, building " << i;
  }
  EXPECT_NEAR(list.back()->position().x, W / 2, 1e-6);
  // Two animals stand one unit above the roofs of buildings 1 and 9.
  ASSERT_EQ(b->player_positions.size(), 2u);
  // Sets make the comparison independent of which animal got which building. The doubles are
  // compared exactly, so a spawn must carry the very x of its building.
  std::set<double> xs{b->player_positions[0].x, b->player_positions[1].x};
  EXPECT_EQ(xs, (std::set<double>{list[1]->position().x, list[9]->position().x}));
}

TEST_F(LevelTest, TwoBuildingsAlternateAndShortPathsGiveNoShape) {
  engine::Random::seed(11);
  LevelBuilder* b = build("tests/fixtures/level/prefabs.json", GameLevel::SNOW_LAND, 3, {3840, 1080});
  auto list = bodies(b);
  ASSERT_EQ(list.size(), 22u);
  for (size_t i = 1; i < list.size(); ++i)
    EXPECT_NE(list[i]->name(), list[i - 1]->name()) << i;
  for (auto* body : list) {
    if (body->name() == "Other") {
      EXPECT_EQ(body->shape_count(), 1);  // the two-point path is dropped
    }
    if (body->name() == "Plain") {
      EXPECT_EQ(body->shape_count(), 1);
    }
    if (body->name() == "Big") {
      // The main building has no collision shape at all in this fixture, and that must not stop it
      // from being placed.
      EXPECT_EQ(body->shape_count(), 0);
    }
  }
}

TEST_F(LevelTest, OneBuildingRepeatsShapesFollowTheScaleAndDrawOrdersDropWithHeight) {
  engine::Random::seed(2);
  LevelBuilder* b = build("tests/fixtures/level/prefabs.json", GameLevel::TROPIC_ISLAND, 1, {1600, 1200});
  auto list = bodies(b);
  ASSERT_EQ(list.size(), 11u);
  for (auto* body : list) EXPECT_EQ(body->name(), "Lone");
  ASSERT_EQ(b->player_positions.size(), 1u);
  EXPECT_DOUBLE_EQ(b->player_positions[0].x, list[1]->position().x);  // a lone animal: building 1
  EXPECT_DOUBLE_EQ(b->scaling_factor, 0.75);
  for (auto* body : list) {
    EXPECT_EQ(body->collision_layer(), 1u);
    EXPECT_EQ(body->collision_mask(), 0u);
    // Draw order 30 + trunc(-5 * factor * (foot + h)): higher roofs draw further back.
    double foot = -body->position().y / 100.0;
    double h = Assets::instance()->image_size("level", "DayOffice").y / 100.0;
    // The product is truncated towards zero, not rounded down: with foot + h = 6 it is -22.5,
    // which becomes -22 and gives draw order 8.
    EXPECT_EQ(body->z_index(), 30 + static_cast<int>(std::trunc(-5 * 0.75 * (foot + h))));
  }
}

TEST_F(LevelTest, FixedHeightBuildingsAlwaysStandOnTheSameFoot) {
  engine::Random::seed(3);
  // "Plain" has minHeight == maxHeight, so neighbours of equal height are 0.0 apart: every
  // ordinary building after the first makes 20 draws, the main building one.
  LevelBuilder* b = build("tests/fixtures/level/prefabs.json", GameLevel::SNOW_LAND, 2, {1920, 1080});
  for (auto* body : bodies(b)) {
    if (body->name() == "Plain") {
      EXPECT_DOUBLE_EQ(body->position().y, bodies(b)[0]->position().y);
    }
  }
  // Neighbours that stay equally high after all their draws are accepted without an error in the
  // log.
  EXPECT_TRUE(errors.empty());
}

// The fixture data has no ordinary building for this level. The build then ends early with a
// single error, leaving neither children nor spawn positions behind.
TEST_F(LevelTest, ALevelWithoutOrdinaryBuildingsReportsAndBuildsNothing) {
  LevelBuilder* b = build("tests/fixtures/level/prefabs.json", GameLevel::CITY_NIGHT, 3, {1920, 1080});
  EXPECT_EQ(b->child_count(), 0u);
  EXPECT_TRUE(b->player_positions.empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "No buildings for level CityNight");
}

TEST_F(LevelTest, TheRealLevelsBuildWithRoofsInsideTheView) {
  for (GameLevel level : {GameLevel::CITY_DAY, GameLevel::CITY_NIGHT, GameLevel::TROPIC_ISLAND}) {
    for (engine::Vec2 view : {engine::Vec2{1920, 1080}, engine::Vec2{1600, 1200}, engine::Vec2{3840, 1080}}) {
      // Level and view width together give each of the nine combinations its own fixed seed, so a
      // failure can be repeated.
      engine::Random::seed(static_cast<uint64_t>(level) * 7 + static_cast<uint64_t>(view.x));
      LevelBuilder* b = build("data/unity_prefabs.json", level, 5, view);
      ASSERT_EQ(b->player_positions.size(), 5u);
      for (engine::Vec2 p : b->player_positions) {
        // The view is 1200 high with its centre at y = 0, so its edges are at -600 and 600.
        EXPECT_GT(p.y, -600.0) << "spawn above the view";
        EXPECT_LT(p.y, 600.0) << "spawn below the view";
      }
      b->queue_free();
      // queue_free waits for the next frame, so one is run here to remove this level before the
      // next is built.
      tree.process_frame(0.016);
    }
  }
  EXPECT_TRUE(errors.empty());
}
