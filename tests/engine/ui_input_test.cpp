// Input in the widget toolkit: the pointer reaching the right control (stop, pass, ignore,
// capture, hover), the focus (modes, neighbours, default navigation, next and previous, hidden
// branches), buttons (toggles, groups, keys, disabled, redraws) and the slider.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/render/screen_layer.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"

using namespace engine;

namespace {
// Counts the presses and pointer motions that no widget consumed.
struct Scene : Node {
  int unhandled = 0;
  Scene() : Node("Scene") {}
  void _unhandled_input(InputEvent& ev) override {
    if (ev.pressed || ev.type == InputEventType::MOUSE_MOTION) ++unhandled;
  }
};

class UiInput : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::get().reset();
    auto& map = Input::get().map();
    map.add_binding("ui_up", Binding::physical(Key::UP));
    map.add_binding("ui_down", Binding::physical(Key::DOWN));
    map.add_binding("ui_left", Binding::physical(Key::LEFT));
    map.add_binding("ui_right", Binding::physical(Key::RIGHT));
    map.add_binding("ui_up", Binding::pad_axis(GamepadAxis::LEFT_Y, -1));
    map.add_binding("ui_down", Binding::pad_axis(GamepadAxis::LEFT_Y, 1));
    map.add_binding("ui_accept", Binding::physical(Key::ENTER));
    map.add_binding("ui_focus_next", Binding::physical(Key::TAB));
    Gui::get().reset();
    Gui::install(tree);
    Gui::get().set_viewport_size({1000, 600});
    scene = tree.root()->add(std::make_unique<Scene>());
    layer = tree.root()->add(std::make_unique<ScreenLayer>(10));
    root = layer->add(std::make_unique<Control>("Root"));
    root->set_anchors_preset(LayoutPreset::FULL_RECT);
    root->set_mouse_filter(MouseFilter::IGNORE);
  }
  void TearDown() override {
    Gui::get().reset();
    Input::get().reset();
  }

  void send(InputEvent ev) {
    Input::get().feed(ev);
    tree.dispatch_input(ev);
  }
  void mouse(Vec2 p, InputEventType type, bool pressed = false, MouseButton b = MouseButton::LEFT) {
    InputEvent ev;
    ev.type = type;
    ev.position = p;
    ev.pressed = pressed;
    if (type == InputEventType::MOUSE_BUTTON) ev.button = b;
    send(ev);
  }
  void click(Vec2 p) {
    mouse(p, InputEventType::MOUSE_MOTION);
    mouse(p, InputEventType::MOUSE_BUTTON, true);
    mouse(p, InputEventType::MOUSE_BUTTON, false);
  }
  void key(Key k, bool pressed = true) {
    InputEvent ev;
    ev.type = InputEventType::KEY;
    ev.key = k;
    ev.pressed = pressed;
    send(ev);
  }
  void tap(Key k) {
    key(k, true);
    key(k, false);
  }
  Button* button(const char* name, Rect2 r, Control* parent = nullptr) {
    auto* b = (parent ? parent : root)->add(std::make_unique<Button>(name));
    b->set_rect(r);
    return b;
  }

  SceneTree tree;
  Scene* scene = nullptr;
  ScreenLayer* layer = nullptr;
  Control* root = nullptr;
};
}  // namespace

TEST_F(UiInput, ClicksReachTheButtonBeneathALabelAndNeverTheScene) {
  Button* b = button("B", {100, 100, 200, 80});
  auto* label = b->add(std::make_unique<Label>());
  label->set_rect({0, 0, 200, 80});  // labels ignore the pointer
  int pressed = 0, downs = 0, ups = 0;
  b->pressed.connect([&] { ++pressed; });
  b->button_down.connect([&] { ++downs; });
  b->button_up.connect([&] { ++ups; });
  click({150, 130});
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_TRUE(b->has_focus());  // a click gives the focus
  EXPECT_EQ(scene->unhandled, 0);
  click({600, 400});  // beside the button, on the root that ignores the pointer: the scene has it
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(scene->unhandled, 2);
}

