// PlayerSelection: the rules of choosing (at most five, in the order of choice, a sound only on
// choosing), the level button that needs two animals, the cards' looks, the navigation across
// the grid and the buttons below it with the remembered bottom card, and the page shown again.
#include "game/player_selection.h"

#include "engine/ui/panel.h"
#include "game/character_rig.h"
#include "menu_test_scene.h"

using namespace game;
using engine::Color;
using engine::Side;
using menu_test::MenuScene;

namespace {
// Opens the menu on the player page and reaches its cards by the name of the animal.
class PlayerPage : public MenuScene {
 protected:
  PlayerSelection* open(std::vector<std::string> args = {}) {
    // Added last, because the later of two --menu-state arguments wins over the earlier.
    args.push_back("--menu-state=1");
    start(args);
    return menu->player_selection();
  }
  engine::Button* card(const std::string& type) {
    for (engine::Button* c : menu->player_selection()->cards())
      if (c->name() == type) return c;
    // ADD_FAILURE and not an ASSERT, which cannot be used in a function that returns a value.
    ADD_FAILURE() << "no card " << type;
    return nullptr;
  }
  // A reference into the settings, so a test can read the selection and also replace it behind the
  // page's back. Needs open() first, which makes the settings.
  std::vector<std::string>& players() { return settings->players; }
};

// The tolerance takes up the rounding in colours that are the product of two others.
bool near(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-6 && std::abs(a.g - b.g) < 1e-6 && std::abs(a.b - b.b) < 1e-6 &&
         std::abs(a.a - b.a) < 1e-6;
}
}  // namespace

TEST_F(PlayerPage, ChoosesInOrderAtMostFiveWithASoundOnlyOnChoosing) {
  PlayerSelection* page = open();
  ASSERT_EQ(page->cards().size(), 14u);
  EXPECT_TRUE(page->level_button()->is_disabled());
  click(card("Cat"));
  EXPECT_EQ(players(), (std::vector<std::string>{"Cat"}));
  EXPECT_TRUE(page->level_button()->is_disabled());  // one is not enough
  click(card("Dog"));
  EXPECT_EQ(players(), (std::vector<std::string>{"Cat", "Dog"}));
  EXPECT_FALSE(page->level_button()->is_disabled());
  EXPECT_EQ(page->level_button()->focus_mode(), engine::FocusMode::ALL);
  EXPECT_EQ(count("Cat"), 1);
  EXPECT_EQ(count("Dog"), 1);
  click(card("Cat"));  // off: no sound
  EXPECT_EQ(players(), (std::vector<std::string>{"Dog"}));
  EXPECT_EQ(count("Cat"), 1);
  EXPECT_TRUE(page->level_button()->is_disabled());
  // 300 frames are five seconds, so the second count does not depend on the first sound still
  // running.
  frames(300);  // the cat's sound has played out
  click(card("Cat"));  // on again: at the end of the list
  EXPECT_EQ(players(), (std::vector<std::string>{"Dog", "Cat"}));
  EXPECT_EQ(count("Cat"), 2);

  // With Dog and Cat these three fill the five places.
  for (const char* t : {"Owl", "Zebra", "Moose"}) click(card(t));
  EXPECT_EQ(players().size(), 5u);
  const Color frame_before = card("Hippo")->get_node_as<engine::Control>("Frame")->modulate();
  click(card("Hippo"));  // a sixth stays off, silently, looking as before
  EXPECT_FALSE(card("Hippo")->is_pressed());
  EXPECT_EQ(players().size(), 5u);
  EXPECT_EQ(count("Hippo"), 0);
  EXPECT_EQ(card("Hippo")->get_node_as<engine::Control>("Frame")->modulate(), frame_before);
  // Taking Owl out frees a place and the list closes up; Hippo then goes to the end, not into the
  // gap. Its count of 1 below also shows that the refused click made no sound.
  click(card("Owl"));
  click(card("Hippo"));
  EXPECT_TRUE(card("Hippo")->is_pressed());
  EXPECT_EQ(players(), (std::vector<std::string>{"Dog", "Cat", "Zebra", "Moose", "Hippo"}));
  EXPECT_EQ(count("Hippo"), 1);
}

