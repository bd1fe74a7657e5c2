// Bad input, end to end: the game's services and builders started over a copy of the game's
// files with one thing broken (a file missing, cut short or full of nonsense, an image or a sound
// gone, an animal or a language nobody knows). Each case names the rule it holds the game to,
// and checks every line that went to the log (the documented text, and nothing else) and the
// fallback the game then shows.
//
// Rules that are about objects going away while they are used (a parent freed before a delayed
// burst, a camera removed mid-shake, a second intro skip, a scene request during a change, a
// leaving reported without an entering, the sixth animal of the selection, silent focus on a
// disabled button) are not about input; the tests of those modules hold them, as they hold the
// sky object whose parent is not in the data (SkyboxPrefabTest).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/core/catalogue.h"
#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/core/node_2d.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_body_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "game/assets.h"
#include "game/audio_manager.h"
#include "game/character_rig.h"
#include "game/game_settings.h"
#include "game/level_builder.h"
#include "game/license_view.h"
#include "game/localization.h"
#include "game/player.h"
#include "game/skybox.h"
#include "game/throwable.h"
#include "game/ui.h"

using namespace game;
using engine::Vec2;
namespace fs = std::filesystem;

namespace {

constexpr double DT = 1.0 / 60.0;

// A copy of the game's root made of links to the real files; a case opens up the folders it
// changes (they become real folders of links) and then removes or rewrites single files.
class GameRoot {
 public:
  GameRoot() {
    _dir = fs::temp_directory_path() /
           ("wimmel_bad_input_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_dir);
    fs::create_directories(_dir);
    _real = fs::current_path();
    for (const char* entry : {"assets", "data", "scenes", "shaders", "LICENSE"})
      fs::create_symlink(_real / entry, _dir / entry);
    fs::current_path(_dir);  // the game reads its files relative to its root
  }
  ~GameRoot() {
    fs::current_path(_real);
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }
  // The folder itself, for files a case makes beside the game's.
  const fs::path& dir() const { return _dir; }
  // Removes a file of the game.
  void remove(const std::string& rel) {
    _open_up(fs::path(rel).parent_path());
    fs::remove(_dir / rel);
  }
  // Replaces (or adds) a file of the game.
  void write(const std::string& rel, const std::string& text) {
    _open_up(fs::path(rel).parent_path());
    fs::remove(_dir / rel);
    std::ofstream(_dir / rel, std::ios::binary) << text;
  }

 private:
  // Turns each linked folder on the way to `rel` into a real folder of links.
  void _open_up(const fs::path& rel) {
    fs::path at = _dir;
    for (const fs::path& part : rel) {
      at /= part;
      if (!fs::is_symlink(at)) {
        fs::create_directories(at);
        continue;
      }
      fs::path target = fs::read_symlink(at);
      fs::remove(at);
      fs::create_directory(at);
      for (const auto& e : fs::directory_iterator(target)) fs::create_symlink(e.path(), at / e.path().filename());
    }
  }
  fs::path _dir, _real;
};

// One logged line: "warning: ...", "error: ..." or "print: ...".
using Lines = std::vector<std::string>;

// The services of a run over the game root, with every log line collected.
class BadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::set_log_sink([this](std::string_view level, std::string_view text) {
      logged.push_back(std::string(level) + ": " + std::string(text));
    });
    engine::PhysicsWorld::install(tree, {0.0, 980.0});
    engine::Random::seed(5);
  }
  void TearDown() override { engine::set_log_sink(nullptr); }

  // The settings over `text` (no file for nullptr), with command-line arguments.
  GameSettings* settings(const char* text = nullptr, std::vector<std::string> args = {}) {
    const std::string path = (root.dir() / "home" / "settings.cfg").string();
    if (text) {
      fs::create_directories(root.dir() / "home");
      std::ofstream(path, std::ios::binary) << text;
    }
    _settings = tree.root()->add(std::make_unique<GameSettings>(path, args, "en", nullptr));
    return _settings;
  }
  // Settings, prefab data and silent sound, as the game starts them.
  void services() {
    if (!_settings) settings();
    _settings->game_scene = GameScene::GAME;
    assets = tree.root()->add(std::make_unique<Assets>());
    AudioManager::Setup setup;
    setup.audio = AudioManager::audio_group(assets->data());
    setup.headless = true;
    audio = tree.root()->add(std::make_unique<AudioManager>(std::move(setup)));
    engine::Random::seed(5);
    world = tree.root()->add(std::make_unique<engine::Node2D>("World"));
  }
  void run(double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / DT)); i < n; ++i) {
      tree.physics_step(DT);
      tree.process_frame(DT);
    }
  }
  // The lines logged since the last call.
  Lines take() { return std::exchange(logged, {}); }

  GameRoot root;  // first: the services below read from it
  engine::SceneTree tree;
  GameSettings* _settings = nullptr;
  Assets* assets = nullptr;
  AudioManager* audio = nullptr;
  engine::Node2D* world = nullptr;
  Lines logged;
};

