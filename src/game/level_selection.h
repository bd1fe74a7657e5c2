// LevelSelection: the last menu page before a match. The levels as large picture buttons in a
// grid of two columns (the snow level shown but disabled), the choice that saves the level and
// switches the menu's sky at once, Back and Play, and the focus wiring that skips what cannot be
// chosen.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/box_container.h"
#include "game/game_settings.h"

namespace engine {
class Button;
}

namespace game {

/// The level-selection page; the menu controller builds it once and shows it.
class LevelSelection : public engine::VBoxContainer {
 public:
  /// A row of the level table.
  struct Level {
    GameLevel level;
    const char* image;        ///< in the image folder "menu"
    const char* caption_key;  ///< translation key of the caption
    bool can_be_chosen;
  };
  /// What the page asks of the menu controller.
  struct Actions {
    std::function<void(MenuState)> show;       ///< page switching
    std::function<void(GameLevel)> set_skybox;  ///< the menu's sky follows the choice
    std::function<void()> play;                 ///< starts the match
  };

  /// The levels in grid order.
  static constexpr std::array<Level, 4> LEVELS{{
      {GameLevel::CITY_DAY, "LevelCityDay", "Level_CityDay", true},
      {GameLevel::CITY_NIGHT, "LevelCityNight", "Level_CityNight", true},
      {GameLevel::TROPIC_ISLAND, "LevelTropicIsland", "Level_TropicIsland", true},
      {GameLevel::SNOW_LAND, "LevelSnowLand", "Level_SnowLand", false},
  }};
  /// The grid's columns and its gaps, the page's row gap and the gap between Back and Play.
  static constexpr int COLUMNS = 2;
  static constexpr double COLUMN_GAP = 110.0;
  static constexpr double ROW_GAP = 6.0;
  static constexpr double PAGE_SEPARATION = 30.0;
  static constexpr double BUTTON_GAP = 200.0;
  /// The pictures' size and the captions' font size.
  static constexpr engine::Vec2 IMAGE_SIZE{600.0, 338.0};
  static constexpr int CAPTION_SIZE = 64;

  /// Builds the page.
  static std::unique_ptr<LevelSelection> create(Actions actions);

  /// Selects the button of GameSettings.game_level (and no other) without running any action;
  /// returns the first selected button, or null.
  engine::Button* select_current();
  /// Chooses the level of a button: the only selected one, saved, and the sky switched.
  void choose(size_t index);

  /// The level buttons in the order of LEVELS (each carries its level as the "level" entry).
  const std::vector<engine::Button*>& level_buttons() const { return _levels; }
  /// Back (shows the player selection) and Play (starts the match).
  engine::Button* back_button() const { return _back; }
  engine::Button* play_button() const { return _play; }

  void _ready() override;

 private:
  explicit LevelSelection(Actions actions);
  void _build();
  void _set_selected_only(size_t index);
  bool _usable(int index) const;
  void _wire();
  void _wire_level(int index, engine::Button* below);
  engine::Button* _lowest_usable(int column) const;

  Actions _actions;
  std::vector<engine::Button*> _levels;
  engine::Button* _back = nullptr;
  engine::Button* _play = nullptr;
  bool _wired = false;
};

}  // namespace game
