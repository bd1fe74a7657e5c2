// PlayerSelection: building the page and its cards, choosing and unchoosing animals, the cards'
// looks and the focus wiring, which follows the level button's state and the last bottom card.
#include "game/player_selection.h"

#include <algorithm>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/panel.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/texture_rect.h"
#include "game/assets.h"
#include "game/audio_manager.h"
#include "game/character_rig.h"

namespace game {

using engine::Button;
using engine::Color;
using engine::Side;

namespace {
// Keeps the list of chosen animals in the game settings and the cards on the page in step. A click
// on a card edits the list, repaints that card and rewires the focus; refresh works the other way
// and sets every card from the list. Both end in _rewire, which must first settle whether the
// level button is enabled, because the focus order includes it only then. Cards and figures are
// held as plain pointers in two vectors that share the index of PLAYER_TYPES, while the node tree
// owns the objects.
constexpr double CARD_PULSE = 1.04;
constexpr double CHOSEN_FILL = 1.0;
// An unchosen card's fill is darkened a little less than the rest: the panel's own tint of 0.6
// brings it down to half brightness, like the frame and the name.
constexpr double UNCHOSEN_FILL = PlayerSelection::UNCHOSEN_K / PlayerSelection::UNCHOSEN_PANEL;

// The "Player" component of an animal's prefab, or null.
const Json* player_component(const std::string& type) {
  Assets* assets = Assets::instance();
  if (!assets) return nullptr;
  const Json& root = assets->prefab_root("Player", type);
  auto comps = root.find("components");
  if (comps == root.end() || !comps->is_object()) return nullptr;
  auto p = comps->find("Player");
  return p == comps->end() ? nullptr : &*p;
}

// A missing component or key yields a default colour, so the card is still built when an animal's
// data is incomplete.
Color player_color(const std::string& type, const char* key) {
  const Json* p = player_component(type);
  if (!p || !p->is_object() || !p->contains(key)) return Color();
  return Assets::to_color((*p)[key]);
}

// Returns the live list inside the settings, so edits take effect there directly. The settings
// must exist before the page is built, as _build already reads the list through refresh.
std::vector<std::string>& chosen() { return GameSettings::instance()->players; }

bool is_chosen(const std::string& type) {
  const auto& list = chosen();
  return std::find(list.begin(), list.end(), type) != list.end();
}
}  // namespace

PlayerSelection::PlayerSelection(ShowPage show) : VBoxContainer("PlayerSelection"), _show(std::move(show)) {}

std::unique_ptr<PlayerSelection> PlayerSelection::create(ShowPage show) {
  // The constructor is private, which rules out std::make_unique here.
  std::unique_ptr<PlayerSelection> page(new PlayerSelection(std::move(show)));
  page->_build();
  return page;
}

void PlayerSelection::_build() {
  set_separation(PAGE_SEPARATION);
  set_alignment(engine::BoxAlignment::CENTER);
  set_mouse_filter(engine::MouseFilter::IGNORE);
  add_child(_title_row());

  auto grid = std::make_unique<engine::GridContainer>("Grid");
  grid->set_columns(COLUMNS);
  grid->set_h_separation(CARD_GAP);
  grid->set_v_separation(ROW_GAP);
  grid->set_h_size_flag(engine::SizeFlag::SHRINK_CENTER);
  grid->set_mouse_filter(engine::MouseFilter::IGNORE);
  // _make_card appends the figure and this line the card, both in the order of i, which keeps the
  // two vectors aligned.
  for (size_t i = 0; i < PLAYER_TYPES.size(); ++i) _cards.push_back(grid->add(_make_card(i)));
  add_child(std::move(grid));

  auto row = std::make_unique<engine::HBoxContainer>("Buttons");
  row->set_separation(BUTTON_GAP);
  row->set_h_size_flag(engine::SizeFlag::SHRINK_CENTER);
  row->set_mouse_filter(engine::MouseFilter::IGNORE);
  _back = row->add(UI::menu_button("Back", "Menu_Back"));
  _level_button = row->add(UI::menu_button("Play", "Menu_Level"));
  add_child(std::move(row));
  _back->pressed.connect(this, [this] { _show(MenuState::MAIN_MENU); });
  _level_button->pressed.connect(this, [this] { _show(MenuState::LEVEL_MENU); });
  // Comes last because the wiring uses all the cards and both buttons.
  refresh();
}

std::unique_ptr<engine::Control> PlayerSelection::_title_row() const {
  // As wide as the grid, so that the title starts at the grid's left edge.
  auto row = std::make_unique<engine::HBoxContainer>("TitleRow");
  // Seven card widths plus the six gaps between them, 6 × 36 = 216 pixels.
  row->set_custom_minimum_size({COLUMNS * CARD_SIZE.x + (COLUMNS - 1) * CARD_GAP, 0.0});
  row->set_h_size_flag(engine::SizeFlag::SHRINK_CENTER);
  row->set_mouse_filter(engine::MouseFilter::IGNORE);
  row->add_child(UI::caps_label("Label_SelectPlayer", TITLE_SIZE));
  return row;
}

std::unique_ptr<Button> PlayerSelection::_make_card(size_t index) {
  const std::string type(PLAYER_TYPES[index]);
  const Color frame = player_color(type, "frameColor");
  const Color background = player_color(type, "backgroundColor");
  // The animal type doubles as the node's name, and refresh looks the card up in the list by it.
  auto card = std::make_unique<Button>(type);
  Button* c = card.get();
  c->set_toggle_mode(true);
  c->set_custom_minimum_size(CARD_SIZE);
  UI::_no_boxes(c);
  UI::add_click_sound(c);
  // The full-brightness colours are stored with the card because _apply_look computes each look
  // from them; darkening the current colour instead would make it darker with every change.
  c->set_meta("frame_color", frame);
  c->set_meta("background_color", background);
  UI::build_player_card(c, CARD_SIZE);
  UI::set_player_card(c, type, frame, background);
  std::unique_ptr<CharacterRig> rig = CharacterRig::create(type);
  // Taken before the move below, which leaves the smart pointer empty.
  CharacterRig* figure = rig.get();
  UI::put_card_figure(c, std::move(rig));
  _figures.push_back(figure);
  UI::animate_states(c, CARD_PULSE);
  c->toggled.connect(this, [this, index](bool on) { _on_card_toggled(index, on); });
  c->focus_entered.connect(this, [this, index] { _on_card_focus_entered(index); });
  return card;
}

void PlayerSelection::_on_card_toggled(size_t index, bool on) {
  const std::string type(PLAYER_TYPES[index]);
  std::vector<std::string>& list = chosen();
  if (on) {
    // The limit applies only to an animal not yet in the list, so a card that is already chosen
    // still gets its look and wiring updated when the list is full.
    if (static_cast<int>(list.size()) >= MAX_PLAYERS && !is_chosen(type)) {
      // Switching the card off with its signal would run this handler again.
      _cards[index]->set_pressed_no_signal(false);  // a sixth animal stays off, silently
      return;
    }
    // Prevents duplicates, and ties the animal's sound to a real addition.
    if (!is_chosen(type)) {
      list.push_back(type);
      if (AudioManager* audio = AudioManager::instance()) audio->play_sound(type);
    }
  } else {
    list.erase(std::remove(list.begin(), list.end(), type), list.end());
  }
  _apply_look(index, on);
  _rewire();
}

void PlayerSelection::_on_card_focus_entered(size_t index) {
  // Only the last row is remembered: with 14 cards, 0 to 6 return here and 7 to 13 go on, since 6
  // + 7 is below 14 and 7 + 7 is not.
  if (index + COLUMNS < _cards.size()) return;
  // Going up from below the grid returns to the card from which the player came down.
  _remembered = _cards[index];
  _back->set_focus_neighbor(Side::TOP, _cards[index]);
  _level_button->set_focus_neighbor(Side::TOP, _cards[index]);
}

void PlayerSelection::refresh() {
  for (size_t i = 0; i < _cards.size(); ++i) {
    bool on = is_chosen(_cards[i]->name());
    // Sends no signal, since _on_card_toggled would change the list and play sounds for what is
    // only a repaint.
    _cards[i]->set_pressed_no_signal(on);
    _apply_look(i, on);
  }
  _rewire();
}

void PlayerSelection::_apply_look(size_t index, bool chosen_now) {
  Button* card = _cards[index];
  const double k = chosen_now ? 1.0 : UNCHOSEN_K;
  const Color frame = card->meta_or("frame_color", Color());
  const Color background = card->meta_or("background_color", Color());
  if (auto* f = card->get_node_as<engine::Control>("Frame")) f->set_modulate({frame.r * k, frame.g * k, frame.b * k, frame.a});
  if (auto* box = card->get_node_as<engine::Control>("NameBox")) box->set_modulate({k, k, k, 1.0});
  if (auto* panel = card->get_node_as<engine::Panel>("Background")) {
    const double tint = chosen_now ? 1.0 : UNCHOSEN_PANEL;
    panel->set_modulate({tint, tint, tint, 1.0});
    // For an unchosen card the fill factor is 0.5 / 0.6, about 0.83, and the panel's tint of 0.6
    // then brings the result to 0.5.
    const double kb = chosen_now ? CHOSEN_FILL : UNCHOSEN_FILL;
    if (auto flat = std::dynamic_pointer_cast<engine::StyleBoxFlat>(panel->style()))
      flat->set_bg_color({background.r * kb, background.g * kb, background.b * kb, UI::CARD_BG_ALPHA});
  }
  if (CharacterRig* rig = _figures[index]) {
    if (chosen_now) rig->walk();
    else rig->idle();
  }
}

std::vector<Button*> PlayerSelection::buttons_below() const {
  // Back is always in the list, so it is never empty; _wire_card relies on that when it subtracts
  // one from the size.
  std::vector<Button*> below{_back};
  if (!_level_button->is_disabled()) below.push_back(_level_button);
  return below;
}

void PlayerSelection::_rewire() {
  // Must precede buttons_below, which reads the disabled state set here.
  UI::set_disabled(_level_button, static_cast<int>(chosen().size()) < MIN_PLAYERS);
  const std::vector<Button*> below = buttons_below();
  // The focus order: the cards in grid order, then the buttons below, round in a ring.
  std::vector<Button*> ring(_cards);
  ring.insert(ring.end(), below.begin(), below.end());
  for (size_t i = 0; i < ring.size(); ++i) {
    ring[i]->set_focus_next(ring[(i + 1) % ring.size()]);
    // The size is added before subtracting because the indices are unsigned. In a ring of 16,
    // entry 0 gets (0 + 15) % 16 = 15, the last button.
    ring[i]->set_focus_previous(ring[(i + ring.size() - 1) % ring.size()]);
  }
  for (size_t i = 0; i < _cards.size(); ++i) _wire_card(i, below);

  // Index of the first card in the last row: with 14 cards, 13 / 7 * 7 = 7 in whole numbers.
  const size_t last_row = (_cards.size() - 1) / COLUMNS * COLUMNS;
  for (size_t j = 0; j < below.size(); ++j) {
    Button* b = below[j];
    // Above the buttons: the card the player came down from, else one near each button.
    size_t t = below.size() == 1 ? 3 : (j == 0 ? 2 : 4);
    Button* up = _remembered.get();
    // With 14 cards, a lone Back leads up to card 10, the middle of the row; with two buttons,
    // Back leads to card 9 and the level button to card 11. The minimum keeps the index valid if
    // the last row is shorter.
    if (!up) up = _cards[std::min(last_row + t, _cards.size() - 1)];
    b->set_focus_neighbor(Side::TOP, up);
    // A neighbour that is the button itself keeps the focus in place, here and at both ends of the
    // row.
    b->set_focus_neighbor(Side::BOTTOM, b);
    b->set_focus_neighbor(Side::LEFT, j > 0 ? below[j - 1] : b);
    b->set_focus_neighbor(Side::RIGHT, j + 1 < below.size() ? below[j + 1] : b);
  }
}

void PlayerSelection::_wire_card(size_t i, const std::vector<Button*>& below) {
  Button* card = _cards[i];
  const size_t c = i % COLUMNS;
  card->set_focus_neighbor(Side::LEFT, c > 0 ? _cards[i - 1] : card);
  card->set_focus_neighbor(Side::RIGHT, c + 1 < COLUMNS && i + 1 < _cards.size() ? _cards[i + 1] : card);
  card->set_focus_neighbor(Side::TOP, i >= COLUMNS ? _cards[i - COLUMNS] : card);
  if (i + COLUMNS < _cards.size()) {
    card->set_focus_neighbor(Side::BOTTOM, _cards[i + COLUMNS]);
  } else {
    // Spreads the seven columns over the buttons below: with two, columns 0 to 3 lead to Back (3 *
    // 2 / 7 = 0) and 4 to 6 to the level button (4 * 2 / 7 = 1). With one, all lead to Back.
    size_t j = std::min(c * below.size() / COLUMNS, below.size() - 1);
    card->set_focus_neighbor(Side::BOTTOM, below[j]);
  }
}

}  // namespace game
