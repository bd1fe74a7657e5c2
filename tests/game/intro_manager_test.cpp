// IntroManager: the camera for wide, square, ultra-wide and tall windows; the set-up; the ball's
// build and throw at 2 s; the title words' zoom and their sounds at their times; which input
// skips and which does not (releases, repeats, motion, Alt+Enter); and the single hand-over to
// the menu, whether left alone or skipped.
#include "game/intro_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node_2d.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/core/trace.h"
#include "engine/input/input_event.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_body_2d.h"
#include "engine/render/camera_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/assets.h"
#include "game/audio_manager.h"
#include "game/character_rig.h"
#include "game/game_settings.h"
#include "game/player.h"
#include "game/scene_loader.h"
#include "game/skybox.h"
#include "game/throwable.h"

using namespace game;
using engine::InputEvent;
using engine::InputEventType;
using engine::Vec2;
namespace fs = std::filesystem;

namespace {
constexpr double DT = 1.0 / 60.0;
// Global because the menu is built by a registered factory, out of the test's reach. SetUp() sets
// it back to zero.
int g_menus_built = 0;

// Takes the place of the real menu and counts its constructions, so a second request to leave the
// intro would show up as a count of 2.
struct FakeMenu : engine::Node {
  FakeMenu() : Node("FakeMenu") { ++g_menus_built; }
};

// Enter gets its matching keycode and any other key gets 'a', so the cases for other keys differ
// by the key field and the flags.
InputEvent key(engine::Key k, bool pressed, bool echo = false) {
  InputEvent ev;
  ev.type = InputEventType::KEY;
  ev.key = k;
  ev.keycode = k == engine::Key::ENTER ? engine::KEYCODE_RETURN : 'a';
  ev.pressed = pressed;
  ev.echo = echo;
  return ev;
}

// Leaves button, action and the rest at their defaults; a test that needs them sets them
// afterwards.
InputEvent of_type(InputEventType type, bool pressed) {
  InputEvent ev;
  ev.type = type;
  ev.pressed = pressed;
  return ev;
}

// The services of a running program (silent sound, a throwaway settings file), physics, a trace
// file to count the sounds and requests in, and the intro either opened by the scene loader or
// added beside it.
class IntroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes the random choices repeat from run to run.
    engine::Random::seed(1);
    engine::PhysicsWorld::install(tree, {0.0, 980.0});
    std::string tag = std::to_string(::getpid());
    cfg = (fs::temp_directory_path() / ("wimmel_intro_" + tag + ".cfg")).string();
    trace = (fs::temp_directory_path() / ("wimmel_intro_" + tag + ".jsonl")).string();
    // Opened before the services are added, so the trace covers what they report from the start.
    ASSERT_TRUE(engine::Trace::open(trace));
    settings = tree.root()->add(
        std::make_unique<GameSettings>(cfg, std::vector<std::string>{}, "en", nullptr));
    // Has to come before the audio manager, whose set-up reads its sound group from this data.
    assets = tree.root()->add(std::make_unique<Assets>("data/unity_prefabs.json"));
    AudioManager::Setup setup;
    setup.audio = AudioManager::audio_group(assets->data());
    setup.headless = true;
    audio = tree.root()->add(std::make_unique<AudioManager>(std::move(setup)));
    loader = tree.root()->add(std::make_unique<SceneLoader>());
    // Must be registered before an intro asks for the menu, or the loader would not build the
    // counting one.
    SceneLoader::register_controller("MenuController", [] { return std::make_unique<FakeMenu>(); });
    g_menus_built = 0;
  }
  void TearDown() override {
    // The trace is closed before its file is deleted.
    engine::Trace::close();
    fs::remove(cfg);
    fs::remove(trace);
  }

  // The intro as the program opens it: the scene loader's first scene.
  IntroManager* open_intro(Vec2 viewport = {1920, 1080}) {
    // The viewport is captured by value because the loader runs the factory later. Registering
    // again on each call lets a test choose its own window size.
    SceneLoader::register_controller(
        "IntroManager", [viewport] { return std::make_unique<IntroManager>(viewport); });
    loader->open_first_scene(GameScene::INTRO);
    // Null if the loader's current scene is not an intro, so callers can check the result.
    return dynamic_cast<IntroManager*>(loader->current_scene());
  }
  // The intro outside the loader's care, so it outlives the change it asks for.
  IntroManager* add_intro(Vec2 viewport = {1920, 1080}) {
    return tree.root()->add(std::make_unique<IntroManager>(viewport));
  }

  // Main-loop iterations (a physics step, then a frame) until `seconds` of scene time.
  void run_to(double seconds) {
    // The target is absolute scene time, not a duration, and nothing runs if it has passed
    // already. The small tolerance absorbs the rounding of many added sixtieths, which could
    // otherwise cost one extra step.
    while (tree.time() < seconds - 1e-9) {
      tree.physics_step(DT);
      tree.process_frame(DT);
    }
  }
  // The trace lines naming this event (and field text, if given) so far.
  int traced(const std::string& event, const std::string& field = "") const {
    // The file is read afresh on each call while the trace is still open, so the count covers the
    // lines written up to now. With the default empty field the second find() matches any line.
    std::ifstream in(trace);
    int n = 0;
    for (std::string line; std::getline(in, line);)
      if (line.find("\"event\":\"" + event + "\"") != std::string::npos &&
          line.find(field) != std::string::npos)
        ++n;
    return n;
  }
  // The closing quote is part of the search text, so counting "Smash" does not pick up
  // "SmashDeep".
  int sounds(const std::string& name) const { return traced("sound", "\"name\":\"" + name + "\""); }

  engine::SceneTree tree;
  std::string cfg, trace;
  GameSettings* settings = nullptr;
  Assets* assets = nullptr;
  AudioManager* audio = nullptr;
  SceneLoader* loader = nullptr;
};
}  // namespace

