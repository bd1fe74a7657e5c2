// Actions and bindings, per-frame edges, axes, the Alt modifier, the input stages and input files.
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"

using namespace engine;

namespace {
// Fills in both the physical key and the code it has on a US layout, so physical and logical
// bindings can match the same event. echo marks a repeat from a key that is being held.
InputEvent key(Key k, bool down, bool echo = false) {
  InputEvent ev;
  ev.type = InputEventType::KEY;
  ev.key = k;
  ev.keycode = keycode_for_us_layout(k);
  ev.pressed = down;
  ev.echo = echo;
  return ev;
}

// All these tests work on the one Input that Input::get() returns. SetUp resets it before adding
// its bindings, so that keys held in one test don't carry over into the next.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    in.reset();
    in.map().add_binding("fire", Binding::physical(Key::SPACE));
    in.map().add_binding("fire", Binding::pad(GamepadButton::A));
    in.map().add_binding("aim_left", Binding::physical(Key::LEFT));
    in.map().add_binding("aim_right", Binding::physical(Key::RIGHT));
    // A second source for aim_right, bound to the positive direction of the stick; aim_left has
    // the key only.
    in.map().add_binding("aim_right", Binding::pad_axis(GamepadAxis::LEFT_X, 1));
  }
  Input& in = Input::get();
};
}  // namespace

TEST_F(InputTest, BindingsAreNotAddedTwice) {
  // The return value tells whether the binding was new; a duplicate is refused and the list stays
  // as it was.
  EXPECT_FALSE(in.map().add_binding("fire", Binding::physical(Key::SPACE)));
  EXPECT_TRUE(in.map().add_binding("fire", Binding::logical(KEYCODE_RETURN)));
  // Space and the pad button from SetUp, plus Return. An action nobody has defined gives an empty
  // list instead of failing.
  EXPECT_EQ(in.map().bindings("fire").size(), 3u);
  EXPECT_TRUE(in.map().bindings("missing").empty());
}

TEST_F(InputTest, EdgesBelongToTheFrameOfTheEvent) {
  in.begin_frame();
  in.feed(key(Key::SPACE, true));
  EXPECT_TRUE(in.is_action_pressed("fire"));
  EXPECT_TRUE(in.is_action_just_pressed("fire"));
  // begin_frame ends the edges but keeps what is held, so it has to come before the frame's events
  // are fed; called after them, it would wipe their edges.
  in.begin_frame();
  EXPECT_TRUE(in.is_action_pressed("fire"));
  EXPECT_FALSE(in.is_action_just_pressed("fire"));
  in.feed(key(Key::SPACE, true, true));  // a repeat is no new press
  EXPECT_FALSE(in.is_action_just_pressed("fire"));
  in.begin_frame();
  in.feed(key(Key::SPACE, false));
  EXPECT_TRUE(in.is_action_just_released("fire"));
  EXPECT_FALSE(in.is_action_pressed("fire"));
}

// Edges are recorded as events arrive. Comparing the held state between frames would miss this
// tap, because the key is up at both ends.
TEST_F(InputTest, ATapWithinOneFrameIsBothPressedAndReleased) {
  in.begin_frame();
  in.feed(key(Key::SPACE, true));
  in.feed(key(Key::SPACE, false));
  EXPECT_TRUE(in.is_action_just_pressed("fire"));
  EXPECT_TRUE(in.is_action_just_released("fire"));
  EXPECT_FALSE(in.is_action_pressed("fire"));
}

TEST_F(InputTest, TwoSourcesHoldOneAction) {
  InputEvent pad;
  pad.type = InputEventType::GAMEPAD_BUTTON;
  pad.gamepad_button = GamepadButton::A;
  pad.pressed = true;
  in.begin_frame();
  in.feed(key(Key::SPACE, true));
  in.feed(pad);
  // Sources are tracked one by one. If a release simply cleared the action, letting go of the key
  // would also drop the pad's hold.
  in.feed(key(Key::SPACE, false));
  EXPECT_TRUE(in.is_action_pressed("fire"));  // the pad still holds it
  pad.pressed = false;
  in.feed(pad);
  EXPECT_FALSE(in.is_action_pressed("fire"));
}

