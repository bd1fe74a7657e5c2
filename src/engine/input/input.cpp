// Input: action edges by frame number, held sources per action, modifiers and pointer.
#include "engine/input/input.h"

namespace engine {

// Turns the event stream into action state by keeping, per action, the set of sources that hold it
// down. An action is held while that set is not empty, so with two bound keys down, letting go of
// one keeps it held. Presses and releases are stored as frame numbers and compared with the
// current one, so begin_frame has to run before the frame's events are fed, and no flags need
// clearing.
Input& Input::get() {
  static Input instance;
  return instance;
}

// Packs the event type from bit 40 up, the pad number into bits 32 to 39 and the code below, so
// button 3 on pads 0 and 1 counts as two sources.
int64_t Input::_source_of(const InputEvent& ev) {
  int64_t kind = static_cast<int64_t>(ev.type) << 40;
  int64_t dev = static_cast<int64_t>(ev.device & 0xff) << 32;
  switch (ev.type) {
    case InputEventType::KEY: return kind | static_cast<int64_t>(ev.key);
    case InputEventType::MOUSE_BUTTON: return kind | static_cast<int64_t>(ev.button);
    case InputEventType::GAMEPAD_BUTTON: return kind | dev | static_cast<int64_t>(ev.gamepad_button);
    case InputEventType::GAMEPAD_AXIS: return kind | dev | static_cast<int64_t>(ev.axis);
    case InputEventType::ACTION: return kind;
    default: return kind;
  }
}

void Input::feed(const InputEvent& ev) {
  switch (ev.type) {
    case InputEventType::KEY:
      if (ev.pressed) _keys.insert(static_cast<int>(ev.key));
      else _keys.erase(static_cast<int>(ev.key));
      break;
    case InputEventType::MOUSE_BUTTON:
      _mouse = ev.position;
      if (ev.pressed) _buttons.insert(static_cast<int>(ev.button));
      else _buttons.erase(static_cast<int>(ev.button));
      break;
    case InputEventType::MOUSE_MOTION: _mouse = ev.position; break;
    default: break;
  }
  // Key repeats stop here, before they can touch any action.
  if (ev.echo) return;
  for (const std::string& name : _map.actions()) {
    double strength = 0.0;
    bool down = false;
    if (!_map.event_matches(ev, name, &strength, &down)) continue;
    ActionState& st = _actions[name];
    bool was = !st.sources.empty();
    int64_t src = _source_of(ev);
    if (down) st.sources.insert(src);
    else st.sources.erase(src);
    bool now = !st.sources.empty();
    // Strengths are not kept per source, so a release while another source still holds the action
    // sets 1.0.
    st.strength = now ? (down ? strength : 1.0) : 0.0;
    if (now && !was) st.pressed_frame = _frame;
    if (!now && was) st.released_frame = _frame;
  }
}

void Input::release_all() {
  for (auto& [name, st] : _actions) {
    // Only held actions get a release edge. The real up event, if it comes later, finds the set
    // empty and makes no second one.
    if (!st.sources.empty()) st.released_frame = _frame;
    st.sources.clear();
    st.strength = 0.0;
  }
  _keys.clear();
  _buttons.clear();
}

void Input::reset() {
  _map = InputMap();
  _actions.clear();
  _keys.clear();
  _buttons.clear();
  _mouse = {};
}

const Input::ActionState* Input::_state(std::string_view action) const {
  auto it = _actions.find(std::string(action));
  return it == _actions.end() ? nullptr : &it->second;
}

bool Input::is_action_pressed(std::string_view action) const {
  const ActionState* st = _state(action);
  return st && !st->sources.empty();
}

bool Input::is_action_just_pressed(std::string_view action) const {
  const ActionState* st = _state(action);
  // Frame numbers in a new ActionState are 0 and _frame starts at 1, so an untouched action does
  // not match.
  return st && st->pressed_frame == _frame;  // a tap within one frame counts too
}

bool Input::is_action_just_released(std::string_view action) const {
  const ActionState* st = _state(action);
  return st && st->released_frame == _frame;
}

double Input::action_strength(std::string_view action) const {
  const ActionState* st = _state(action);
  return st ? st->strength : 0.0;
}

double Input::get_axis(std::string_view negative, std::string_view positive) const {
  return action_strength(positive) - action_strength(negative);
}

}  // namespace engine