TEST_F(PlayerPage, ChosenCardsAreBrightAndWalkUnchosenOnesHalfBrightAndIdle) {
  PlayerSelection* page = open({"--players=Cat"});
  engine::Button* cat = card("Cat");
  engine::Button* dog = card("Dog");
  const Color frame = cat->meta_or("frame_color", Color());
  const Color bg = cat->meta_or("background_color", Color());
  // If the cards carried no colours, both reads above would give the fallback, and the comparisons
  // below could pass with nothing loaded.
  EXPECT_FALSE(near(frame, Color()));  // the colours come from the prefab data
  auto* cat_panel = cat->get_node_as<engine::Panel>("Background");
  // The fill lies in the style and is apart from the panel's modulate; what shows is the product
  // of the two. The panel needs a flat style box, or the cast gives null.
  auto fill = [](engine::Panel* p) { return std::dynamic_pointer_cast<engine::StyleBoxFlat>(p->style())->bg_color(); };
  EXPECT_TRUE(near(cat->get_node_as<engine::Control>("Frame")->modulate(), frame));
  EXPECT_TRUE(near(cat->get_node_as<engine::Control>("NameBox")->modulate(), Color(1, 1, 1, 1)));
  EXPECT_TRUE(near(cat_panel->modulate(), Color(1, 1, 1, 1)));
  EXPECT_TRUE(near(fill(cat_panel), bg.with_alpha(0.9)));
  EXPECT_EQ(page->figure(0)->state(), CharacterRig::State::WALK);

  const Color dog_frame = dog->meta_or("frame_color", Color());
  const Color dog_bg = dog->meta_or("background_color", Color());
  auto* dog_panel = dog->get_node_as<engine::Panel>("Background");
  // Halving leaves the alpha alone, so an unchosen frame is darker but not more transparent.
  EXPECT_TRUE(near(dog->get_node_as<engine::Control>("Frame")->modulate(),
                   Color(dog_frame.r * 0.5, dog_frame.g * 0.5, dog_frame.b * 0.5, dog_frame.a)));
  EXPECT_TRUE(near(dog->get_node_as<engine::Control>("NameBox")->modulate(), Color(0.5, 0.5, 0.5, 1)));
  EXPECT_TRUE(near(dog_panel->modulate(), Color(0.6, 0.6, 0.6, 1)));
  // With the panel's tint the fill shows at exactly half brightness.
  const Color f = fill(dog_panel);
  // The fill has to make up for the tint of 0.6, so it is the background times 0.5 / 0.6. A
  // channel of 0.6 is stored as 0.5 and shows as 0.3.
  EXPECT_NEAR(f.r * 0.6, dog_bg.r * 0.5, 1e-9);
  EXPECT_NEAR(f.b * 0.6, dog_bg.b * 0.5, 1e-9);
  EXPECT_NEAR(f.a, 0.9, 1e-9);
  EXPECT_EQ(page->figure(1)->state(), CharacterRig::State::IDLE);
  click(dog);
  EXPECT_EQ(page->figure(1)->state(), CharacterRig::State::WALK);
  EXPECT_TRUE(near(dog_panel->modulate(), Color(1, 1, 1, 1)));
}

TEST_F(PlayerPage, NavigationAcrossTheGrid) {
  PlayerSelection* page = open();
  struct Move {
    const char* from;
    Side side;
    const char* to;
  };
  // The cards form two rows of seven, from Cat to Cow and from Owl to Moose. A move that would
  // leave the page answers the widget itself, so the sides do not wrap round. Hippo is the middle
  // of the lower row, which is where Back leads while it is the one button in reach.
  const std::vector<Move> grid{
      {"Cat", Side::LEFT, "Cat"},    {"Owl", Side::LEFT, "Owl"},      {"Cow", Side::RIGHT, "Cow"},
      {"Moose", Side::RIGHT, "Moose"}, {"Dog", Side::TOP, "Dog"},      {"Penguin", Side::TOP, "Penguin"},
      {"Cat", Side::BOTTOM, "Owl"},    {"Tiger", Side::TOP, "Monkey"},   {"Dino", Side::RIGHT, "Cow"},
      {"Sheep", Side::LEFT, "Owl"},  {"Owl", Side::BOTTOM, "Menu_Back"}, {"Moose", Side::BOTTOM, "Menu_Back"},
      {"Menu_Back", Side::TOP, "Hippo"}, {"Menu_Back", Side::LEFT, "Menu_Back"},
      {"Menu_Back", Side::RIGHT, "Menu_Back"}, {"Menu_Back", Side::BOTTOM, "Menu_Back"},
  };
  auto check = [&](const std::vector<Move>& moves, const char* what) {
    for (const Move& m : moves) {
      // The buttons are not among the cards and are looked up apart. The std::string makes this
      // compare the text and not two pointers.
      engine::Control* from = m.from == std::string("Menu_Back") ? page->back_button()
                              : m.from == std::string("Menu_Level") ? page->level_button()
                                                                    : card(m.from);
      EXPECT_EQ(neighbor(from, m.side), m.to) << what << ": " << m.from << " " << static_cast<int>(m.side);
    }
  };
  check(grid, "no animal chosen");
  // With the level button enabled, it joins the row below the grid.
  click(card("Cat"));
  click(card("Dog"));
  // The lower row is now shared out: Hippo, in the middle, still goes down to Back, and Zebra,
  // right of it, goes to the level button. Upwards the two buttons lead to the cards on either
  // side of Hippo.
  const std::vector<Move> two{
      {"Owl", Side::BOTTOM, "Menu_Back"},      {"Hippo", Side::BOTTOM, "Menu_Back"},
      {"Zebra", Side::BOTTOM, "Menu_Level"},   {"Moose", Side::BOTTOM, "Menu_Level"},
      {"Menu_Back", Side::TOP, "Tiger"},      {"Menu_Level", Side::TOP, "Zebra"},
      {"Menu_Back", Side::RIGHT, "Menu_Level"}, {"Menu_Level", Side::LEFT, "Menu_Back"},
      {"Menu_Level", Side::RIGHT, "Menu_Level"}, {"Menu_Level", Side::BOTTOM, "Menu_Level"},
  };
  check(two, "two chosen");
  // The next and previous order runs round through the grid and the buttons.
  EXPECT_EQ(card("Moose")->focus_next()->name(), "Menu_Back");
  // Unlike the moves by side, this order has no end: after the last button it starts again at the
  // first card.
  EXPECT_EQ(page->level_button()->focus_next()->name(), "Cat");
  EXPECT_EQ(card("Cat")->focus_previous()->name(), "Menu_Level");
  // One animal is left, so the level button is disabled and drops out of the ring.
  click(card("Dog"));  // only Back below the grid again
  EXPECT_EQ(page->back_button()->focus_next()->name(), "Cat");
  EXPECT_EQ(card("Cat")->focus_previous()->name(), "Menu_Back");
}

