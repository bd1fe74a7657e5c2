// The widget kit's buttons and icons: the icon cache and its keys, round icons and their
// fallback, symbol colours by state, the pulse and press feedback, the click sound and silent
// focus, disabled buttons, and the sizes of menu and image buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/render/screen_layer.h"
#include "engine/render/texture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/style_box.h"
#include "engine/ui/texture_rect.h"
#include "game/assets.h"
#include "game/audio_manager.h"
#include "game/localization.h"
#include "game/project_settings.h"
#include "game/ui.h"

using namespace game;
using engine::Button;
using engine::Color;
using engine::Vec2;

namespace {
constexpr double FRAME = 1.0 / 60.0;

// A scene with the services the kit reads, one screen layer, and a count of "Click" sounds
// (the silent sound service reports every sound it is asked for that it does not have).
class UiKit : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Input::get().reset();
    add_default_bindings();
    engine::Input::get().map().add_binding("ui_accept", engine::Binding::physical(engine::Key::ENTER));
    engine::set_log_sink([this](std::string_view level, std::string_view text) {
      if (level == "print" && text == "Sound Click not found") ++clicks;
    });
    engine::Gui::get().reset();
    engine::Gui::install(tree);
    engine::Gui::get().set_viewport_size({1920, 1080});
    tree.root()->add_child(std::make_unique<Assets>());
    engine::Catalogue catalogue;
    catalogue.load_folder(Localization::CATALOGUE_DIR);
    loc = tree.root()->add(std::make_unique<Localization>(std::move(catalogue), "de"));
    AudioManager::Setup silent;
    silent.headless = true;
    tree.root()->add_child(std::make_unique<AudioManager>(silent));
    auto* layer = tree.root()->add(std::make_unique<engine::ScreenLayer>(10));
    root = layer->add(std::make_unique<engine::Control>("Root"));
    UI::full_rect(root);
    root->set_mouse_filter(engine::MouseFilter::IGNORE);
  }
  void TearDown() override {
    engine::set_log_sink(nullptr);
    engine::Gui::get().reset();
    engine::Input::get().reset();
  }
  void send(engine::InputEvent ev) {
    engine::Input::get().feed(ev);
    tree.dispatch_input(ev);
  }
  void key(engine::Key k, bool pressed) {
    engine::InputEvent ev;
    ev.type = engine::InputEventType::KEY;
    ev.key = k;
    ev.pressed = pressed;
    send(ev);
  }
  void mouse(Vec2 p, engine::InputEventType type, bool pressed = false) {
    engine::InputEvent ev;
    ev.type = type;
    ev.position = p;
    ev.pressed = pressed;
    ev.button = engine::MouseButton::LEFT;
    send(ev);
  }
  void frames(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / FRAME)); ++i) tree.process_frame(FRAME);
  }
  engine::TextureRect* icon_of(Button* b) { return b->get_node_as<engine::TextureRect>("Row/Icon"); }

  engine::SceneTree tree;
  Localization* loc = nullptr;
  engine::Control* root = nullptr;
  int clicks = 0;
};

void expect_scale(const Button* b, double s) {
  EXPECT_NEAR(b->scale().x, s, 1e-6);
  EXPECT_NEAR(b->scale().y, s, 1e-6);
}
}  // namespace

TEST_F(UiKit, IconsAreCachedByKeyAndMissingOnesAreNot) {
  EXPECT_EQ(UI::color_key(Color(1, 1, 1)), "ffffffff");
  EXPECT_EQ(UI::color_key(UI::ICON_NORMAL), "ffb233ff");
  EXPECT_EQ(UI::color_key(UI::DISABLED_TINT), "808080cc");

  auto round = UI::round_icon("Play", 108, UI::ICON_NORMAL);
  ASSERT_NE(round, nullptr);
  EXPECT_EQ(round->height(), 108);
  EXPECT_EQ(round->width(), 108);  // plate and symbol are square
  EXPECT_TRUE(UI::icon_cached("round/Play@108/ffb233ff"));
  EXPECT_EQ(UI::round_icon("Play", 108, UI::ICON_NORMAL), round);  // the very same texture
  EXPECT_NE(UI::round_icon("Play", 108, UI::ICON_HOVER), round);
  EXPECT_NE(UI::round_icon("Play", 93, UI::ICON_NORMAL), round);

  auto flag = UI::scaled_icon("menu", "FlagHessen", 117);
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->height(), 117);
  EXPECT_EQ(flag->width(), 208);  // 416 × 117 / 234, the aspect kept
  EXPECT_TRUE(UI::icon_cached("menu/FlagHessen@117/ffffffff"));
  EXPECT_EQ(UI::tinted("menu", "FlagHessen", 117, Color(1, 1, 1)), flag);

  EXPECT_EQ(UI::tinted("menu", "NoSuchImage", 64, UI::ICON_PLATE), nullptr);
  EXPECT_FALSE(UI::icon_cached("menu/NoSuchImage@64/cc1a1aff"));
}