TEST_F(UiInput, StopPassAndIgnoreDecideWhoSeesThePointer) {
  struct Recorder : Control {
    std::vector<std::string>* log;
    bool take = false;
    Recorder(const char* n, std::vector<std::string>* l) : Control(n), log(l) {}
    void _gui_input(InputEvent& ev) override {
      if (ev.type != InputEventType::MOUSE_BUTTON) return;
      log->push_back(name() + "@" + std::to_string(static_cast<int>(ev.position.x)));
      if (take) ev.accept();
    }
  };
  std::vector<std::string> log;
  auto* outer = root->add(std::make_unique<Recorder>("Outer", &log));
  outer->set_rect({100, 0, 400, 400});
  outer->set_mouse_filter(MouseFilter::PASS);
  auto* inner = outer->add(std::make_unique<Recorder>("Inner", &log));
  inner->set_rect({50, 0, 100, 100});
  inner->set_mouse_filter(MouseFilter::PASS);
  // PASS: the inner one sees it first in its own space, then its parent; nobody takes it.
  mouse({160, 10}, InputEventType::MOUSE_BUTTON, true);
  mouse({160, 10}, InputEventType::MOUSE_BUTTON, false);
  EXPECT_EQ(log, (std::vector<std::string>{"Inner@10", "Outer@60", "Inner@10", "Outer@60"}));
  EXPECT_EQ(scene->unhandled, 1);
  // Taken by the inner one: the parent never sees it.
  log.clear();
  inner->take = true;
  mouse({160, 10}, InputEventType::MOUSE_BUTTON, true);
  EXPECT_EQ(log, (std::vector<std::string>{"Inner@10"}));
  EXPECT_EQ(scene->unhandled, 1);
  mouse({160, 10}, InputEventType::MOUSE_BUTTON, false);
  // STOP: consumed even when not taken; IGNORE: as if it were not there.
  log.clear();
  inner->take = false;
  outer->set_mouse_filter(MouseFilter::STOP);
  inner->set_mouse_filter(MouseFilter::IGNORE);
  mouse({160, 10}, InputEventType::MOUSE_BUTTON, true);
  EXPECT_EQ(log, (std::vector<std::string>{"Outer@60"}));
  EXPECT_EQ(scene->unhandled, 1);
}

TEST_F(UiInput, AButtonKeepsThePointerItWasPressedWith) {
  Button* b = button("B", {0, 0, 100, 100});
  Button* other = button("Other", {200, 0, 100, 100});
  int pressed = 0, redraws = 0;
  b->pressed.connect([&] { ++pressed; });
  b->redraw_requested.connect([&] { ++redraws; });
  mouse({50, 50}, InputEventType::MOUSE_MOTION);
  EXPECT_TRUE(b->is_hovered());
  EXPECT_EQ(b->draw_mode(), DrawMode::HOVER);
  mouse({50, 50}, InputEventType::MOUSE_BUTTON, true);
  EXPECT_TRUE(b->is_held());
  EXPECT_EQ(b->draw_mode(), DrawMode::PRESSED);
  mouse({250, 50}, InputEventType::MOUSE_MOTION);  // dragged off: no longer held, no hover elsewhere
  EXPECT_FALSE(b->is_held());
  EXPECT_FALSE(other->is_hovered());
  mouse({250, 50}, InputEventType::MOUSE_BUTTON, false);
  EXPECT_EQ(pressed, 0);  // released outside
  EXPECT_TRUE(other->is_hovered());  // the hover comes back once the button lets go
  EXPECT_GE(redraws, 4);  // hover, focus, down, off it, up
}

TEST_F(UiInput, TogglesGroupsKeysAndDisabledButtons) {
  auto group = std::make_shared<ButtonGroup>();
  Button* a = button("A", {0, 0, 100, 50});
  Button* b = button("B", {0, 100, 100, 50});
  std::vector<std::string> log;
  for (Button* x : {a, b}) {
    x->set_toggle_mode(true);
    x->set_button_group(group);
    x->toggled.connect([x, &log](bool on) { log.push_back(x->name() + (on ? "+" : "-")); });
    x->pressed.connect([x, &log] { log.push_back(x->name() + "!"); });
  }
  click({50, 25});
  EXPECT_EQ(log, (std::vector<std::string>{"A+", "A!"}));
  click({50, 125});
  EXPECT_EQ(log, (std::vector<std::string>{"A+", "A!", "A-", "B+", "B!"}));
  EXPECT_EQ(group->pressed_button(), b);
  log.clear();
  click({50, 125});  // pressing the one that is on keeps it on, and it is still pressed
  EXPECT_EQ(log, (std::vector<std::string>{"B!"}));
  EXPECT_TRUE(b->is_pressed());
  log.clear();
  a->set_pressed_no_signal(true);  // no signal and no group: the caller keeps the group right
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(b->is_pressed());

  // ui_accept presses the focused button: down on the key, the action on its release.
  log.clear();
  a->grab_focus();
  key(Key::ENTER, true);
  EXPECT_TRUE(a->is_held());
  EXPECT_TRUE(log.empty());
  key(Key::ENTER, false);
  EXPECT_EQ(log, (std::vector<std::string>{"A!"}));
  EXPECT_EQ(scene->unhandled, 0);

  log.clear();
  a->set_disabled(true);
  EXPECT_EQ(a->draw_mode(), DrawMode::DISABLED);
  tap(Key::ENTER);
  click({50, 25});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(scene->unhandled, 1);  // the enter key went on to the scene; the click did not
}

