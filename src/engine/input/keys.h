// Key, mouse-button and gamepad identifiers. Physical keys use USB HID usage numbers (the place
// of the key on a US keyboard); logical key codes are the character, or the physical number with
// KEYCODE_SCANCODE_MASK for keys without a character.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A physical key position (USB HID usage numbers).
enum class Key : int {
  UNKNOWN = 0,
  A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  NUM_1 = 30, NUM_2, NUM_3, NUM_4, NUM_5, NUM_6, NUM_7, NUM_8, NUM_9, NUM_0,
  ENTER = 40, ESCAPE = 41, BACKSPACE = 42, TAB = 43, SPACE = 44,
  F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  RIGHT = 79, LEFT = 80, DOWN = 81, UP = 82,
  KP_ENTER = 88,
  LCTRL = 224, LSHIFT = 225, LALT = 226, LGUI = 227, RCTRL = 228, RSHIFT = 229, RALT = 230,
  RGUI = 231,
};

/// Marks a logical key code that has no character.
constexpr int KEYCODE_SCANCODE_MASK = 1 << 30;

/// The logical key code that a physical key has on a US layout.
int keycode_for_us_layout(Key key);
/// The logical code of Enter (the character carriage return).
constexpr int KEYCODE_RETURN = '\r';
/// The logical code of keypad Enter.
constexpr int KEYCODE_KP_ENTER = static_cast<int>(Key::KP_ENTER) | KEYCODE_SCANCODE_MASK;

/// Looks a key up by its name ("A", "Enter", "KP_Enter", "Space", "Escape", "Left", "F11", ...),
/// ignoring letter case.
std::optional<Key> key_from_name(std::string_view name);
/// The name of a key (as key_from_name accepts it).
std::string key_name(Key key);

/// Mouse buttons.
enum class MouseButton : int { NONE = 0, LEFT = 1, MIDDLE = 2, RIGHT = 3, WHEEL_UP = 4, WHEEL_DOWN = 5 };

/// Gamepad buttons (standard controller layout).
enum class GamepadButton : int {
  INVALID = -1, A = 0, B, X, Y, BACK, GUIDE, START, LEFT_STICK, RIGHT_STICK, LEFT_SHOULDER,
  RIGHT_SHOULDER, DPAD_UP, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT,
};

/// Gamepad axes; values run from -1 to 1 (triggers 0 to 1).
enum class GamepadAxis : int { INVALID = -1, LEFT_X = 0, LEFT_Y, RIGHT_X, RIGHT_Y, TRIGGER_LEFT, TRIGGER_RIGHT };

/// Looks a gamepad button up by name ("a", "b", "start", "dpup", ...), ignoring case.
std::optional<GamepadButton> gamepad_button_from_name(std::string_view name);
/// Looks a gamepad axis up by name ("leftx", "lefty", "rightx", "righty", "lefttrigger",
/// "righttrigger"), ignoring case.
std::optional<GamepadAxis> gamepad_axis_from_name(std::string_view name);

}  // namespace engine
