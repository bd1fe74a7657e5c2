// Parsing of harness input files.
#include "engine/input/input_script.h"

#include <algorithm>
#include <optional>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
// Turns lines of text into events sorted by time. load_input_script reads the whole file and
// passes it to parse_input_script, which splits each line into words and has parse_line fill in
// one TimedInput. The small parsers signal failure by their return value, and parse_line turns
// that into an error text. A bad line costs only itself: its message is collected and reading goes
// on, so a caller can receive events and errors together.
bool parse_number(const std::string& s, double& out) {
  // On empty text strtod leaves end at the terminator, which the last test would take for success.
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it cannot use, so text such as "1.5x" fails here.
  return end && *end == '\0';
}

// The pad of a gamepad line: a whole number from 0 to 255 (the input keeps pads apart by it).
bool parse_pad(const std::string& s, int& out) {
  // The number is read as a double and compared with its whole part, so "2.0" passes as 2 and
  // "1.5" fails. The range test comes first to keep the cast within int.
  double v;
  // (Written so that "nan" fails before the conversion, which would be undefined for it.)
  if (!parse_number(s, v) || !(v >= 0 && v <= 255) || v != static_cast<int>(v)) return false;
  out = static_cast<int>(v);
  return true;
}

// Parses "down"/"up" (and "move" where allowed).
bool parse_state(const std::string& s, bool allow_move, int& state) {
  // The codes are 1 for down, 0 for up and 2 for move; parse_line compares against these numbers.
  if (s == "down") state = 1;
  else if (s == "up") state = 0;
  else if (allow_move && s == "move") state = 2;
  else return false;
  return true;
}

std::optional<MouseButton> parse_button(const std::string& s) {
  // These names must match exactly, unlike key and gamepad names, which ignore case.
  if (s == "left" || s == "1") return MouseButton::LEFT;
  if (s == "middle" || s == "2") return MouseButton::MIDDLE;
  if (s == "right" || s == "3") return MouseButton::RIGHT;
  if (s == "wheelup" || s == "4") return MouseButton::WHEEL_UP;
  if (s == "wheeldown" || s == "5") return MouseButton::WHEEL_DOWN;
  return std::nullopt;
}

// Parses one line into an event; returns an error text or "".
std::string parse_line(const std::vector<std::string>& w, TimedInput& out) {
  if (w.size() < 2) return "expected '<seconds> <kind> ...'";
  if (!parse_number(w[0], out.time) || out.time < 0) return "bad time '" + w[0] + "'";
  const std::string& kind = w[1];
  InputEvent& ev = out.event;
  int state = 0;
  if (kind == "action") {
    // The word count is tested first, so w[3] is read only when it exists. The other kinds rely on
    // the same order.
    if (w.size() != 4 || !parse_state(w[3], false, state)) return "expected 'action NAME down|up'";
    ev.type = InputEventType::ACTION;
    ev.action = w[2];
    ev.pressed = state == 1;
    return "";
  }
  if (kind == "key") {
    if (w.size() != 4 || !parse_state(w[3], false, state)) return "expected 'key NAME down|up'";
    auto key = key_from_name(w[2]);
    if (!key) return "unknown key '" + w[2] + "'";
    ev.type = InputEventType::KEY;
    ev.key = *key;
    // Filled in along with the physical key so that logical bindings react to scripted keys too.
    ev.keycode = keycode_for_us_layout(*key);
    ev.pressed = state == 1;
    return "";
  }
  if (kind == "mouse" || kind == "touch") {
    bool mouse = kind == "mouse";
    size_t max_words = mouse ? 6 : 5;
    if (w.size() < 5 || w.size() > max_words) return "expected '" + kind + " X Y down|up|move" + (mouse ? " [BUTTON]'" : "'");
    double x, y;
    if (!parse_number(w[2], x) || !parse_number(w[3], y)) return "bad position";
    if (!parse_state(w[4], true, state)) return "expected down, up or move";
    ev.position = {x, y};
    if (mouse) {
      if (state == 2) {
        ev.type = InputEventType::MOUSE_MOTION;
      } else {
        ev.type = InputEventType::MOUSE_BUTTON;
        ev.pressed = state == 1;
        // Left is the default when the line names no button.
        ev.button = MouseButton::LEFT;
        if (w.size() == 6) {
          auto b = parse_button(w[5]);
          if (!b) return "unknown mouse button '" + w[5] + "'";
          ev.button = *b;
        }
      }
    } else {
      ev.type = state == 2 ? InputEventType::TOUCH_DRAG : InputEventType::TOUCH;
      ev.pressed = state == 1;
    }
    return "";
  }
  if (kind == "gamepad") {
    // parse_pad writes straight into ev.device, which stays 0 when the line has no pad word.
    if ((w.size() != 4 && w.size() != 5) || !parse_state(w[3], false, state) ||
        (w.size() == 5 && !parse_pad(w[4], ev.device)))
      return "expected 'gamepad BUTTON down|up [PAD]'";
    auto b = gamepad_button_from_name(w[2]);
    if (!b) return "unknown gamepad button '" + w[2] + "'";
    ev.type = InputEventType::GAMEPAD_BUTTON;
    ev.gamepad_button = *b;
    ev.pressed = state == 1;
    return "";
  }
  if (kind == "axis") {
    double v;
    if ((w.size() != 4 && w.size() != 5) || !parse_number(w[3], v) ||
        (w.size() == 5 && !parse_pad(w[4], ev.device)))
      return "expected 'axis AXIS VALUE [PAD]'";
    auto a = gamepad_axis_from_name(w[2]);
    if (!a) return "unknown gamepad axis '" + w[2] + "'";
    ev.type = InputEventType::GAMEPAD_AXIS;
    ev.axis = *a;
    // Values outside the range are accepted and limited: 1.5 becomes 1.0.
    ev.axis_value = std::clamp(v, -1.0, 1.0);
    return "";
  }
  return "unknown kind '" + kind + "'";
}
}  // namespace

InputScript parse_input_script(const std::string& text) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counts blank and comment lines too, so that messages give the line's real place in the text.
    ++number;
    // The word split would treat the '\r' of a CRLF file as blank anyway, but the error message
    // quotes the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    // Looks at the first word, so a '#' after leading blanks also starts a comment. The empty test
    // must come first, as w[0] would not exist.
    if (w.empty() || w[0][0] == '#') continue;
    TimedInput ti;
    std::string err = parse_line(w, ti);
    if (!err.empty()) {
      script.errors.push_back("input file line " + std::to_string(number) + ": " + err + ": '" + line + "'");
      continue;
    }
    script.events.push_back(ti);
  }
  // Stability matters for equal times: a down and an up both at 1.0 must stay in the order
  // written, or the key would end up held.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const TimedInput& a, const TimedInput& b) { return a.time < b.time; });
  return script;
}

InputScript load_input_script(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  // An unreadable file gives one error and no events, while an empty file gives neither.
  if (!f) {
    InputScript s;
    s.errors.push_back("cannot read input file '" + path + "'");
    return s;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return parse_input_script(ss.str());
}

}  // namespace engine
