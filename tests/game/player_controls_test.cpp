// PlayerControls: charging by frames, the release rule, aiming by keys, stick and drag, locks,
// disabling and the arrow.
#include "game/player_controls.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "game/assets.h"
#include "engine/render/sprite.h"
#include "game/player.h"

using namespace game;

namespace {
// Stands in for the match as the host of the controls: it hands out the player whose turn it is
// and the scale, and notes the angle of each throw. `controls` has to be set before a throw,
// because fire() calls back into it.
struct FakeMatch : ControlsHost {
  Player* active = nullptr;
  double factor = 1.0;
  std::vector<double> fired;
  PlayerControls* controls = nullptr;
  Player* get_active_player() override { return active; }
  // Locks the controls from inside their own call, so a throw ends the turn; the tap test then
  // finds the arrow gone one frame later.
  void fire(double angle) override {
    fired.push_back(angle);
    controls->lock_controls();
  }
  double scaling_factor() const override { return factor; }
};

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Time moves by 1/60 s per frame() and not with the speed of the machine, so tests that count
    // frames up to a delay come out the same on each run.
    engine::Clock::use_virtual(true);
    auto& in = engine::Input::get();
    in.reset();
    in.map().add_binding("fire", engine::Binding::physical(engine::Key::SPACE));
    in.map().add_binding("aim_left", engine::Binding::physical(engine::Key::LEFT));
    in.map().add_binding("aim_right", engine::Binding::physical(engine::Key::RIGHT));
    // A second binding of the same action, so key and stick both turn right; just the positive
    // half of the axis is bound.
    in.map().add_binding("aim_right", engine::Binding::pad_axis(engine::GamepadAxis::LEFT_X, 1));
    assets = tree.root()->add(std::make_unique<Assets>());
    world = tree.root()->add(std::make_unique<engine::Node2D>("World"));
    auto p = Player::create("Cat", 0.09);
    p->set_position({-300, 0});
    player = world->add(std::move(p));
    controls = tree.root()->add(std::make_unique<PlayerControls>());
    match.active = player;
    match.controls = controls;
    controls->game = &match;
    controls->world = world;
  }
  void TearDown() override { engine::Clock::use_virtual(false); }

  // One frame: events first, then the frame pass, then the clock moves on.
  void frame(std::vector<engine::InputEvent> events = {}) {
    engine::Input::get().begin_frame();
    for (auto& ev : events) {
      // Each event reaches the input state as well as the nodes of the tree, and does so before
      // the frame pass, so a press already counts in its own frame.
      engine::Input::get().feed(ev);
      tree.dispatch_input(ev);
    }
    tree.process_frame(1.0 / 60);
    engine::Clock::advance(1.0 / 60);
  }
  static engine::InputEvent key(engine::Key k, bool down) {
    engine::InputEvent ev;
    ev.type = engine::InputEventType::KEY;
    ev.key = k;
    ev.pressed = down;
    return ev;
  }
  engine::SceneTree tree;
  // The tree owns these nodes; the pointers are set in SetUp and hold as long as the tree does.
  Assets* assets;
  engine::Node2D* world;
  Player* player;
  PlayerControls* controls;
  FakeMatch match;
};
}  // namespace

TEST_F(ControlsTest, ATapThrowsTwoFramesLaterWithASmallPower) {
  controls->unlock_and_reset();
  ASSERT_NE(controls->arrow(), nullptr);
  frame({key(engine::Key::SPACE, true), key(engine::Key::SPACE, false)});
  EXPECT_TRUE(controls->is_charging());
  frame();
  EXPECT_TRUE(match.fired.empty());
  frame();  // 0.033 s after the release
  ASSERT_EQ(match.fired.size(), 1u);
  // Charging goes on until the throw. Each frame turns p into (p + 1) * 1.002, so the three frames
  // give 1.002, 2.006 and 3.012.
  EXPECT_NEAR(controls->power(), 3.0, 0.1);
  EXPECT_FALSE(controls->is_charging());
  frame();
  EXPECT_EQ(controls->arrow(), nullptr);  // removed with the throw
}

TEST_F(ControlsTest, ChargeGrowsPerFrameToTheCap) {
  controls->unlock_and_reset();
  frame({key(engine::Key::SPACE, true)});
  for (int n = 1; n < 395; ++n) frame();
  // After n frames the same step adds up to 501 * (1.002^n - 1). The frame of the press counts
  // too, so this is n = 395, about 602.
  EXPECT_NEAR(controls->power(), 501 * (std::pow(1.002, 395) - 1), 1e-6);
  EXPECT_GT(controls->power(), 600.0);
  // These 153 frames make 548 in all, about 996.4; one more step would give 999.4 and is cut to
  // 999.
  for (int n = 395; n < 548; ++n) frame();
  EXPECT_LT(controls->power(), 999.0);
  frame();  // frame 549 reaches the cap
  EXPECT_DOUBLE_EQ(controls->power(), 999.0);
  // Holding on for another second at the cap does not throw; that waits for the release.
  for (int n = 0; n < 60; ++n) frame();
  frame({key(engine::Key::SPACE, false)});
  frame();
  frame();
  ASSERT_EQ(match.fired.size(), 1u);
  EXPECT_DOUBLE_EQ(controls->power(), 999.0);
}

