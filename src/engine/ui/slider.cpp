// HSlider: value snapping, pointer and key input, and drawing the track, fill and handle.
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
bool pressed_action(const InputEvent& ev, const char* action) {
  bool down = false;
  // A release can match the action too, so the match alone isn't enough: down must also be true.
  return Input::get().map().event_matches(ev, action, nullptr, &down) && down;
}

Vec2 texture_size(const std::shared_ptr<Texture>& t) { return t ? t->size() : Vec2(); }
}  // namespace

HSlider::HSlider(std::string name) : Control(std::move(name)) { set_focus_mode(FocusMode::ALL); }

void HSlider::set_range(double min, double max, double step) {
  _min = min;
  // A max below min collapses the range to min, which keeps the bounds valid for std::clamp in
  // _snap.
  _max = std::max(min, max);
  _step = std::max(0.0, step);
  // The stored value is fitted to the new range silently: value_changed isn't emitted even if it
  // moves.
  set_value_no_signal(_value);
}

double HSlider::_snap(double v) const {
  v = std::clamp(v, _min, _max);
  // Steps count from _min, not from zero, and rounding can pass the end: with range 0 to 10 and
  // step 4, 10 rounds to 12 and is capped to 10, so _max stays reachable off the grid.
  if (_step > 0.0) v = std::min(_max, _min + std::round((v - _min) / _step) * _step);
  return v;
}

void HSlider::set_value(double v) {
  v = _snap(v);
  // Compared after snapping, so pointer moves within one step emit nothing.
  if (v == _value) return;
  _value = v;
  value_changed.emit(v);
}

void HSlider::set_value_no_signal(double v) { _value = _snap(v); }

double HSlider::ratio() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0; }

void HSlider::set_handle(std::shared_ptr<Texture> t) {
  _handle = std::move(t);
  update_minimum_size();
}

Texture* HSlider::current_handle() const {
  // A missing dragging image falls through to the highlighted one, then to the normal one.
  if (_dragging && _handle_dragging) return _handle_dragging.get();
  if ((_dragging || is_highlighted()) && _handle_highlight) return _handle_highlight.get();
  return _handle.get();
}

Vec2 HSlider::_content_minimum_size() const {
  Vec2 h = texture_size(_handle);
  double track = _track ? _track->minimum_size().y : 0.0;
  return {h.x, std::max(h.y, track)};
}

void HSlider::_set_from_x(double x) {
  double handle_w = texture_size(_handle).x;
  double room = size().x - handle_w;
  if (room <= 0.0) return;
  // The handle's centre follows the pointer: at width 200 with a handle of 20, room is 180 and x =
  // 100 gives 90 / 180 = 0.5.
  set_value(_min + std::clamp((x - handle_w / 2.0) / room, 0.0, 1.0) * (_max - _min));
}

void HSlider::_gui_input(InputEvent& ev) {
  if (ev.type == InputEventType::MOUSE_BUTTON) {
    if (ev.button == MouseButton::LEFT) {
      if (ev.pressed && !_dragging) {
        // Set before the value changes, so value_changed listeners already see is_dragging() as
        // true; drag_started comes after them.
        _dragging = true;
        _set_from_x(ev.position.x);
        drag_started.emit();
      } else if (!ev.pressed && _dragging) {
        _dragging = false;
        drag_ended.emit();
      }
      ev.accept();
    } else if (ev.pressed && (ev.button == MouseButton::WHEEL_UP || ev.button == MouseButton::WHEEL_DOWN)) {
      // Moves at least a hundredth of the range: 0 to 1 with step 0 moves by 0.01, with step 0.25
      // by 0.25.
      set_value(_value + (ev.button == MouseButton::WHEEL_UP ? 1 : -1) * std::max(_step, (_max - _min) / 100));
      ev.accept();
    }
    return;
  }
  if (ev.type == InputEventType::MOUSE_MOTION) {
    if (_dragging) {
      _set_from_x(ev.position.x);
      ev.accept();
    }
    return;
  }
  double step = std::max(_step, (_max - _min) / 100);
  if (pressed_action(ev, "ui_left")) {
    set_value(_value - step);
    ev.accept();
  } else if (pressed_action(ev, "ui_right")) {
    set_value(_value + step);
    ev.accept();
  }
}

void HSlider::draw(Canvas& canvas) {
  Vec2 hs = texture_size(_handle);
  double band = _track ? _track->minimum_size().y : 0.0;
  double y = std::floor((size().y - band) / 2.0);
  double room = size().x - hs.x;
  if (_track) _track->draw(canvas, Rect2(0, y, size().x, band));
  const auto& fill = (is_highlighted() || _dragging) && _fill_highlight ? _fill_highlight : _fill;
  // The fill ends under the handle's centre, the inverse of _set_from_x: 180 * 0.5 + 10 = 100.
  if (fill) fill->draw(canvas, Rect2(0, y, std::round(room * ratio() + hs.x / 2.0), band));
  if (Texture* h = current_handle()) {
    Vec2 p(std::round(room * ratio()), std::floor((size().y - h->height()) / 2.0));
    canvas.draw_texture_rect(*h, Rect2(p, h->size()));
  }
}

}  // namespace engine
