// One input event as the platform delivers it: keys, mouse, touch, gamepad, or a named action.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/input/keys.h"

namespace engine {

/// What kind of input an event carries.
enum class InputEventType { KEY, MOUSE_BUTTON, MOUSE_MOTION, TOUCH, TOUCH_DRAG, GAMEPAD_BUTTON,
                            GAMEPAD_AXIS, ACTION };

/// An input event. Fields that do not belong to the event's type keep their defaults.
struct InputEvent {
  InputEventType type = InputEventType::KEY;
  /// Key, button, touch or action: down (true) or up (false).
  bool pressed = false;
  /// Key: a repeat generated while the key is held.
  bool echo = false;
  /// Key: physical position and logical meaning.
  Key key = Key::UNKNOWN;
  int keycode = 0;
  /// Modifier state at the time of the event (keys and mouse).
  bool alt = false;
  bool shift = false;
  bool ctrl = false;
  /// Mouse: the button of a button event.
  MouseButton button = MouseButton::NONE;
  /// Mouse and touch: position in window pixels, and the motion since the last event.
  Vec2 position;
  Vec2 relative;
  /// Touch: which finger.
  int touch_index = 0;
  /// Gamepad: which device, button or axis, and the axis value.
  int device = 0;
  GamepadButton gamepad_button = GamepadButton::INVALID;
  GamepadAxis axis = GamepadAxis::INVALID;
  double axis_value = 0.0;
  /// Action events: the action's name and strength.
  std::string action;
  double strength = 1.0;
  /// Set by the handler that consumed the event; later stages never see it.
  bool accepted = false;

  /// Marks the event as consumed.
  void accept() { accepted = true; }
  /// Whether this is a press (not a release, not a key repeat).
  bool is_press() const { return pressed && !echo; }
  /// Whether the event is a pointer event (mouse or touch).
  bool is_pointer() const {
    return type == InputEventType::MOUSE_BUTTON || type == InputEventType::MOUSE_MOTION ||
           type == InputEventType::TOUCH || type == InputEventType::TOUCH_DRAG;
  }
};

}  // namespace engine