TEST_F(InputTest, AxisFromTwoActionsAndStickDeadzone) {
  in.begin_frame();
  in.feed(key(Key::LEFT, true));
  // The axis is the strength of the second action minus that of the first: 0 - 1 = -1.
  EXPECT_DOUBLE_EQ(in.get_axis("aim_left", "aim_right"), -1.0);
  // Released before the stick is tried; a key still held would pull the next result down to 0.5 -
  // 1 = -0.5.
  in.feed(key(Key::LEFT, false));
  InputEvent stick;
  stick.type = InputEventType::GAMEPAD_AXIS;
  stick.axis = GamepadAxis::LEFT_X;
  stick.axis_value = 0.75;  // halfway between the deadzone 0.5 and full
  in.feed(stick);
  // Strength is rescaled past the deadzone: (0.75 - 0.5) / (1 - 0.5) = 0.5.
  EXPECT_NEAR(in.get_axis("aim_left", "aim_right"), 0.5, 1e-9);
  stick.axis_value = 0.3;
  in.feed(stick);
  // Falling back inside the deadzone also lets go of the action that the reading of 0.75 was
  // holding.
  EXPECT_FALSE(in.is_action_pressed("aim_right"));
}

TEST_F(InputTest, AltModifierFollowsEitherAltKey) {
  in.begin_frame();
  EXPECT_FALSE(in.is_alt_pressed());
  in.feed(key(Key::RALT, true));
  EXPECT_TRUE(in.is_alt_pressed());
  in.feed(key(Key::RALT, false));
  in.feed(key(Key::LALT, true));
  EXPECT_TRUE(in.is_alt_pressed());
  // Drops the modifier without any key-up event having been fed.
  in.release_all();
  EXPECT_FALSE(in.is_alt_pressed());
}

TEST(InputStages, EarlyHandlersThenWidgetsThenNodesLastChildFirst) {
  SceneTree tree;
  std::vector<std::string> heard;
  struct Listener : Node {
    std::vector<std::string>* heard;
    bool consume;
    Listener(std::string n, std::vector<std::string>* h, bool c) : Node(n), heard(h), consume(c) {}
    // Accepting the event ends its way through the nodes. As the last child is asked first,
    // "second" takes it and "first" never hears it.
    void _unhandled_input(InputEvent& ev) override {
      heard->push_back(name());
      if (consume) ev.accept();
    }
  };
  tree.root()->add_child(std::make_unique<Listener>("first", &heard, false));
  tree.root()->add_child(std::make_unique<Listener>("second", &heard, true));
  bool gui_consumes = false;
  // Returning true stops the event before the widgets and nodes see it. Using alt as the answer
  // lets the test choose the outcome for each event.
  tree.add_early_input_handler([&](InputEvent& ev) {
    heard.push_back("early");
    return ev.alt;
  });
  tree.set_gui_input_handler([&](InputEvent&) {
    heard.push_back("gui");
    return gui_consumes;
  });
  InputEvent ev = key(Key::ENTER, true);
  tree.dispatch_input(ev);
  EXPECT_EQ(heard, (std::vector<std::string>{"early", "gui", "second"}));
  heard.clear();
  // Built anew for each dispatch, because the event is passed by reference and the last listener
  // has already accepted the old one.
  ev = key(Key::ENTER, true);
  ev.alt = true;
  tree.dispatch_input(ev);
  EXPECT_EQ(heard, (std::vector<std::string>{"early"}));
  heard.clear();
  // The handler captured this flag by reference, so it now consumes events without being set
  // again.
  gui_consumes = true;
  ev = key(Key::ENTER, true);
  tree.dispatch_input(ev);
  EXPECT_EQ(heard, (std::vector<std::string>{"early", "gui"}));
}

