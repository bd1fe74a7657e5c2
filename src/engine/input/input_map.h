// Actions and their bindings, and which actions an event belongs to.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

/// One way to trigger an action.
struct Binding {
  enum class Kind { KEY_PHYSICAL, KEY_LOGICAL, MOUSE_BUTTON, GAMEPAD_BUTTON, GAMEPAD_AXIS };
  Kind kind = Kind::KEY_PHYSICAL;
  /// Key (physical), key code (logical), mouse button, gamepad button or axis number.
  int code = 0;
  /// Gamepad axis: the direction that counts (-1 or +1).
  int axis_sign = 1;

  /// A binding to a key at its physical place.
  static Binding physical(Key k) { return {Kind::KEY_PHYSICAL, static_cast<int>(k), 1}; }
  /// A binding to a key by its meaning.
  static Binding logical(int keycode) { return {Kind::KEY_LOGICAL, keycode, 1}; }
  /// A binding to a mouse button.
  static Binding mouse(MouseButton b) { return {Kind::MOUSE_BUTTON, static_cast<int>(b), 1}; }
  /// A binding to a gamepad button.
  static Binding pad(GamepadButton b) { return {Kind::GAMEPAD_BUTTON, static_cast<int>(b), 1}; }
  /// A binding to one direction of a gamepad axis.
  static Binding pad_axis(GamepadAxis a, int sign) {
    return {Kind::GAMEPAD_AXIS, static_cast<int>(a), sign < 0 ? -1 : 1};
  }
  bool operator==(const Binding&) const = default;
};

/// The table of actions and bindings.
class InputMap {
 public:
  /// Adds an action (no effect when it exists); `deadzone` applies to axis bindings.
  void add_action(const std::string& action, double deadzone = 0.5);
  /// Whether the action exists.
  bool has_action(std::string_view action) const;
  /// Adds a binding unless the action already holds that very binding; creates the action if
  /// needed. Returns whether it was added.
  bool add_binding(const std::string& action, const Binding& binding);
  /// Removes every binding of an action.
  void clear_bindings(const std::string& action);
  /// The bindings of an action (empty when it does not exist).
  const std::vector<Binding>& bindings(std::string_view action) const;
  /// The names of all actions in the order they were added.
  const std::vector<std::string>& actions() const { return _order; }
  /// Whether the event triggers the action; `strength` gets 0..1 (axis events may be partial).
  bool event_matches(const InputEvent& event, std::string_view action, double* strength = nullptr,
                     bool* pressed = nullptr) const;

 private:
  struct Action {
    double deadzone = 0.5;
    std::vector<Binding> bindings;
  };
  std::unordered_map<std::string, Action> _actions;
  std::vector<std::string> _order;
};

}  // namespace engine
