// MatchDisplay: building the HUD and the menus, the card's figure, the readouts and the menus'
// focus.
#include "game/match_display.h"

#include <cmath>
#include <cstdio>

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/render/color_rect.h"
#include "engine/render/screen_layer.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/text_ahead.h"
#include "engine/ui/texture_rect.h"
#include "game/assets.h"
#include "game/character_rig.h"
#include "game/game_controller.h"
#include "game/player.h"
#include "game/ui.h"

namespace game {

namespace {
// Builds a match's HUD and menus once, as two screen layers, and from then on mostly switches the
// visibility of their parts. Button presses go out to the game controller through handles, while
// the match calls in to set the readouts, swap the card's figure and show the banner or a menu.
// The menu layer holds the dimming and both menus, so a menu is seen only when the layer and the
// menu itself are visible. The constructor must build the HUD before registering the banner's
// text.
constexpr engine::Color READOUT_BOX{0.3, 0.3, 0.3};
constexpr engine::Color READOUT_ICON{0.9, 0.1, 0.1};
constexpr engine::Color READOUT_TEXT{0.8, 0.1, 0.1};
constexpr engine::Color BANNER_COLOR{1.0, 0.1, 0.1};
// Wide enough for the widest readouts ("-90°", "999") beside the icon; the boxes grew to the
// left, their right edges keep their gap to the fire button.
constexpr engine::Vec2 READOUT_SIZE{220.0, 80.0};
// Distance from the screen's right edge to a readout's middle, not to its side.
constexpr double READOUT_RIGHT = 398.0;
constexpr double EDGE_MARGIN = 30.0;

// A control whose rectangle follows the screen by anchors only (no pointer of its own).
std::unique_ptr<engine::Control> plain(const char* name) {
  auto c = std::make_unique<engine::Control>(name);
  c->set_mouse_filter(engine::MouseFilter::IGNORE);
  return c;
}

// Keeps a turned control's turning centre in its middle when its size changes.
void turn_about_middle(engine::Control* c, double degrees_ccw) {
  // The parameter counts counterclockwise and the control is given the negated angle, so 8 becomes
  // -8. The pivot is a point in pixels, not a share of the size, and is therefore set again at
  // each resize.
  c->set_pivot_offset(c->size() * 0.5);
  c->set_rotation_degrees(-degrees_ccw);
  c->resized.connect(c, [c] { c->set_pivot_offset(c->size() * 0.5); });
}
}  // namespace

MatchDisplay::MatchDisplay(GameController* game) : Node("MatchDisplay"), _game(game) {
  // The menus have to answer while the match itself is paused.
  set_process_mode(engine::ProcessMode::ALWAYS);
  _build_hud();
  _build_menus();
  // Their text is made after the match's first frames, not in the frame that shows it.
  engine::TextAhead::add(_banner);
  engine::TextAhead::add(_menu_layer);
}

void MatchDisplay::_build_hud() {
  auto layer = std::make_unique<engine::ScreenLayer>(HUD_LAYER, "HUD");
  layer->set_process_mode(engine::ProcessMode::ALWAYS);
  auto* root = layer->add(plain("Root"));
  UI::full_rect(root);

  auto card = plain("PlayerCard");
  UI::build_player_card(card.get(), UI::CARD_SIZE * CARD_FACTOR);
  card->set_position({16, 16});
  // Stays hidden until show_card has a player to fill it with.
  card->set_visible(false);
  _card = root->add(std::move(card));

  // The two middles lie 108 px apart; a box is 80 * 1.08 = 86.4 px high, which leaves a gap of
  // 21.6 px between them.
  _readout(root, "Arrow", 356.4, 55.0, &_angle_label);
  _readout(root, "Power", 464.4, 0.0, &_power_label);

  // The fire button: the plate, the word over it, bottom right.
  auto fire = UI::image_button("menu/icon", "FireButton", "", {218, 218});
  fire->set_name("FireButton");
  fire->set_focus_mode(engine::FocusMode::NONE);
  if (auto* plate = fire->get_node_as<engine::Control>("Image")) plate->set_self_modulate(UI::ICON_PLATE);
  auto word = UI::caps_label("Button_Fire", 72);
  word->set_default_color(UI::ICON_NORMAL);
  word->set_mouse_filter(engine::MouseFilter::IGNORE);
  // The word gets a box over the whole plate and a container inside it, so it stays centred when
  // its text changes width. Both ignore the pointer, which leaves the press to the button.
  auto* word_box = fire->add(plain("Word"));
  UI::full_rect(word_box);
  auto* centre = word_box->add(std::make_unique<engine::CenterContainer>("Centre"));
  centre->set_mouse_filter(engine::MouseFilter::IGNORE);
  UI::full_rect(centre);
  engine::Control* w = centre->add(std::move(word));
  turn_about_middle(w, 8.0);
  _fire = root->add(std::move(fire));
  UI::place(_fire, engine::LayoutPreset::BOTTOM_RIGHT, EDGE_MARGIN);
  // The callbacks below hold a handle, so a press after the controller is gone does nothing.
  engine::Handle<GameController> game(_game);
  // Press and release are passed on separately, so the controls learn of both the start and the
  // end of a hold.
  _fire->button_down.connect(_fire, [game] {
    if (GameController* g = game.get()) g->controls()->fire_start();
  });
  _fire->button_up.connect(_fire, [game] {
    if (GameController* g = game.get()) g->controls()->fire_end();
  });

  auto pause = UI::icon_button("menu", "Pause", "", PAUSE_ICON_SIZE);  // a round icon
  pause->set_name("PauseButton");
  pause->set_focus_mode(engine::FocusMode::NONE);
  _pause = root->add(std::move(pause));
  UI::place(_pause, engine::LayoutPreset::TOP_RIGHT, EDGE_MARGIN);
  _pause->pressed.connect(_pause, [game] {
    if (GameController* g = game.get()) g->pause_game();
  });

  // The win banner, centred in a band across the screen from 170 to 450 px below its top.
  auto band = plain("BannerBand");
  band->set_anchor(engine::Side::LEFT, 0.0);
  band->set_anchor(engine::Side::RIGHT, 1.0);
  band->set_offset(engine::Side::LEFT, 0);
  band->set_offset(engine::Side::RIGHT, 0);
  band->set_offset(engine::Side::TOP, 170);
  band->set_offset(engine::Side::BOTTOM, 450);
  auto* band_raw = root->add(std::move(band));
  auto* band_centre = band_raw->add(std::make_unique<engine::CenterContainer>("Centre"));
  band_centre->set_mouse_filter(engine::MouseFilter::IGNORE);
  UI::full_rect(band_centre);
  auto banner = UI::caps_label("Label_Win", 200);
  banner->set_default_color(BANNER_COLOR);
  banner->set_mouse_filter(engine::MouseFilter::IGNORE);
  _banner = band_centre->add(std::move(banner));
  turn_about_middle(_banner, 4.0);
  _banner->set_visible(false);

  _hud = add(std::move(layer));
  // Needs both labels from _readout. It replaces their first text "0", which gives the angle its
  // degree sign from the start.
  set_values(0.0, 0.0);
}

// Builds one box with an icon and a number, and hands the number's label back through `label` for
// set_values. The label must stay a direct child of the box, because hide_buttons finds the box as
// the label's parent.
engine::Control* MatchDisplay::_readout(engine::Control* root, const std::string& icon,
                                        double below_middle, double icon_rotation,
                                        engine::Label** label) {
  auto box = std::make_unique<engine::Panel>(icon + "Readout");
  box->set_mouse_filter(engine::MouseFilter::IGNORE);
  box->set_style(UI::slider_box(READOUT_BOX));
  // Anchored to the right edge and the vertical middle, centred on its place, scaled 1.08.
  engine::Vec2 half = READOUT_SIZE * 0.5;
  box->set_anchor(engine::Side::LEFT, 1.0);
  box->set_anchor(engine::Side::RIGHT, 1.0);
  box->set_anchor(engine::Side::TOP, 0.5);
  box->set_anchor(engine::Side::BOTTOM, 0.5);
  // With a half size of 110 by 40 the box runs from 508 to 288 px left of the right edge; the
  // angle's box runs from 316.4 to 396.4 px below the middle.
  box->set_offset(engine::Side::LEFT, -READOUT_RIGHT - half.x);
  box->set_offset(engine::Side::RIGHT, -READOUT_RIGHT + half.x);
  box->set_offset(engine::Side::TOP, below_middle - half.y);
  box->set_offset(engine::Side::BOTTOM, below_middle + half.y);
  // Scaling about the middle keeps the box centred on its place: its right side moves from 288 to
  // 279.2 px from the screen's edge.
  box->set_pivot_offset(half);
  box->set_scale({READOUT_SCALE, READOUT_SCALE});

  auto image = std::make_unique<engine::TextureRect>(icon);
  image->set_mouse_filter(engine::MouseFilter::IGNORE);
  if (const Assets* a = Assets::instance()) image->set_texture(a->image("menu", icon).texture);
  image->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
  image->set_rect({12, 10, 60, 60});
  image->set_pivot_offset({30, 30});
  image->set_rotation_degrees(-icon_rotation);
  image->set_self_modulate(READOUT_ICON);
  box->add_child(std::move(image));

  auto text = UI::label("0", static_cast<int>(64 * READOUT_SCALE), false);
  text->set_font_color(READOUT_TEXT);
  text->set_outline_color(UI::OUTLINE_COLOR);
  text->set_horizontal_alignment(engine::HAlign::RIGHT);
  // Starts where the icon ends (12 + 60 = 72) and is 220 - 84 = 136 px wide, so 12 px stay free on
  // the right, as on the icon's left.
  text->set_rect({72, 0, READOUT_SIZE.x - 84, READOUT_SIZE.y});
  *label = box->add(std::move(text));
  return root->add(std::move(box));
}

// Names and sizes have to match what _build_hud and _menu ask for, or the images resized ahead are
// not the ones used.
std::vector<UI::IconSize> MatchDisplay::icons() {
  const int h = UI::menu_icon_height(MENU_FONT_SIZE);
  return {{"Pause", PAUSE_ICON_SIZE}, {"Play", h}, {"Restart", h}, {"Back", h}};
}

// Builds a hidden, centred column of buttons. `top` cuts space off the upper edge only, so the
// column's middle moves down by half of it: 260 lowers the end menu by 130 px.
engine::Control* MatchDisplay::_menu(engine::Control* root, const char* name, double top,
                                     std::initializer_list<const char*> buttons) {
  auto area = plain(name);
  UI::full_rect(area.get());
  area->set_offset(engine::Side::TOP, top);
  auto* centre = area->add(std::make_unique<engine::CenterContainer>("Centre"));
  centre->set_mouse_filter(engine::MouseFilter::IGNORE);
  UI::full_rect(centre);
  auto* column = centre->add(std::make_unique<engine::VBoxContainer>("Buttons"));
  column->set_separation(20);
  engine::Handle<GameController> game(_game);
  for (const char* key : buttons) {
    std::string k = key;
    // A key other than resume and restart gets the back icon here and quits the game below, so a
    // new kind of button needs a branch in both places.
    const char* icon = k == "Menu_Resume" ? "Play" : k == "Menu_Restart" ? "Restart" : "Back";
    engine::Button* b = column->add(UI::menu_button(icon, k, MENU_FONT_SIZE));
    b->pressed.connect(b, [game, k] {
      GameController* g = game.get();
      if (!g) return;
      if (k == "Menu_Resume") g->resume_game();
      else if (k == "Menu_Restart") g->restart_game();
      else g->quit_game();
    });
  }
  area->set_visible(false);
  return root->add(std::move(area));
}

void MatchDisplay::_build_menus() {
  auto layer = std::make_unique<engine::ScreenLayer>(MENU_LAYER, "Menus");
  layer->set_process_mode(engine::ProcessMode::ALWAYS);
  // Hidden as a whole, since the dimming panel would otherwise darken the match and catch its
  // clicks.
  layer->set_visible(false);
  auto* root = layer->add(plain("Root"));
  UI::full_rect(root);
  auto dim = std::make_unique<engine::Panel>("Dim");
  dim->set_mouse_filter(engine::MouseFilter::STOP);  // the match beneath takes no clicks
  dim->set_style(std::make_shared<engine::StyleBoxFlat>(engine::Color{0, 0, 0, 0.45}));
  UI::full_rect(root->add(std::move(dim)));
  _pause_menu = _menu(root, "PauseMenu", 0.0, {"Menu_Resume", "Menu_Restart", "Menu_BackToMenu"});
  _end_menu = _menu(root, "EndMenu", 260.0, {"Menu_Restart", "Menu_BackToMenu"});
  _menu_layer = add(std::move(layer));
}

std::string MatchDisplay::angle_text(double angle) {
  char buf[32];
  // Cuts towards zero: -45.9 gives "-45°", and -0.5 gives "0°" without a minus, because the
  // integer has no negative zero. The longest int and the sign's two UTF-8 bytes fit well within
  // the buffer.
  std::snprintf(buf, sizeof buf, "%d\u00b0", static_cast<int>(std::trunc(angle)));
  return buf;
}

std::string MatchDisplay::power_text(double power) {
  return std::to_string(static_cast<int>(std::trunc(power)));
}

void MatchDisplay::set_values(double angle, double power) {
  _angle_label->set_text(angle_text(angle));
  _power_label->set_text(power_text(power));
}

void MatchDisplay::take_figure_away() {
  engine::Node2D* fig = _figure.get();
  if (!fig) return;
  if (auto* name = _card->get_node_as<engine::RichTextLabel>("NameBox/Name")) name->set_text("");
  // Let go before the shrinking starts, so a second call returns early and show_card can put in a
  // new figure while the old one still shrinks.
  _figure = nullptr;
  engine::Tween* t = fig->create_tween();
  t->tween_property<engine::Vec2>([fig] { return fig->scale(); },
                                  [fig](const engine::Vec2& s) { fig->set_scale(s); }, {0.0, 0.0},
                                  FIGURE_GROW_SECONDS);
  // Freed only once the shrinking is done, as the steps before still read and set its scale.
  t->tween_callback([fig] { fig->queue_free(); });
}

// Fills the card, puts in a new figure and grows it from nothing to the scale the card asks for.
// Without a player the card stays as it is.
void MatchDisplay::show_card(Player* player) {
  if (!player) return;
  _card->set_visible(true);
  UI::set_player_card(_card, player->type_name, player->frame_color, player->background_color);
  engine::Node2D* fig = UI::put_card_figure(_card, CharacterRig::create(player->type_name));
  double target = UI::card_rig_scale(_card);
  fig->set_scale({0.0, 0.0});
  fig->create_tween()->tween_property<engine::Vec2>(
      [fig] { return fig->scale(); }, [fig](const engine::Vec2& s) { fig->set_scale(s); },
      {target, target}, FIGURE_GROW_SECONDS);
  _figure = fig;
  engine::Handle<engine::Node2D> handle(fig);
  // The walk starts when the growing ends, as both take FIGURE_GROW_SECONDS. If the figure was
  // freed in between, the handle yields null, the cast gives null too and nothing happens.
  tree()->create_delay(FIGURE_GROW_SECONDS, engine::DelayMode::PAUSABLE, this, [handle] {
    if (auto* rig = dynamic_cast<CharacterRig*>(handle.get())) rig->walk();
  });
}

void MatchDisplay::hide_buttons() {
  _fire->set_visible(false);
  _pause->set_visible(false);
  // Only the labels are kept as members; hiding their parent boxes takes the icons away with the
  // numbers.
  for (engine::Label* readout : {_angle_label, _power_label})
    if (auto* box = dynamic_cast<engine::Control*>(readout->parent())) box->set_visible(false);
}

void MatchDisplay::show_win() {
  hide_buttons();
  _banner->set_visible(true);
}

void MatchDisplay::show_end_menu() {
  _menu_layer->set_visible(true);
  _end_menu->set_visible(true);
  // The path is made of the node names given in _menu and the button's key, so a renamed node
  // would no longer be found here. focus_pause_menu depends on the same names.
  UI::focus_silently(_end_menu->get_node_as<engine::Control>("Centre/Buttons/Menu_Restart"));
}

// Leaves the focus where it is; focus_pause_menu moves it in a separate call.
void MatchDisplay::show_pause_menu() {
  _menu_layer->set_visible(true);
  _pause_menu->set_visible(true);
}

void MatchDisplay::focus_pause_menu() {
  UI::focus_silently(_pause_menu->get_node_as<engine::Control>("Centre/Buttons/Menu_Resume"));
}

void MatchDisplay::hide_pause_menu() {
  _pause_menu->set_visible(false);
  // The layer must go as well, or its dimming would stay over the match.
  _menu_layer->set_visible(false);
}

bool MatchDisplay::pause_menu_visible() const {
  // The menu's own flag is not enough: it can still be set while the layer that carries it is
  // hidden.
  return _menu_layer->visible() && _pause_menu->visible();
}

bool MatchDisplay::end_menu_visible() const {
  return _menu_layer->visible() && _end_menu->visible();
}

}  // namespace game