TEST(IntroCamera, ShowsTheFrameWithItsLowerEdgeOnTheScreensWhateverTheWindow) {
  struct Case {
    const char* window;
    Vec2 viewport;
    double zoom, width, top;
  };
  // The expected views hold at least 1600 by 1200 units, so the zoom is the smaller of width /
  // 1600 and height / 1200. For 1920 by 1080 that is min(1.2, 0.9) = 0.9, which shows 1920 / 0.9 =
  // 2133.333 units across. The square window gets 1080 / 1600 = 0.675 and shows 1600 units of
  // height; with the lower edge fixed at 600 its top lies at -1000.
  const Case cases[] = {
      {"16:9", {1920, 1080}, 0.9, 2133.333, -600.0},
      {"square", {1080, 1080}, 0.675, 1600.0, -1000.0},
      {"21:9", {2520, 1080}, 0.9, 2800.0, -600.0},
      {"4:3", {1600, 1200}, 1.0, 1600.0, -600.0},
      {"tall phone", {1080, 1920}, 0.675, 1600.0, -2244.444},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    IntroManager::CameraView v = IntroManager::camera_for(c.viewport);
    EXPECT_NEAR(v.zoom, c.zoom, 1e-9);
    EXPECT_NEAR(v.visible_width, c.width, 1e-3);
    EXPECT_NEAR(v.position.x, 0.0, 1e-9);
    EXPECT_NEAR(v.position.y - v.visible_height / 2, c.top, 1e-3);
    EXPECT_NEAR(v.position.y + v.visible_height / 2, 600.0, 1e-9) << "the frame's lower edge";
    EXPECT_GE(v.visible_height, 1200.0 - 1e-9);
    EXPECT_GE(v.visible_width, 1600.0 - 1e-9);
  }
}

TEST_F(IntroTest, SquareWindowShowsSixteenHundredPixelsEachWayAndTheSkyFillsThatWidth) {
  IntroManager* intro = open_intro({1080, 1080});
  ASSERT_NE(intro, nullptr);
  ASSERT_NE(intro->camera(), nullptr);
  EXPECT_TRUE(intro->camera()->is_current());
  EXPECT_NEAR(intro->camera()->zoom(), 0.675, 1e-9);
  EXPECT_NEAR(intro->camera()->view_center().y, -200.0, 1e-9);  // -1000 to 600
  auto* sky = dynamic_cast<Skybox*>(tree.first_in_group("skybox"));
  ASSERT_NE(sky, nullptr);
  // The sky has to be as wide as the camera's view, or the sides of the window would stay
  // uncovered.
  EXPECT_NEAR(sky->view_width(), 1600.0, 1e-9);
  EXPECT_NE(sky->sun(), nullptr) << "the day sky";
}