TEST(InputScript, ReadsEveryKindAndSortsByTime) {
  InputScript s = parse_input_script(
      "# a comment\n"
      "1.5 key Enter down\n"
      "0.5 action fire down\n"
      "2 mouse 100 200 down right\n"
      "2.1 mouse 110 205 move\n"
      "3 touch 50 60 up\n"
      "4 gamepad start down\n"
      "5 axis leftx -0.5\n"
      "\n");
  // The message is evaluated only when the check fails, that is, when there is an error to index.
  ASSERT_TRUE(s.errors.empty()) << s.errors[0];
  // Nine lines give seven events, as the comment and the blank line are skipped. The action at 0.5
  // stands second in the text but comes first after sorting.
  ASSERT_EQ(s.events.size(), 7u);
  EXPECT_EQ(s.events[0].event.type, InputEventType::ACTION);
  EXPECT_EQ(s.events[0].event.action, "fire");
  EXPECT_EQ(s.events[1].event.key, Key::ENTER);
  EXPECT_EQ(s.events[1].event.keycode, KEYCODE_RETURN);
  EXPECT_EQ(s.events[2].event.button, MouseButton::RIGHT);
  EXPECT_EQ(s.events[2].event.position, Vec2(100, 200));
  EXPECT_EQ(s.events[3].event.type, InputEventType::MOUSE_MOTION);
  EXPECT_EQ(s.events[4].event.type, InputEventType::TOUCH);
  EXPECT_FALSE(s.events[4].event.pressed);
  EXPECT_EQ(s.events[5].event.gamepad_button, GamepadButton::START);
  EXPECT_DOUBLE_EQ(s.events[6].event.axis_value, -0.5);
}

// Each case is wrong in one way. Several are wrong only in the optional last word, which shows
// that it is checked too: a pad given as nan, 256, 1.5 or -1 is refused rather than rounded or
// ignored.
TEST(InputScript, BadLinesAreNamedByNumber) {
  struct Case {
    const char* line;
    const char* says;
  };
  const Case cases[] = {
      {"x key Enter down", "bad time"},
      {"1 key Hyper down", "unknown key"},
      {"1 key Enter sideways", "expected 'key NAME down|up'"},
      {"1 jump", "unknown kind"},
      {"1 mouse 1 down", "expected 'mouse X Y"},
      {"1 gamepad z down", "unknown gamepad button"},
      {"1 mouse 1 2 down thumb", "unknown mouse button"},
      {"1 gamepad a down nan", "expected 'gamepad BUTTON down|up [PAD]'"},
      {"1 gamepad a down 256", "expected 'gamepad BUTTON down|up [PAD]'"},
      {"1 axis leftx 0.5 1.5", "expected 'axis AXIS VALUE [PAD]'"},
      {"1 axis leftx 0.5 -1", "expected 'axis AXIS VALUE [PAD]'"},
  };
  for (const Case& c : cases) {
    InputScript s = parse_input_script(std::string("0 key A down\n") + c.line + "\n");
    ASSERT_EQ(s.errors.size(), 1u) << c.line;
    EXPECT_NE(s.errors[0].find("line 2"), std::string::npos) << s.errors[0];
    EXPECT_NE(s.errors[0].find(c.says), std::string::npos) << s.errors[0];
  }
}

TEST(Keys, NamesRoundTrip) {
  for (Key k : {Key::A, Key::Z, Key::NUM_0, Key::ENTER, Key::KP_ENTER, Key::SPACE, Key::F11,
                Key::LEFT, Key::ESCAPE, Key::RALT})
    EXPECT_EQ(key_from_name(key_name(k)), k) << key_name(k);
  // Case doesn't matter here and a key may have a second name, so the way from name to key is
  // wider than the way back.
  EXPECT_EQ(key_from_name("return"), Key::ENTER);
  EXPECT_FALSE(key_from_name("F13").has_value());
}