TEST_F(UiKit, RoundIconsAreRecolouredAndFallBackToThePlainImage) {
  auto icon = UI::round_icon("Quit", 128, UI::ICON_HOVER);
  ASSERT_NE(icon, nullptr);
  // The middle of the plate away from the symbol is the plate colour; somewhere is the symbol.
  const engine::Image& px = icon->image();
  Color corner_in = px.pixel(64, 10);
  EXPECT_NEAR(corner_in.r, UI::ICON_PLATE.r, 0.12);
  EXPECT_NEAR(corner_in.g, UI::ICON_PLATE.g, 0.12);
  bool has_symbol = false;
  for (int y = 0; y < 128 && !has_symbol; ++y)
    for (int x = 0; x < 128 && !has_symbol; ++x) {
      Color c = px.pixel(x, y);
      has_symbol = c.a > 0.9 && std::abs(c.g - UI::ICON_HOVER.g) < 0.1 && std::abs(c.r - 1.0) < 0.1;
    }
  EXPECT_TRUE(has_symbol);

  // "Star" has no plate or symbol in menu/icon: the plain image of "menu" at the same height.
  auto star = UI::round_icon("Star", 64, UI::ICON_NORMAL);
  EXPECT_EQ(star, UI::scaled_icon("menu", "Star", 64));
  EXPECT_FALSE(UI::icon_cached("round/Star@64/ffb233ff"));
  EXPECT_EQ(UI::round_icon("Nothing", 64, UI::ICON_NORMAL), nullptr);
}

TEST_F(UiKit, SymbolColourFollowsTheButtonsState) {
  Button* b = root->add(UI::menu_button("Play", "Menu_Player"));
  b->set_position({100, 100});
  auto colour = [&] { return UI::_symbol_color(b); };
  EXPECT_EQ(colour(), UI::ICON_NORMAL);
  EXPECT_EQ(icon_of(b)->texture(), UI::round_icon("Play", 108, UI::ICON_NORMAL));
  Vec2 middle = b->global_rect().center();
  mouse(middle, engine::InputEventType::MOUSE_MOTION);
  EXPECT_EQ(colour(), UI::ICON_HOVER);
  EXPECT_EQ(icon_of(b)->texture(), UI::round_icon("Play", 108, UI::ICON_HOVER));
  mouse(middle, engine::InputEventType::MOUSE_BUTTON, true);
  EXPECT_EQ(colour(), UI::ICON_PRESSED);
  mouse({1800, 1000}, engine::InputEventType::MOUSE_MOTION);
  mouse({1800, 1000}, engine::InputEventType::MOUSE_BUTTON, false);
  EXPECT_EQ(colour(), UI::ICON_HOVER);  // not under the pointer, but it kept the focus
  b->release_focus();
  EXPECT_EQ(colour(), UI::ICON_NORMAL);
  EXPECT_EQ(icon_of(b)->texture(), UI::round_icon("Play", 108, UI::ICON_NORMAL));
  b->set_toggle_mode(true);
  b->set_pressed(true);
  EXPECT_EQ(colour(), UI::ICON_PRESSED);  // a toggle that is on counts as pressed
  UI::set_disabled(b, true);
  EXPECT_EQ(colour(), UI::ICON_NORMAL);
  EXPECT_EQ(b->modulate(), UI::DISABLED_TINT);
  UI::set_disabled(b, false);
  EXPECT_EQ(b->modulate(), Color(1, 1, 1, 1));
}

TEST_F(UiKit, AMenuButtonsFocusColourIsMadeWithTheButton) {
  // A menu that focuses its first button by itself (the end menu, amid the win's fireworks)
  // finds the icon made: no recolouring in the frame that focuses it.
  const int font = 77, h = UI::menu_icon_height(font);
  const std::string hover = "round/Restart@" + std::to_string(h) + "/" + UI::color_key(UI::ICON_HOVER);
  const std::string pressed = "round/Restart@" + std::to_string(h) + "/" + UI::color_key(UI::ICON_PRESSED);
  ASSERT_FALSE(UI::icon_cached(hover));
  Button* b = root->add(UI::menu_button("Restart", "Menu_Restart", font));
  EXPECT_TRUE(UI::icon_cached(hover));
  EXPECT_FALSE(UI::icon_cached(pressed)) << "made on the first press only";
  auto made = UI::round_icon("Restart", h, UI::ICON_HOVER);
  UI::focus_silently(b);
  EXPECT_EQ(icon_of(b)->texture(), made);
}