TEST_F(IntroTest, SetUpPlaysTheIntroMusicAndPutsTheCatAboveTheFloorAndShelf) {
  // Starting from NONE shows that opening the intro is what sets the scene below.
  settings->game_scene = GameScene::NONE;
  IntroManager* intro = open_intro();
  EXPECT_EQ(settings->game_scene, GameScene::INTRO);
  ASSERT_NE(audio->current_music(), nullptr);
  EXPECT_EQ(audio->current_music()->clip, "Intro");

  auto* floor = intro->get_node_as<engine::StaticBody2D>("Floor");
  auto* shelf = intro->get_node_as<engine::StaticBody2D>("Shelf");
  ASSERT_NE(floor, nullptr);
  ASSERT_NE(shelf, nullptr);
  EXPECT_EQ(floor->collision_layer(), 1u);
  EXPECT_EQ(shelf->collision_layer(), 1u);
  // The position is the middle of the body, so half its thickness is taken off to reach the top
  // edge; y grows downwards.
  EXPECT_NEAR(floor->position().y - 12.0, 500.4, 1e-9) << "floor's top edge";
  EXPECT_NEAR(shelf->position().y - 6.0, 428.4, 1e-9) << "shelf's top edge";
  EXPECT_NEAR(shelf->position().x, 492.0, 1e-9);

  Player* cat = intro->cat();
  ASSERT_NE(cat, nullptr);
  EXPECT_EQ(cat->type_name, "Cat");
  EXPECT_DOUBLE_EQ(cat->rig_scale, Player::INTRO_SCALE);
  EXPECT_NEAR(cat->physics_material().friction, std::sqrt(0.4), 1e-12);
  EXPECT_EQ(cat->rig->state(), CharacterRig::State::WALK);
  EXPECT_EQ(intro->ball(), nullptr);

  // It drops onto the floor and stays there, walking on the spot.
  run_to(1.5);
  // The lowest point of the cat's collision circle. The check below allows 2 pixels, as a resting
  // body need not touch the floor exactly.
  double feet = cat->position().y + cat->circle_offset().y + cat->radius_px();
  EXPECT_NEAR(feet, 500.4, 2.0);
  EXPECT_NEAR(cat->position().x, -50.0, 1.0);
}

TEST_F(IntroTest, BallComesAtTwoSecondsHeavyBouncyAndRollingFasterThanALaunchMay) {
  IntroManager* intro = open_intro();
  run_to(1.9);
  EXPECT_EQ(intro->ball(), nullptr);
  // Frame by frame, so the ball is seen before any physics step has moved it.
  while (!intro->ball() && tree.time() < 2.1) {
    tree.physics_step(DT);
    tree.process_frame(DT);
  }
  // The ball appears in a frame, so its time can be off by one frame length.
  EXPECT_NEAR(tree.time(), 2.0, DT + 1e-9);
  Throwable* ball = intro->ball();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->parent(), intro);
  // Exact equality works because the ball was made in the frame that follows the physics step, and
  // no further step has run.
  EXPECT_EQ(ball->position(), IntroManager::BALL_START);
  EXPECT_NEAR(ball->radius_px, 15.0 * 3.05, 1e-9);
  EXPECT_DOUBLE_EQ(ball->mass(), 0.3);
  EXPECT_DOUBLE_EQ(ball->linear_damping(), 0.6);
  EXPECT_DOUBLE_EQ(ball->angular_damping(), 0.5);
  EXPECT_DOUBLE_EQ(ball->physics_material().friction, 5.0);
  EXPECT_DOUBLE_EQ(ball->physics_material().bounce, 0.66);
  EXPECT_DOUBLE_EQ(ball->gravity_scale(), 0.6);
  EXPECT_EQ(ball->z_index(), 2001);
  // Absolute z order, so the parent's z index does not shift the ball from 2001, just above the
  // title words at 2000.
  EXPECT_FALSE(ball->z_as_relative());
  EXPECT_EQ(ball->explosion_color, IntroManager::BALL_COLOR);
  EXPECT_EQ(ball->sprite()->modulate(), IntroManager::BALL_COLOR);
  EXPECT_FALSE(ball->explode);
  EXPECT_NEAR(ball->linear_velocity().x, -1100.0, 1e-9);
  EXPECT_NEAR(ball->linear_velocity().y, 0.0, 1e-9);
  // The radius of 45.75 pixels in metres, at 100 pixels to the metre.
  double r = 0.4575;
  // Spin is the angular impulse divided by a disc's moment of inertia, half the mass times the
  // radius squared. Half of 0.3 is 0.15, so the result is -0.8 / (0.15 * 0.2093), about -25.5
  // radians per second.
  EXPECT_NEAR(ball->angular_velocity(), -0.8 / (0.15 * r * r), 1e-5);  // Box2D keeps floats
  EXPECT_LT(ball->angular_velocity(), -15.0) << "counter-clockwise, past the launch's limit";
}