// --- settings --------------------------------------------------------------------------------

TEST_F(BadInput, SettingsFileMissingOrUnreadableGivesTheDefaultsSilently) {
  GameSettings* s = settings();
  EXPECT_EQ(s->game_level(), GameLevel::CITY_DAY);
  EXPECT_EQ(s->language(), "en");
  EXPECT_EQ(s->volume(), MAX_VOLUME);
  fs::create_directories(root.dir() / "dir.cfg");  // a folder where the file should be
  GameSettings unreadable((root.dir() / "dir.cfg").string(), {}, "de", nullptr);
  EXPECT_EQ(unreadable.language(), "de");
  EXPECT_EQ(unreadable.volume(), MAX_VOLUME);
  EXPECT_EQ(take(), Lines{});
}

TEST_F(BadInput, StoredValuesOutsideTheirTablesReadAsTheTableSays) {
  struct Case {
    const char* file;
    GameLevel level;
    const char* language;
    double volume;
  };
  const Case cases[] = {
      {"[game]\nlevel=\"None\"\nlocale=\"fr\"\nvolume=0.9\n", GameLevel::CITY_DAY, "en", 0.5},
      {"[game]\nlevel=\"Mars\"\nlocale=\"DE\"\nvolume=-1\n", GameLevel::CITY_DAY, "en", 0.0},
      {"[game]\nlevel=CityNight\nlocale=de\nvolume=\"0.3\"\n", GameLevel::CITY_DAY, "en", 0.5},
      {"[game]\nvolume=nan\n", GameLevel::CITY_DAY, "en", 0.5},
      {"[game]\nvolume=inf\nlevel=\"SnowLand\"\n", GameLevel::SNOW_LAND, "en", 0.5},
      {"\xff\xfe\x00garbage\n[game\nlevel\n=\"x\"\n", GameLevel::CITY_DAY, "en", 0.5},
  };
  for (const Case& c : cases) {
    std::ofstream(root.dir() / "s.cfg", std::ios::binary) << c.file;
    GameSettings s((root.dir() / "s.cfg").string(), {}, "en", nullptr);
    EXPECT_EQ(s.game_level(), c.level) << c.file;
    EXPECT_EQ(s.language(), c.language) << c.file;
    EXPECT_EQ(s.volume(), c.volume) << c.file;
  }
  EXPECT_EQ(take(), Lines{});
}

TEST_F(BadInput, AFailedSaveIsIgnoredAndTheValuesStillApply) {
  std::ofstream(root.dir() / "blocker") << "a file where the settings folder should be";
  GameSettings s((root.dir() / "blocker" / "settings.cfg").string(), {}, "en", nullptr);
  s.set_volume(0.2);
  s.set_language("de");
  s.set_game_level(GameLevel::TROPIC_ISLAND);
  EXPECT_EQ(s.volume(), 0.2);
  EXPECT_EQ(s.language(), "de");
  EXPECT_EQ(s.game_level(), GameLevel::TROPIC_ISLAND);
  EXPECT_FALSE(fs::exists(root.dir() / "blocker" / "settings.cfg"));
  EXPECT_EQ(take(), Lines{});
}

// --- prefab data and images ------------------------------------------------------------------

TEST_F(BadInput, AMissingOrBrokenDataFileLeavesTheDataEmptyAndTheLevelBuilderSaysSo) {
  for (const char* data : {"", "{\"Level\": {\"DayOffice\": [", "[1, 2, 3]", "\x89PNG\r\n"}) {
    SCOPED_TRACE(data);
    if (*data) root.write("data/unity_prefabs.json", data);
    else root.remove("data/unity_prefabs.json");
    engine::SceneTree t;
    t.root()->add(std::make_unique<GameSettings>((root.dir() / "x.cfg").string(),
                                                  std::vector<std::string>{"--players=Cat,Dog"}, "en", nullptr));
    auto* a = t.root()->add(std::make_unique<Assets>());
    EXPECT_TRUE(a->data().is_object() && a->data().empty());
    EXPECT_TRUE(a->prefab("Player", "Cat").empty());
    auto* level = t.root()->add(std::make_unique<LevelBuilder>());
    level->build({1920, 1080});
    EXPECT_TRUE(level->children().empty());
    EXPECT_TRUE(level->player_positions.empty());
    EXPECT_EQ(take(), Lines{"error: No buildings for level CityDay"});
  }
}

