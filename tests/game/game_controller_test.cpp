// GameController: arrival, the turn order with removals, alternation, the arena boundaries, pause
// rules and the readouts of the match display.
#include "game/game_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world.h"
#include "game/assets.h"
#include "game/game_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "game/match_display.h"
#include "game/project_settings.h"

using namespace game;
namespace fs = std::filesystem;

namespace {
class MatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cfg = (fs::temp_directory_path() / ("wimmel_match_" + std::to_string(::getpid()) + ".cfg")).string();
    fs::remove(cfg);
    engine::PhysicsWorld::install(tree, {0.0, WORLD_GRAVITY});
    settings = tree.root()->add(std::make_unique<GameSettings>(cfg, std::vector<std::string>{}, "en", nullptr));
    tree.root()->add(std::make_unique<Assets>());
    engine::Random::seed(7);
  }
  void TearDown() override { fs::remove(cfg); }
  GameController* start(std::vector<std::string> players) {
    settings->players = std::move(players);
    return tree.root()->add(std::make_unique<GameController>());
  }
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      tree.physics_step(1.0 / 60);
      tree.process_frame(1.0 / 60);
    }
  }
  // Runs until the turn is open and aiming has begun.
  void until_aiming(GameController* g) {
    for (int i = 0; i < 60 * 20 && (g->controls()->is_locked() || !g->is_turn_open()); ++i) run(1.0 / 60);
  }
  engine::SceneTree tree;
  GameSettings* settings;
  std::string cfg;
};
}  // namespace

TEST(MatchBoundaries, SixteenByNine) {
  auto b = GameController::boundaries(1200.0 * 16 / 9);
  double k = 1.2;
  EXPECT_NEAR(b[0].position.x + b[0].centre.x + b[0].size.x / 2, -1600.667, 1e-3);  // left inner face
  EXPECT_NEAR(b[1].position.x + b[1].centre.x - b[1].size.x / 2, 1600.667, 1e-3);   // right inner face
  EXPECT_NEAR(b[2].position.y + b[2].centre.y - b[2].size.y / 2, 459.6, 1e-9);      // floor top
  EXPECT_NEAR(b[2].size.x, 4000 * k, 1e-9);
  EXPECT_NEAR(b[0].position.y - b[0].size.y / 2, -3200 * k, 1e-9);
}

TEST(MatchBoundaries, TheFloorReachesTheSidesOnEveryWidth) {
  for (double w : {1500.0, 2133.33, 2844.44, 4266.67, 6000.0}) {
    auto b = GameController::boundaries(w);
    double left_outer = b[0].position.x + b[0].centre.x - b[0].size.x / 2;
    double right_outer = b[1].position.x + b[1].centre.x + b[1].size.x / 2;
    EXPECT_LE(-b[2].size.x / 2, left_outer) << w;
    EXPECT_GE(b[2].size.x / 2, right_outer) << w;
  }
}

TEST(MatchReadouts, AngleAndPowerTexts) {
  EXPECT_EQ(MatchDisplay::angle_text(-45.7), "-45\u00b0");
  EXPECT_EQ(MatchDisplay::angle_text(-0.5), "0\u00b0");
  EXPECT_EQ(MatchDisplay::angle_text(89.99), "89\u00b0");
  EXPECT_EQ(MatchDisplay::power_text(999.0), "999");
  EXPECT_EQ(MatchDisplay::power_text(0.4), "0");
}

// The widest readouts ("-90°" at the far left, a full charge) stay inside their dark boxes,
// right of the icon, and the boxes stay left of the fire button.
TEST_F(MatchTest, TheWidestReadoutsFitTheirBoxes) {
  GameController* g = start({"Cat", "Dog"});
  run(0.1);
  MatchDisplay* d = g->display();
  d->set_values(-90.0, 999.0);
  for (engine::Label* label : {d->angle_label(), d->power_label()}) {
    SCOPED_TRACE(label->text());
    auto* box = dynamic_cast<engine::Control*>(label->parent());
    ASSERT_NE(box, nullptr);
    double text_width = label->minimum_size().x;
    EXPECT_GT(text_width, 60.0);  // the font is there and measures the digits
    EXPECT_LE(label->position().x + std::max(label->size().x, text_width), box->size().x - 8.0);
    EXPECT_GE(label->position().x + label->size().x - text_width, 70.0);  // right-aligned, clear of the icon
    double box_right = box->position().x + box->size().x * (1.0 + MatchDisplay::READOUT_SCALE) / 2.0;
    EXPECT_LT(box_right, d->fire_button()->position().x);
  }
}

