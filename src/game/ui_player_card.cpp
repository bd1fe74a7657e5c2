// UI: the player card: its panel, frame and name, its colours for an animal, and where its
// figure stands.
#include <cmath>

#include "engine/ui/center_container.h"
#include "engine/ui/panel.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/texture_rect.h"
#include "game/assets.h"
#include "game/localization.h"
#include "game/ui.h"

namespace game {

namespace {
// Card measures at scale 1 (a card 200 pixels wide).
constexpr double PANEL_INSET = 14.0;
constexpr double CORNER_RADIUS = 26.0;
constexpr double NAME_FROM_BOTTOM = 82.0;
constexpr double NAME_HEIGHT = 56.0;
constexpr double NAME_SIDE_GAP = 4.0;  // between the name and the panel's side
constexpr int NAME_Z = 100;
// The frame lies over any part of the figure, whatever draw order the figure's parts use.
constexpr int FRAME_Z = 50;
// The figure lies over the panel's own background: the parts behind its body have draw orders
// down to -4, which would put them under the tinted glass of the panel, faded.
constexpr int FIGURE_Z = 10;
constexpr double RIG_SCALE = 0.1;
constexpr double RIG_DOWN = 0.45;

double card_k(const engine::Control* card) { return card->size().x / UI::CARD_SIZE.x; }
int name_size(double k) { return static_cast<int>(UI::CARD_NAME_SIZE * k); }
}  // namespace

void UI::build_player_card(engine::Control* card, engine::Vec2 size) {
  card->set_custom_minimum_size(size);
  card->set_size(size);
  const double k = size.x / CARD_SIZE.x;

  auto bg = std::make_unique<engine::Panel>("Background");
  bg->set_style(std::make_shared<engine::StyleBoxFlat>(engine::Color(1, 1, 1, CARD_BG_ALPHA),
                                                       std::trunc(CORNER_RADIUS * k)));
  bg->set_rect(engine::Rect2(PANEL_INSET * k, PANEL_INSET * k, size.x - 2 * PANEL_INSET * k,
                             size.y - 2 * PANEL_INSET * k));
  bg->set_clip_contents(true);
  bg->set_mouse_filter(engine::MouseFilter::IGNORE);
  card->add_child(std::move(bg));

  auto frame = std::make_unique<engine::TextureRect>("Frame");
  if (Assets* assets = Assets::instance()) frame->set_texture(assets->image("menu", "PlayerFrame").texture);
  frame->set_stretch_mode(engine::StretchMode::SCALE);
  frame->set_mouse_filter(engine::MouseFilter::IGNORE);
  frame->set_z_index(FRAME_Z);
  full_rect(card->add(std::move(frame)));

  auto box = std::make_unique<engine::CenterContainer>("NameBox");
  box->set_z_index(NAME_Z);
  box->set_mouse_filter(engine::MouseFilter::IGNORE);
  box->set_rect(engine::Rect2(0.0, size.y - NAME_FROM_BOTTOM * k, size.x, NAME_HEIGHT * k));
  auto name = caps_label("", name_size(k), false);
  name->set_name("Name");
  box->add_child(std::move(name));
  card->add_child(std::move(box));
}

void UI::set_player_card(engine::Control* card, const std::string& type, engine::Color frame_col,
                         engine::Color bg_col) {
  const double k = card_k(card);
  if (auto* bg = card->get_node_as<engine::Panel>("Background"))
    if (auto flat = std::dynamic_pointer_cast<engine::StyleBoxFlat>(bg->style()))
      flat->set_bg_color(bg_col.with_alpha(CARD_BG_ALPHA));
  if (auto* frame = card->get_node_as<engine::TextureRect>("Frame")) frame->set_modulate(frame_col);
  auto* name = card->get_node_as<engine::RichTextLabel>("NameBox/Name");
  if (!name) return;
  name->set_default_color(frame_col);
  // A long name ("Polar Bear") shrinks until it fits between the frame's sides.
  const int size = name_size(k);
  const double room = card->size().x - 2.0 * (PANEL_INSET + NAME_SIDE_GAP) * k;
  auto format = [name, size, room](const std::string& t) {
    int fit = small_caps_size_within(t, size, room);
    name->set_font_size(fit);
    name->set_outline_size(menu_outline(fit));
    return small_caps(t, fit);
  };
  if (Localization* loc = Localization::instance())
    loc->bind(name, type, format);
  else
    name->set_text(format(type));
}

double UI::card_rig_scale(const engine::Control* card) { return RIG_SCALE * card_k(card); }

engine::Vec2 UI::card_rig_position(const engine::Control* card) {
  auto* bg = card->get_node_as<engine::Control>("Background");
  if (!bg) return {};
  return {bg->size().x / 2.0, bg->size().y * RIG_DOWN};
}

engine::Node2D* UI::put_card_figure(engine::Control* card, std::unique_ptr<engine::Node2D> figure) {
  auto* bg = card->get_node_as<engine::Control>("Background");
  if (!bg || !figure) return nullptr;
  double s = card_rig_scale(card);
  figure->set_scale({s, s});
  figure->set_position(card_rig_position(card));
  figure->set_z_index(FIGURE_Z);
  return bg->add(std::move(figure));
}

}  // namespace game