TEST_F(BadInput, AMissingImageIsReportedAndGivesNoTextureScaleOneAndSizeZero) {
  root.remove("assets/images/level/Palm3.svg");
  services();
  ImageRef ref = assets->image("level", "Palm3");
  EXPECT_EQ(ref.texture, nullptr);
  EXPECT_EQ(ref.scale, 1.0);
  EXPECT_EQ(assets->image_size("level", "Palm3"), Vec2());
  EXPECT_EQ(assets->sprite("level", "Palm3")->texture(), nullptr);
  EXPECT_EQ(take(), Lines(3, "warning: Image not found: level/Palm3"));
  // A missing prefab or group is empty, without a word.
  EXPECT_TRUE(assets->prefab("Level", "Atlantis").empty());
  EXPECT_TRUE(assets->prefab_root("Nowhere", "Cat").empty());
  EXPECT_EQ(take(), Lines{});
}

// --- sound -----------------------------------------------------------------------------------

TEST_F(BadInput, MissingSoundAndMusicFilesAreReportedAndLeftOut) {
  const std::string dir = (root.dir() / "nosound").string() + "/";
  AudioManager::Setup setup;
  setup.audio = Json::parse(R"({"sounds": [{"name": "Pop", "clip": "Pop"}, {"name": "Fly", "clip": "Fly"}],
                                "music": [{"clip": "Theme", "scenes": ["Game"]}]})");
  setup.sound_dir = dir;
  setup.music_dir = dir;
  setup.headless = true;
  auto* a = tree.root()->add(std::make_unique<AudioManager>(std::move(setup)));
  EXPECT_EQ(take(), (Lines{"warning: Sound missing: " + dir + "Pop.ogg", "warning: Sound missing: " + dir + "Fly.ogg",
                           "warning: Music missing: " + dir + "Theme.ogg"}));
  EXPECT_EQ(a->sound("Pop"), nullptr);
  EXPECT_TRUE(a->music().empty());
  a->play_music(GameScene::GAME, GameLevel::CITY_DAY);  // nothing to play: silence
  a->play_sound("Pop");
  EXPECT_EQ(take(), Lines{"print: Sound Pop not found"});
}

TEST_F(BadInput, UnknownSoundNamesArePrintedByPlaySoundOnlyAndLevelsAreClamped) {
  services();
  take();
  audio->play_sound("Unicorn");
  audio->stop_sound("Unicorn");
  audio->change_sound_pitch_and_volume("Unicorn", 2.0, 0.5);
  EXPECT_EQ(take(), Lines{"print: Sound Unicorn not found"});
  audio->change_sound_pitch_and_volume("Buzz", 99.0, 7.0);
  EXPECT_EQ(audio->sound("Buzz")->player->pitch_scale(), 5.0);
  EXPECT_NEAR(audio->sound("Buzz")->player->volume_db(), 0.0, 1e-9);
  audio->change_sound_pitch_and_volume("Buzz", -3.0, -1.0);
  EXPECT_EQ(audio->sound("Buzz")->player->pitch_scale(), 0.1);
  EXPECT_LE(audio->sound("Buzz")->player->volume_db(), AudioManager::SILENT_DB);
  audio->change_music_volume(9.0);
  EXPECT_EQ(audio->music_volume(), MAX_VOLUME);
  EXPECT_EQ(take(), Lines{});
}

// --- translations ----------------------------------------------------------------------------

TEST_F(BadInput, CatalogueProblemsShowTheKeyItselfAndAnyLanguageCodePassesThrough) {
  root.write("assets/i18n/de.po", "msgid \"PLAY\"\nmsgstr \"Spielen\"\nnot a line of a catalogue\n");
  root.remove("assets/i18n/en.po");
  engine::Catalogue catalogue;
  std::vector<std::string> problems = catalogue.load_folder(Localization::CATALOGUE_DIR);
  EXPECT_EQ(problems.size(), 1u);
  auto* loc = tree.root()->add(std::make_unique<Localization>(std::move(catalogue), "de"));
  EXPECT_EQ(loc->get_text("PLAY"), "Spielen");
  EXPECT_EQ(loc->get_text("QUIT"), "QUIT");
  loc->load_language("en");  // no English file at all
  EXPECT_EQ(loc->get_text("PLAY"), "PLAY");
  loc->load_language("fr");
  EXPECT_EQ(loc->language(), "fr");
  EXPECT_EQ(loc->get_text("PLAY"), "PLAY");
  // A bound label that is gone by the next change is skipped.
  auto* label = tree.root()->add(std::make_unique<engine::Label>());
  loc->bind(label, "PLAY");
  label->queue_free();
  tree.process_frame(DT);
  loc->load_language("de");
  EXPECT_EQ(take(), Lines{});
}