TEST_F(PlayerPage, GoingUpReturnsToTheLastBottomCard) {
  PlayerSelection* page = open({"--players=Cat,Dog"});
  EXPECT_EQ(page->remembered_bottom_card(), nullptr);
  // Starts on the card that Back leads up to by default, then walks away from it, so the way back
  // up can tell memory from default.
  card("Tiger")->grab_focus();
  key(engine::Key::RIGHT);
  key(engine::Key::RIGHT);
  key(engine::Key::RIGHT);
  EXPECT_EQ(focus_name(), "IceBear");
  key(engine::Key::DOWN);
  EXPECT_EQ(focus_name(), "Menu_Level");
  key(engine::Key::LEFT);
  EXPECT_EQ(focus_name(), "Menu_Back");
  key(engine::Key::UP);
  EXPECT_EQ(focus_name(), "IceBear");
  // Both buttons share the one memory, although the way down led to the level button.
  EXPECT_EQ(neighbor(page->level_button(), Side::TOP), "IceBear");
  // A card of the first row is not remembered; the memory outlives leaving the page.
  card("Dog")->grab_focus();
  // Showing the page again focuses Cat, also in the first row, and that does not replace the
  // memory either.
  menu->_show(MenuState::MAIN_MENU);
  menu->_show(MenuState::PLAYER_MENU);
  EXPECT_EQ(page->remembered_bottom_card(), card("IceBear"));
  EXPECT_EQ(neighbor(page->back_button(), Side::TOP), "IceBear");
}

TEST_F(PlayerPage, ShownAgainItShowsTheSelectionOfTheSettings) {
  PlayerSelection* page = open();
  click(card("Sheep"));
  click(card("Cow"));
  page->back_button()->grab_focus();
  accept();
  EXPECT_EQ(menu->shown(), MenuState::MAIN_MENU);
  // Written past the cards, which still stand at Sheep and Cow; showing the page has to bring them
  // into line.
  players() = {"Zebra", "Cow"};  // as --players= or an earlier visit leaves them
  menu->_show(MenuState::PLAYER_MENU);
  EXPECT_FALSE(card("Sheep")->is_pressed());
  EXPECT_TRUE(card("Zebra")->is_pressed());
  EXPECT_TRUE(card("Cow")->is_pressed());
  // Figures are numbered like the cards, row by row: 11 is Zebra and 8 is Sheep.
  EXPECT_EQ(page->figure(11)->state(), CharacterRig::State::WALK);
  EXPECT_EQ(page->figure(8)->state(), CharacterRig::State::IDLE);
  // The first card gets the focus, although it is not one of the chosen.
  EXPECT_EQ(focus_name(), "Cat");
  EXPECT_EQ(count("Zebra"), 0);  // shown, not chosen: no sound
  // Two animals came from the settings, not from clicks, and that is enough to enable this button.
  page->level_button()->grab_focus();
  accept();
  EXPECT_EQ(menu->shown(), MenuState::LEVEL_MENU);
}
