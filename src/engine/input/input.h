// The input state: which actions are held, which were pressed or released this frame, axes,
// modifiers and the pointer.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/input/input_event.h"
#include "engine/input/input_map.h"

namespace engine {

/// Global input state, fed with every event before the event is dispatched.
class Input {
 public:
  /// The one input state.
  static Input& get();

  /// The action table.
  InputMap& map() { return _map; }
  const InputMap& map() const { return _map; }

  /// Starts a new frame: presses and releases fed after this belong to it.
  void begin_frame() { ++_frame; }
  /// Updates the state with an event.
  void feed(const InputEvent& event);
  /// Releases every held action, key and button (the window lost focus).
  void release_all();
  /// Forgets everything, bindings included (tests).
  void reset();

  /// Whether the action is held.
  bool is_action_pressed(std::string_view action) const;
  /// Whether the action was pressed during this frame.
  bool is_action_just_pressed(std::string_view action) const;
  /// Whether the action was released during this frame.
  bool is_action_just_released(std::string_view action) const;
  /// The action's strength, 0..1.
  double action_strength(std::string_view action) const;
  /// strength(positive) - strength(negative).
  double get_axis(std::string_view negative, std::string_view positive) const;
  /// Whether the physical key is held.
  bool is_key_pressed(Key key) const { return _keys.count(static_cast<int>(key)) != 0; }
  /// Whether either Alt key is held.
  bool is_alt_pressed() const { return is_key_pressed(Key::LALT) || is_key_pressed(Key::RALT); }
  /// Whether a mouse button is held.
  bool is_mouse_button_pressed(MouseButton b) const { return _buttons.count(static_cast<int>(b)) != 0; }
  /// The pointer position in window pixels.
  Vec2 mouse_position() const { return _mouse; }

 private:
  struct ActionState {
    std::set<int64_t> sources;
    double strength = 0.0;
    uint64_t pressed_frame = 0;
    uint64_t released_frame = 0;
  };
  static int64_t _source_of(const InputEvent& ev);
  const ActionState* _state(std::string_view action) const;

  InputMap _map;
  std::unordered_map<std::string, ActionState> _actions;
  std::set<int> _keys;
  std::set<int> _buttons;
  Vec2 _mouse;
  uint64_t _frame = 1;
};

}  // namespace engine
