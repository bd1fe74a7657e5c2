// UI: the menu and image buttons, the symbol colour of a button's state, the pulse and press
// feedback, the click sound, silent focus, disabling, and the layout helpers.
#include <algorithm>
#include <cmath>

#include "engine/core/tween.h"
#include "engine/render/texture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/texture_rect.h"
#include "game/assets.h"
#include "game/audio_manager.h"
#include "game/ui.h"

namespace game {

namespace {
// Builds buttons that restyle themselves from their own state. menu_button and image_button both
// assemble the child widgets, connect a redraw callback to redraw_requested, run it once for the
// starting look, then attach the pulse and the click sound. The callbacks keep raw pointers to the
// children, which works because the button owns them. The symbol colour is never stored: each
// redraw asks _symbol_color and takes the matching texture from round_icon. focus_silently and
// add_click_sound cooperate through one metadata entry on the widget.
constexpr const char* SILENT_FOCUS = "silent_focus";
constexpr engine::Color WHITE{1.0, 1.0, 1.0, 1.0};
constexpr double ICON_SHARE = 0.85;   // icon height of a menu button per font size
constexpr double GAP_SHARE = 0.2;     // gap between icon and caption per font size
constexpr double IMAGE_BORDER = 12.0;  // room around an image button's image
constexpr int CAPTION_EXTRA = 12;      // caption height beyond its font size

// The folder must match too: an image of the same name from another folder is drawn plain, without
// symbol recolouring.
bool is_round(const std::string& folder, const std::string& name) {
  return folder == "menu" &&
         std::find(UI::ROUND_ICONS.begin(), UI::ROUND_ICONS.end(), name) != UI::ROUND_ICONS.end();
}

std::unique_ptr<engine::TextureRect> fitted_image(std::shared_ptr<engine::Texture> tex, std::string name) {
  auto img = std::make_unique<engine::TextureRect>(std::move(name));
  img->set_texture(std::move(tex));
  img->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
  // The image lies on top of its button, so it must let pointer events through or it would take
  // the hover and clicks.
  img->set_mouse_filter(engine::MouseFilter::IGNORE);
  return img;
}

// Adds the caption of an image button in its band below the image.
void add_caption(engine::Button* b, const std::string& text_key, int font_size, bool caps, engine::Rect2 band) {
  // A small-caps label sizes itself to its content, so a container has to centre it in the band. A
  // plain label centres its own text and can fill the band directly.
  if (caps) {
    auto box = std::make_unique<engine::CenterContainer>("CaptionBox");
    box->set_mouse_filter(engine::MouseFilter::IGNORE);
    auto caption = UI::caps_label(text_key, font_size);
    caption->set_name("Caption");
    box->add_child(std::move(caption));
    box->set_rect(band);
    b->add_child(std::move(box));
  } else {
    auto caption = UI::menu_label(text_key, font_size);
    caption->set_name("Caption");
    caption->set_rect(band);
    b->add_child(std::move(caption));
  }
}
}  // namespace

// The order of the checks decides. A held button is usually hovered or focused as well, so pressed
// comes before hover: a toggle that is on and has the focus gets ICON_PRESSED, not ICON_HOVER.
engine::Color UI::_symbol_color(const engine::Button* b) {
  if (b->is_disabled()) return ICON_NORMAL;
  if (b->is_held() || (b->toggle_mode() && b->is_pressed())) return ICON_PRESSED;
  if (b->is_hovered() || b->has_focus()) return ICON_HOVER;
  return ICON_NORMAL;
}

void UI::_no_boxes(engine::Button* b) {
  // One empty style, made at the first call, is shared by all buttons and slots.
  static const auto empty = std::make_shared<engine::StyleBoxEmpty>();
  for (auto slot : {engine::ButtonStyle::NORMAL, engine::ButtonStyle::HOVER, engine::ButtonStyle::PRESSED,
                    engine::ButtonStyle::HOVER_PRESSED, engine::ButtonStyle::FOCUS, engine::ButtonStyle::DISABLED})
    b->set_style(slot, empty);
}

// Rounds down: font size 128 gives 108.8, so 108 pixels.
int UI::menu_icon_height(int font_size) { return static_cast<int>(font_size * ICON_SHARE); }

std::unique_ptr<engine::Button> UI::menu_button(const std::string& icon_name, const std::string& text_key,
                                                int font_size) {
  auto button = std::make_unique<engine::Button>(text_key);
  engine::Button* b = button.get();
  _no_boxes(b);
  const int h = menu_icon_height(font_size);
  auto row = std::make_unique<engine::HBoxContainer>("Row");
  row->set_separation(static_cast<int>(font_size * GAP_SHARE));
  row->set_mouse_filter(engine::MouseFilter::IGNORE);
  auto icon = fitted_image(round_icon(icon_name, h, ICON_NORMAL), "Icon");
  // Reserves at least an h by h square, so the row keeps room for the icon even when round_icon
  // returns null.
  icon->set_custom_minimum_size({static_cast<double>(h), static_cast<double>(h)});
  icon->set_v_size_flag(engine::SizeFlag::SHRINK_CENTER);
  engine::TextureRect* icon_rect = icon.get();
  auto caption = caps_label(text_key, font_size);
  caption->set_name("Caption");
  caption->set_v_size_flag(engine::SizeFlag::SHRINK_CENTER);
  row->add_child(std::move(icon));
  row->add_child(std::move(caption));
  // Taken before the row is moved into the button below, since the unique_ptr is empty afterwards.
  engine::HBoxContainer* r = row.get();
  // The button is as large as its row needs, also after a language change: a container shrinks
  // it to its new minimum, and outside one it takes that size itself.
  b->set_custom_minimum_size(r->minimum_size());
  r->minimum_size_changed.connect(b, [b, r] {
    b->set_custom_minimum_size(r->minimum_size());
    if (!dynamic_cast<engine::Container*>(b->parent())) b->set_size(r->minimum_size());
  });
  b->add_child(std::move(row));
  b->set_size(b->minimum_size());
  full_rect(r);
  // The name is captured by value because the parameter is a reference that may not outlive this
  // call, while the callback runs for as long as the button exists.
  auto redraw = [b, icon_rect, icon_name, h] {
    icon_rect->set_texture(round_icon(icon_name, h, _symbol_color(b)));
    b->set_modulate(b->is_disabled() ? DISABLED_TINT : WHITE);
  };
  b->redraw_requested.connect(b, redraw);
  redraw();
  // The focus colour is made with the button: a menu that focuses its first button by itself
  // (the end menu, in the middle of the win's fireworks) then only looks it up.
  round_icon(icon_name, h, ICON_HOVER);
  animate_states(b, MENU_PULSE);
  add_click_sound(b);
  return button;
}

std::unique_ptr<engine::Button> UI::image_button(const std::string& icon_folder, const std::string& icon_name,
                                                 const std::string& text_key, engine::Vec2 image_size,
                                                 int font_size, double off_alpha, bool caps) {
  auto button = std::make_unique<engine::Button>(text_key.empty() ? icon_name : text_key);
  engine::Button* b = button.get();
  _no_boxes(b);
  const double caption_h = text_key.empty() ? 0.0 : font_size + CAPTION_EXTRA;
  // With an image of 150 by 150 and a caption at size 44, the caption takes 44 + 12 = 56, so the
  // button is 174 wide and 174 + 56 = 230 high.
  const engine::Vec2 full = image_size + engine::Vec2(2 * IMAGE_BORDER, 2 * IMAGE_BORDER + caption_h);
  b->set_custom_minimum_size(full);
  b->set_size(full);
  const bool round = is_round(icon_folder, icon_name);
  const int h = static_cast<int>(image_size.y);
  std::shared_ptr<engine::Texture> tex;
  if (round) tex = round_icon(icon_name, h, ICON_NORMAL);
  else if (Assets* assets = Assets::instance()) tex = assets->image(icon_folder, icon_name).texture;
  auto image = fitted_image(tex, "Image");
  image->set_rect(engine::Rect2({IMAGE_BORDER, IMAGE_BORDER}, image_size));
  engine::TextureRect* img = image.get();
  b->add_child(std::move(image));
  // The band starts where the image ends. In a 230 high button it runs from 162 to 218, which
  // leaves the 12 pixel border free at the bottom.
  if (!text_key.empty())
    add_caption(b, text_key, font_size, caps, engine::Rect2(0, IMAGE_BORDER + image_size.y, full.x, caption_h));
  auto redraw = [b, img, round, icon_name, h, off_alpha] {
    if (round) {
      auto t = round_icon(icon_name, h, _symbol_color(b));
      // A redraw that does not change the symbol's colour leaves the image untouched.
      if (t != img->texture()) img->set_texture(t);
    } else if (b->toggle_mode()) {
      // Plain toggles show their off state by a dimmed image; round ones show it through the
      // symbol colour instead.
      img->set_modulate(b->is_pressed() ? WHITE : engine::Color(0.5, 0.5, 0.5, off_alpha));
    }
    // A toggle whose off state is opaque (off_alpha of 1 or more) is greyed without transparency
    // when disabled; other buttons get the translucent tint.
    engine::Color disabled = b->toggle_mode() && off_alpha >= 1.0 ? engine::Color(0.5, 0.5, 0.5, 1.0) : DISABLED_TINT;
    b->set_modulate(b->is_disabled() ? disabled : WHITE);
  };
  b->redraw_requested.connect(b, redraw);
  redraw();
  if (round) round_icon(icon_name, h, ICON_HOVER);  // made with the button, as above
  animate_states(b, round ? MENU_PULSE : IMAGE_PULSE);
  add_click_sound(b);
  return button;
}

std::unique_ptr<engine::Button> UI::icon_button(const std::string& icon_folder, const std::string& icon_name,
                                                const std::string& text_key, int icon_size, int font_size) {
  // Converted first, because an int variable inside the braces would be a narrowing conversion to
  // double.
  double side = icon_size;
  return image_button(icon_folder, icon_name, text_key, {side, side}, font_size);
}

void UI::animate_states(engine::Button* b, double pulse) {
  struct Pulse {
    engine::Handle<engine::Tween> tween;
  };
  // Shared by the callbacks below, so that they all act on the same tween and at most one pulse
  // runs per button.
  auto state = std::make_shared<Pulse>();
  auto stop = [b, state](double scale) {
    // The running tween has to end before the scale is set, or it would go on overwriting it.
    if (engine::Tween* t = state->tween.get()) t->kill();
    state->tween = nullptr;
    b->set_scale({scale, scale});
  };
  auto start = [b, state, stop, pulse] {
    // Resets first, so a released button returns from 0.95 to full size even when the check below
    // starts no new pulse.
    stop(1.0);
    if (!b->has_focus() || !b->is_inside_tree()) return;
    engine::Tween* t = b->create_tween();
    // Zero loops means endless. One round takes two halves of 0.5 seconds, for example 1.0 to 1.04
    // and back.
    t->set_loops(0).set_trans(engine::Trans::SINE).set_ease(engine::Ease::IN_OUT);
    auto get = [b] { return b->scale(); };
    auto set = [b](const engine::Vec2& s) { b->set_scale(s); };
    t->tween_property<engine::Vec2>(get, set, {pulse, pulse}, PULSE_HALF_SECONDS);
    t->tween_property<engine::Vec2>(get, set, {1.0, 1.0}, PULSE_HALF_SECONDS);
    state->tween = t;
  };
  b->set_pivot_offset(b->size() / 2.0);
  // Keeps the pivot in the centre when the size changes, as a menu button's does with the
  // language; otherwise it would scale around an off-centre point.
  b->resized.connect(b, [b] { b->set_pivot_offset(b->size() / 2.0); });
  b->focus_entered.connect(b, start);
  b->button_up.connect(b, start);
  b->focus_exited.connect(b, [stop] { stop(1.0); });
  b->button_down.connect(b, [stop] { stop(PRESSED_SCALE); });
}

void UI::add_click_sound(engine::Control* c) {
  c->focus_entered.connect(c, [c] {
    if (!c->meta_or<bool>(SILENT_FOCUS, false))
      if (AudioManager* audio = AudioManager::instance()) audio->play_sound("Click");
    // Cleared at every focus gain, so a silent mark covers one gain and the next one clicks again.
    c->remove_meta(SILENT_FOCUS);
  });
}

void UI::focus_silently(engine::Control* c) {
  if (!c) return;
  // Must be set before the focus is grabbed, because the focus_entered callback reads it.
  c->set_meta(SILENT_FOCUS, true);
  c->grab_focus();
}

void UI::set_disabled(engine::Button* b, bool disabled) {
  b->set_disabled(disabled);
  // Enabling sets the mode to ALL, whatever focus mode the button had before it was disabled.
  b->set_focus_mode(disabled ? engine::FocusMode::NONE : engine::FocusMode::ALL);
}

engine::Control* UI::full_rect(engine::Control* c) {
  c->set_anchors_preset(engine::LayoutPreset::FULL_RECT, 0.0);
  return c;
}

void UI::place(engine::Control* c, engine::LayoutPreset preset, double margin) {
  // Drops the fraction towards zero: 12.7 becomes 12.
  c->set_anchors_preset(preset, std::trunc(margin));
}

}  // namespace game
