// SceneLoader: the busy rule, fades that run while paused, pointer input during the fade, the
// switch to the scene file's controller, the images decoded ahead and the textures let go.
#include "game/scene_loader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/render/texture_cache.h"
#include "game/assets.h"
#include "game/character_rig.h"
#include "game/rig_files.h"

using namespace game;
namespace fs = std::filesystem;

namespace {
int g_built = 0;

// Counts each build in its constructor, so a test can tell that a change built the scene exactly
// once. It takes unhandled input only, and so sees just what the loader lets through.
struct FakeController : engine::Node {
  FakeController() : Node("FakeMenu") { ++g_built; }
  int clicks = 0;
  int keys = 0;
  void _unhandled_input(engine::InputEvent& ev) override {
    if (ev.type == engine::InputEventType::MOUSE_BUTTON) ++clicks;
    if (ev.type == engine::InputEventType::KEY) ++keys;
  }
};

// The tree owns settings and loader; the pointers only borrow. The settings join first, as the
// loader writes the scene and the menu page into them.
class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cfg = (fs::temp_directory_path() / ("wimmel_scene_" + std::to_string(::getpid()) + ".cfg")).string();
    settings = tree.root()->add(std::make_unique<GameSettings>(cfg, std::vector<std::string>{}, "en", nullptr));
    loader = tree.root()->add(std::make_unique<SceneLoader>());
    // Registration is static and outlasts a test. Setting the entry anew for each test replaces
    // whatever scene an earlier one left under this name.
    SceneLoader::register_controller("MenuController", [] { return std::make_unique<FakeController>(); });
    g_built = 0;
  }
  void TearDown() override { fs::remove(cfg); }
  void run(double seconds) {
    // Rounded to the nearest frame: 0.25 s gives 15, 0.26 gives 16 and 1/60 gives 1. Plain
    // truncation could turn a product just under a whole number into one frame too few.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) tree.process_frame(1.0 / 60);
  }
  engine::SceneTree tree;
  GameSettings* settings;
  SceneLoader* loader;
  std::string cfg;
};
}  // namespace

TEST_F(SceneLoaderTest, TheFirstSceneFadesInFromBlack) {
  loader->open_first_scene(GameScene::INTRO);
  EXPECT_DOUBLE_EQ(loader->fade_opacity(), 1.0);
  EXPECT_FALSE(loader->stops_pointer());
  run(0.25);
  // 15 of the 30 frames of the fade, hence half.
  EXPECT_NEAR(loader->fade_opacity(), 0.5, 1e-6);
  run(0.25);
  EXPECT_NEAR(loader->fade_opacity(), 0.0, 1e-9);
  ASSERT_NE(loader->current_scene(), nullptr);
  EXPECT_EQ(loader->current_scene()->name(), "intro");  // no controller yet: an empty root
}

TEST_F(SceneLoaderTest, OneChangeAtATimeThatRunsWhilePausedAndUnpauses) {
  loader->open_first_scene(GameScene::GAME);
  run(0.5);
  engine::Node* old = loader->current_scene();
  // The old scene is deleted in the swap, so later checks ask the handle and leave the pointer
  // alone.
  engine::Handle<engine::Node> old_handle(old);
  tree.set_paused(true);
  loader->load_scene(GameScene::MENU, static_cast<int>(MenuState::LEVEL_MENU));
  loader->load_scene(GameScene::INTRO, 0);  // ignored: a change is under way
  EXPECT_TRUE(loader->busy());
  EXPECT_EQ(settings->game_scene, GameScene::MENU);  // named at once
  EXPECT_EQ(settings->menu_state, MenuState::LEVEL_MENU);
  run(0.25);
  EXPECT_NEAR(loader->fade_opacity(), 0.5, 1e-6);
  EXPECT_TRUE(alive(old_handle));
  // 16 frames after the first 15 make 31, one more than the fade needs, so the swap is done and
  // the fade in has barely begun.
  run(0.26);
  EXPECT_FALSE(loader->busy());
  EXPECT_FALSE(tree.is_paused());
  EXPECT_FALSE(alive(old_handle));
  EXPECT_EQ(g_built, 1);
  EXPECT_EQ(loader->current_scene()->name(), "FakeMenu");
  EXPECT_GT(loader->fade_opacity(), 0.9);  // and now it fades in
  run(0.5);
  EXPECT_NEAR(loader->fade_opacity(), 0.0, 1e-9);
}