TEST_F(UiKit, FocusPulsesAndPressesShrink) {
  Button* b = root->add(UI::menu_button("Play", "Menu_Player"));
  EXPECT_EQ(b->pivot_offset(), b->size() / 2.0);  // it pulses about its middle
  UI::focus_silently(b);
  frames(0.25);
  expect_scale(b, 1.02);  // halfway up the sine curve
  frames(0.25);
  expect_scale(b, 1.04);
  frames(0.5);
  expect_scale(b, 1.0);
  frames(0.5);
  expect_scale(b, 1.04);  // and again, every second
  key(engine::Key::ENTER, true);
  expect_scale(b, 0.95);
  frames(0.3);
  expect_scale(b, 0.95);  // held: no pulse
  key(engine::Key::ENTER, false);
  expect_scale(b, 1.0);  // released: the pulse starts again from 1
  frames(0.5);
  expect_scale(b, 1.04);
  b->release_focus();
  expect_scale(b, 1.0);  // losing the focus ends it at once
  frames(0.25);
  expect_scale(b, 1.0);
}

TEST_F(UiKit, ClicksOnFocusButNotForSilentFocus) {
  auto* column = root->add(std::make_unique<engine::VBoxContainer>());
  Button* first = column->add(UI::menu_button("Play", "Menu_Player"));
  Button* second = column->add(UI::menu_button("Options", "Menu_Options"));
  Button* third = column->add(UI::menu_button("Quit", "Menu_Quit"));
  column->set_size({800, 600});
  UI::focus_silently(first);
  EXPECT_TRUE(first->has_focus());
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(first->has_meta("silent_focus"));  // cleared at that focus entry
  key(engine::Key::DOWN, true);
  key(engine::Key::DOWN, false);
  EXPECT_TRUE(second->has_focus());
  EXPECT_EQ(clicks, 1);
  mouse(second->global_rect().center(), engine::InputEventType::MOUSE_BUTTON, true);
  mouse(second->global_rect().center(), engine::InputEventType::MOUSE_BUTTON, false);
  EXPECT_EQ(clicks, 1);  // a click on the focused button changes no focus
  mouse(first->global_rect().center(), engine::InputEventType::MOUSE_BUTTON, true);
  EXPECT_EQ(clicks, 2);  // the pointer gives focus with a click too
  UI::focus_silently(nullptr);  // nothing happens

  // Disabled: grey, skipped by navigation, no focus by pointer; enabled again, it takes it.
  UI::set_disabled(second, true);
  EXPECT_EQ(second->modulate(), UI::DISABLED_TINT);
  key(engine::Key::DOWN, true);
  EXPECT_TRUE(third->has_focus());
  mouse(second->global_rect().center(), engine::InputEventType::MOUSE_BUTTON, true);
  mouse(second->global_rect().center(), engine::InputEventType::MOUSE_BUTTON, false);
  EXPECT_TRUE(third->has_focus());
  UI::focus_silently(second);  // cannot take it: the flag waits for its next focus entry
  EXPECT_TRUE(third->has_focus());
  EXPECT_TRUE(second->meta_or<bool>("silent_focus", false));
  UI::set_disabled(second, false);
  int before = clicks;
  key(engine::Key::UP, true);
  EXPECT_TRUE(second->has_focus());
  EXPECT_EQ(clicks, before);  // the waiting flag made this entry silent
  key(engine::Key::UP, true);
  EXPECT_EQ(clicks, before + 1);
}

TEST_F(UiKit, MenuButtonsMeasureTheirRowAndGrowWithTheirCaption) {
  Button* b = root->add(UI::menu_button("Back", "Menu_Back"));
  EXPECT_EQ(b->name(), "Menu_Back");
  for (auto slot : {engine::ButtonStyle::NORMAL, engine::ButtonStyle::HOVER, engine::ButtonStyle::PRESSED,
                    engine::ButtonStyle::HOVER_PRESSED, engine::ButtonStyle::FOCUS, engine::ButtonStyle::DISABLED})
    EXPECT_NE(dynamic_cast<engine::StyleBoxEmpty*>(b->style(slot).get()), nullptr);
  auto* row = b->get_node_as<engine::HBoxContainer>("Row");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->separation(), 25);
  EXPECT_EQ(icon_of(b)->size(), Vec2(108, 108));
  EXPECT_EQ(icon_of(b)->mouse_filter(), engine::MouseFilter::IGNORE);
  auto* caption = b->get_node_as<engine::RichTextLabel>("Row/Caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), "Z[font_size=102]URÜCK[/font_size]");
  EXPECT_EQ(b->size(), row->minimum_size());
  EXPECT_EQ(row->size(), b->size());
  EXPECT_DOUBLE_EQ(b->size().x, 108 + 25 + caption->content_size().x);

  Button* small = root->add(UI::menu_button("Restart", "Menu_Restart", 110));
  EXPECT_EQ(icon_of(small)->size(), Vec2(93, 93));
  EXPECT_EQ(small->get_node_as<engine::HBoxContainer>("Row")->separation(), 22);

  // "Back" is shorter than "Zurück": after the language change the button narrows, and the
  // German text widens it again; in a column too.
  auto* column = root->add(std::make_unique<engine::VBoxContainer>());
  column->set_alignment(engine::BoxAlignment::CENTER);
  Button* in_column = column->add(UI::menu_button("Back", "Menu_Back"));
  in_column->set_h_size_flag(engine::SizeFlag::SHRINK_CENTER);
  column->set_rect({0, 0, 1000, 800});
  double german = b->size().x;
  EXPECT_DOUBLE_EQ(in_column->size().x, german);
  loc->load_language("en");
  EXPECT_LT(b->size().x, german);
  EXPECT_EQ(row->size(), b->size());
  EXPECT_DOUBLE_EQ(in_column->size().x, b->size().x);
  EXPECT_DOUBLE_EQ(in_column->position().x, std::floor((1000 - b->size().x) / 2));  // centred again
  loc->load_language("de");
  EXPECT_DOUBLE_EQ(b->size().x, german);
  EXPECT_DOUBLE_EQ(in_column->size().x, german);
}

