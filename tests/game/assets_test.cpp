// Assets: the prefab data lookups, the image lookup rules and the content helpers.
#include "game/assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/resource_paths.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

using namespace game;
namespace fs = std::filesystem;

namespace {
// Checks what Assets returns for prefab data, conversions and images, and whether a lookup logs a
// warning on the way. The fixture sends warnings into this one list, which the tests compare with
// what they expect. One test writes its own small prefab file; the image tests name a data file
// that does not exist, because image lookups work without prefab data. The atlas tests then load
// real textures and compare atlas pointers to see which images were packed together.
std::vector<std::string> g_warnings;

// The list and the log sink outlive a single test, so SetUp empties the one and TearDown resets
// the other. Without that, warnings of one test would count in the next.
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_warnings.clear();
    engine::set_log_sink([](std::string_view level, std::string_view text) {
      // Other levels are dropped, so an empty list means no warnings, not a silent log. The text
      // is copied because a string_view does not own it.
      if (level == "warning") g_warnings.emplace_back(text);
    });
  }
  void TearDown() override { engine::set_log_sink(nullptr); }
};
}  // namespace

TEST_F(AssetsTest, PrefabLookupsKeepFileOrderAndFallBackToEmpty) {
  fs::path file = fs::temp_directory_path() / "wimmel_prefabs_test.json";
  // B stands before A on purpose: a map sorted by key would give A first. The unnamed stream
  // closes at the end of this statement, so the file is complete before Assets reads it.
  std::ofstream(file) << R"({"Level": {"B": [{"name": "B"}], "A": [{"name": "A"}, {"name": "A2"}]},
                             "Player": {"Cat": []}})";
  Assets a(file.string());
  EXPECT_EQ(a.data()["Level"].begin().key(), "B");  // key order of the file
  EXPECT_EQ(a.prefab("Level", "A").size(), 2u);
  EXPECT_EQ(a.prefab_root("Level", "A")["name"], "A");
  EXPECT_TRUE(a.prefab("Level", "Missing").is_array());
  EXPECT_TRUE(a.prefab("Audio", "A").empty());
  // An empty list has no first entry to be the root, so the lookup gives an empty object, which
  // can still be asked for keys.
  EXPECT_TRUE(a.prefab_root("Player", "Cat").is_object());
  EXPECT_TRUE(a.prefab_root("Player", "Cat").empty());
  fs::remove(file);

  Assets broken("tests/fixtures/assets/does_not_exist.json");
  EXPECT_TRUE(broken.data().is_object());
  EXPECT_TRUE(broken.prefab("Level", "A").empty());
}