// No frame runs after the change is asked for, so the block must begin with the call itself, and
// the menu is still the current scene and can be asked for its counts.
TEST_F(SceneLoaderTest, PointerInputStopsDuringTheFadeToBlackKeysPass) {
  loader->open_first_scene(GameScene::MENU);
  auto* menu = dynamic_cast<FakeController*>(loader->current_scene());
  ASSERT_NE(menu, nullptr);
  auto click = [&] {
    engine::InputEvent ev;
    ev.type = engine::InputEventType::MOUSE_BUTTON;
    ev.button = engine::MouseButton::LEFT;
    ev.pressed = true;
    tree.dispatch_input(ev);
  };
  click();  // the first scene can be clicked while it fades in
  EXPECT_EQ(menu->clicks, 1);
  loader->load_scene(GameScene::GAME);
  click();
  engine::InputEvent key;
  key.type = engine::InputEventType::KEY;
  key.pressed = true;
  tree.dispatch_input(key);
  EXPECT_EQ(menu->clicks, 1);
  EXPECT_EQ(menu->keys, 1);
}

TEST(SceneFiles, NameTheirControllers) {
  EXPECT_EQ(SceneLoader::read_scene_file(SceneLoader::scene_file(GameScene::INTRO)), "IntroManager");
  EXPECT_EQ(SceneLoader::read_scene_file(SceneLoader::scene_file(GameScene::MENU)), "MenuController");
  EXPECT_EQ(SceneLoader::read_scene_file(SceneLoader::scene_file(GameScene::GAME)), "GameController");
  // A missing scene file gives an empty name, not an error.
  EXPECT_EQ(SceneLoader::read_scene_file("scenes/missing"), "");
}

namespace {
const std::string STAR = "tests/fixtures/render/Star.svg", BIRD = "tests/fixtures/render/Bird.svg",
                  BOX = "tests/fixtures/render/Box.svg";
// Kept only to compare addresses: the same address in both scenes means the texture was shared.
const engine::Texture* g_star_seen = nullptr;
bool g_image_scenes = false;

// A scene that holds the textures of some images while it lives.
struct ImageScene : engine::Node {
  // The textures are fetched during the build, as a real scene does, so they are held before the
  // loader lets go of unused ones.
  explicit ImageScene(std::vector<std::string> paths) : Node("ImageScene") {
    for (const auto& p : paths) held.push_back(engine::TextureCache::get(p));
    if (!held.empty()) g_star_seen = held.front().get();
  }
  std::vector<std::shared_ptr<engine::Texture>> held;
};
}  // namespace

TEST_F(SceneLoaderTest, ASceneChangeKeepsTheSharedTexturesAndLetsGoOfTheRest) {
  // Textures left over from other tests would make the checks on the cache below pass or fail by
  // chance.
  engine::TextureCache::trim();
  g_image_scenes = true;
  SceneLoader::register_controller("MenuController", [] { return std::make_unique<ImageScene>(std::vector{STAR, BIRD}); });
  SceneLoader::register_controller("GameController", []() -> std::unique_ptr<engine::Node> {
    if (!g_image_scenes) return nullptr;  // other tests expect the empty stand-in
    return std::make_unique<ImageScene>(std::vector{STAR, BOX});
  });
  loader->open_first_scene(GameScene::MENU);
  const engine::Texture* star_in_menu = g_star_seen;
  ASSERT_NE(star_in_menu, nullptr);
  EXPECT_TRUE(engine::TextureCache::contains(BIRD));

  loader->load_scene(GameScene::GAME);
  // 36 frames: 30 for the fade to black, then the swap and the start of the fade in.
  run(0.6);
  ASSERT_EQ(loader->current_scene()->name(), "ImageScene");
  // Both scenes hold the star. It lives on only if the loader waits with the clearing until the
  // new scene has been built.
  EXPECT_EQ(g_star_seen, star_in_menu) << "the star went from one scene to the next, not read again";
  EXPECT_FALSE(engine::TextureCache::contains(BIRD)) << "only the menu held the bird";
  EXPECT_TRUE(engine::TextureCache::contains(BOX));
  // What the menu asked for is what a change back to it decodes ahead.
  EXPECT_EQ(loader->images_ahead(GameScene::MENU), (std::vector{STAR, BIRD}));

  loader->load_scene(GameScene::MENU);
  // Asked before any frame has run: decoding begins with the call, so the half second of fading is
  // used for it.
  EXPECT_TRUE(engine::TextureCache::prefetched(BIRD)) << "decoded during the fade";
  run(0.6);
  g_image_scenes = false;
  EXPECT_TRUE(engine::TextureCache::contains(BIRD));
  EXPECT_FALSE(engine::TextureCache::prefetched(BIRD)) << "taken by the build";
  EXPECT_FALSE(engine::TextureCache::contains(BOX));
  EXPECT_EQ(loader->images_ahead(GameScene::GAME), (std::vector{STAR, BOX}));
  // Destroys the scene first, as the textures it holds could not be let go by the trim that
  // follows.
  loader->current_scene()->parent()->remove_child(loader->current_scene()).reset();
  engine::TextureCache::trim();
}

