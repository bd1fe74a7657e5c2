// ScrollContainer: content placement, scrolling input and the scroll bar.
#include "engine/ui/scroll_container.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/canvas.h"

namespace engine {

namespace {
// True only for a press, so releasing a key does not scroll a second time.
bool matches(const InputEvent& ev, const char* action) {
  bool pressed = false;
  return Input::get().map().event_matches(ev, action, nullptr, &pressed) && pressed;
}
}  // namespace

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) {
  set_clip_contents(true);
  set_focus_mode(FocusMode::ALL);
}

// Only the first layout child counts as content; further ones are neither placed nor measured
// here.
Control* ScrollContainer::_content() const {
  std::vector<Control*> kids = layout_children();
  return kids.empty() ? nullptr : kids.front();
}

Vec2 ScrollContainer::_content_minimum_size() const {
  // Scrolling is vertical only: the area needs the content's width but none of its height.
  Control* c = _content();
  // The gutter added here is the one _sort_children() takes off again: content 200 wide asks for
  // 216 and is given 200.
  return c ? Vec2(c->minimum_size().x + GUTTER, 0.0) : Vec2();
}

double ScrollContainer::max_scroll() const {
  Control* c = _content();
  return c ? std::max(0.0, c->size().y - size().y) : 0.0;
}

// An eighth of the height, but at least 24: a height of 400 steps by 50, a height of 100 by 24.
double ScrollContainer::step() const { return std::max(24.0, std::round(size().y / 8.0)); }

void ScrollContainer::set_scroll(double px) {
  // Without content max_scroll() is 0, so the position falls back to 0.
  _scroll = std::clamp(std::round(px), 0.0, max_scroll());
  if (Control* c = _content()) c->set_position(Vec2(0.0, -_scroll));
}

void ScrollContainer::_sort_children() {
  Control* c = _content();
  if (!c) return;
  double width = std::max(0.0, size().x - GUTTER);
  // Content shorter than the area is stretched to its height, which makes max_scroll() 0.
  c->set_rect(Rect2(0.0, -_scroll, width, std::max(c->minimum_size().y, size().y)));
  // Clamps again, and must follow set_rect() because max_scroll() reads the content's new size. If
  // the limit shrinks to 120, a scroll of 300 becomes 120.
  set_scroll(_scroll);
}

bool ScrollContainer::_scroll_by(double dy) {
  double before = _scroll;
  set_scroll(_scroll + dy);
  // Compared after clamping, so this is false at either end, and a key press there stays
  // unaccepted.
  return _scroll != before;
}

void ScrollContainer::_gui_input(InputEvent& ev) {
  switch (ev.type) {
    case InputEventType::MOUSE_BUTTON:
      if (ev.button == MouseButton::WHEEL_UP || ev.button == MouseButton::WHEEL_DOWN) {
        if (ev.pressed) _scroll_by(ev.button == MouseButton::WHEEL_UP ? -step() : step());
        ev.accept();
      } else if (ev.button == MouseButton::LEFT) {
        _dragging = ev.pressed;  // a drag on the content scrolls it (touch screens)
        ev.accept();
      }
      return;
    case InputEventType::MOUSE_MOTION:
      if (_dragging) {
        // The sign is turned so that the content follows the pointer: moving down lowers the
        // scroll.
        _scroll_by(-ev.relative.y);
        ev.accept();
      }
      return;
    default:
      break;
  }
  // Keys scroll while there is room that way; at the end they are left for the navigation.
  if (matches(ev, "ui_down") && _scroll_by(step())) ev.accept();
  else if (matches(ev, "ui_up") && _scroll_by(-step())) ev.accept();
}

void ScrollContainer::draw(Canvas& canvas) {
  Control* c = _content();
  // This return also keeps the division by max_scroll() below from dividing by zero.
  if (!c || max_scroll() <= 0.0) return;
  double view = size().y, total = c->size().y;
  // With a view of 400 and content of 1000 the bar is 160 high; at scroll 300 of 600 it starts at
  // 240 * 300 / 600 = 120.
  double bar_h = std::max(24.0, view * view / total);
  double y = (view - bar_h) * _scroll / max_scroll();
  Rect2 track(size().x - BAR_WIDTH, 0, BAR_WIDTH, view);
  canvas.draw_rounded_rect(track, BAR_WIDTH / 2, Color(1, 1, 1, 0.12));
  Color bar = has_focus() ? Color(1.0, 0.85, 0.3, 0.9) : Color(1, 1, 1, 0.45);
  canvas.draw_rounded_rect(Rect2(size().x - BAR_WIDTH, y, BAR_WIDTH, bar_h), BAR_WIDTH / 2, bar);
}

}  // namespace engine