TEST_F(IntroTest, TitleWordsZoomInFadeInBounceAndSoundAtTheirTimes) {
  IntroManager* intro = open_intro();
  engine::Node2D* wimmel = intro->title(0);
  engine::Node2D* pottz = intro->title(1);
  ASSERT_NE(wimmel, nullptr);
  ASSERT_NE(pottz, nullptr);
  EXPECT_EQ(wimmel->name(), "IntroWimmel");
  EXPECT_NEAR(wimmel->position().x, -472.8, 1e-9);
  EXPECT_NEAR(wimmel->position().y, -202.8, 1e-9);
  EXPECT_NEAR(pottz->position().x, 332.4, 1e-9);
  EXPECT_NEAR(pottz->position().y, 146.4, 1e-9);
  for (engine::Node2D* word : {wimmel, pottz}) {
    EXPECT_EQ(word->z_index(), 2000);
    EXPECT_FALSE(word->z_as_relative());
    EXPECT_DOUBLE_EQ(word->scale().x, 4.0);
    // The words start at four times their size and fully transparent, so they are in the scene
    // from the beginning without being seen.
    EXPECT_DOUBLE_EQ(word->modulate().a, 0.0);
  }
  const double widths[] = {1874.4, 2550.0};
  // Size is measured as texture width times sprite scale, apart from the zoom, which acts on the
  // parent node. Equal scales on both axes keep the picture undistorted.
  for (size_t i = 0; i < 2; ++i) {
    auto* image = dynamic_cast<engine::Sprite*>(intro->title(i)->child(0));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->texture(), nullptr);
    EXPECT_NEAR(image->texture()->width() * image->scale().x, widths[i], 1e-6);
    EXPECT_DOUBLE_EQ(image->scale().x, image->scale().y);
  }

  run_to(6.5);
  // The zoom starts at 6.5333 s, so the word has not changed yet.
  EXPECT_DOUBLE_EQ(wimmel->scale().x, 4.0);
  run_to(6.65);
  EXPECT_EQ(sounds("Smash"), 0);
  run_to(6.7);
  EXPECT_EQ(sounds("Smash"), 1) << "at 6.6667 s, while the word zooms";
  // Halfway through its 1.4667 s zoom the first word is halfway in size and opacity.
  run_to(6.5333 + 0.7333);
  // Halfway between 4.0 and the final 0.4 lies 2.2. One frame changes the scale by about 0.041 and
  // the opacity by about 0.011, so the tolerances allow for one frame of delay but not two.
  EXPECT_NEAR(wimmel->scale().x, 2.2, 0.06);
  EXPECT_NEAR(wimmel->modulate().a, 0.5, 0.015);
  run_to(8.0 + 0.0833);
  // The zoom ends at 8.0 s; the word then shrinks below its final 0.4 and reaches 0.3 five frames
  // later.
  EXPECT_NEAR(wimmel->scale().x, 0.3, 0.025) << "the bounce's low point";
  EXPECT_DOUBLE_EQ(wimmel->modulate().a, 1.0);
  EXPECT_EQ(sounds("SmashDeep"), 0);
  EXPECT_DOUBLE_EQ(pottz->modulate().a, 0.0);
  run_to(8.8);
  EXPECT_EQ(sounds("SmashDeep"), 0);
  run_to(8.85);
  EXPECT_EQ(sounds("SmashDeep"), 1);
  run_to(10.5);
  // After the bounce both words rest at the same scale.
  EXPECT_NEAR(wimmel->scale().x, 0.4, 1e-9);
  EXPECT_NEAR(pottz->scale().x, 0.4, 1e-9);
  EXPECT_DOUBLE_EQ(pottz->modulate().a, 1.0);
  // Checked again at the end, so a sound repeated during the bounce or by the second word would be
  // noticed.
  EXPECT_EQ(sounds("Smash"), 1);
}

