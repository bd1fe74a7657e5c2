// MenuController: start-up from the command line, the skies, page switching with a silent first
// focus, the cancel table, the language buttons, the volume slider and its handle images, the
// licences link, and the web page's quit expression.
#include "game/menu_controller.h"

#include <fstream>
#include <sstream>

#include "engine/audio/audio_player.h"
#include "engine/render/camera_2d.h"
#include "engine/render/texture.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/slider.h"
#include "engine/ui/texture_rect.h"
#include "game/game_controller.h"
#include "game/level_selection.h"
#include "game/match_display.h"
#include "game/license_view.h"
#include "game/player_selection.h"
#include "game/skybox.h"
#include "game/ui.h"
#include "menu_test_scene.h"

using namespace game;
using engine::Color;
using menu_test::MenuScene;

namespace {
std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int skybox_children(const MenuController* menu) {
  int n = 0;
  for (const auto& c : menu->children()) n += dynamic_cast<const Skybox*>(c.get()) != nullptr;
  return n;
}
}  // namespace

TEST_F(MenuScene, OpensThePageOfTheCommandLineWithASilentFirstFocus) {
  struct Case {
    std::vector<std::string> args;
    MenuState page;
    const char* focus;
  };
  const std::vector<Case> cases{
      {{}, MenuState::PLAYER_MENU, ""},  // none given: the page shown last
      {{"--menu-state=3"}, MenuState::OPTIONS_MENU, "Menu_German"},
      {{"--menu-state=2"}, MenuState::LEVEL_MENU, "Level_CityDay"},
      {{"--menu-state=1", "--menu-state=2=9"}, MenuState::LEVEL_MENU, "Level_CityDay"},  // the later one
      {{"--menu-state=4"}, MenuState::MAIN_MENU, "Menu_Player"},   // no page: the main page
      {{"--menu-state=-1"}, MenuState::MAIN_MENU, "Menu_Player"},
      {{"--menu-state=two"}, MenuState::MAIN_MENU, "Menu_Player"},
  };
  for (const Case& c : cases) {
    GameSettings s("/nonexistent/settings.cfg", {}, "de", nullptr);
    s.menu_state = MenuState::PLAYER_MENU;
    MenuController::read_command_line(c.args, s);
    EXPECT_EQ(s.menu_state, c.page) << (c.args.empty() ? "" : c.args.back());
  }
  // The whole start, once with the options page: the flag of the current language, no click.
  start({"--menu-state=3"});
  EXPECT_EQ(settings->game_scene, GameScene::MENU);
  EXPECT_EQ(menu->shown(), MenuState::OPTIONS_MENU);
  EXPECT_TRUE(menu->page(MenuState::OPTIONS_MENU)->is_visible_in_tree());
  EXPECT_FALSE(menu->page(MenuState::MAIN_MENU)->is_visible_in_tree());
  EXPECT_EQ(focus_name(), "Menu_German");
  EXPECT_EQ(count("Click"), 0);
  ASSERT_NE(audio->current_music(), nullptr);  // the menu's music runs
}

TEST_F(MenuScene, PlayersFromTheCommandLineAreTakenAsGiven) {
  GameSettings s("/nonexistent/settings.cfg", {}, "de", nullptr);
  MenuController::read_command_line({"--players=Cat,,Dog=Owl"}, s);
  EXPECT_EQ(s.players, (std::vector<std::string>{"Cat", "", "Dog"}));

  start({"--players=Cat,Dog", "--menu-state=1"});
  PlayerSelection* page = menu->player_selection();
  EXPECT_EQ(menu->shown(), MenuState::PLAYER_MENU);
  EXPECT_TRUE(page->cards()[0]->is_pressed());
  EXPECT_TRUE(page->cards()[1]->is_pressed());
  EXPECT_FALSE(page->cards()[2]->is_pressed());
  EXPECT_FALSE(page->level_button()->is_disabled());
  EXPECT_EQ(focus_name(), "Cat");
}

