// UiDemo: building the demo scene of the widget kit.
#include "game/demos/ui_demo.h"

#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/platform/app.h"
#include "engine/platform/options.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_layer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/slider.h"
#include "engine/ui/texture_rect.h"
#include "game/assets.h"
#include "game/audio_manager.h"
#include "game/character_rig.h"
#include "game/localization.h"
#include "game/ui.h"

namespace game {

using engine::Color;
using engine::Vec2;

namespace {
// A rounded handle with a dark border and a shaded lip, in the colour `c`.
std::shared_ptr<engine::Texture> handle_image(Color c) {
  const int W = 30, H = 86;
  engine::Image img(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Distance to a rounded box: an inner core of 10 by 66 px, widened by a radius of 10, fills
      // the 30 by 86 image. `d` is negative inside the outline and 0 on it; the corner pixel has
      // dx = dy = 9.5, so d is about 3.4 and it is skipped.
      double dx = std::max(0.0, std::abs(x + 0.5 - W / 2.0) - 5), dy = std::max(0.0, std::abs(y + 0.5 - H / 2.0) - 33);
      double d = std::sqrt(dx * dx + dy * dy) - 10;
      if (d > 0.5) continue;
      // The outer 5 px are the black border. The darker lip starts at row 74 and shows down to row
      // 80, where the bottom border takes over.
      Color fill = d > -5 ? Color(0, 0, 0) : (y > H - 13 ? Color(c.r * 0.75, c.g * 0.75, c.b * 0.75) : c);
      // The alpha falls from 1 to 0 across the one pixel around the outline, which smooths the
      // edge: d = 0 gives one half.
      img.set_pixel(x, y, fill.with_alpha(std::clamp(0.5 - d, 0.0, 1.0)));
    }
  return engine::Texture::create(std::move(img));
}

// The parent takes ownership; the returned raw pointer is for further set-up, such as the
// set_size() calls chained onto it.
template <class T>
T* put(engine::Control* parent, std::unique_ptr<T> child, Vec2 at) {
  T* c = parent->add(std::move(child));
  c->set_position(at);
  return c;
}

std::unique_ptr<engine::Label> note(const std::string& text, int size = 28) {
  auto l = UI::label(text, size, false);
  l->set_horizontal_alignment(engine::HAlign::LEFT);
  return l;
}

// Each level is tested before it is indexed, because a const Json cannot add a missing key. A
// missing component or key gives the default Color.
Color player_color(const std::string& type, const char* key) {
  const Json& root = Assets::instance()->prefab_root("Player", type);
  auto comps = root.find("components");
  if (comps == root.end() || !comps->contains("Player")) return {};
  const Json& p = (*comps)["Player"];
  return p.contains(key) ? Assets::to_color(p[key]) : Color();
}
}  // namespace

void UiDemo::size_window(const std::vector<std::string>& args, engine::AppConfig& config) {
  if (engine::parse_harness_options(args).demo != "ui") return;
  config.window_width = WIDTH;
  config.window_height = HEIGHT;
}

// The services come first because the widget builders below draw on them. Those made here become
// children of the demo and so go away with it; existing ones are left alone.
std::unique_ptr<UiDemo> UiDemo::create(engine::App& app) {
  std::unique_ptr<UiDemo> demo(new UiDemo());
  if (engine::Renderer* r = engine::Renderer::get()) r->set_clear_color(Color(0.32, 0.55, 0.82));
  if (!Assets::instance()) demo->add_child(std::make_unique<Assets>());
  if (!Localization::instance()) {
    engine::Catalogue catalogue;
    catalogue.load_folder(Localization::CATALOGUE_DIR);
    demo->add_child(std::make_unique<Localization>(std::move(catalogue), "de"));
  }
  if (!AudioManager::instance()) demo->add_child(AudioManager::create(app));

  auto layer = std::make_unique<engine::ScreenLayer>(10, "Widgets");
  auto root = std::make_unique<engine::Control>("Root");
  // The root covers the whole window, so it must let the mouse through instead of taking events
  // itself.
  root->set_mouse_filter(engine::MouseFilter::IGNORE);
  root->set_size({WIDTH, HEIGHT});
  // The raw pointer stays valid after the move into the layer below, since moving a unique_ptr
  // does not move the control it owns.
  demo->_root = root.get();
  demo->_build_titles(demo->_root);
  demo->_build_menu_buttons(demo->_root);
  demo->_build_image_buttons(demo->_root);
  demo->_build_slider(demo->_root);
  demo->_build_cards(demo->_root);
  layer->add_child(std::move(root));
  demo->add_child(std::move(layer));
  return demo;
}

void UiDemo::_build_titles(engine::Control* root) {
  put(root, UI::caps_label("Über", 200, false), {40, 40});
  put(root, UI::caps_label("Zurück", 128, false), {520, 30});
  put(root, UI::caps_label("Label_SelectPlayer", 48), {520, 200});
  put(root, UI::label("Feuer!", 48, false), {1100, 40})->set_size({200, 70});
  put(root, UI::menu_label("Menu_Licenses", 48), {1100, 130})->set_size({200, 70});

  auto panel = std::make_unique<engine::Panel>("WrapBox");
  panel->set_style(std::make_shared<engine::StyleBoxFlat>(Color(0, 0, 0, 0.25), 12));
  panel->set_rect({1360, 20, 520, 250});
  // The first sentence exercises breaks between words, the second a compound too long for one
  // line.
  auto wrapped = note(
      "Dieser Text bricht an Wortgrenzen um: fünf flinke Füchse überqueren die Straße. "
      "Donaudampfschifffahrtsgesellschaftskapitänsmütze passt allein nicht in eine Zeile.",
      30);
  wrapped->set_vertical_alignment(engine::VAlign::TOP);
  wrapped->set_autowrap(true);
  // The panel's 520 by 250 less a margin of 16 at each side and 12 at top and bottom.
  wrapped->set_rect({16, 12, 488, 226});
  panel->add_child(std::move(wrapped));
  root->add_child(std::move(panel));
}

void UiDemo::_build_menu_buttons(engine::Control* root) {
  struct Row {
    const char* state;
    const char* icon;
    const char* key;
  };
  const std::vector<Row> rows{{"normal", "Play", "Menu_Player"},   {"hover", "Options", "Menu_Options"},
                              {"pressed", "Restart", "Menu_Restart"}, {"focus", "Back", "Menu_Back"},
                              {"disabled", "Quit", "Menu_Quit"}};
  auto column = std::make_unique<engine::VBoxContainer>("MenuButtons");
  column->set_separation(16);
  column->set_mouse_filter(engine::MouseFilter::IGNORE);
  double y = 330;
  // Holds the buttons in row order, and the indices further down depend on it: 1 is hover, 2
  // pressed, 3 focus and 4 disabled. Reordering `rows` would put the states beside the wrong
  // captions.
  std::vector<engine::Button*> buttons;
  for (const Row& r : rows) {
    auto b = UI::menu_button(r.icon, r.key, 64);
    b->set_h_size_flag(engine::SizeFlag::SHRINK_BEGIN);
    buttons.push_back(column->add(std::move(b)));
    // The captions are placed by hand, 70 px apart, while the column lays out the buttons itself.
    // They line up only as long as a button's height plus the separation of 16 comes to 70.
    put(root, note(r.state), {40, y + 10})->set_size({150, 40});
    y += 70;
  }
  column->set_rect({190, 320, 520, 420});
  root->add_child(std::move(column));
  // Only remembered here: the hover look comes from a mouse event sent after the first frame, and
  // the focus is given in _ready().
  _hover_button = buttons[1];
  // Toggle mode lets the button stay pressed with no mouse button held down.
  buttons[2]->set_toggle_mode(true);
  buttons[2]->set_pressed(true);
  _focus_button = buttons[3];
  UI::set_disabled(buttons[4], true);
}

void UiDemo::_build_image_buttons(engine::Control* root) {
  auto group = std::make_shared<engine::ButtonGroup>();
  double x = 760;
  for (auto [flag, key] : {std::pair{"FlagHessen", "Menu_German"}, std::pair{"FlagAmerica", "Menu_English"}}) {
    auto b = UI::image_button("menu", flag, key, {312, 176}, 72, 0.7, true);
    b->set_toggle_mode(true);
    b->set_button_group(group);
    put(root, std::move(b), {x, 310});
    // A button's width of 312 plus a gap of 64, which puts the second flag at x = 1136.
    x += 376;
  }
  // One button starts pressed so that the group shows both of its looks at once.
  group->buttons().front()->set_pressed(true);
  put(root, note("toggle group"), {760, 590});
  put(root, UI::image_button("menu", "Pause", "", {110, 110}), {1540, 310});
  put(root, UI::icon_button("menu", "Star", "", 96), {1700, 318});
  put(root, note("without caption"), {1540, 450});
  auto level = UI::image_button("menu", "LevelSnowLand", "Level_SnowLand", {300, 169}, 44, 1.0);
  level->set_toggle_mode(true);
  UI::set_disabled(level.get(), true);
  put(root, std::move(level), {1540, 500});
  put(root, note("disabled level"), {1540, 760});
}

void UiDemo::_build_slider(engine::Control* root) {
  auto icon = std::make_unique<engine::TextureRect>("MusicIcon");
  icon->set_texture(UI::round_icon("Music", 110, UI::ICON_NORMAL));
  icon->set_stretch_mode(engine::StretchMode::KEEP_ASPECT_CENTERED);
  icon->set_rect({760, 650, 110, 110});
  root->add_child(std::move(icon));
  auto slider = std::make_unique<engine::HSlider>("Volume");
  auto track = UI::slider_box(Color(0.2, 0.2, 0.2));
  auto fill = UI::slider_box(UI::ICON_PLATE);
  // The list holds copies of the shared pointers, but they point to the same boxes, so the margins
  // reach `track` and `fill`.
  for (auto& s : {track, fill}) {
    s->set_content_margin(engine::Side::TOP, 22);
    s->set_content_margin(engine::Side::BOTTOM, 22);
  }
  slider->set_track_style(track);
  slider->set_fill_style(fill);
  // The fill looks the same when highlighted, so only the handle changes colour.
  slider->set_fill_highlight_style(fill);
  slider->set_handle(handle_image(UI::ICON_NORMAL));
  slider->set_handle_highlight(handle_image(Color(1.0, 0.9, 0.1)));
  slider->set_handle_dragging(handle_image(Color(1.0, 0.5, 0.1)));
  // The range is set before the value so that 0.3 is placed within its final limits, at 60 percent
  // of the way.
  slider->set_range(0.0, 0.5, 0.01);
  slider->set_value(0.3);
  slider->set_rect({900, 660, 560, 90});
  UI::add_click_sound(slider.get());
  root->add_child(std::move(slider));
}

void UiDemo::_build_cards(engine::Control* root) {
  double x = 760;
  for (auto [type, k] : {std::pair{"Cat", 1.0}, std::pair{"Dog", 1.14}}) {
    auto card = std::make_unique<engine::Control>(type);
    card->set_mouse_filter(engine::MouseFilter::IGNORE);
    UI::build_player_card(card.get(), UI::CARD_SIZE * k);
    UI::set_player_card(card.get(), type, player_color(type, "frameColor"), player_color(type, "backgroundColor"));
    // The cast relies on put_card_figure() handing back the very figure it was given, here a
    // CharacterRig.
    auto* rig = static_cast<CharacterRig*>(UI::put_card_figure(card.get(), CharacterRig::create(type)));
    // The exact comparison is sound because k is the literal 1.0 from the list; just the Cat
    // walks.
    if (k == 1.0) rig->walk();
    // Raises the larger card: y is 790 at a scale of 1.0 and 760 at 1.14.
    put(root, std::move(card), {x, 790 - 30 * (k - 1) / 0.14});
    x += 260;
  }
  put(root, note("cards at 1.0 and 1.14"), {1260, 1000});
}

void UiDemo::_ready() {
  UI::focus_silently(_focus_button);
  start(_point_at_hover_button());
}

// Sends a made-up mouse motion through the same Gui entry as real input, so the button gets its
// hover state by the normal route. Moving the real mouse afterwards can take the hover away again.
engine::Task UiDemo::_point_at_hover_button() {
  co_await engine::next_frame();  // the layout has its final size once drawn
  engine::InputEvent move;
  move.type = engine::InputEventType::MOUSE_MOTION;
  move.position = _hover_button->global_rect().center();
  engine::Gui::get().input(tree()->root(), move);
}

}  // namespace game