// --- the skyline -----------------------------------------------------------------------------

TEST_F(BadInput, ALevelWithoutOrdinaryBuildingsIsReportedAndBringsNoAnimal) {
  root.write("data/unity_prefabs.json", R"({"Level": {"OnlyHall": [{"name": "OnlyHall",
      "components": {"Building": {"level": 2, "type": 0, "minHeight": 0.5, "maxHeight": 0.8}}}]}})");
  settings("[game]\nlevel=\"CityNight\"\n", {"--players=Cat,Dog"});
  services();
  auto* level = world->add(std::make_unique<LevelBuilder>());
  level->build({1920, 1080});
  EXPECT_TRUE(level->children().empty());
  EXPECT_TRUE(level->player_positions.empty());
  EXPECT_EQ(take(), Lines{"error: No buildings for level CityNight"});
}

TEST_F(BadInput, ABuildingWithoutItsImageKeepsItsShapesAndCountsAsZeroHigh) {
  root.remove("assets/images/level/DayShop.svg");
  root.write("data/unity_prefabs.json", R"({"Level": {"DayShop": [{"name": "DayShop", "scale": {"x": 1, "y": 1},
      "components": {"sprite": {"sprite": {"asset": "Assets/Sprites/Level/DayShop.png"}},
                     "Building": {"level": 1, "type": 2, "minHeight": 0.5, "maxHeight": 0.9},
                     "box": {"size": {"x": 4, "y": 2}, "offset": {"x": 0, "y": 1}}}}]}})");
  settings(nullptr, {"--players=Cat,Dog"});
  services();
  auto* level = world->add(std::make_unique<LevelBuilder>());
  level->build({1920, 1080});
  ASSERT_EQ(level->children().size(), 11u);
  for (const auto& child : level->children()) {
    auto* body = dynamic_cast<engine::StaticBody2D*>(child.get());
    ASSERT_NE(body, nullptr);
    auto* picture = dynamic_cast<engine::Sprite*>(body->find_child("DayShop"));
    EXPECT_TRUE(!picture || !picture->texture()) << "no picture";
    EXPECT_EQ(body->shape_count(), 1) << "the box stays";
    EXPECT_DOUBLE_EQ(body->position().y, 600.0) << "no height: the foot of a city level";
  }
  EXPECT_EQ(level->player_positions.size(), 2u);
  const Lines lines = take();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines, Lines(lines.size(), "warning: Image not found: level/DayShop"));
}

// --- the animals -----------------------------------------------------------------------------

TEST_F(BadInput, AnUnknownAnimalGetsEveryDefaultAndAnEmptyFigureThatStillThrowsAndDies) {
  settings(nullptr, {"--players=Unicorn,Cat"});
  services();
  EXPECT_EQ(_settings->players, (std::vector<std::string>{"Unicorn", "Cat"}));  // taken as given
  take();
  auto* p = world->add(Player::create("Unicorn", Player::STANDARD_SCALE));
  EXPECT_EQ(take(), Lines{"error: No prefab data for Unicorn"});
  EXPECT_DOUBLE_EQ(p->mass(), 50.0);
  EXPECT_DOUBLE_EQ(p->radius_px(), 5.12 * Player::STANDARD_SCALE * 100.0);
  EXPECT_EQ(p->background_color, engine::Color(1, 1, 1, 1));
  EXPECT_EQ(p->throwable_name, "YarnBall");
  ASSERT_NE(p->rig, nullptr);
  EXPECT_TRUE(p->rig->parts().empty());
  EXPECT_FALSE(p->rig->hand_global_position().has_value());
  // The throwable sits at the hold point, goes 0.25 s after the throw, and the second does nothing.
  p->attach_throwable();
  run(DT);
  ASSERT_NE(p->held_throwable(), nullptr);
  EXPECT_EQ(p->held_throwable()->global_position(), p->get_throwable_position());
  int released = 0, died = 0;
  p->rig->throw_released.connect(p, [&released] { ++released; });
  p->rig->died.connect(p, [&died] { ++died; });
  p->throw_(300.0, 20.0);
  run(0.2);
  EXPECT_EQ(released, 0);
  run(0.1);
  EXPECT_EQ(released, 1);
  EXPECT_EQ(p->held_throwable(), nullptr);
  p->throw_(300.0, 20.0);
  run(0.5);
  EXPECT_EQ(released, 2);
  p->rig->dead();
  EXPECT_EQ(died, 1) << "at once";
  EXPECT_EQ(take(), Lines{"print: Sound Unicorn not found"}) << "the animal's own sound, at its throw";
}