TEST_F(MenuScene, CameraAndSkies) {
  start({}, "[game]\n\nlevel=\"SnowLand\"\n");
  ASSERT_NE(menu->camera(), nullptr);
  EXPECT_TRUE(menu->camera()->is_current());
  EXPECT_NEAR(menu->camera()->zoom(), 720.0 / 1200.0, 1e-9);  // the test viewport is 1280 x 720
  EXPECT_NEAR(menu->view_width(), 1200.0 * 1280.0 / 720.0, 1e-9);
  // All three skies exist; the snow level shows the day sky; only the shown one runs.
  EXPECT_EQ(skybox_children(menu), 3);
  Skybox* day = menu->skybox(GameLevel::CITY_DAY);
  Skybox* night = menu->skybox(GameLevel::CITY_NIGHT);
  ASSERT_TRUE(day && night && menu->skybox(GameLevel::TROPIC_ISLAND));
  EXPECT_EQ(menu->current_skybox(), day);
  EXPECT_TRUE(day->visible());
  EXPECT_TRUE(day->is_processing());
  EXPECT_FALSE(night->visible());
  EXPECT_FALSE(night->is_processing());
  double night_clock = night->clock();
  frames(10);
  EXPECT_GT(day->clock(), 0.0);
  EXPECT_EQ(night->clock(), night_clock);  // stands still
  // Switching builds nothing new.
  menu->_set_skybox(GameLevel::CITY_NIGHT);
  EXPECT_EQ(menu->current_skybox(), night);
  EXPECT_TRUE(night->visible() && night->is_processing());
  EXPECT_FALSE(day->visible() || day->is_processing());
  EXPECT_EQ(skybox_children(menu), 3);
  EXPECT_EQ(night->meta_or("level", GameLevel::NONE), GameLevel::CITY_NIGHT);
}

TEST_F(MenuScene, CancelActsByPage) {
  start({"--players=Cat,Dog"});
  struct Step {
    MenuState from;
    MenuState to;
  };
  for (Step s : {Step{MenuState::OPTIONS_MENU, MenuState::MAIN_MENU}, Step{MenuState::PLAYER_MENU, MenuState::MAIN_MENU},
                 Step{MenuState::LEVEL_MENU, MenuState::PLAYER_MENU}}) {
    menu->_show(s.from);
    cancel();
    EXPECT_EQ(menu->shown(), s.to) << static_cast<int>(s.from);
    EXPECT_EQ(settings->menu_state, s.to);
    EXPECT_FALSE(tree.quit_requested());
  }
  EXPECT_EQ(count("Click"), 0);  // every page switch focused silently
  menu->_show(MenuState::MAIN_MENU);
  ASSERT_NE(audio->current_music(), nullptr);
  cancel();  // on the main page of the desktop build: the music stops, the program ends
  EXPECT_TRUE(tree.quit_requested());
  EXPECT_EQ(tree.exit_code(), 0);
  ASSERT_NE(audio->current_music(), nullptr);
  EXPECT_FALSE(audio->current_music()->player->is_playing());
}

TEST_F(MenuScene, MainPageButtonsLeadOn) {
  start();
  EXPECT_EQ(focus_name(), "Menu_Player");
  key(engine::Key::DOWN);  // the player's own move clicks
  EXPECT_EQ(focus_name(), "Menu_Options");
  EXPECT_EQ(count("Click"), 1);
  accept();
  EXPECT_EQ(menu->shown(), MenuState::OPTIONS_MENU);
  menu->_show(MenuState::MAIN_MENU);
  key(engine::Key::DOWN);
  key(engine::Key::DOWN);
  EXPECT_EQ(focus_name(), "Menu_Quit");
  accept();
  EXPECT_TRUE(tree.quit_requested());
}

TEST_F(MenuScene, LanguageButtonsSwitchEveryTextAtOnce) {
  start({"--menu-state=3"});
  engine::Button* de = menu->language_button("de");
  engine::Button* en = menu->language_button("en");
  ASSERT_TRUE(de && en);
  EXPECT_TRUE(de->is_pressed());
  EXPECT_FALSE(en->is_pressed());
  auto* main_caption = menu->first_focus(MenuState::MAIN_MENU)->get_node_as<engine::RichTextLabel>("Row/Caption");
  ASSERT_NE(main_caption, nullptr);
  const std::string german = main_caption->text();
  click(en);
  EXPECT_EQ(settings->language(), "en");
  EXPECT_EQ(localization->language(), "en");
  EXPECT_NE(file_text(cfg).find("locale=\"en\""), std::string::npos);  // saved at once
  EXPECT_TRUE(en->is_pressed());
  EXPECT_FALSE(de->is_pressed());
  EXPECT_NE(main_caption->text(), german);  // a hidden page's caption follows too
  auto* de_image = de->get_node_as<engine::Control>("Image");
  EXPECT_EQ(de_image->modulate(), Color(0.5, 0.5, 0.5, 0.7));  // the other flag is dimmed
  EXPECT_EQ(en->get_node_as<engine::Control>("Image")->modulate(), Color(1, 1, 1, 1));
  click(en);  // pressing the one that is on keeps it on
  EXPECT_TRUE(en->is_pressed());
  click(de);
  EXPECT_EQ(settings->language(), "de");
  EXPECT_EQ(main_caption->text(), german);
}