TEST_F(ControlsTest, KeysAndStickTurnTheArrowWithinItsBounds) {
  controls->unlock_and_reset();
  frame({key(engine::Key::RIGHT, true)});
  // The frame of the press and 59 more make one second, at 15 degrees per second.
  for (int i = 1; i < 60; ++i) frame();
  EXPECT_NEAR(controls->angle(), 15.0, 1e-9);
  frame({key(engine::Key::RIGHT, false)});
  engine::InputEvent stick;
  stick.type = engine::InputEventType::GAMEPAD_AXIS;
  stick.axis = engine::GamepadAxis::LEFT_X;
  stick.axis_value = 0.75;  // strength 0.5 past the deadzone
  frame({stick});
  // Half the strength turns half as fast: 7.5 degrees in a second, on top of the 15 from the key.
  for (int i = 1; i < 60; ++i) frame();
  EXPECT_NEAR(controls->angle(), 22.5, 1e-9);
  controls->set_angle(500);
  EXPECT_DOUBLE_EQ(controls->angle(), 90.0);
  player->throwing_angle = -120;  // even a stored angle is clamped at the next turn
  controls->unlock_and_reset();
  EXPECT_DOUBLE_EQ(controls->angle(), -90.0);
}

TEST_F(ControlsTest, AltFireLockedFireAndSecondRelease) {
  controls->unlock_and_reset();
  // Alt comes first in the list, so it is already held when Space arrives and keeps the charge
  // from starting.
  frame({key(engine::Key::LALT, true), key(engine::Key::SPACE, true)});
  EXPECT_FALSE(controls->is_charging());
  frame({key(engine::Key::SPACE, false), key(engine::Key::LALT, false)});
  controls->lock_controls();
  controls->fire_start();
  EXPECT_FALSE(controls->is_charging());
  controls->unlock_and_reset();
  controls->fire_start();
  controls->fire_start();  // already charging: nothing
  controls->fire_end();
  frame();
  // One frame after the first release. Two frames later the first release is old enough to throw,
  // but the delay now counts from here, so the throw comes with the third.
  controls->fire_end();  // a second release postpones the throw
  frame();
  frame();
  EXPECT_TRUE(match.fired.empty());
  frame();
  EXPECT_EQ(match.fired.size(), 1u);
}

TEST_F(ControlsTest, DisabledFreezesAndEnablingTakesHalfASecond) {
  controls->unlock_and_reset();
  controls->fire_start();
  frame();
  double p = controls->power();
  controls->disable_controls();
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_DOUBLE_EQ(controls->power(), p);
  controls->enable_controls();
  // 29 frames are 0.483 s, just short of the half second; the two after them bring it to 0.517 s.
  for (int i = 0; i < 29; ++i) frame();
  EXPECT_FALSE(controls->is_enabled());
  frame();
  frame();
  EXPECT_TRUE(controls->is_enabled());
  // The charge begun before the pause was kept and goes on growing without a new press.
  EXPECT_GT(controls->power(), p);
}

TEST_F(ControlsTest, DragGrabsOnlyNearThePivotAndDoesNotJump) {
  controls->unlock_and_reset();
  engine::Vec2 pivot = controls->arrow()->position();
  EXPECT_EQ(pivot, player->get_throwable_position());
  // `kind` is 0 for a release, 1 for a press and 2 for a motion.
  auto mouse = [](engine::Vec2 p, int kind) {
    engine::InputEvent ev;
    ev.position = p;
    ev.button = engine::MouseButton::LEFT;
    ev.type = kind == 2 ? engine::InputEventType::MOUSE_MOTION : engine::InputEventType::MOUSE_BUTTON;
    ev.pressed = kind == 1;
    return ev;
  };
  // No renderer in this test: window positions are world positions.
  frame({mouse(pivot + engine::Vec2{0, -353}, 1)});
  EXPECT_FALSE(controls->is_dragging());  // beyond 352 px
  frame({mouse(pivot + engine::Vec2{0, -353}, 0)});
  frame({mouse(pivot + engine::Vec2{100, 0}, 1)});
  EXPECT_TRUE(controls->is_dragging());
  // Angle 0 points up while the pointer is to the right of the pivot. The drag turns the arrow by
  // how far the pointer moves round the pivot, not to where it is; otherwise the angle would be 90
  // already.
  EXPECT_NEAR(controls->angle(), 0.0, 1e-9);  // grabbing does not turn it
  frame({mouse(pivot + engine::Vec2{0, 100}, 2)});  // a quarter turn further
  EXPECT_NEAR(controls->angle(), 90.0, 1e-9);
  frame({mouse(pivot, 0)});
  EXPECT_FALSE(controls->is_dragging());
}

TEST_F(ControlsTest, TheArrowIsRedFromTheHandAndPointsUpAtZero) {
  match.factor = 0.75;
  controls->unlock_and_reset();
  engine::Node2D* arrow = controls->arrow();
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->z_index(), 650);
  EXPECT_EQ(arrow->modulate(), engine::Color(1.0, 0.1, 0.1, 0.75));
  // A rotation of 0 points right in world space, so the node is turned by the aiming angle minus
  // 90.
  EXPECT_NEAR(arrow->rotation_degrees(), -90.0, 1e-9);
  auto* image = dynamic_cast<engine::Sprite*>(arrow->child(0));
  ASSERT_NE(image, nullptr);
  // The width on screen follows the host's scaling factor: 320 * 0.75 = 240.
  EXPECT_NEAR(image->rect().size.x * image->scale().x, 320 * 0.75, 1e-6);
}
