// PlayerSelection: the menu page on which two to five animals are chosen. Fourteen player cards
// in a grid of seven columns (toggle buttons with the walking or idling figure inside), Back and
// the button that leads on to the level selection, the rules of choosing, the look of chosen and
// unchosen cards, and the keyboard and gamepad wiring across the grid and the buttons below it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/math.h"
#include "engine/ui/box_container.h"
#include "game/game_settings.h"
#include "game/ui.h"

namespace engine {
class Button;
}

namespace game {

class CharacterRig;

/// The player-selection page; the menu controller builds it once and shows it.
class PlayerSelection : public engine::VBoxContainer {
 public:
  /// Shows a menu page (the menu controller's page switching).
  using ShowPage = std::function<void(MenuState)>;

  /// The size of a card.
  static constexpr engine::Vec2 CARD_SIZE = UI::CARD_SIZE;
  /// Pixels between the grid's columns and between its rows.
  static constexpr double CARD_GAP = 36.0;
  static constexpr double ROW_GAP = 40.0;
  /// The grid's columns.
  static constexpr int COLUMNS = 7;
  /// Pixels between the page's rows and between the two buttons below the grid.
  static constexpr double PAGE_SEPARATION = 24.0;
  static constexpr double BUTTON_GAP = 160.0;
  /// Font size of the title.
  static constexpr int TITLE_SIZE = 128;
  /// Brightness of an unchosen card's frame, fill and name, and the tint of its panel.
  static constexpr double UNCHOSEN_K = 0.5;
  static constexpr double UNCHOSEN_PANEL = 0.6;

  /// Builds the page; `show` switches pages for Back and the level button.
  static std::unique_ptr<PlayerSelection> create(ShowPage show);

  /// Brings every card's selection and look in line with GameSettings.players, then rewires.
  void refresh();

  /// The cards in the order of PLAYER_TYPES.
  const std::vector<engine::Button*>& cards() const { return _cards; }
  /// The figure standing in a card.
  CharacterRig* figure(size_t index) const { return _figures[index]; }
  /// Back (shows the main page) and the button that leads on to the level selection.
  engine::Button* back_button() const { return _back; }
  engine::Button* level_button() const { return _level_button; }
  /// The card of the last row that had the focus most recently, or null.
  engine::Button* remembered_bottom_card() const { return _remembered.get(); }
  /// The buttons below the grid as the wiring uses them now (Back, and the level button while
  /// it is enabled).
  std::vector<engine::Button*> buttons_below() const;

 private:
  explicit PlayerSelection(ShowPage show);
  void _build();
  std::unique_ptr<engine::Control> _title_row() const;
  std::unique_ptr<engine::Button> _make_card(size_t index);
  void _on_card_toggled(size_t index, bool on);
  void _on_card_focus_entered(size_t index);
  void _apply_look(size_t index, bool chosen);
  void _rewire();
  void _wire_card(size_t index, const std::vector<engine::Button*>& below);

  ShowPage _show;
  std::vector<engine::Button*> _cards;
  std::vector<CharacterRig*> _figures;
  engine::Button* _back = nullptr;
  engine::Button* _level_button = nullptr;
  engine::Handle<engine::Button> _remembered;
};

}  // namespace game
