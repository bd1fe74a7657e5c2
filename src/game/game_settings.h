// GameSettings: the game's enumerations and tables, the three saved options and their settings
// file, the choices carried from scene to scene, the command-line options "--lang=" and
// "--players=", the key bindings added at start and the Alt+Enter full-screen switch.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/config_file.h"
#include "engine/core/node.h"

namespace engine {
class Window;
}

namespace game {

/// The three scenes (and none).
enum class GameScene { NONE = 0, INTRO = 1, MENU = 2, GAME = 3 };
/// The levels; SNOW_LAND exists but cannot be chosen.
enum class GameLevel { NONE = 0, CITY_DAY = 1, CITY_NIGHT = 2, TROPIC_ISLAND = 3, SNOW_LAND = 4 };
/// The menu pages.
enum class MenuState { MAIN_MENU = 0, PLAYER_MENU = 1, LEVEL_MENU = 2, OPTIONS_MENU = 3 };

/// The 14 animal types in the order of the player-selection grid.
inline constexpr std::array<std::string_view, 14> PLAYER_TYPES{
    "Cat", "Dog", "Monkey", "Elephant", "Penguin", "Dino", "Cow",
    "Owl", "Sheep", "Tiger", "Hippo", "Zebra", "IceBear", "Moose"};
/// Level names by GameLevel.
inline constexpr std::array<std::string_view, 5> LEVEL_NAMES{"None", "CityDay", "CityNight",
                                                             "TropicIsland", "SnowLand"};
/// The loudest music volume (linear gain).
inline constexpr double MAX_VOLUME = 0.5;
/// Bounds of the player selection.
inline constexpr int MIN_PLAYERS = 2;
inline constexpr int MAX_PLAYERS = 5;

/// The global settings service (a node that stops while the game is paused).
class GameSettings : public engine::Node {
 public:
  /// Reads the settings file at `settings_path` and the command line, and adds the key bindings.
  /// `system_language` is the language code of the system's locale ("de", "en", ...).
  GameSettings(std::string settings_path, const std::vector<std::string>& args,
               std::string system_language, engine::Window* window);
  ~GameSettings() override;

  /// The running service (null before it is created).
  static GameSettings* instance();

  /// The chosen level (CITY_DAY for anything unreadable).
  GameLevel game_level() const;
  /// Stores the level and saves.
  void set_game_level(GameLevel level);
  /// "de" or "en".
  std::string language() const;
  /// Stores the language ("de" or else "en") and saves.
  void set_language(const std::string& lang);
  /// The music volume, 0.0 to MAX_VOLUME.
  double volume() const;
  /// Stores the clamped volume and saves.
  void set_volume(double volume);
  /// The name of a level, or of the current level when `level` is negative.
  std::string level_name(int level = -1) const;
  /// The number of chosen animals.
  int player_count() const { return static_cast<int>(players.size()); }
  /// Switches between full screen and a window centred in the usable screen area.
  void toggle_fullscreen();

  /// The scene that runs (or comes next during a scene change).
  GameScene game_scene = GameScene::INTRO;
  /// The menu page shown last.
  MenuState menu_state = MenuState::MAIN_MENU;
  /// The chosen animals in spawn order.
  std::vector<std::string> players;

  /// The path of the settings file.
  const std::string& settings_path() const { return _path; }
  /// The file's content in memory.
  const engine::ConfigFile& config() const { return _config; }

  /// The per-user data directory ($XDG_DATA_HOME/wimmelpottz/ or ~/.local/share/wimmelpottz/).
  static std::string default_data_dir();
  /// The language code of the system's locale (from LC_ALL, LC_MESSAGES or LANG).
  static std::string system_language_code();
  /// Adds the game's key bindings unless an action already holds them.
  static void add_key_bindings();

  void _enter_tree() override;

 private:
  void _read_command_line(const std::vector<std::string>& args);
  void _save();
  bool _on_early_input(engine::InputEvent& event);

  std::string _path;
  engine::ConfigFile _config;
  std::string _system_language;
  engine::Window* _window;
  bool _handler_added = false;
};

}  // namespace game