TEST_F(UiKit, ImageButtonsWithAndWithoutCaption) {
  Button* level = root->add(UI::image_button("menu", "LevelSnowLand", "Level_SnowLand", {600, 338}, 64, 1.0));
  EXPECT_EQ(level->name(), "Level_SnowLand");
  EXPECT_EQ(level->size(), Vec2(624, 438));
  auto* image = level->get_node_as<engine::TextureRect>("Image");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->rect(), engine::Rect2(12, 12, 600, 338));
  EXPECT_EQ(image->stretch_mode(), engine::StretchMode::KEEP_ASPECT_CENTERED);
  auto* caption = level->get_node_as<engine::Label>("Caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->position(), Vec2(0, 350));
  EXPECT_EQ(caption->size().y, 76);
  EXPECT_EQ(caption->font_color(), UI::MENU_TEXT);

  level->set_toggle_mode(true);
  EXPECT_EQ(image->modulate(), Color(0.5, 0.5, 0.5, 1.0));  // off: half brightness
  level->set_pressed(true);
  EXPECT_EQ(image->modulate(), Color(1, 1, 1, 1));
  level->set_pressed(false);
  UI::set_disabled(level, true);
  EXPECT_EQ(level->modulate(), Color(0.5, 0.5, 0.5, 1.0));  // opaque grey over its own dimming

  Button* flag = root->add(UI::image_button("menu", "FlagHessen", "Menu_German", {416, 234}, 120, 0.7, true));
  EXPECT_EQ(flag->size(), Vec2(440, 390));
  EXPECT_NE(flag->get_node("CaptionBox/Caption"), nullptr);
  flag->set_toggle_mode(true);
  EXPECT_EQ(flag->get_node_as<engine::TextureRect>("Image")->modulate(), Color(0.5, 0.5, 0.5, 0.7));
  UI::set_disabled(flag, true);
  EXPECT_EQ(flag->modulate(), UI::DISABLED_TINT);

  Button* pause = root->add(UI::image_button("menu", "Pause", "", {110, 110}));
  EXPECT_EQ(pause->name(), "Pause");
  EXPECT_EQ(pause->size(), Vec2(134, 134));
  EXPECT_EQ(pause->get_node("Caption"), nullptr);
  EXPECT_EQ(pause->get_node_as<engine::TextureRect>("Image")->texture(),
            UI::round_icon("Pause", 110, UI::ICON_NORMAL));  // a round icon of "menu"
  Button* star = root->add(UI::icon_button("menu", "Star", ""));
  EXPECT_EQ(star->size(), Vec2(174, 174));
}

TEST_F(UiKit, LayoutHelpersAndTheSliderStyle) {
  auto* link = root->add(std::make_unique<engine::Control>());
  link->set_size({410, 60});
  UI::place(link, engine::LayoutPreset::BOTTOM_RIGHT, 30.7);
  EXPECT_EQ(link->rect(), engine::Rect2(1920 - 30 - 410, 1080 - 30 - 60, 410, 60));
  auto* page = root->add(std::make_unique<engine::Control>());
  EXPECT_EQ(UI::full_rect(page), page);
  EXPECT_EQ(page->rect(), engine::Rect2(0, 0, 1920, 1080));

  auto style = UI::slider_box(UI::ICON_PLATE);
  ASSERT_NE(style->texture(), nullptr);
  EXPECT_EQ(style->texture()->height(), 72);
  EXPECT_EQ(style->texture_margins().left, 13);
  EXPECT_EQ(style->texture_margins().bottom, 13);
  EXPECT_EQ(style->modulate(), UI::ICON_PLATE);
}
