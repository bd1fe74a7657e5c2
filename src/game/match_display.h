// MatchDisplay: the match's screen layers: the HUD (player card with its figure, the angle and
// power readouts, the fire and pause buttons, the win banner) and the in-game menus (dimming with
// the pause menu or the end menu).
#pragma once

#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/node.h"
#include "game/ui.h"

namespace engine {
class Button;
class Control;
class Label;
class Node2D;
class ScreenLayer;
}  // namespace engine

namespace game {

class GameController;
class Player;

/// The match display and in-game menus of one match.
class MatchDisplay : public engine::Node {
 public:
  static constexpr int HUD_LAYER = 10;
  static constexpr int MENU_LAYER = 20;
  static constexpr double CARD_FACTOR = 1.14;
  static constexpr double READOUT_SCALE = 1.08;
  static constexpr double FIGURE_GROW_SECONDS = 1.0;

  /// Builds both layers for a match.
  explicit MatchDisplay(GameController* game);

  /// The font size of the pause and end menus' buttons.
  static constexpr int MENU_FONT_SIZE = 110;
  /// The side of the pause button's round icon.
  static constexpr int PAUSE_ICON_SIZE = 110;
  /// The icons the pause button and the pause and end menus make (for resizing them ahead where
  /// a match is started).
  static std::vector<UI::IconSize> icons();

  /// Shows the controls' angle and power.
  void set_values(double angle, double power);
  /// The readout texts for an angle and a power ("-45°", "999").
  static std::string angle_text(double angle);
  static std::string power_text(double power);

  /// Shrinks the card's figure away and empties its name (when a figure is shown).
  void take_figure_away();
  /// Shows the card of an animal and grows its figure in.
  void show_card(Player* player);
  /// Hides the fire and pause buttons and the readouts and shows the win banner.
  void show_win();
  /// Hides the fire and pause buttons and the readouts, which would only show the last throw
  /// from now on (the match is over).
  void hide_buttons();
  /// Shows the end menu with the restart button focused silently.
  void show_end_menu();
  /// Shows the pause menu.
  void show_pause_menu();
  /// Gives the pause menu's resume button the focus silently.
  void focus_pause_menu();
  /// Hides the pause menu and the menu layer.
  void hide_pause_menu();
  /// Whether the pause menu is visible.
  bool pause_menu_visible() const;
  /// Whether the end menu is visible.
  bool end_menu_visible() const;

  /// The parts, for tests and the match.
  engine::Control* card() const { return _card; }
  engine::Node2D* card_figure() const { return _figure.get(); }
  engine::Label* angle_label() const { return _angle_label; }
  engine::Label* power_label() const { return _power_label; }
  engine::Button* fire_button() const { return _fire; }
  engine::Button* pause_button() const { return _pause; }
  engine::Control* win_banner() const { return _banner; }
  engine::ScreenLayer* menu_layer() const { return _menu_layer; }
  engine::Control* pause_menu() const { return _pause_menu; }
  engine::Control* end_menu() const { return _end_menu; }

 private:
  void _build_hud();
  void _build_menus();
  engine::Control* _readout(engine::Control* root, const std::string& icon, double below_middle,
                            double icon_rotation, engine::Label** label);
  engine::Control* _menu(engine::Control* root, const char* name, double top,
                         std::initializer_list<const char*> buttons);

  GameController* _game;
  engine::ScreenLayer* _hud = nullptr;
  engine::ScreenLayer* _menu_layer = nullptr;
  engine::Control* _card = nullptr;
  engine::Handle<engine::Node2D> _figure;
  engine::Label* _angle_label = nullptr;
  engine::Label* _power_label = nullptr;
  engine::Button* _fire = nullptr;
  engine::Button* _pause = nullptr;
  engine::Control* _banner = nullptr;
  engine::Control* _pause_menu = nullptr;
  engine::Control* _end_menu = nullptr;
};

}  // namespace game
