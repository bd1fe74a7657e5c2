// Gui: routing pointer events to the control under the pointer (with capture and bubbling) and
// keys to the focus owner, hover and focus bookkeeping, and the installation into the program.
#include "engine/ui/gui.h"

#include <algorithm>
#include <array>

#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_layer.h"
#include "engine/ui/focus_navigation.h"
#include "engine/ui/text_ahead.h"

namespace engine {

namespace {
// Time after each frame for making the glyphs of labels not shown yet (a label at least).
constexpr double TEXT_AHEAD_SECONDS = 0.0005;
// The navigation actions a gamepad stick can press.
constexpr std::array<const char*, 4> STICK_ACTIONS{"ui_up", "ui_down", "ui_left", "ui_right"};

struct Hit {
  int level;
  int z;
  int order;
  Control* control;
};

// Gathers the controls of the visible screen layers in drawing order.
void collect(Node* node, int level, bool in_layer, int z, int& order, std::vector<Hit>& out) {
  if (auto* layer = node->as_screen_layer()) {
    if (!layer->visible()) return;
    level = layer->layer();
    in_layer = true;
    z = 0;
  } else if (auto* n2 = node->as_node_2d()) {
    if (!n2->visible()) return;
    z = n2->z_as_relative() ? z + n2->z_index() : n2->z_index();
    if (auto* c = dynamic_cast<Control*>(node); c && in_layer) out.push_back({level, z, order++, c});
  } else {
    z = 0;
  }
  for (const auto& child : node->children()) collect(child.get(), level, in_layer, z, order, out);
}

// Whether the control and its screen layers are all shown.
bool shown(const Control* c) {
  if (!c->is_inside_tree() || !c->is_visible_in_tree()) return false;
  for (const Node* n = c->parent(); n; n = n->parent())
    if (auto* layer = n->as_screen_layer(); layer && !layer->visible()) return false;
  return true;
}
}  // namespace

Gui& Gui::get() {
  static Gui gui;
  return gui;
}

void Gui::install(SceneTree& tree) {
  Gui& g = get();
  g._tree = &tree;
  g._tree_alive = tree.lifetime().watch();
  tree.set_gui_input_handler([&tree](InputEvent& ev) { return Gui::get().input(tree.root(), ev); });
}

void Gui::install(App& app) {
  install(app.tree());
  // Drawn before the frame: the layout follows a resized window in the same frame.
  auto follow_window = [&app] {
    Gui& g = get();
    Vec2 drawable = app.window().drawable_size(), win = app.window().size();
    // Screen layers may be laid out for a base size and scaled to the viewport.
    double k = ScreenLayer::content_scale(drawable);
    if (drawable.x > 0 && drawable.y > 0) g.set_viewport_size(ScreenLayer::layer_size(drawable));
    if (win.x > 0 && win.y > 0 && drawable.x > 0)
      g.set_window_scale({drawable.x / win.x / k, drawable.y / win.y / k});
    g.check_focus();
  };
  follow_window();
  app.add_draw_step(follow_window);
  // Glyphs for text not shown yet are made after a drawn frame, like textures sent ahead
  // (headless runs that draw nothing, whole matches simulated, make none).
  app.loop().add_after_frame([&app](double) {
    Renderer* r = Renderer::get();
    if (r && r->drew_last_frame() && TextAhead::waiting() > 0)
      TextAhead::run(TEXT_AHEAD_SECONDS, app.window().drawable_size());
  });
}

Node* Gui::_root() const { return _tree && !_tree_alive.expired() ? _tree->root() : nullptr; }

void Gui::set_viewport_size(Vec2 size) {
  if (size == _viewport) return;
  _viewport = size;
  // Top-level controls (whose parent is no control) follow the viewport with their anchors.
  std::vector<Node*> stack;
  if (Node* root = _root()) stack.push_back(root);
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (auto* c = dynamic_cast<Control*>(n)) {
      c->apply_anchors();
      continue;
    }
    for (const auto& child : n->children()) stack.push_back(child.get());
  }
}

void Gui::reset() {
  _focus = nullptr;
  _hover = nullptr;
  _capture = nullptr;
  _buttons_down = 0;
  _pointer = {};
  _axis_held.clear();
  _tree = nullptr;
  _tree_alive.reset();
  _viewport = {1280, 720};
  _window_scale = {1, 1};
}

void Gui::check_focus() {
  Control* f = _focus.get();
  if (f && !shown(f)) _set_focus(nullptr);
  if (!f && _focus) _focus = nullptr;
}

void Gui::_set_focus(Control* c) {
  Control* old = _focus.get();
  if (old == c) return;
  _focus = c;
  if (old) {
    old->_focus_changed();
    old->focus_exited.emit();
  }
  if (c && _focus.get() == c) {
    c->_focus_changed();
    c->focus_entered.emit();
  }
}

void Gui::_set_hover(Control* c) {
  Control* old = _hover.get();
  if (old == c) return;
  _hover = c;
  if (old) {
    old->_hover_changed();
    old->mouse_exited.emit();
  }
  if (c) {
    c->_hover_changed();
    c->mouse_entered.emit();
  }
}

void Gui::_forget(Control* c) {
  if (_focus.get() == c) _set_focus(nullptr);
  if (_hover.get() == c) _hover = nullptr;
  if (_capture.get() == c) {
    _capture = nullptr;
    _buttons_down = 0;
  }
}