TEST_F(MenuScene, TheVolumeSliderSavesEveryStepAndTheMusicFollows) {
  start({"--menu-state=3"}, "[game]\n\nvolume=0.3\n");
  engine::HSlider* slider = menu->volume_slider();
  ASSERT_NE(slider, nullptr);
  EXPECT_DOUBLE_EQ(slider->value(), 0.3);
  EXPECT_DOUBLE_EQ(slider->max_value(), MAX_VOLUME);
  EXPECT_EQ(file_text(cfg), "[game]\n\nvolume=0.3\n");  // the starting value saved nothing
  auto music_texture = [&] { return menu->music_icon()->texture(); };
  EXPECT_EQ(music_texture(), UI::round_icon("Music", 110, UI::ICON_NORMAL));

  slider->grab_focus();  // as a player's move (a click or a key) would
  EXPECT_EQ(count("Click"), 1);
  EXPECT_EQ(music_texture(), UI::round_icon("Music", 110, UI::ICON_HOVER));
  key(engine::Key::RIGHT);
  EXPECT_NEAR(settings->volume(), 0.31, 1e-9);
  EXPECT_NEAR(audio->music_volume(), 0.31, 1e-9);
  EXPECT_NE(file_text(cfg).find("volume=0.31"), std::string::npos);
  // A drag: every step is written, the music follows while dragging, never above 0.5.
  const engine::Rect2 r = slider->global_rect();
  engine::InputEvent ev;
  ev.type = engine::InputEventType::MOUSE_BUTTON;
  ev.button = engine::MouseButton::LEFT;
  ev.pressed = true;
  ev.position = {r.position.x + r.size.x * 0.2, r.center().y};
  tree.dispatch_input(ev);
  EXPECT_TRUE(slider->is_dragging());
  double during = settings->volume();
  EXPECT_NEAR(audio->music_volume(), during, 1e-9);
  ev.type = engine::InputEventType::MOUSE_MOTION;
  ev.position.x = r.position.x + r.size.x * 3.0;  // far beyond the end
  tree.dispatch_input(ev);
  EXPECT_DOUBLE_EQ(settings->volume(), MAX_VOLUME);
  EXPECT_DOUBLE_EQ(audio->music_volume(), MAX_VOLUME);
  ev.type = engine::InputEventType::MOUSE_BUTTON;
  ev.pressed = false;
  tree.dispatch_input(ev);
  EXPECT_NE(file_text(cfg).find("volume=0.5"), std::string::npos);
  menu->options_back_button()->grab_focus();
  EXPECT_EQ(music_texture(), UI::round_icon("Music", 110, UI::ICON_NORMAL));
}

TEST(MenuSliderHandle, IsARoundedBarWithABorderAndAShadedLip) {
  const Color c{1.0, 0.698, 0.2};
  engine::Image img = MenuController::slider_handle_image(c);
  ASSERT_EQ(img.width(), 30);
  ASSERT_EQ(img.height(), 86);
  auto same = [](Color a, Color b) {
    return std::abs(a.r - b.r) < 0.01 && std::abs(a.g - b.g) < 0.01 && std::abs(a.b - b.b) < 0.01 &&
           std::abs(a.a - b.a) < 0.01;
  };
  EXPECT_EQ(img.pixel(0, 0).a, 0.0);    // outside the rounded corner
  EXPECT_EQ(img.pixel(29, 85).a, 0.0);
  EXPECT_TRUE(same(img.pixel(15, 43), c));  // the middle
  EXPECT_TRUE(same(img.pixel(2, 43), Color(0, 0, 0, 1)));  // the border
  EXPECT_TRUE(same(img.pixel(15, 73), c));                 // the last row above the lip
  EXPECT_TRUE(same(img.pixel(15, 74), Color(0.75, 0.698 * 0.75, 0.15, 1)));  // the lip
  EXPECT_TRUE(same(img.pixel(15, 82), Color(0, 0, 0, 1)));  // the border below the lip
  // The one-pixel soft edge: the pixel whose centre lies 0.5 inside the edge is fully opaque,
  // the one just outside it half transparent or less.
  EXPECT_NEAR(img.pixel(0, 43).a, 1.0, 1e-9);
  EXPECT_EQ(img.pixel(3, 1).a, 0.0);       // its centre 0.7 outside the edge
  EXPECT_NEAR(img.pixel(3, 2).a, 0.575, 0.01);  // 0.075 inside it
}

