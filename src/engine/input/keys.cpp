// Names of keys and gamepad controls, for the input file and the input configuration.
#include "engine/input/keys.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {
// Translates between names and the numbers of keys and gamepad controls. Letters, digits and F
// keys are computed as offsets from the first key of their run, which needs enum values without
// gaps; other keys come from a table searched front to back. Gamepad names carry no number of
// their own: the position in the array becomes the enum value. Name lookups give nullopt for
// unknown names, while key_name has a fallback text.
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

struct NamedKey {
  std::string_view name;
  Key key;
};

// Order matters: key_name returns the first entry for a key, so "Enter" has to stand before
// "Return" and "LAlt" before "Alt". The size must equal the number of entries, since a spare one
// would have an empty name and match empty input.
constexpr std::array<NamedKey, 24> NAMED_KEYS{{
    {"Enter", Key::ENTER}, {"Return", Key::ENTER}, {"KP_Enter", Key::KP_ENTER},
    {"Escape", Key::ESCAPE}, {"Esc", Key::ESCAPE}, {"Backspace", Key::BACKSPACE},
    {"Tab", Key::TAB}, {"Space", Key::SPACE}, {"Right", Key::RIGHT}, {"Left", Key::LEFT},
    {"Down", Key::DOWN}, {"Up", Key::UP}, {"LCtrl", Key::LCTRL}, {"LShift", Key::LSHIFT},
    {"LAlt", Key::LALT}, {"Alt", Key::LALT}, {"LGui", Key::LGUI}, {"RCtrl", Key::RCTRL},
    {"RShift", Key::RSHIFT}, {"RAlt", Key::RALT}, {"RGui", Key::RGUI}, {"Ctrl", Key::LCTRL},
    {"Shift", Key::LSHIFT}, {"Gui", Key::LGUI},
}};

// Must follow the order of GamepadButton: "dpup" at index 11 becomes value 11, and a name inserted
// earlier would shift all that follow.
constexpr std::array<std::string_view, 15> BUTTON_NAMES{
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
    "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"};

constexpr std::array<std::string_view, 6> AXIS_NAMES{"leftx", "lefty", "rightx", "righty",
                                                     "lefttrigger", "righttrigger"};
}  // namespace

int keycode_for_us_layout(Key key) {
  int k = static_cast<int>(key);
  // Letters give the lower-case character, so Key::A becomes 'a'.
  if (key >= Key::A && key <= Key::Z) return 'a' + (k - static_cast<int>(Key::A));
  if (key >= Key::NUM_1 && key <= Key::NUM_9) return '1' + (k - static_cast<int>(Key::NUM_1));
  switch (key) {
    case Key::NUM_0: return '0';
    case Key::ENTER: return KEYCODE_RETURN;
    case Key::ESCAPE: return 27;
    case Key::BACKSPACE: return 8;
    case Key::TAB: return '\t';
    case Key::SPACE: return ' ';
    // Keys not handled above, KP_ENTER among them, give their own number combined with the mask.
    default: return k | KEYCODE_SCANCODE_MASK;
  }
}

std::optional<Key> key_from_name(std::string_view name) {
  if (name.size() == 1) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
    if (c >= '1' && c <= '9') return static_cast<Key>(static_cast<int>(Key::NUM_1) + (c - '1'));
    if (c == '0') return Key::NUM_0;
  }
  // Short names starting with F are settled here and never reach the table. "F12" gives 12 and is
  // accepted; "F0" and "F13" are refused.
  if ((name.size() == 2 || name.size() == 3) && (name[0] == 'F' || name[0] == 'f')) {
    int n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
      n = n * 10 + (name[i] - '0');
    }
    if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
    return std::nullopt;
  }
  for (const auto& nk : NAMED_KEYS)
    if (iequals(nk.name, name)) return nk.key;
  return std::nullopt;
}

std::string key_name(Key key) {
  int k = static_cast<int>(key);
  // The plain 4 here and 30 below must equal the values of Key::A and Key::NUM_1, or the names
  // come out shifted.
  if (key >= Key::A && key <= Key::Z) return std::string(1, static_cast<char>('A' + k - 4));
  if (key >= Key::NUM_1 && key <= Key::NUM_9) return std::string(1, static_cast<char>('1' + k - 30));
  if (key == Key::NUM_0) return "0";
  if (key >= Key::F1 && key <= Key::F12) return "F" + std::to_string(k - static_cast<int>(Key::F1) + 1);
  for (const auto& nk : NAMED_KEYS)
    if (nk.key == key) return std::string(nk.name);
  // This fallback is for display: key_from_name does not read it back.
  return "Key" + std::to_string(k);
}

std::optional<GamepadButton> gamepad_button_from_name(std::string_view name) {
  for (size_t i = 0; i < BUTTON_NAMES.size(); ++i)
    if (iequals(BUTTON_NAMES[i], name)) return static_cast<GamepadButton>(i);
  return std::nullopt;
}

std::optional<GamepadAxis> gamepad_axis_from_name(std::string_view name) {
  for (size_t i = 0; i < AXIS_NAMES.size(); ++i)
    if (iequals(AXIS_NAMES[i], name)) return static_cast<GamepadAxis>(i);
  return std::nullopt;
}

}  // namespace engine