// A scene that holds the parts of some animals while it lives.
std::vector<std::string> g_parts_of;
// Lets the test see the parts of the current scene. These are owning pointers, so as long as they
// stay here they keep an atlas alive.
std::vector<std::shared_ptr<engine::Texture>> g_parts;
// Reads g_parts_of while it is built, so a test must set that list before the change. Clearing
// g_parts first leaves the old scene as the only holder of its parts.
struct PartsScene : engine::Node {
  PartsScene() : Node("PartsScene") {
    g_parts.clear();
    for (const std::string& animal : g_parts_of) g_parts.push_back(Assets::instance()->image("player/" + animal, "Body").texture);
    held = g_parts;
  }
  std::vector<std::shared_ptr<engine::Texture>> held;
};

// Goes from menu to match, to the same match again and back to the menu, and follows which atlas
// the parts come from. Weak pointers watch the atlases, since an owning one would itself keep them
// from expiring.
TEST_F(SceneLoaderTest, AMatchsFiguresAtlasHoldsItsOwnAnimalsAndTheMenusEveryAnimal) {
  Assets* assets = tree.root()->add(std::make_unique<Assets>());
  ASSERT_FALSE(assets->data().empty());
  engine::TextureCache::trim();
  SceneLoader::register_controller("MenuController", [] { return std::make_unique<PartsScene>(); });
  SceneLoader::register_controller("GameController", [] { return std::make_unique<PartsScene>(); });
  // The repeated dog and the order make no difference: the match needs the files of Cat and Dog
  // once each, as asked for below.
  settings->players = {"Dog", "Cat", "Dog"};
  // Null stands both for a part without a texture and for a texture that is not packed.
  auto atlas_of = [](size_t i) { return g_parts.at(i) ? g_parts[i]->atlas() : nullptr; };

  g_parts_of = {"Cat", "Moose"};
  loader->open_first_scene(GameScene::MENU);
  ASSERT_NE(atlas_of(0), nullptr);
  EXPECT_EQ(atlas_of(1), atlas_of(0));
  std::weak_ptr<engine::Texture> menu_atlas = atlas_of(0);
  const int menu_pixels = atlas_of(0)->pixel_width() * atlas_of(0)->pixel_height();
  const int cat_width = g_parts[0]->width(), menu_cat_pixels = g_parts[0]->pixel_width();
  // The level page makes the match ready: its animals' parts are decoded again, though loaded.
  std::vector<std::string> match_files = assets->packed_files_of({"Cat", "Dog"});
  ASSERT_FALSE(match_files.empty());
  // The menu has loaded these parts already, yet nothing of them is waiting to be taken before the
  // match is prepared.
  EXPECT_FALSE(engine::TextureCache::prefetched(match_files.front()));
  loader->prepare_atlas(GameScene::GAME);
  for (const std::string& f : match_files) EXPECT_TRUE(engine::TextureCache::prefetched(f)) << f;
  for (const std::string& f : match_files)
    EXPECT_TRUE(f.find("/Cat/") != std::string::npos || f.find("/Dog/") != std::string::npos ||
                f.find("PlayerFrame") != std::string::npos) << f;

  g_parts_of = {"Cat", "Dog", "Moose"};  // the Moose only to see where its part comes from
  loader->load_scene(GameScene::GAME);
  run(0.6);
  ASSERT_EQ(loader->current_scene()->name(), "PartsScene");
  ASSERT_NE(atlas_of(0), nullptr);
  EXPECT_EQ(atlas_of(1), atlas_of(0));
  EXPECT_EQ(atlas_of(2), nullptr) << "an animal not in the match is not in its atlas";
  EXPECT_TRUE(menu_atlas.expired()) << "the menu's atlas went with the menu";
  std::weak_ptr<engine::Texture> match_atlas = atlas_of(0);
  EXPECT_LT(match_atlas.lock()->pixel_width() * match_atlas.lock()->pixel_height(), menu_pixels / 3)
      << "two animals' parts, not fourteen";
  EXPECT_EQ(g_parts[0]->width(), cat_width) << "a part measures as its file does";
  // Halved with rounding up: 100 pixels become 50 and 101 become 51. The width stays that of the
  // file, so layout does not depend on how finely a part was decoded.
  EXPECT_EQ(g_parts[0]->pixel_width(), (menu_cat_pixels + 1) / 2) << "a match's parts are halved once more";

  g_parts_of = {"Cat", "Dog"};
  loader->load_scene(GameScene::GAME);  // the same animals again: the same atlas
  run(0.6);
  EXPECT_EQ(atlas_of(0), match_atlas.lock());

  g_parts_of = {"Cat", "Moose"};
  loader->load_scene(GameScene::MENU);
  run(0.6);
  ASSERT_NE(atlas_of(0), nullptr);
  EXPECT_EQ(atlas_of(1), atlas_of(0));
  EXPECT_TRUE(match_atlas.expired());
  EXPECT_EQ(g_parts[0]->pixel_width(), menu_cat_pixels) << "the menu's figures are drawn larger";
  // This list outlives the test, so it must let go of its parts before the trim can drop them.
  g_parts.clear();
  loader->current_scene()->parent()->remove_child(loader->current_scene()).reset();
  engine::TextureCache::trim();
}

