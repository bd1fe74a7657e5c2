// Button: pressing, toggling, the exclusive group and the drawing states.
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/input/input.h"

namespace engine {

namespace {
// The look of a button that has not been styled: plain rounded boxes.
const std::array<std::shared_ptr<StyleBox>, 6>& default_styles() {
  // Built once and shared: each button copies the pointers, so set_style on one button replaces
  // its own slot and leaves the others alone. set_style indexes the array by the value of
  // ButtonStyle, so the order here has to follow that enum.
  static const std::array<std::shared_ptr<StyleBox>, 6> styles{
      std::make_shared<StyleBoxFlat>(Color(0.22, 0.22, 0.25, 0.9), 6.0),
      std::make_shared<StyleBoxFlat>(Color(0.3, 0.3, 0.34, 0.9), 6.0),
      std::make_shared<StyleBoxFlat>(Color(0.12, 0.12, 0.14, 0.9), 6.0),
      std::make_shared<StyleBoxFlat>(Color(0.16, 0.16, 0.18, 0.9), 6.0),
      std::make_shared<StyleBoxFlat>(Color(1.0, 1.0, 1.0, 0.12), 6.0),
      std::make_shared<StyleBoxFlat>(Color(0.22, 0.22, 0.25, 0.45), 6.0),
  };
  return styles;
}

bool is_action(const InputEvent& ev, const char* action, bool& pressed) {
  return Input::get().map().event_matches(ev, action, nullptr, &pressed);
}
}  // namespace

Button::Button(std::string name) : Control(std::move(name)), _styles(default_styles()) {
  set_focus_mode(FocusMode::ALL);
}

Button::~Button() {
  // The group lists its buttons by plain pointer, so a button has to leave it before it is gone.
  if (_group) _group->_remove(this);
}

void Button::set_toggle_mode(bool on) {
  _toggle = on;
  // A button that cannot toggle is never left on; this clears the state without emitting
  // `toggled`.
  if (!on) _on = false;
  queue_redraw();
}

void Button::set_pressed(bool on) {
  // Setting the state it already has does nothing, so buttons of the group that are off emit no
  // signal when another is turned on.
  if (!_toggle || on == _on) return;
  _on = on;
  // The others are turned off first, so their `toggled(false)` comes before this button's
  // `toggled(true)`. Those calls pass false and so do not walk the group again.
  if (on && _group)
    for (Button* other : _group->buttons())
      if (other != this) other->set_pressed(false);
  queue_redraw();
  toggled.emit(on);
}

// Leaves the rest of the group as it is, too: turning a button on here does not turn the others
// off.
void Button::set_pressed_no_signal(bool on) {
  if (!_toggle || on == _on) return;
  _on = on;
  queue_redraw();
}

void Button::set_disabled(bool disabled) {
  if (disabled == _disabled) return;
  _disabled = disabled;
  // With the attempt forgotten, a release that arrives after the button is enabled again activates
  // nothing.
  if (disabled) _press_attempt = false;
  queue_redraw();
}

void Button::set_flat(bool flat) {
  _flat = flat;
  queue_redraw();
}

void Button::set_button_group(std::shared_ptr<ButtonGroup> group) {
  if (_group) _group->_remove(this);
  _group = std::move(group);
  if (_group) _group->_add(this);
}

void Button::set_style(ButtonStyle slot, std::shared_ptr<StyleBox> style) {
  _styles[static_cast<int>(slot)] = std::move(style);
  queue_redraw();
}

DrawMode Button::draw_mode() const {
  if (_disabled) return DrawMode::DISABLED;
  if (is_held()) return DrawMode::PRESSED;
  // The hover look is withheld while a press is under way; the toggle state then picks the look.
  if (is_hovered() && !_press_attempt) return _on ? DrawMode::HOVER_PRESSED : DrawMode::HOVER;
  return _on ? DrawMode::PRESSED : DrawMode::NORMAL;
}

void Button::_press_start(bool by_key) {
  _press_attempt = true;
  _inside = true;
  _by_key = by_key;
  queue_redraw();
  button_down.emit();
}

void Button::_press_end(bool activate) {
  _press_attempt = false;
  queue_redraw();
  button_up.emit();
  // `_disabled` is read after `button_up` because a handler of that signal may have disabled the
  // button. On activation `toggled` comes before `pressed`, so handlers of `pressed` see the new
  // state; pressing the group's lit button again emits `pressed` alone.
  if (!activate || _disabled) return;
  // In a group the button that is on stays on when pressed again.
  if (_toggle && !(_group && _on)) set_pressed(!_on);
  pressed.emit();
}

void Button::_gui_input(InputEvent& ev) {
  if (_disabled) return;
  if (ev.type == InputEventType::MOUSE_BUTTON && ev.button == MouseButton::LEFT) {
    // A release outside the button still ends the press with `button_up`, but `_inside` is false
    // then and nothing is activated. `_by_key` keeps a mouse release from ending a press begun by
    // key.
    if (ev.pressed && !_press_attempt) _press_start(false);
    else if (!ev.pressed && _press_attempt && !_by_key) _press_end(_inside);
    ev.accept();
    return;
  }
  if (ev.type == InputEventType::MOUSE_MOTION) {
    if (_press_attempt && !_by_key) {
      bool inside = Rect2(Vec2(), size()).has_point(ev.position);
      if (inside != _inside) {
        _inside = inside;
        queue_redraw();
      }
    }
    return;
  }
  bool down = false;
  if (ev.is_pointer() || !is_action(ev, "ui_accept", down)) return;
  // Repeats never begin a press, so a key already held down when the focus arrives here does not
  // activate the button.
  if (down && !ev.echo && !_press_attempt) {
    _press_start(true);
    ev.accept();
  } else if (!down && _press_attempt && _by_key) {
    _press_end(true);
    ev.accept();
  } else if (down) {
    ev.accept();  // a repeat of the held key
  }
}

void Button::_focus_changed() {
  // A key press in progress is dropped when the focus leaves.
  if (!has_focus() && _press_attempt && _by_key) {
    // Ends the press without _press_end, so `button_up` is emitted but nothing is activated. A
    // mouse press goes on without the focus.
    _press_attempt = false;
    button_up.emit();
  }
  queue_redraw();
}

void Button::draw(Canvas& canvas) {
  Rect2 r(Vec2(), size());
  if (!_flat) {
    ButtonStyle slot = ButtonStyle::NORMAL;
    switch (draw_mode()) {
      case DrawMode::NORMAL: slot = ButtonStyle::NORMAL; break;
      case DrawMode::HOVER: slot = ButtonStyle::HOVER; break;
      case DrawMode::PRESSED: slot = ButtonStyle::PRESSED; break;
      case DrawMode::HOVER_PRESSED: slot = ButtonStyle::HOVER_PRESSED; break;
      case DrawMode::DISABLED: slot = ButtonStyle::DISABLED; break;
    }
    if (const auto& s = style(slot)) s->draw(canvas, r);
  }
  // The focus box goes over the state's box and is drawn for flat buttons too; a slot set to null
  // draws nothing.
  if (has_focus())
    if (const auto& s = style(ButtonStyle::FOCUS)) s->draw(canvas, r);
}

}  // namespace engine

