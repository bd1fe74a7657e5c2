// GameSettings: normalising reads and writes, the settings file, the command line, the added
// bindings and the full-screen switch.
#include "game/game_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/scene_tree.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "game/project_settings.h"

namespace game {

namespace {
// Holds the player's options in a config in memory, which the setters write to disk after each
// change. The constructor loads the saved values first and then lays the command line over them,
// so the getters read one merged state. Getters turn missing or unreadable values into defaults,
// so callers need no error handling. Entering the tree hooks up the Alt+Enter switch, which acts
// on the window handed to the constructor. The pointer below is how other code finds the running
// service.
GameSettings* g_instance = nullptr;
constexpr const char* SECTION = "game";

// The keys added to each action at start, by physical position.
struct AddedBinding {
  const char* action;
  engine::Key key;
};
constexpr std::array<AddedBinding, 10> ADDED_BINDINGS{{
    {"ui_up", engine::Key::W},
    {"ui_down", engine::Key::S},
    {"ui_left", engine::Key::A},
    {"ui_right", engine::Key::D},
    {"ui_accept", engine::Key::ENTER},
    {"ui_accept", engine::Key::KP_ENTER},
    {"ui_accept", engine::Key::SPACE},
    {"fire", engine::Key::ENTER},
    {"fire", engine::Key::KP_ENTER},
    {"fire", engine::Key::SPACE},
}};

// The text after the first equals sign, up to a second one.
std::string option_value(const std::string& arg) {
  // Both callers have already matched a prefix ending in an equals sign, so the search succeeds.
  // "--lang=de=x" gives "de".
  size_t eq = arg.find('=');
  std::string rest = arg.substr(eq + 1);
  size_t second = rest.find('=');
  return second == std::string::npos ? rest : rest.substr(0, second);
}

// Empty pieces are kept: "Cat,,Dog" gives three entries and an empty text gives one empty entry,
// so the result always has at least one.
std::vector<std::string> split_commas(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t comma = s.find(',', start);
    out.push_back(s.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}
}  // namespace

GameSettings::GameSettings(std::string settings_path, const std::vector<std::string>& args,
                           std::string system_language, engine::Window* window)
    : Node("GameSettings"),
      _path(std::move(settings_path)),
      _system_language(std::move(system_language)),
      _window(window) {
  // The newest service takes the slot. The destructor clears it only while it still points to
  // itself, so an older service that dies later does not unhook a newer one.
  g_instance = this;
  set_process_mode(engine::ProcessMode::PAUSABLE);  // like the world, it stops while paused
  _config.load(_path);  // a missing file simply leaves every option at its default
  // Must follow the load, so that "--lang=" wins over the saved language.
  _read_command_line(args);
  add_key_bindings();
}

GameSettings::~GameSettings() {
  if (g_instance == this) g_instance = nullptr;
}

GameSettings* GameSettings::instance() { return g_instance; }

void GameSettings::_read_command_line(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    // rfind at position 0 tests only the start of the text. When an option is repeated, the last
    // one wins.
    if (a.rfind("--lang=", 0) == 0) {
      _config.set_string(SECTION, "locale", option_value(a));  // kept in memory, saved later
    } else if (a.rfind("--players=", 0) == 0) {
      players = split_commas(option_value(a));
    }
  }
}

void GameSettings::add_key_bindings() {
  auto& map = engine::Input::get().map();
  for (const auto& b : ADDED_BINDINGS) map.add_binding(b.action, engine::Binding::physical(b.key));
}

void GameSettings::_enter_tree() {
  // A node can enter a tree more than once, but the handler may be added only once. It holds a
  // handle instead of the bare pointer because it can be called after the node is gone.
  if (_handler_added) return;
  _handler_added = true;
  engine::Handle<GameSettings> self(this);
  tree()->add_early_input_handler([self](engine::InputEvent& ev) {
    GameSettings* s = self.get();
    return s && s->_on_early_input(ev);
  });
}

bool GameSettings::_on_early_input(engine::InputEvent& ev) {
  if (ev.type != engine::InputEventType::KEY || !ev.is_press()) return false;
  if (ev.keycode != engine::KEYCODE_RETURN && ev.keycode != engine::KEYCODE_KP_ENTER) return false;
  if (!(ev.alt || engine::Input::get().is_alt_pressed())) return false;
  if (!can_process()) return false;  // stopped while the game is paused
  ev.accept();
  toggle_fullscreen();
  return true;
}

GameLevel GameSettings::game_level() const {
  auto name = _config.get_string(SECTION, "level");
  if (!name) return GameLevel::CITY_DAY;
  // Starts at 1 so that a stored "None" falls through to CITY_DAY. "TropicIsland" gives 3.
  for (size_t i = 1; i < LEVEL_NAMES.size(); ++i)
    if (LEVEL_NAMES[i] == *name) return static_cast<GameLevel>(i);
  return GameLevel::CITY_DAY;
}

void GameSettings::set_game_level(GameLevel level) {
  // Stored by name, so the level must be a valid index into LEVEL_NAMES, and renaming an entry
  // there makes older settings files fall back to CITY_DAY.
  _config.set_string(SECTION, "level", std::string(LEVEL_NAMES[static_cast<size_t>(level)]));
  _save();
}

std::string GameSettings::language() const {
  // The system language counts only while no locale is stored. A stored "fr" gives "en" even on a
  // German system.
  if (!_config.has(SECTION, "locale")) return _system_language == "de" ? "de" : "en";
  auto v = _config.get_string(SECTION, "locale");
  return v && *v == "de" ? "de" : "en";
}

void GameSettings::set_language(const std::string& lang) {
  _config.set_string(SECTION, "locale", lang == "de" ? "de" : "en");
  _save();
}

double GameSettings::volume() const {
  if (!_config.has(SECTION, "volume")) return MAX_VOLUME;
  auto v = _config.get_number(SECTION, "volume");
  // "nan" reads as a number but lies in no range: like any unreadable value it takes the default.
  return v && !std::isnan(*v) ? std::clamp(*v, 0.0, MAX_VOLUME) : MAX_VOLUME;
}

void GameSettings::set_volume(double v) {
  // Clamped before storing, so 0.8 is saved as 0.5.
  _config.set_number(SECTION, "volume", std::clamp(v, 0.0, MAX_VOLUME));
  _save();
}

std::string GameSettings::level_name(int level) const {
  int l = level < 0 ? static_cast<int>(game_level()) : level;
  if (l < 0 || l >= static_cast<int>(LEVEL_NAMES.size())) return "";
  return std::string(LEVEL_NAMES[static_cast<size_t>(l)]);
}

void GameSettings::_save() {
  std::error_code ec;
  std::filesystem::path p(_path);
  // A bare file name has no folder to create. The error code keeps a failure here from throwing.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  if (_config.save(_path)) engine::Trace::event("settings_saved");
  // A failed save is ignored: the values in memory still apply for this run.
}

void GameSettings::toggle_fullscreen() {
  if (!_window) return;
  if (_window->is_fullscreen()) {
    _window->set_fullscreen(false);
    _window->set_size(WINDOW_WIDTH, WINDOW_HEIGHT);
    // Read after leaving full screen and resizing. The area's own origin is added below: if it
    // starts at y 30 and is 100 taller than the window, the window goes to y 80.
    engine::Rect2 area = _window->usable_area();
    int x = static_cast<int>(area.position.x) + (static_cast<int>(area.size.x) - WINDOW_WIDTH) / 2;
    int y = static_cast<int>(area.position.y) + (static_cast<int>(area.size.y) - WINDOW_HEIGHT) / 2;
    _window->set_position(x, y);
  } else {
    _window->set_fullscreen(true);
  }
}

std::string GameSettings::default_data_dir() {
  // An empty variable counts as unset. With neither variable the path is relative to the working
  // directory.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/wimmelpottz/";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/wimmelpottz/";
}

std::string GameSettings::system_language_code() {
  // The first variable that is not empty decides, and the later ones are not read. "de_DE.UTF-8"
  // gives "de"; "C" stays "C", which language() reads as English.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string s(v);
    return s.substr(0, s.find_first_of("_.@"));
  }
  return "en";
}

}  // namespace game
