// LevelSelection: the navigation table, the disabled snow level, choosing a level (saved, the
// sky at once, the pictures' looks), pressing the selected one again, the silent focus on the
// current level, and Back, cancel and Play.
#include "game/level_selection.h"

#include <fstream>
#include <sstream>

#include "game/skybox.h"
#include "menu_test_scene.h"

using namespace game;
using engine::Color;
using engine::Side;
using menu_test::MenuScene;

namespace {
class LevelPage : public MenuScene {
 protected:
  LevelSelection* open(const std::string& level = "CityDay") {
    start({"--menu-state=2"}, "[game]\n\nlevel=\"" + level + "\"\n");
    return menu->level_selection();
  }
  engine::Button* level(size_t i) { return menu->level_selection()->level_buttons()[i]; }
  Color picture(size_t i) { return level(i)->get_node_as<engine::Control>("Image")->modulate(); }
};
}  // namespace

TEST_F(LevelPage, NavigationSkipsTheSnowLevel) {
  LevelSelection* page = open();
  struct Row {
    engine::Control* button;
    const char *left, *right, *up, *down;
  };
  const std::vector<Row> table{
      {level(0), "Level_CityDay", "Level_CityNight", "Level_CityDay", "Level_TropicIsland"},
      {level(1), "Level_CityDay", "Level_CityNight", "Level_CityNight", "Menu_Play"},
      {level(2), "Level_TropicIsland", "Level_TropicIsland", "Level_CityDay", "Menu_Back"},
      {page->back_button(), "Menu_Back", "Menu_Play", "Level_TropicIsland", "Menu_Back"},
      {page->play_button(), "Menu_Back", "Menu_Play", "Level_CityNight", "Menu_Play"},
  };
  for (const Row& r : table) {
    EXPECT_EQ(neighbor(r.button, Side::LEFT), r.left) << r.button->name();
    EXPECT_EQ(neighbor(r.button, Side::RIGHT), r.right) << r.button->name();
    EXPECT_EQ(neighbor(r.button, Side::TOP), r.up) << r.button->name();
    EXPECT_EQ(neighbor(r.button, Side::BOTTOM), r.down) << r.button->name();
  }
  // The snow level is grey as a whole and can neither be pressed nor focused.
  engine::Button* snow = level(3);
  EXPECT_EQ(snow->meta_or("level", GameLevel::NONE), GameLevel::SNOW_LAND);
  EXPECT_TRUE(snow->is_disabled());
  EXPECT_EQ(snow->modulate(), Color(0.5, 0.5, 0.5, 1.0));
  snow->grab_focus();
  EXPECT_NE(focus(), snow);
  click(snow);
  EXPECT_EQ(settings->game_level(), GameLevel::CITY_DAY);
  // By keys: right from the island stays, down from the night reaches Play, and up from Play
  // returns to the level the player came down from.
  level(2)->grab_focus();
  key(engine::Key::RIGHT);
  EXPECT_EQ(focus_name(), "Level_TropicIsland");
  key(engine::Key::DOWN);
  EXPECT_EQ(focus_name(), "Menu_Back");
  key(engine::Key::UP);
  EXPECT_EQ(focus_name(), "Level_TropicIsland");
}

TEST_F(LevelPage, ChoosingTheNightSavesItAndShowsItsSkyAtOnce) {
  LevelSelection* page = open();
  EXPECT_TRUE(level(0)->is_pressed());
  EXPECT_EQ(picture(0), Color(1, 1, 1, 1));
  EXPECT_EQ(picture(1), Color(0.5, 0.5, 0.5, 1.0));  // dimmed, never see-through
  click(level(1));
  EXPECT_EQ(settings->game_level(), GameLevel::CITY_NIGHT);
  std::ifstream in(cfg);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("level=\"CityNight\""), std::string::npos);
  EXPECT_EQ(menu->current_skybox(), menu->skybox(GameLevel::CITY_NIGHT));
  EXPECT_TRUE(menu->current_skybox()->visible());
  EXPECT_TRUE(level(1)->is_pressed());
  EXPECT_FALSE(level(0)->is_pressed());
  EXPECT_EQ(picture(1), Color(1, 1, 1, 1));
  EXPECT_EQ(picture(0), Color(0.5, 0.5, 0.5, 1.0));
  click(level(1));  // the selected one pressed again stays selected
  EXPECT_TRUE(level(1)->is_pressed());
  EXPECT_EQ(settings->game_level(), GameLevel::CITY_NIGHT);
  for (engine::Button* b : page->level_buttons())
    EXPECT_EQ(b->is_pressed(), b == level(1)) << b->name();
}

TEST_F(LevelPage, ShownWithTheIslandItFocusesItSilently) {
  open("TropicIsland");
  EXPECT_EQ(focus_name(), "Level_TropicIsland");
  EXPECT_TRUE(level(2)->is_pressed());
  EXPECT_EQ(count("Click"), 0);
  EXPECT_EQ(menu->current_skybox(), menu->skybox(GameLevel::TROPIC_ISLAND));
}

TEST_F(LevelPage, WithTheSnowLevelStoredPlayHasTheFocusUnderTheDaySky) {
  open("SnowLand");
  EXPECT_EQ(menu->current_skybox(), menu->skybox(GameLevel::CITY_DAY));
  EXPECT_EQ(focus_name(), "Menu_Play");
}

TEST_F(LevelPage, BackAndCancelShowThePlayersPlayStartsTheMatch) {
  LevelSelection* page = open();
  page->back_button()->grab_focus();
  accept();
  EXPECT_EQ(menu->shown(), MenuState::PLAYER_MENU);
  menu->_show(MenuState::LEVEL_MENU);
  cancel();
  EXPECT_EQ(menu->shown(), MenuState::PLAYER_MENU);
  menu->_show(MenuState::LEVEL_MENU);
  page->play_button()->grab_focus();
  accept();
  EXPECT_TRUE(loader->busy());
  EXPECT_EQ(settings->game_scene, GameScene::GAME);
  accept();  // a second press during the fade changes nothing
  EXPECT_TRUE(loader->busy());
}