TEST_F(BadInput, RigFilesFallBackStepByStep) {
  services();
  take();
  // No rig.json: the single image on the circle.
  root.remove("assets/images/player/Owl/rig.json");
  root.remove("assets/images/player/Owl_closed.svg");
  root.remove("assets/images/player/Owl_dead.svg");
  CharacterRig* single = world->add(CharacterRig::create("Owl"));
  EXPECT_FALSE(single->is_part_rig());
  ASSERT_NE(single->part("Body"), nullptr);
  // A single image without its "_closed" and "_dead" images keeps its picture for those eyes.
  auto* body = dynamic_cast<engine::Sprite*>(single->part("Body"));
  ASSERT_NE(body, nullptr);
  const auto open = body->texture();
  single->set_eyes(CharacterRig::Eyes::CLOSED);
  single->set_eyes(CharacterRig::Eyes::DEAD);
  EXPECT_EQ(body->texture(), open);
  // rig.json without anims.json: the motions are procedural, with nothing to report.
  root.remove("assets/images/player/Cow/anims.json");
  CharacterRig* procedural = world->add(CharacterRig::create("Cow"));
  EXPECT_TRUE(procedural->is_part_rig());
  int released = 0;
  procedural->throw_released.connect(procedural, [&released] { ++released; });
  procedural->throw_();
  run(0.3);
  EXPECT_EQ(released, 1);
  // A track of a part the figure lacks is skipped silently.
  std::ifstream in("assets/images/player/Dog/anims.json");
  std::string anims((std::istreambuf_iterator<char>(in)), {});
  const size_t tracks = anims.find("\"tracks\"");
  ASSERT_NE(tracks, std::string::npos);
  anims.insert(anims.find('{', tracks) + 1, R"("Wing": {"pos": [[0, 1, 2]], "rot": [[0, 5]]},)");
  root.write("assets/images/player/Dog/anims.json", anims);
  CharacterRig* dog = world->add(CharacterRig::create("Dog"));
  EXPECT_TRUE(dog->is_part_rig());
  run(0.5);
  EXPECT_EQ(take(), Lines{});
}

TEST_F(BadInput, StrayMomentsInTheWrongClipNeitherThrowNorKill) {
  // The idle clip tells of a death and a throw: neither may happen while the animal idles.
  root.write("assets/images/player/Cat/anims.json", R"({"clips": {
      "idle": {"length": 0.5, "loop": true, "events": [[0.1, "death"], [0.2, "throw"]]},
      "death": {"length": 0.4, "events": [[0.1, "death"], [0.3, "death"]]}}})");
  services();
  auto* p = world->add(Player::create("Cat", Player::STANDARD_SCALE));
  p->attach_throwable();
  int released = 0, died = 0;
  p->rig->throw_released.connect(p, [&released] { ++released; });
  p->rig->died.connect(p, [&died] { ++died; });
  run(1.5);
  EXPECT_EQ(released, 0);
  EXPECT_EQ(died, 0);
  EXPECT_NE(p->held_throwable(), nullptr);
  p->rig->dead();
  run(1.0);
  EXPECT_EQ(died, 1) << "two moments of death in the clip, one death";
}

// --- throwables ------------------------------------------------------------------------------

TEST_F(BadInput, AThrowableWithoutPrefabTakesEveryDefaultAndIsInvisible) {
  services();
  take();
  Throwable* t = world->add(Throwable::create("NoSuchBall"));
  EXPECT_EQ(take(), Lines{"warning: Image not found: player/NoSuchBall"});
  EXPECT_DOUBLE_EQ(t->mass(), 1.0);
  EXPECT_DOUBLE_EQ(t->radius_px, 50.0);
  EXPECT_EQ(t->explosion_color, engine::Color(1, 0, 0, 1));
  ASSERT_NE(t->sprite(), nullptr);
  EXPECT_EQ(t->sprite()->texture(), nullptr);
  EXPECT_EQ(t->sprite()->scale(), Vec2(1.0, 1.0)) << "no size fit without an image";
}

