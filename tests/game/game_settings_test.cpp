// GameSettings: defaults, normalising reads and writes, the file, the command line, bindings and
// the full-screen switch.
#include "game/game_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/scene_tree.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"

using namespace game;
namespace fs = std::filesystem;

namespace {
// Tests work on a real file in a directory of their own, named after the process id and the test,
// so concurrent runs do not share settings. The directory starts empty: a test stays in the
// no-file state until it calls write() or a setter saves.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("wimmel_settings_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A leftover directory with the same process id and test name would otherwise supply an old
    // settings.cfg.
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "settings.cfg").string();
    // The input object outlives a single test, so its state is reset before the next one adds
    // bindings.
    engine::Input::get().reset();
  }
  void TearDown() override { fs::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // GameSettings is built. Opening it also discards the earlier content.
  void write(const std::string& text) { std::ofstream(path) << text; }
  // Gives an empty string when the file does not exist, so a find() on it then yields npos.
  std::string read() {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  GameSettings make(std::vector<std::string> args = {}, std::string sys = "en") {
    return GameSettings(path, args, sys, nullptr);
  }
  fs::path dir;
  std::string path;
};

class FakeWindow : public engine::Window {
 public:
  bool full = false;
  engine::Vec2 pos, sz{800, 600};
  engine::Vec2 size() const override { return sz; }
  void set_size(int w, int h) override { sz = {double(w), double(h)}; }
  void set_position(int x, int y) override { pos = {double(x), double(y)}; }
  // The origin is not zero and both sizes are odd, so centring has to add the origin and round
  // half pixels: 641 / 2 gives 320, 329 / 2 gives 164.
  engine::Rect2 usable_area() const override { return {1920, 30, 1921, 1049}; }
  void set_fullscreen(bool on) override { full = on; }
  bool is_fullscreen() const override { return full; }
};
}  // namespace

TEST_F(SettingsTest, NoFileOnAGermanSystem) {
  GameSettings s(path, {}, "de", nullptr);
  EXPECT_EQ(s.language(), "de");
  EXPECT_EQ(s.game_level(), GameLevel::CITY_DAY);
  EXPECT_DOUBLE_EQ(s.volume(), 0.5);
  EXPECT_FALSE(fs::exists(path));  // nothing is written until an option changes
  // There is still no file here, so the result comes from the system language alone: an
  // unsupported one falls back to English.
  EXPECT_EQ(make({}, "fr").language(), "en");
}

TEST_F(SettingsTest, StoredValuesAreNormalisedOnRead) {
  struct Case {
    const char* file;
    GameLevel level;
    const char* lang;
    double volume;
  };
  // Unknown levels, including the name "None", fall back to CITY_DAY. Language codes are matched
  // by case, so "DE" ends as "en". Volume is held to 0.0 to 0.5: 0.9 gives 0.5, -1 gives 0.0, 0.27
  // stays as it is, and text counts as no value.
  const Case cases[] = {
      {"[game]\n\nlevel=\"None\"\n", GameLevel::CITY_DAY, "en", 0.5},
      {"[game]\n\nlevel=\"Atlantis\"\n", GameLevel::CITY_DAY, "en", 0.5},
      {"[game]\n\nlevel=\"SnowLand\"\n", GameLevel::SNOW_LAND, "en", 0.5},
      {"[game]\n\nlevel=\"cityday\"\n", GameLevel::CITY_DAY, "en", 0.5},
      {"[game]\n\nlevel=\"TropicIsland\"\nlocale=\"fr\"\n", GameLevel::TROPIC_ISLAND, "en", 0.5},
      {"[game]\n\nlocale=\"DE\"\nvolume=0.9\n", GameLevel::CITY_DAY, "en", 0.5},
      {"[game]\n\nlocale=\"de\"\nvolume=-1\n", GameLevel::CITY_DAY, "de", 0.0},
      {"[game]\n\nvolume=0.27\n", GameLevel::CITY_DAY, "en", 0.27},
      {"[game]\n\nvolume=\"loud\"\n", GameLevel::CITY_DAY, "en", 0.5},
      {"garbage that is not ini\n\x01\x02", GameLevel::CITY_DAY, "en", 0.5},
  };
  for (const Case& c : cases) {
    write(c.file);
    GameSettings s = make();
    EXPECT_EQ(s.game_level(), c.level) << c.file;
    EXPECT_EQ(s.language(), c.lang) << c.file;
    EXPECT_DOUBLE_EQ(s.volume(), c.volume) << c.file;
  }
}