TEST_F(UiInput, FocusModesAndHiddenBranches) {
  auto* page = root->add(std::make_unique<VBoxContainer>("Page"));
  page->set_rect({0, 0, 400, 400});
  Button* all = page->add(std::make_unique<Button>("All"));
  all->set_custom_minimum_size({100, 50});
  Button* by_click = page->add(std::make_unique<Button>("Click"));
  by_click->set_custom_minimum_size({100, 50});
  by_click->set_focus_mode(FocusMode::CLICK);
  Button* none = page->add(std::make_unique<Button>("None"));
  none->set_custom_minimum_size({100, 50});
  none->set_focus_mode(FocusMode::NONE);
  std::vector<std::string> log;
  for (Button* b : {all, by_click, none}) {
    b->focus_entered.connect([b, &log] { log.push_back(b->name() + " in"); });
    b->focus_exited.connect([b, &log] { log.push_back(b->name() + " out"); });
  }
  click(by_click->global_rect().center());
  EXPECT_TRUE(by_click->has_focus());
  click(none->global_rect().center());
  EXPECT_TRUE(by_click->has_focus());  // clicking what takes no focus leaves it where it was
  tap(Key::UP);
  EXPECT_TRUE(all->has_focus());
  tap(Key::DOWN);
  EXPECT_TRUE(all->has_focus());  // navigation skips controls that take the focus by click only
  EXPECT_EQ(log, (std::vector<std::string>{"Click in", "Click out", "All in"}));
  page->hide();  // a hidden page loses the focus at once
  EXPECT_EQ(Gui::get().focus_owner(), nullptr);
  EXPECT_EQ(log.back(), "All out");
  all->grab_focus();
  EXPECT_FALSE(all->has_focus());  // nor can a hidden control take it
  page->show();
  all->grab_focus();
  layer->set_visible(false);
  tap(Key::DOWN);  // a hidden layer hides its controls too
  EXPECT_EQ(Gui::get().focus_owner(), nullptr);
  EXPECT_EQ(scene->unhandled, 1);
}

TEST_F(UiInput, NeighboursNextAndPreviousAndNavigationByPosition) {
  // A grid of three by two buttons, 100 wide with gaps of 20.
  Button* g[6];
  for (int i = 0; i < 6; ++i)
    g[i] = button(("G" + std::to_string(i)).c_str(), {20.0 + 120 * (i % 3), 20.0 + 80 * (i / 3), 100, 60});
  Button* below = button("Below", {150, 300, 90, 60});
  g[0]->grab_focus();
  tap(Key::RIGHT);
  EXPECT_TRUE(g[1]->has_focus());
  tap(Key::DOWN);
  EXPECT_TRUE(g[4]->has_focus());
  tap(Key::DOWN);
  EXPECT_TRUE(below->has_focus());
  tap(Key::UP);
  EXPECT_TRUE(g[4]->has_focus());  // the one straight above
  tap(Key::LEFT);
  tap(Key::LEFT);
  EXPECT_TRUE(g[3]->has_focus());
  tap(Key::LEFT);
  EXPECT_TRUE(g[3]->has_focus());  // nothing further left
  EXPECT_EQ(scene->unhandled, 0);  // navigation keys belong to the focus

  // Own neighbours come first; one to a control that takes no focus is followed on from there.
  g[3]->set_focus_neighbor(Side::RIGHT, g[3]);
  tap(Key::RIGHT);
  EXPECT_TRUE(g[3]->has_focus());
  g[3]->set_focus_neighbor(Side::RIGHT, g[5]);
  g[5]->set_disabled(true);
  g[5]->set_focus_mode(FocusMode::NONE);
  g[5]->set_focus_neighbor(Side::RIGHT, g[0]);
  tap(Key::RIGHT);
  EXPECT_TRUE(g[0]->has_focus());

  // Tab goes through the tree order (skipping what cannot take the focus) and wraps around;
  // with Shift it goes back.
  std::vector<std::string> order;
  for (int i = 0; i < 7; ++i) {
    tap(Key::TAB);
    order.push_back(Gui::get().focus_owner()->name());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"G1", "G2", "G3", "G4", "Below", "G0", "G1"}));
  InputEvent back;
  back.type = InputEventType::KEY;
  back.key = Key::TAB;
  back.pressed = true;
  back.shift = true;
  send(back);
  EXPECT_TRUE(g[0]->has_focus());
  g[0]->set_focus_previous(below);
  send(back);
  EXPECT_TRUE(below->has_focus());
}