TEST_F(IntroTest, AKeyInTheFirstTwoSecondsLeavesForTheMainPageWithNoBallAndNoTitleSound) {
  // A different page is set first, so MAIN_MENU below can come only from leaving the intro.
  settings->menu_state = MenuState::LEVEL_MENU;
  IntroManager* intro = add_intro();
  run_to(1.0);
  InputEvent press = key(engine::Key::SPACE, true);
  // Dispatching marks this very event as accepted, which is why it is a named variable and not a
  // temporary.
  tree.dispatch_input(press);
  EXPECT_TRUE(press.accepted);
  EXPECT_TRUE(intro->done());
  EXPECT_TRUE(loader->busy());
  EXPECT_EQ(settings->game_scene, GameScene::MENU);
  EXPECT_EQ(settings->menu_state, MenuState::MAIN_MENU);

  // The intro was added beside the loader, so it lives on: nothing later of it may happen.
  run_to(16.0);
  EXPECT_EQ(intro->ball(), nullptr);
  EXPECT_EQ(sounds("Smash"), 0);
  EXPECT_EQ(sounds("SmashDeep"), 0);
  // By now the scene time has passed both the ball's 2 s and the regular end at 15 s, so a timer
  // still running after the skip would have shown itself.
  EXPECT_EQ(g_menus_built, 1) << "the 15 s end asks for nothing more";
  EXPECT_EQ(traced("intro_leave"), 1);
}

TEST_F(IntroTest, OnlyPressesOfKeysButtonsAndTouchesSkip) {
  InputEvent wheel = of_type(InputEventType::MOUSE_BUTTON, true);
  wheel.button = engine::MouseButton::WHEEL_DOWN;
  InputEvent action = of_type(InputEventType::ACTION, true);
  action.action = "ui_down";  // what a gamepad stick makes
  InputEvent alt_enter = key(engine::Key::ENTER, true);
  alt_enter.alt = true;
  struct Case {
    const char* what;
    InputEvent event;
    bool skips;
  };
  // A press has to be new and made on purpose: releases, repeats and motion do not count. Alt
  // alone must not skip, since it is the first half of Alt+Enter, which switches full screen. The
  // wheel counts as a mouse button, while stick movement is ignored both as a raw axis and as the
  // action made from it.
  const Case cases[] = {
      {"key press", key(engine::Key::A, true), true},
      {"key release", key(engine::Key::A, false), false},
      {"key repeat", key(engine::Key::A, true, true), false},
      {"Alt alone", key(engine::Key::LALT, true), false},
      {"Alt+Enter", alt_enter, false},
      {"Enter", key(engine::Key::ENTER, true), true},
      {"mouse button press", of_type(InputEventType::MOUSE_BUTTON, true), true},
      {"mouse button release", of_type(InputEventType::MOUSE_BUTTON, false), false},
      {"mouse wheel", wheel, true},
      {"mouse motion", of_type(InputEventType::MOUSE_MOTION, true), false},
      {"gamepad button", of_type(InputEventType::GAMEPAD_BUTTON, true), true},
      {"gamepad stick", of_type(InputEventType::GAMEPAD_AXIS, true), false},
      {"stick action", action, false},
      {"touch", of_type(InputEventType::TOUCH, true), true},
      {"touch lifted", of_type(InputEventType::TOUCH, false), false},
      {"touch drag", of_type(InputEventType::TOUCH_DRAG, true), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A skipped intro stays done, so each case needs a fresh one.
    IntroManager* intro = add_intro();
    // Time runs on across the cases, so the target is relative to now.
    run_to(tree.time() + 0.1);
    // Dispatching changes the event, and the table is const, so a copy is sent.
    InputEvent ev = c.event;
    tree.dispatch_input(ev);
    EXPECT_EQ(intro->done(), c.skips);
    // remove_child() hands back ownership and reset() destroys the intro at once, so it cannot
    // receive the next case's event.
    tree.root()->remove_child(intro).reset();
    run_to(tree.time() + 0.6);  // any change asked for is over before the next case
  }
}

TEST_F(IntroTest, LeftAloneItAsksForTheMainPageOnceAtFifteenSeconds) {
  open_intro();
  run_to(14.95);
  EXPECT_FALSE(loader->busy());
  EXPECT_EQ(settings->game_scene, GameScene::INTRO);
  // Two frames of slack cover rounding in the summed time.
  run_to(15.0 + 2 * DT);
  EXPECT_TRUE(loader->busy());
  EXPECT_EQ(settings->game_scene, GameScene::MENU);
  EXPECT_EQ(settings->menu_state, MenuState::MAIN_MENU);
  // Under the fade a press still reaches the intro, which has asked already.
  InputEvent press = key(engine::Key::A, true);
  // This second request must be ignored; otherwise the menu would be built twice or the leave
  // traced twice.
  tree.dispatch_input(press);
  run_to(17.0);
  EXPECT_EQ(g_menus_built, 1);
  EXPECT_EQ(traced("intro_leave"), 1);
  // Once the fade is over the loader has replaced the intro, so the cast gives null.
  EXPECT_EQ(dynamic_cast<IntroManager*>(loader->current_scene()), nullptr);
}