TEST_F(BadInput, AThrowWithoutMatchOrSkyOrThrowerGoesOnSilently) {
  services();
  take();
  auto* thrower = world->add(Player::create("Cat", Player::STANDARD_SCALE));
  Throwable* t = world->add(Throwable::create("YarnBall"));
  t->explode = true;
  t->set_global_position(thrower->get_throwable_position());
  t->launch(thrower, 30.0, 20.0, 0.0);
  thrower->queue_free();  // the thrower goes while its ball is in the air
  auto floor = std::make_unique<engine::StaticBody2D>("Floor");
  floor->set_position({0.0, 400.0});
  floor->set_collision_layer(Throwable::WORLD_LAYER);
  floor->add_shape(engine::Shape2D::rectangle({5000.0, 100.0}));
  world->add(std::move(floor));
  engine::Handle<Throwable> ball(t);
  run(4.0);  // it hits the floor: no match to pass the turn to, no sky to tell
  EXPECT_FALSE(alive(ball)) << "it burst and went 2 s later";
  const Lines lines = take();
  for (const std::string& l : lines) EXPECT_EQ(l.rfind("print: Sound ", 0), std::string::npos) << l;
  EXPECT_TRUE(lines.empty()) << lines.front();
}

// --- the sky ---------------------------------------------------------------------------------

TEST_F(BadInput, ACloudWithoutItsImageStaysInTheSkyWithoutAPicture) {
  root.remove("assets/images/skybox/Cloud1.svg");
  services();
  take();
  std::unique_ptr<Skybox> sky = Skybox::create(GameLevel::CITY_DAY, 2133.0);
  int blank = 0;
  for (const engine::Sprite* cloud : sky->clouds()) blank += cloud->texture() == nullptr;
  EXPECT_EQ(sky->clouds().size(), Skybox::CLOUDS.size());
  EXPECT_EQ(blank, 3) << "the three clouds of that image";
  const Lines lines = take();
  ASSERT_FALSE(lines.empty());
  for (const std::string& l : lines) EXPECT_EQ(l, "warning: Image not found: skybox/Cloud1");
  sky->awake_moon();  // a day sky has no moon: nothing happens
  EXPECT_EQ(sky->moon(), nullptr);
}

// --- the front end ---------------------------------------------------------------------------

TEST_F(BadInput, MissingIconsAreReportedAndRoundIconsFallBackToThePlainImage) {
  services();
  take();
  EXPECT_EQ(UI::tinted("menu", "NoSuchIcon", 64, {1, 0, 0, 1}), nullptr);
  EXPECT_EQ(UI::scaled_icon("menu", "NoSuchIcon", 64), nullptr);
  EXPECT_EQ(take(), Lines(2, "warning: Image not found: menu/NoSuchIcon"));
  // Sizes no other test asks for, so that nothing comes from the icon cache.
  root.remove("assets/images/menu/icon/BackOverlay.svg");
  const auto plain = UI::scaled_icon("menu", "Back", 61);
  const auto round = UI::round_icon("Back", 61, {1, 0, 0, 1});
  ASSERT_NE(round, nullptr) << "the plain image of the menu folder";
  EXPECT_EQ(round->size(), plain->size());
  EXPECT_EQ(round->image().pixel(round->width() / 2, round->height() / 2),
            plain->image().pixel(plain->width() / 2, plain->height() / 2)) << "untinted";
  UI::focus_silently(nullptr);
  EXPECT_EQ(take(), Lines{"warning: Image not found: menu/icon/BackOverlay"});
}

TEST_F(BadInput, LicenceColumnWithoutItsFileOrVersionAndWithoutItsFonts) {
  const std::string missing = (root.dir() / "NO_LICENSE").string();
  const std::string text = LicenseView::game_license_text(missing);
  EXPECT_EQ(text.substr(text.find('\n') + 1), "(" + missing + " missing)");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "two lines";
  EXPECT_EQ(LicenseView::game_heading(""), "Wimmel Pottz! ");
  auto font = engine::Font::system({"No Such Family 1", "No Such Family 2"}, "assets/fonts/Bangers-Regular.ttf");
  EXPECT_NE(font, nullptr) << "the platform's default font, or the game's";
  EXPECT_EQ(take(), Lines{});
}

}  // namespace