TEST_F(UiInput, AGamepadStickMovesTheFocusOncePerPush) {
  Button* top = button("Top", {0, 0, 100, 50});
  Button* mid = button("Mid", {0, 100, 100, 50});
  button("Bottom", {0, 200, 100, 50});
  top->grab_focus();
  InputEvent stick;
  stick.type = InputEventType::GAMEPAD_AXIS;
  stick.axis = GamepadAxis::LEFT_Y;
  for (double v : {0.2, 0.7, 0.8, 0.9, 0.6}) {  // one push past the dead zone, held
    stick.axis_value = v;
    send(stick);
  }
  EXPECT_TRUE(mid->has_focus());
  stick.axis_value = 0.0;
  send(stick);
  EXPECT_TRUE(mid->has_focus());
  EXPECT_EQ(scene->unhandled, 0);
}

TEST_F(UiInput, SliderDragsStepsAndHighlights) {
  auto* slider = root->add(std::make_unique<HSlider>());
  slider->set_range(0.0, 0.5, 0.01);
  slider->set_value_no_signal(0.25);
  slider->set_rect({100, 100, 530, 90});  // no handle: the whole width is the track
  std::vector<double> values;
  int starts = 0, ends = 0;
  slider->value_changed.connect([&](double v) { values.push_back(v); });
  slider->drag_started.connect([&] { ++starts; });
  slider->drag_ended.connect([&] { ++ends; });
  mouse({100 + 530 * 0.8, 150}, InputEventType::MOUSE_MOTION);
  EXPECT_TRUE(slider->is_highlighted());
  mouse({100 + 530 * 0.8, 150}, InputEventType::MOUSE_BUTTON, true);
  EXPECT_TRUE(slider->is_dragging());
  mouse({2000, 150}, InputEventType::MOUSE_MOTION);  // far beyond the end: the maximum
  mouse({2000, 150}, InputEventType::MOUSE_BUTTON, false);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_NEAR(values[0], 0.4, 1e-9);
  EXPECT_DOUBLE_EQ(values[1], 0.5);
  EXPECT_TRUE(slider->has_focus());
  tap(Key::RIGHT);  // already at the end: no change
  tap(Key::LEFT);
  tap(Key::LEFT);
  EXPECT_EQ(values.size(), 4u);
  EXPECT_NEAR(slider->value(), 0.48, 1e-9);
  tap(Key::DOWN);  // up and down still move the focus away (nowhere to go here)
  EXPECT_EQ(scene->unhandled, 0);
  slider->set_value(0.123);
  EXPECT_NEAR(slider->value(), 0.12, 1e-9);  // snapped to the step
}

TEST_F(UiInput, WheelStepsScrollWhatLiesUnderThePointer) {
  auto* scroll = root->add(std::make_unique<ScrollContainer>());
  auto* content = scroll->add(std::make_unique<Control>());
  content->set_custom_minimum_size({100, 2000});
  scroll->set_rect({500, 100, 300, 400});
  mouse({600, 200}, InputEventType::MOUSE_MOTION);
  // The window reports wheel steps without a position: they act where the pointer is.
  mouse({0, 0}, InputEventType::MOUSE_BUTTON, true, MouseButton::WHEEL_DOWN);
  mouse({0, 0}, InputEventType::MOUSE_BUTTON, false, MouseButton::WHEEL_DOWN);
  EXPECT_DOUBLE_EQ(scroll->scroll(), scroll->step());
  EXPECT_EQ(scene->unhandled, 0);
  EXPECT_FALSE(scroll->has_focus());  // the wheel gives no focus
  mouse({100, 100}, InputEventType::MOUSE_MOTION);  // away from it the scene gets the wheel
  mouse({0, 0}, InputEventType::MOUSE_BUTTON, true, MouseButton::WHEEL_DOWN);
  EXPECT_DOUBLE_EQ(scroll->scroll(), scroll->step());
  EXPECT_EQ(scene->unhandled, 2);
}

TEST_F(UiInput, WindowPixelsMapToTheLayersAndTouchesOnWidgetsStayThere) {
  Button* b = button("B", {200, 200, 100, 100});
  int pressed = 0;
  b->pressed.connect([&] { ++pressed; });
  Gui::get().set_window_scale({2, 2});  // a high-density screen: two drawn pixels per window pixel
  click({125, 125});
  EXPECT_EQ(pressed, 1);
  click({90, 90});
  EXPECT_EQ(pressed, 1);
  Gui::get().set_window_scale({1, 1});
  // A touch on the button stays with the widgets (its mouse copy presses it); elsewhere the
  // scene has it.
  int before = scene->unhandled;
  InputEvent touch;
  touch.type = InputEventType::TOUCH;
  touch.position = {250, 250};
  touch.pressed = true;
  send(touch);
  EXPECT_EQ(scene->unhandled, before);
  touch.position = {700, 500};
  send(touch);
  EXPECT_EQ(scene->unhandled, before + 1);
}
