// LevelSelection: building the grid of picture buttons and the buttons below it, choosing a
// level, and the focus wiring.
#include "game/level_selection.h"

#include "engine/ui/button.h"
#include "engine/ui/button_group.h"
#include "engine/ui/grid_container.h"
#include "game/ui.h"

namespace game {

using engine::Button;
using engine::Side;

namespace {
constexpr double LEVEL_OFF_ALPHA = 1.0;  // an unselected picture is dimmed, never see-through
}

LevelSelection::LevelSelection(Actions actions) : VBoxContainer("LevelSelection"), _actions(std::move(actions)) {}

// The constructor is private, so pages come from here, and _build has run before the caller gets
// one: level_buttons, back_button and play_button are set even before the page joins a tree. The
// focus wiring waits for _ready.
std::unique_ptr<LevelSelection> LevelSelection::create(Actions actions) {
  std::unique_ptr<LevelSelection> page(new LevelSelection(std::move(actions)));
  page->_build();
  return page;
}

void LevelSelection::_build() {
  set_separation(PAGE_SEPARATION);
  set_alignment(engine::BoxAlignment::CENTER);
  set_mouse_filter(engine::MouseFilter::IGNORE);

  auto grid = std::make_unique<engine::GridContainer>("Grid");
  grid->set_columns(COLUMNS);
  grid->set_h_separation(COLUMN_GAP);
  grid->set_v_separation(ROW_GAP);
  grid->set_h_size_flag(engine::SizeFlag::SHRINK_CENTER);
  grid->set_mouse_filter(engine::MouseFilter::IGNORE);
  auto group = std::make_shared<engine::ButtonGroup>();
  for (size_t i = 0; i < LEVELS.size(); ++i) {
    const Level& row = LEVELS[i];
    auto b = UI::image_button("menu", row.image, row.caption_key, IMAGE_SIZE, CAPTION_SIZE, LEVEL_OFF_ALPHA);
    b->set_toggle_mode(true);
    b->set_button_group(group);
    // The level travels with its button; select_current and choose read it back from there instead
    // of from LEVELS.
    b->set_meta("level", row.level);
    // A disabled button still takes its grid cell and its place in _levels, so an index means the
    // same in both lists.
    if (!row.can_be_chosen) UI::set_disabled(b.get(), true);
    b->pressed.connect(this, [this, i] { choose(i); });
    b->queue_redraw();  // the look of a toggle that is off: dimmed
    // The grid takes ownership and _levels keeps plain pointers. b is empty after the move, so its
    // setup has to come before.
    _levels.push_back(grid->add(std::move(b)));
  }
  add_child(std::move(grid));

  auto row = std::make_unique<engine::HBoxContainer>("Buttons");
  row->set_separation(BUTTON_GAP);
  row->set_h_size_flag(engine::SizeFlag::SHRINK_CENTER);
  row->set_mouse_filter(engine::MouseFilter::IGNORE);
  _back = row->add(UI::menu_button("Back", "Menu_Back"));
  _play = row->add(UI::menu_button("Play", "Menu_Play"));
  add_child(std::move(row));
  // show and play are called unchecked, and an empty std::function throws when called; of the
  // three actions only set_skybox may be left empty.
  _back->pressed.connect(this, [this] { _actions.show(MenuState::PLAYER_MENU); });
  _play->pressed.connect(this, [this] { _actions.play(); });
}

// The flag keeps a repeated _ready from connecting the focus_entered handlers of _wire_level a
// second time.
void LevelSelection::_ready() {
  if (_wired) return;
  _wired = true;
  _wire();
}

void LevelSelection::_set_selected_only(size_t index) {
  for (size_t i = 0; i < _levels.size(); ++i) {
    bool on = i == index;
    if (_levels[i]->is_pressed() != on) _levels[i]->set_pressed_no_signal(on);
    _levels[i]->queue_redraw();
  }
}

Button* LevelSelection::select_current() {
  const GameLevel current = GameSettings::instance()->game_level();
  Button* first = nullptr;
  for (Button* b : _levels) {
    // The loop goes on after a match because the remaining buttons still have to be switched off.
    bool on = b->meta_or("level", GameLevel::NONE) == current;
    b->set_pressed_no_signal(on);
    b->queue_redraw();
    if (on && !first) first = b;
  }
  return first;
}

// Runs from a button's press or from outside; index must be below the size of _levels, as it isn't
// checked.
void LevelSelection::choose(size_t index) {
  _set_selected_only(index);
  const GameLevel level = _levels[index]->meta_or("level", GameLevel::CITY_DAY);
  GameSettings::instance()->set_game_level(level);
  if (_actions.set_skybox) _actions.set_skybox(level);
}

// Takes out-of-range indices, so callers can pass plain sums: for button 1 the one above is 1 - 2
// = -1, which gives false. The range tests must stay ahead of the element access.
bool LevelSelection::_usable(int index) const {
  return index >= 0 && index < static_cast<int>(_levels.size()) && !_levels[index]->is_disabled();
}

void LevelSelection::_wire() {
  // One button per column, indexed by i % COLUMNS: levels 0 and 2 lead down to Back, 1 and 3 to
  // Play. Another column would need its own entry, since _wire dereferences each one.
  Button* below[COLUMNS] = {_back, _play};
  for (int i = 0; i < static_cast<int>(_levels.size()); ++i) _wire_level(i, below[i % COLUMNS]);
  for (int j = 0; j < COLUMNS; ++j) {
    Button* b = below[j];
    b->set_focus_neighbor(Side::TOP, _lowest_usable(j));
    b->set_focus_neighbor(Side::BOTTOM, b);
    b->set_focus_neighbor(Side::LEFT, _back);
    b->set_focus_neighbor(Side::RIGHT, _play);
  }
}

void LevelSelection::_wire_level(int i, Button* below) {
  Button* b = _levels[i];
  const int c = i % COLUMNS;
  // ok stops a step from wrapping into another row: for button 2, i - 1 = 1 is a valid index but
  // lies at the end of the row above.
  auto at_or_self = [this, b](bool ok, int j) { return ok && _usable(j) ? _levels[j] : b; };
  b->set_focus_neighbor(Side::LEFT, at_or_self(c > 0, i - 1));
  b->set_focus_neighbor(Side::RIGHT, at_or_self(c < COLUMNS - 1, i + 1));
  b->set_focus_neighbor(Side::TOP, at_or_self(true, i - COLUMNS));
  if (_usable(i + COLUMNS)) {
    b->set_focus_neighbor(Side::BOTTOM, _levels[i + COLUMNS]);
    return;
  }
  b->set_focus_neighbor(Side::BOTTOM, below);
  // Coming back up from the button below returns to the level the player left it from.
  b->focus_entered.connect(b, [b, below] { below->set_focus_neighbor(Side::TOP, b); });
}

// Goes down to the column's last row, then up past disabled buttons. With four levels, column 1
// runs 1, 3, finds 3 disabled and returns 1; column 0 returns 2. A column without a usable button
// falls back to the first level.
Button* LevelSelection::_lowest_usable(int column) const {
  const int n = static_cast<int>(_levels.size());
  if (n == 0) return nullptr;
  int k = column;
  while (k + COLUMNS < n) k += COLUMNS;
  while (!_usable(k) && k - COLUMNS >= 0) k -= COLUMNS;
  return _usable(k) ? _levels[k] : _levels[0];
}

}  // namespace game
