// ScrollContainer: a vertical scroll area. Its one child is as wide as the area (less the bar's
// gutter) and as high as it needs; the area clips it and scrolls it by the wheel, by dragging,
// and, while it has the focus, by ui_up and ui_down (until the end is reached, when the keys
// move the focus on as usual).
#pragma once

#include "engine/ui/container.h"

namespace engine {

/// A clipped area that scrolls its content up and down.
class ScrollContainer : public Container {
 public:
  /// Width of the scroll bar and the gutter kept free for it at the right edge.
  static constexpr double BAR_WIDTH = 8.0;
  static constexpr double GUTTER = 16.0;

  explicit ScrollContainer(std::string name = "ScrollContainer");

  /// How far the content is scrolled up, in pixels.
  double scroll() const { return _scroll; }
  /// Scrolls to a position (kept between 0 and max_scroll).
  void set_scroll(double px);
  /// The furthest the content can scroll.
  double max_scroll() const;
  /// The distance one key press or wheel step scrolls.
  double step() const;

  Vec2 _content_minimum_size() const override;
  void _gui_input(InputEvent& event) override;
  void draw(Canvas& canvas) override;

 protected:
  void _sort_children() override;
  void _focus_changed() override {}

 private:
  Control* _content() const;
  bool _scroll_by(double dy);

  double _scroll = 0.0;
  bool _dragging = false;
};

}  // namespace engine