// Neither scene has been opened, so there is no record of what it asked for; the list comes from
// the content data, the chosen level and the chosen animals alone.
TEST_F(SceneLoaderTest, AFirstVisitDecodesAheadWhatTheContentNames) {
  Assets* assets = tree.root()->add(std::make_unique<Assets>());
  ASSERT_FALSE(assets->data().empty());
  // Matches a piece of the path. The dot at the end of a name such as "level/NightTower." leaves
  // the file type open but shuts out longer names.
  auto has = [](const std::vector<std::string>& list, const std::string& part) {
    for (const auto& p : list)
      if (p.find(part) != std::string::npos) return true;
    return false;
  };
  settings->set_game_level(GameLevel::CITY_NIGHT);
  settings->players = {"Cat", "Owl"};
  std::vector<std::string> game = loader->images_ahead(GameScene::GAME);
  EXPECT_TRUE(has(game, "level/NightTower.")) << "the level's buildings";
  EXPECT_TRUE(has(game, "background/NightSky.")) << "its sky";
  EXPECT_TRUE(has(game, "player/Owl/")) << "the animals";
  EXPECT_TRUE(has(game, "player/YarnBall.")) << "what they throw";
  EXPECT_FALSE(has(game, "level/DayTower.")) << "no other level";
  EXPECT_FALSE(has(game, "player/Dog/")) << "no other animal";
  for (const auto& p : game) EXPECT_TRUE(fs::is_regular_file(p)) << p;

  std::vector<std::string> menu = loader->images_ahead(GameScene::MENU);
  for (const char* animal : {"player/Cat/", "player/Moose/", "player/Zebra/"}) EXPECT_TRUE(has(menu, animal)) << animal;
  EXPECT_FALSE(has(menu, "level/"));
  EXPECT_TRUE(loader->images_ahead(GameScene::INTRO).empty());
}

TEST_F(SceneLoaderTest, TheMenuIsMadeReadyWhileTheIntroRuns) {
  Assets* assets = tree.root()->add(std::make_unique<Assets>());
  ASSERT_FALSE(assets->data().empty());
  EXPECT_EQ(SceneLoader::follower(GameScene::INTRO), GameScene::MENU);
  EXPECT_EQ(SceneLoader::follower(GameScene::MENU), GameScene::NONE);
  EXPECT_EQ(SceneLoader::follower(GameScene::GAME), GameScene::NONE);
  engine::TextureCache::trim();
  RigFiles::clear();
  // at() throws if there is no such image, which fails the test instead of reading past an empty
  // list.
  const std::string sky = assets->image_files("background", "DaySky").at(0);
  const std::string moose = std::string(CharacterRig::PLAYER_DIR) + "Moose/anims.json";

  // The count runs on for the whole process and is not reset by clear(), so only the difference
  // from here is compared.
  const size_t parses = RigFiles::parse_count();
  loader->open_first_scene(GameScene::INTRO);
  EXPECT_FALSE(engine::TextureCache::prefetched(sky)) << "the intro's first frame goes first";
  EXPECT_FALSE(RigFiles::known(moose));
  // Exactly one frame, which is all the intro gets before the work for the menu begins.
  run(1.0 / 60);
  EXPECT_TRUE(engine::TextureCache::prefetched(sky)) << "the menu's sky is decoded during the intro";
  EXPECT_TRUE(RigFiles::known(moose)) << "and every animal's clips are parsed";

  // The change to the menu finds it under way and starts nothing twice.
  loader->load_scene(GameScene::MENU);
  EXPECT_TRUE(engine::TextureCache::prefetched(sky));
  run(0.6);
  ASSERT_EQ(loader->current_scene()->name(), "FakeMenu");
  RigFiles::clear();  // waits for the worker
  const size_t files = RigFiles::files_of(SceneLoader::animals_of(GameScene::MENU), CharacterRig::PLAYER_DIR).size();
  // Each animal has a rig file and a clip file, hence two for each type.
  EXPECT_EQ(files, 2 * PLAYER_TYPES.size());
  // More parses than files would mean that the intro and the change to the menu both read some
  // file.
  EXPECT_EQ(RigFiles::parse_count() - parses, files);
  engine::TextureCache::trim();
}