Control* Gui::_control_at(Node* root, Vec2 point) const {
  std::vector<Hit> hits;
  int order = 0;
  collect(root, 0, false, 0, order, hits);
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.level != b.level) return a.level > b.level;
    if (a.z != b.z) return a.z > b.z;
    return a.order > b.order;
  });
  for (const Hit& h : hits)
    if (h.control->mouse_filter() != MouseFilter::IGNORE && h.control->has_global_point(point))
      return h.control;
  return nullptr;
}

bool Gui::_deliver_pointer(Control* target, InputEvent& ev, bool bubble_past_stop) {
  // From the target up through its parents, skipping those that ignore the pointer, until one
  // takes the event or stops it. Wheel steps go on past controls that stop but do not take
  // them, so a scroll area scrolls wherever the pointer is over its content.
  Vec2 point = ev.position;
  bool stopped = false;
  for (Control* c = target; c; c = c->parent_control()) {
    if (c->mouse_filter() == MouseFilter::IGNORE) continue;
    InputEvent local = ev;
    local.position = c->to_local(point);
    local.accepted = false;
    c->_gui_input(local);
    if (local.accepted) return true;
    if (c->mouse_filter() == MouseFilter::STOP) {
      if (!bubble_past_stop) return true;
      stopped = true;
    }
  }
  return stopped;
}

bool Gui::_pointer_input(Node* root, InputEvent& ev) {
  if (ev.type == InputEventType::TOUCH || ev.type == InputEventType::TOUCH_DRAG) {
    // The first finger also arrives as the mouse: the widgets act on that. A touch is only kept
    // from the scene when it lands on a control that stops the pointer.
    Vec2 p = ev.position * _window_scale;
    for (Control* c = _control_at(root, p); c; c = c->parent_control())
      if (c->mouse_filter() == MouseFilter::STOP) return true;
    return false;
  }
  InputEvent e = ev;
  e.position = ev.position * _window_scale;
  e.relative = ev.relative * _window_scale;
  bool wheel = ev.type == InputEventType::MOUSE_BUTTON &&
               (ev.button == MouseButton::WHEEL_UP || ev.button == MouseButton::WHEEL_DOWN);
  if (!wheel) _pointer = e.position;
  if (ev.type == InputEventType::MOUSE_MOTION) {
    if (Control* cap = _capture.get()) {
      // A drag belongs to the widget it started on, wherever the pointer goes.
      _set_hover(cap->has_global_point(e.position) ? cap : nullptr);
      return _deliver_pointer(cap, e, false);
    }
    Control* target = _control_at(root, e.position);
    _set_hover(target);
    return target && _deliver_pointer(target, e, false);
  }
  if (wheel) {
    // Wheel steps come without a position of their own: they act where the pointer last was.
    e.position = _pointer;
    Control* target = _control_at(root, e.position);
    return target && _deliver_pointer(target, e, true);
  }
  Control* target = _capture.get();
  if (ev.pressed) {
    if (!target) {
      target = _control_at(root, e.position);
      if (target && target->focus_mode() != FocusMode::NONE) target->grab_focus();
      _capture = target;
    }
    ++_buttons_down;
  } else {
    if (!target) target = _control_at(root, e.position);
    _buttons_down = std::max(0, _buttons_down - 1);
  }
  bool consumed = target && _deliver_pointer(target, e, false);
  if (!ev.pressed && _buttons_down == 0 && _capture) {
    _capture = nullptr;
    _set_hover(_control_at(root, e.position));
  }
  return consumed;
}

bool Gui::_action_pressed(const InputEvent& ev, const std::string& action) {
  bool pressed = false;
  return Input::get().map().event_matches(ev, action, nullptr, &pressed) && pressed;
}

bool Gui::_focus_input(InputEvent& ev) {
  check_focus();
  if (ev.type == InputEventType::GAMEPAD_AXIS) {
    // A stick crossing its dead zone presses a navigation action once, like a key.
    bool matched = false, consumed = false;
    for (const char* action : STICK_ACTIONS) {
      bool pressed = false;
      if (!Input::get().map().event_matches(ev, action, nullptr, &pressed)) continue;
      matched = true;
      bool& held = _axis_held[action];
      if (pressed == held) continue;
      held = pressed;
      InputEvent press;
      press.type = InputEventType::ACTION;
      press.action = action;
      press.pressed = pressed;
      press.device = ev.device;
      consumed = _focus_input(press) || consumed;
    }
    return consumed || (matched && _focus);
  }
  Control* f = _focus.get();
  if (!f) return false;
  f->_gui_input(ev);
  if (ev.accepted) return true;
  return _navigate(ev);
}

bool Gui::_navigate(InputEvent& ev) {
  Control* f = _focus.get();
  Control* to = nullptr;
  if (_action_pressed(ev, "ui_up")) to = FocusNavigation::neighbor(f, Side::TOP);
  else if (_action_pressed(ev, "ui_down")) to = FocusNavigation::neighbor(f, Side::BOTTOM);
  else if (_action_pressed(ev, "ui_left")) to = FocusNavigation::neighbor(f, Side::LEFT);
  else if (_action_pressed(ev, "ui_right")) to = FocusNavigation::neighbor(f, Side::RIGHT);
  else if (_action_pressed(ev, "ui_focus_prev")) to = FocusNavigation::next_in_order(f, false);
  else if (_action_pressed(ev, "ui_focus_next")) to = FocusNavigation::next_in_order(f, !ev.shift);
  else return false;
  if (to && to != f) to->grab_focus();
  return true;
}

bool Gui::input(Node* root, InputEvent& ev) {
  if (!root) return false;
  if (ev.is_pointer()) return _pointer_input(root, ev);
  return _focus_input(ev);
}

}  // namespace engine
