// Gui: the widget stage of the input pipeline. It finds the control under the pointer on the
// screen layers, keeps the hover, the pointer capture and the keyboard focus, hands events to
// the focused or hovered control first, and moves the focus with the ui_* actions.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/math.h"
#include "engine/ui/control.h"

namespace engine {

class App;
class Node;
class SceneTree;

/// The program's widget input and focus state.
class Gui {
 public:
  /// The one Gui.
  static Gui& get();
  /// Makes the Gui the widget stage of a tree's input pipeline.
  static void install(SceneTree& tree);
  /// As install(tree) for the app's tree; also follows the window's size, its pixel density and
  /// the screen layers' content scale.
  static void install(App& app);

  /// The size of the screen layers' space in pixels (the viewport, divided by the layers'
  /// content scale when they are laid out for a base size).
  Vec2 viewport_size() const { return _viewport; }
  /// Sets the viewport size; top-level controls follow their anchors.
  void set_viewport_size(Vec2 size);
  /// How many layer pixels make one window pixel (pointer positions are window pixels).
  void set_window_scale(Vec2 scale) { _window_scale = scale; }

  /// Handles one event for the controls under `root`; true when a control consumed it.
  bool input(Node* root, InputEvent& event);

  /// The control with the keyboard focus, or null.
  Control* focus_owner() const { return _focus.get(); }
  /// The control under the pointer, or null.
  Control* hovered() const { return _hover.get(); }
  /// Takes the focus away from a control that is hidden or left its tree.
  void check_focus();
  /// Forgets focus, hover and capture, and the tree (tests).
  void reset();

  // For Control.
  void _set_focus(Control* c);
  void _forget(Control* c);

 private:
  Gui() = default;
  Node* _root() const;
  Control* _control_at(Node* root, Vec2 point) const;
  bool _pointer_input(Node* root, InputEvent& event);
  bool _deliver_pointer(Control* target, InputEvent& event, bool bubble_past_stop);
  void _set_hover(Control* c);
  bool _focus_input(InputEvent& event);
  bool _navigate(InputEvent& event);
  bool _action_pressed(const InputEvent& event, const std::string& action);

  Vec2 _viewport{1280, 720};
  Vec2 _window_scale{1, 1};
  SceneTree* _tree = nullptr;
  std::weak_ptr<const int> _tree_alive;
  Handle<Control> _focus;
  Handle<Control> _hover;
  Handle<Control> _capture;
  int _buttons_down = 0;
  Vec2 _pointer;  // the last pointer position, in the layers' space
  std::map<std::string, bool> _axis_held;  // navigation actions held by a gamepad stick
};

}  // namespace engine