TEST_F(SettingsTest, WritesClampSaveAndKeepUnknownKeys) {
  write("[game]\n\nlevel=\"CityNight\"\nfavourite=\"Owl\"\n\n[extra]\n\nx=1\n");
  GameSettings s = make();
  s.set_volume(0.7);
  EXPECT_DOUBLE_EQ(s.volume(), 0.5);
  s.set_language("fr");
  s.set_game_level(GameLevel::TROPIC_ISLAND);
  // Comparing the whole text pins the order too: level is replaced in place, while volume and
  // locale go to the end of their section in the order they were set. Keys and sections the game
  // does not know survive.
  EXPECT_EQ(read(),
            "[game]\n\nlevel=\"TropicIsland\"\nfavourite=\"Owl\"\nvolume=0.5\nlocale=\"en\"\n\n"
            "[extra]\n\nx=1\n");
  s.set_volume(0.0);
  EXPECT_NE(read().find("volume=0.0\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(SettingsTest, LangOptionLivesInMemoryUntilTheNextSave) {
  write("[game]\n\nlocale=\"en\"\n");
  // The option beats the stored "en", but the file must stay untouched until a setter saves.
  GameSettings s = make({"--lang=de"}, "en");
  EXPECT_EQ(s.language(), "de");
  EXPECT_NE(read().find("locale=\"en\""), std::string::npos);
  // Saving one option writes the others held in memory as well, which is how the language from the
  // command line reaches the file.
  s.set_volume(0.25);
  EXPECT_NE(read().find("locale=\"de\""), std::string::npos);

  // The file now holds "de", so "en" can come only from the unsupported "fr" being normalised when
  // read. Unlike set_language(), the option keeps its raw text.
  GameSettings f = make({"--lang=fr"});
  EXPECT_EQ(f.language(), "en");
  f.set_volume(0.25);
  EXPECT_NE(read().find("locale=\"fr\""), std::string::npos);  // written unchanged
  EXPECT_EQ(make({"--lang=de=x"}).language(), "de");
}

TEST_F(SettingsTest, PlayersOption) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> players;
  };
  // The value ends at a second "=", a later option replaces an earlier one, and the option name is
  // matched by case. Names are not checked, and empty ones are kept, so "--players=" gives one
  // empty name and a count of 1.
  const Case cases[] = {
      {{"--players=Cat,Dog"}, {"Cat", "Dog"}},
      {{"--players=Cat,Dog=Owl"}, {"Cat", "Dog"}},
      {{"--players="}, {""}},
      {{"--players=Cat,,Dog"}, {"Cat", "", "Dog"}},
      {{"--players=Cat", "--players=Owl,Cow"}, {"Owl", "Cow"}},
      {{"--players=a,b,c,d,e,f,Nobody"}, {"a", "b", "c", "d", "e", "f", "Nobody"}},
      {{"--PLAYERS=Cat"}, {}},
  };
  for (const Case& c : cases) {
    GameSettings s = make(c.args);
    EXPECT_EQ(s.players, c.players);
    EXPECT_EQ(s.player_count(), static_cast<int>(c.players.size()));
  }
}

TEST_F(SettingsTest, LevelNames) {
  GameSettings s = make();
  // Without an argument the name is that of the current level, here the default because there is
  // no file.
  EXPECT_EQ(s.level_name(), "CityDay");
  EXPECT_EQ(s.level_name(4), "SnowLand");
  EXPECT_EQ(s.level_name(0), "None");
}

TEST_F(SettingsTest, BindingsAreAddedOnceByPhysicalKey) {
  auto& map = engine::Input::get().map();
  // One binding exists beforehand, so the count of three below covers it together with what the
  // settings add.
  map.add_binding("ui_accept", engine::Binding::physical(engine::Key::SPACE));
  GameSettings a = make();
  GameSettings b = make();  // a second start adds nothing twice
  EXPECT_EQ(map.bindings("ui_accept").size(), 3u);
  EXPECT_EQ(map.bindings("fire").size(), 3u);
  EXPECT_EQ(map.bindings("ui_up").size(), 1u);
  EXPECT_EQ(map.bindings("ui_up")[0], engine::Binding::physical(engine::Key::W));
}

TEST_F(SettingsTest, AltEnterSwitchesFullScreenUnlessPaused) {
  engine::SceneTree tree;
  FakeWindow w;
  // The settings node has to be in the tree, since key events reach it through dispatch_input().
  auto* s = tree.root()->add(std::make_unique<GameSettings>(path, std::vector<std::string>{}, "en", &w));
  auto press = [&](int keycode, bool alt) {
    engine::InputEvent ev;
    ev.type = engine::InputEventType::KEY;
    ev.key = engine::Key::ENTER;
    ev.keycode = keycode;
    ev.pressed = true;
    ev.alt = alt;
    tree.dispatch_input(ev);
    return ev.accepted;
  };
  EXPECT_FALSE(press(engine::KEYCODE_RETURN, false));
  EXPECT_FALSE(w.full);
  EXPECT_TRUE(press(engine::KEYCODE_RETURN, true));
  EXPECT_TRUE(w.full);
  // Keypad Enter works like Return. This second press leaves full screen, which also sets the
  // window to 1280 by 720 and centres it in the usable area.
  EXPECT_TRUE(press(engine::KEYCODE_KP_ENTER, true));
  EXPECT_FALSE(w.full);
  EXPECT_EQ(w.sz, engine::Vec2(1280, 720));
  EXPECT_EQ(w.pos, engine::Vec2(1920 + 320, 30 + 164));  // (1921-1280)/2 and (1049-720)/2 truncated
  tree.set_paused(true);
  EXPECT_FALSE(press(engine::KEYCODE_RETURN, true));
  EXPECT_FALSE(w.full);
  (void)s;
}

TEST(SettingsPaths, DataDirectoryFollowsXdg) {
  setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(GameSettings::default_data_dir(), "/tmp/xdg/wimmelpottz/");
  // Without XDG_DATA_HOME the path is built from HOME.
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/pat", 1);
  EXPECT_EQ(GameSettings::default_data_dir(), "/home/pat/.local/share/wimmelpottz/");
  setenv("LANG", "de_DE.UTF-8", 1);
  // LC_ALL and LC_MESSAGES rank above LANG by convention, so they must be unset for LANG to
  // decide. Country and encoding are dropped from "de_DE.UTF-8".
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  EXPECT_EQ(GameSettings::system_language_code(), "de");
}