TEST_F(AssetsTest, UnitsColoursAndNames) {
  // One unit is 100 px and the y axis flips: 1.5 becomes 150, and 2 becomes -200.
  EXPECT_EQ(Assets::to_px(Json::parse(R"({"x": 1.5, "y": 2})")), engine::Vec2(150, -200));
  EXPECT_EQ(Assets::to_px(Json::object()), engine::Vec2(0, 0));
  EXPECT_EQ(Assets::to_px(Json()), engine::Vec2(0, 0));
  // Channels that are not given come from the default white, so only red changes here.
  EXPECT_EQ(Assets::to_color(Json::parse(R"({"r": 0.5})")), engine::Color(0.5, 1, 1, 1));
  // A value that is no object gives the caller's fallback as a whole.
  EXPECT_EQ(Assets::to_color(Json("red"), {1, 0, 0, 1}), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(Assets::to_color(Json()), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(Assets::base_name("Assets/Sprites/Level/Palm3.png"), "Palm3");
  // Backslashes separate folders too, and only the last extension is cut.
  EXPECT_EQ(Assets::base_name("C:\\art\\Palm3.old.png"), "Palm3.old");
  EXPECT_EQ(Assets::base_name("Palm3"), "Palm3");
  EXPECT_DOUBLE_EQ(Assets::svg_import_scale("assets/images/skybox/sun/Rays.svg"), 2.0);
}

TEST_F(AssetsTest, SvgBeatsPngAndBackgroundsAreDrawn2600Wide) {
  Assets a("tests/fixtures/assets/does_not_exist.json");
  // The day sky is a raster 1300 px wide in "background": drawn at 2.0.
  ImageRef sky = a.image("background", "DaySky");
  ASSERT_TRUE(sky.texture);
  EXPECT_DOUBLE_EQ(sky.scale * sky.texture->width(), 2600.0);
  // A vector image is drawn at half its imported raster: its nominal size.
  ImageRef palm = a.image("level", "Palm3");
  ASSERT_TRUE(palm.texture);
  EXPECT_DOUBLE_EQ(palm.scale, 0.5);
  engine::Vec2 size = a.image_size("level", "Palm3");
  // image_size is the drawn size, raster width times scale: at 0.5, a 300 px raster would report
  // 150.
  EXPECT_NEAR(size.x * 2, palm.texture->width(), 1e-9);
  auto sprite = a.sprite("level", "Palm3");
  EXPECT_EQ(sprite->name(), "Palm3");
  EXPECT_TRUE(sprite->centered());
  EXPECT_DOUBLE_EQ(sprite->scale().x, 0.5);
  EXPECT_TRUE(g_warnings.empty());
}

TEST_F(AssetsTest, MissingAndUnsafeImages) {
  Assets a("tests/fixtures/assets/does_not_exist.json");
  EXPECT_FALSE(a.image("level", "NoSuchBuilding").texture);
  // Exactly one warning also shows that the missing data file logged none. The ASSERT guards the
  // index below.
  ASSERT_EQ(g_warnings.size(), 1u);
  EXPECT_EQ(g_warnings[0], "Image not found: level/NoSuchBuilding");
  EXPECT_EQ(a.image_size("level", "NoSuchBuilding"), engine::Vec2(0, 0));
  // A missing image still gives a usable sprite, without a texture and at scale 1.
  auto s = a.sprite("level", "NoSuchBuilding");
  EXPECT_FALSE(s->texture());
  EXPECT_DOUBLE_EQ(s->scale().x, 1.0);
  g_warnings.clear();
  EXPECT_FALSE(a.has_image("level", "NoSuchBuilding"));
  EXPECT_TRUE(g_warnings.empty());  // has_image never logs
  // Names from the command line may not leave the image folder.
  for (auto [folder, name] : std::vector<std::pair<std::string, std::string>>{
           {"player", "../../../data/unity_prefabs"}, {"player/..", "Cat"},
           {"player/../../data", "x"}, {"player", std::string("Cat\0x", 5)}, {"player", ".."},
           {"", "Cat"}, {"player\\..", "Cat"}})
    EXPECT_FALSE(Assets::is_safe_image_name(folder, name)) << folder << " " << name;
  // Subfolders stay allowed; the cases above fail for a step upwards, an empty folder or a null
  // byte. That last name is built with its length, since the literal alone would end at the null
  // and read "Cat".
  EXPECT_TRUE(Assets::is_safe_image_name("player/Cat", "Head"));
  EXPECT_TRUE(Assets::is_safe_image_name("skybox/sun", "Rays"));
}

TEST_F(AssetsTest, EveryAnimalsPartsComeFromOneAtlas) {
  // Only a direct subfolder of "player" counts: not the folder itself, a deeper level or a similar
  // prefix such as "players/".
  for (auto [folder, packed] : std::vector<std::pair<std::string, bool>>{
           {"player/Cat", true}, {"player/IceBear", true}, {"player", false}, {"player/", false},
           {"player/Cat/Old", false}, {"players/Cat", false}, {"menu", false}})
    EXPECT_EQ(Assets::is_packed_folder(folder), packed) << folder;
  EXPECT_TRUE(Assets::is_packed("menu", "PlayerFrame")) << "drawn over each card's figure";
  EXPECT_FALSE(Assets::is_packed("menu", "Star"));

  engine::TextureCache::trim();
  Assets a("tests/fixtures/assets/does_not_exist.json");
  auto head = a.image("player/Cat", "Head").texture;
  auto body = a.image("player/Moose", "Body").texture;
  auto portrait = a.image("player", "Cat").texture;  // the card's picture, not a part
  auto frame = a.image("menu", "PlayerFrame").texture;
  ASSERT_TRUE(head && body && portrait && frame);
  // Checked before the comparisons, since two textures without an atlas would also compare equal.
  EXPECT_NE(head->atlas(), nullptr);
  EXPECT_EQ(head->atlas(), body->atlas());
  EXPECT_EQ(frame->atlas(), head->atlas());
  EXPECT_EQ(portrait->atlas(), nullptr);
  EXPECT_TRUE(g_warnings.empty());
}

TEST_F(AssetsTest, TheSkysSunMoonCloudsAndStarComeFromOneAtlas) {
  // Folder and name decide together: "Star" is packed in "skybox" but not in "menu", and "skybox"
  // also holds images that stay out.
  for (auto [folder, name, packed] : std::vector<std::tuple<std::string, std::string, bool>>{
           {"skybox/sun", "Rays", true}, {"skybox/moon", "Body", true}, {"skybox", "Cloud1", true},
           {"skybox", "Star", true}, {"skybox", "MoonGlow", false}, {"skybox", "Wave1", false},
           {"menu", "Star", false}, {"skybox/sun/old", "Rays", false}})
    EXPECT_EQ(Assets::is_sky_packed(folder, name), packed) << folder << "/" << name;

  engine::TextureCache::trim();
  Assets a("tests/fixtures/assets/does_not_exist.json");
  auto rays = a.image("skybox/sun", "Rays").texture;
  auto moon = a.image("skybox/moon", "Body").texture;
  auto cloud = a.image("skybox", "Cloud2").texture;
  auto glow = a.image("skybox", "MoonGlow").texture;
  auto head = a.image("player/Cat", "Head").texture;
  ASSERT_TRUE(rays && moon && cloud && glow && head);
  EXPECT_NE(rays->atlas(), nullptr);
  EXPECT_EQ(moon->atlas(), rays->atlas());
  EXPECT_EQ(cloud->atlas(), rays->atlas());
  EXPECT_EQ(glow->atlas(), nullptr);
  EXPECT_NE(head->atlas(), rays->atlas()) << "the figures keep their own";
  EXPECT_TRUE(g_warnings.empty());
}

TEST_F(AssetsTest, AnImportedRasterStandsForItsMissingVectorSource) {
  // The web build ships the rasters without the SVGs they were made of.
  fs::path raster = engine::ResourcePaths::imported_path("assets/images/level/OnlyImportedTest.svg");
  fs::create_directories(raster.parent_path());
  // The copy has a name without an SVG. Overwriting lets the test run again after a run that
  // stopped before its clean-up.
  fs::copy_file(engine::ResourcePaths::imported_path("assets/images/level/Palm3.svg"), raster,
                fs::copy_options::overwrite_existing);
  Assets a("tests/fixtures/assets/does_not_exist.json");
  EXPECT_FALSE(a.has_image("level", "OnlyImportedTest")) << "only where the build ships no sources";
  a.rasters_without_sources = true;
  EXPECT_TRUE(a.has_image("level", "OnlyImportedTest"));
  ImageRef ref = a.image("level", "OnlyImportedTest");
  EXPECT_TRUE(ref.texture);
  EXPECT_DOUBLE_EQ(ref.scale, 1.0 / Assets::SVG_IMPORT_SCALE_DEFAULT);
  fs::remove(raster);
  // The flag is still set and the image was loaded a moment ago, yet the answer follows the file's
  // removal.
  EXPECT_FALSE(a.has_image("level", "OnlyImportedTest"));
  EXPECT_TRUE(g_warnings.empty());
}
