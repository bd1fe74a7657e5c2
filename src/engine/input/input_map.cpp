// InputMap: bindings without doubles and matching events to actions.
#include "engine/input/input_map.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Stores actions in a hash table for lookup and their names in a vector, because the table keeps
// no order. Names enter both only through add_action, which keeps the two in step. event_matches
// tests one event against one action: the first binding that fits decides, and the outputs are
// written only on a match.
void InputMap::add_action(const std::string& action, double deadzone) {
  // An existing action keeps its deadzone and its place, which lets add_binding call this every
  // time.
  if (_actions.count(action)) return;
  _actions[action].deadzone = deadzone;
  _order.push_back(action);
}

bool InputMap::has_action(std::string_view action) const {
  return _actions.count(std::string(action)) != 0;
}

bool InputMap::add_binding(const std::string& action, const Binding& binding) {
  add_action(action);
  auto& list = _actions[action].bindings;
  if (std::find(list.begin(), list.end(), binding) != list.end()) return false;
  list.push_back(binding);
  return true;
}

void InputMap::clear_bindings(const std::string& action) {
  auto it = _actions.find(action);
  if (it != _actions.end()) it->second.bindings.clear();
}

const std::vector<Binding>& InputMap::bindings(std::string_view action) const {
  // Shared empty list, so the returned reference stays valid for unknown names.
  static const std::vector<Binding> none;
  auto it = _actions.find(std::string(action));
  return it == _actions.end() ? none : it->second.bindings;
}

bool InputMap::event_matches(const InputEvent& ev, std::string_view action, double* strength,
                             bool* pressed) const {
  auto it = _actions.find(std::string(action));
  if (it == _actions.end()) return false;
  // Action events skip the bindings, but the name must already be in the table.
  if (ev.type == InputEventType::ACTION) {
    if (ev.action != action) return false;
    if (strength) *strength = ev.pressed ? ev.strength : 0.0;
    if (pressed) *pressed = ev.pressed;
    return true;
  }
  for (const Binding& b : it->second.bindings) {
    // Negative means the binding does not fit. Zero is a real match: an axis back inside its
    // deadzone has to report a release.
    double s = -1.0;
    bool down = ev.pressed;
    switch (b.kind) {
      case Binding::Kind::KEY_PHYSICAL:
        if (ev.type == InputEventType::KEY && static_cast<int>(ev.key) == b.code) s = 1.0;
        break;
      case Binding::Kind::KEY_LOGICAL:
        if (ev.type == InputEventType::KEY && ev.keycode == b.code) s = 1.0;
        break;
      case Binding::Kind::MOUSE_BUTTON:
        if (ev.type == InputEventType::MOUSE_BUTTON && static_cast<int>(ev.button) == b.code) s = 1.0;
        break;
      case Binding::Kind::GAMEPAD_BUTTON:
        if (ev.type == InputEventType::GAMEPAD_BUTTON && static_cast<int>(ev.gamepad_button) == b.code)
          s = 1.0;
        break;
      case Binding::Kind::GAMEPAD_AXIS:
        if (ev.type == InputEventType::GAMEPAD_AXIS && static_cast<int>(ev.axis) == b.code) {
          double v = ev.axis_value * b.axis_sign;
          double dz = it->second.deadzone;
          // Rescales the range beyond the deadzone to 0..1: with a deadzone of 0.5, a value of
          // 0.75 gives 0.5. A push against axis_sign makes v negative and gives 0.
          s = v > dz ? std::min(1.0, (v - dz) / (1.0 - dz)) : 0.0;
          down = s > 0.0;
        }
        break;
    }
    if (s < 0.0) continue;
    if (strength) *strength = down ? s : 0.0;
    if (pressed) *pressed = down;
    return true;
  }
  return false;
}

}  // namespace engine