TEST_F(MatchTest, DefaultLineUpArrivesAndTheFirstTurnOpens) {
  GameController* g = start({});
  EXPECT_EQ(settings->players, (std::vector<std::string>{"Hippo", "Tiger", "Zebra", "Moose", "IceBear"}));
  EXPECT_EQ(settings->game_scene, GameScene::GAME);
  EXPECT_TRUE(g->is_in_group("game_controller"));
  run(0.39);
  EXPECT_TRUE(g->active_players().empty());  // the first arrives after 0.4 to 0.7 s
  run(3.6);
  EXPECT_EQ(g->active_players().size(), 5u);
  until_aiming(g);
  EXPECT_EQ(g->turn_index(), 0);
  EXPECT_NE(g->controls()->arrow(), nullptr);
  EXPECT_NE(g->display()->card_figure(), nullptr);
}

TEST_F(MatchTest, TurnOrderAfterHits) {
  struct Case {
    int hit;      // position hit while B (index 1) has the turn
    int index;    // turn index afterwards
    int next;     // position in the original list of the animal that follows
  };
  // A, B, C with B's turn: hitting C leaves A, B (A next); hitting A leaves B, C (C next);
  // B hitting itself leaves A, C (C next).
  const Case cases[] = {{2, 1, 0}, {0, 0, 2}, {1, 0, 2}};
  for (const Case& c : cases) {
    GameController* g = start({"Cat", "Dog", "Owl"});
    until_aiming(g);
    std::vector<Player*> order = g->active_players();
    g->next_player();
    until_aiming(g);
    ASSERT_EQ(g->turn_index(), 1);
    g->remove_player(order[static_cast<size_t>(c.hit)]);
    EXPECT_EQ(g->turn_index(), c.index);
    // An animal hit on its own turn before it threw passes the turn by itself a second later.
    if (c.hit != 1) g->next_player();
    run(1.1);
    until_aiming(g);
    EXPECT_EQ(g->get_active_player(), order[static_cast<size_t>(c.next)]);
    g->queue_free();
    run(0.1);
  }
}

TEST_F(MatchTest, TwoAnimalsAlternateStrictlyAndPauseNeedsTwo) {
  GameController* g = start({"Cat", "Dog"});
  run(0.3);
  g->pause_game();  // nobody has arrived: refused
  EXPECT_FALSE(tree.is_paused());
  until_aiming(g);
  Player* first = g->get_active_player();
  for (int turn = 0; turn < 4; ++turn) {
    g->next_player();
    until_aiming(g);
    EXPECT_EQ(g->get_active_player() == first, turn % 2 == 1) << turn;
  }
  g->pause_game();
  EXPECT_TRUE(tree.is_paused());
  EXPECT_TRUE(g->display()->pause_menu_visible());
  EXPECT_FALSE(g->controls()->is_enabled());
  g->resume_game();
  EXPECT_FALSE(tree.is_paused());
  EXPECT_FALSE(g->display()->pause_menu_visible());
  run(0.55);
  EXPECT_TRUE(g->controls()->is_enabled());  // half a second after the resume
}

TEST_F(MatchTest, TheLastAnimalStandingWins) {
  GameController* g = start({"Cat", "Dog"});
  until_aiming(g);
  Player* loser = g->get_active_player();
  Player* winner = g->active_players()[loser == g->active_players()[0] ? 1 : 0];
  g->remove_player(loser);  // as if hit before throwing: the turn passes a second later
  EXPECT_EQ(g->controls()->arrow(), nullptr);
  run(1.0 + 2.1);
  EXPECT_TRUE(g->is_match_over());
  EXPECT_EQ(g->get_active_player(), winner);
  EXPECT_TRUE(g->display()->win_banner()->visible());
  EXPECT_FALSE(g->display()->fire_button()->visible());
  for (engine::Label* readout : {g->display()->angle_label(), g->display()->power_label()})
    EXPECT_FALSE(readout->is_visible_in_tree()) << readout->text();  // no last throw left standing
  EXPECT_FALSE(g->display()->end_menu_visible());
  run(4.0);
  EXPECT_TRUE(g->display()->end_menu_visible());
  g->pause_game();  // refused after the win
  EXPECT_FALSE(tree.is_paused());
}