TEST_F(MenuScene, LicencesOpenAboveThePagesAndCloseBackToTheOptions) {
  start({"--menu-state=3"});
  engine::Button* link = menu->licenses_link();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->focus_mode(), engine::FocusMode::NONE);
  EXPECT_EQ(link->size(), engine::Vec2(410, 60));
  const engine::Rect2 r = link->global_rect();
  EXPECT_NEAR(r.position.x + r.size.x, 1280 - 30, 1e-6);  // 30 from the right edge
  EXPECT_NEAR(r.position.y + r.size.y, 720 - 20, 1e-6);   // 20 above the bottom edge
  click(link);
  LicenseView* view = menu->license_view();
  ASSERT_NE(view, nullptr);
  auto* layer = dynamic_cast<engine::ScreenLayer*>(view->parent());
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->layer(), 50);
  EXPECT_EQ(focus(), view->back_button());
  const int clicks = count("Click");
  cancel();  // closes the view, not the page beneath
  EXPECT_EQ(menu->license_view(), nullptr);
  EXPECT_EQ(menu->shown(), MenuState::OPTIONS_MENU);
  EXPECT_EQ(focus(), menu->options_back_button());
  EXPECT_EQ(count("Click"), clicks);
  frames(1);  // the view is gone at the end of the frame
  cancel();
  EXPECT_EQ(menu->shown(), MenuState::MAIN_MENU);
  // Its Back button closes it the same way.
  menu->_show(MenuState::OPTIONS_MENU);
  click(link);
  ASSERT_NE(menu->license_view(), nullptr);
  accept();
  EXPECT_EQ(menu->license_view(), nullptr);
  EXPECT_EQ(focus(), menu->options_back_button());
}

TEST_F(MenuScene, LeavingForAMatchAndComingBackShowsTheLevelPage) {
  start({"--players=Cat,Dog", "--menu-state=2"}, "[game]\n\nlevel=\"TropicIsland\"\n");
  EXPECT_EQ(focus_name(), "Level_TropicIsland");
  EXPECT_EQ(count("Click"), 0);
  menu->play_game();
  EXPECT_TRUE(loader->busy());
  EXPECT_EQ(settings->game_scene, GameScene::GAME);
  EXPECT_EQ(settings->menu_state, MenuState::LEVEL_MENU);  // what the menu opens on next time
}

TEST(MenuWebQuit, TheHomeAddressIsAnEscapedStringLiteral) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases{
      {"https://example.org/", "\"https://example.org/\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\");alert(1);(\"", "\"\\\");alert(1);(\\\"\""},
      {"x\ny\rz\tw", "\"x\\ny\\rz\\tw\""},
      {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
      {"</script><script>", "\"<\\/script><script>\""},
      {"a\u2028b\u2029c", "\"a\\u2028b\\u2029c\""},
      {"Gr\u00fc\u00dfe", "\"Gr\u00fc\u00dfe\""},  // other text stays as it is
      {"", "\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(MenuController::js_string_literal(c.in), c.out) << c.in;
  EXPECT_EQ(MenuController::web_quit_expression("https://example.org/\"x"),
            "(function(){if(\"wimmelPottzQuit\" in window){window.wimmelPottzQuit();}"
            "else{window.location.href=\"https://example.org/\\\"x\";}})()");
}

TEST_F(MenuScene, EveryIconThePagesMakeWasResizedAheadAndEveryOneAheadIsTaken) {
  const size_t inline_before = UI::icon_resize_count(), ahead_before = UI::icon_resizes_ahead();
  start({"--menu-state=3"});
  frames(2);
  // Every page shown and every button focused: their hover icons are made too.
  for (MenuState page : {MenuState::MAIN_MENU, MenuState::PLAYER_MENU, MenuState::LEVEL_MENU, MenuState::OPTIONS_MENU}) {
    menu->_show(page);
    for (int i = 0; i < 8; ++i) key(engine::Key::DOWN);
    frames(2);
  }
  EXPECT_EQ(UI::icon_resize_count(), inline_before) << "an icon the menu makes is missing from MenuController::icons()";
  // What is left waits for a match's menus: a plate and a symbol for each of their icons.
  EXPECT_LE(UI::icon_resizes_untaken(), 2 * MatchDisplay::icons().size())
      << "MenuController::icons() names an icon the menu does not make";
  EXPECT_GE(UI::icon_resizes_ahead(), ahead_before);
}

TEST_F(MenuScene, AMatchStartedFromTheMenuFindsTheIconsOfItsMenusResized) {
  SceneLoader::register_controller("GameController", [] { return std::make_unique<GameController>(); });
  start({"--players=Cat,Dog", "--menu-state=2"});
  frames(2);
  const size_t inline_before = UI::icon_resize_count();
  menu->play_game();
  for (int i = 0; i < 600 && loader->busy(); ++i) frames(1);
  ASSERT_FALSE(loader->busy());
  ASSERT_EQ(settings->game_scene, GameScene::GAME);
  EXPECT_EQ(UI::icon_resize_count(), inline_before) << "an icon of the match's menus is missing from MatchDisplay::icons()";
  EXPECT_EQ(UI::icon_resizes_untaken(), 0u) << "MatchDisplay::icons() names an icon the match's menus do not make";
}
