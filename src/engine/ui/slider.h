// HSlider: a horizontal slider. A value in a range, snapped to a step, set by clicking or
// dragging along the track, by the wheel, or by ui_left and ui_right while it has the focus. It
// draws a track style, a fill style up to the handle (another one while highlighted) and a
// handle image: its own images for normal, highlighted (pointer over it or focus) and dragging.
#pragma once

#include <memory>

#include "engine/ui/control.h"
#include "engine/ui/style_box.h"

namespace engine {

class Texture;

/// A slider from min_value (left) to max_value (right).
class HSlider : public Control {
 public:
  explicit HSlider(std::string name = "HSlider");

  /// The range and the step (0: any value).
  double min_value() const { return _min; }
  double max_value() const { return _max; }
  double step() const { return _step; }
  void set_range(double min, double max, double step);
  /// The value.
  double value() const { return _value; }
  /// Sets the value (kept in the range and snapped to the step); emits value_changed when it
  /// changes.
  void set_value(double v);
  /// As set_value without the signal.
  void set_value_no_signal(double v);
  /// The value as a fraction of the range.
  double ratio() const;

  /// The styles of the track and of the filled part left of the handle (plain and highlighted).
  void set_track_style(std::shared_ptr<StyleBox> s) { _track = std::move(s); update_minimum_size(); }
  void set_fill_style(std::shared_ptr<StyleBox> s) { _fill = std::move(s); }
  void set_fill_highlight_style(std::shared_ptr<StyleBox> s) { _fill_highlight = std::move(s); }
  /// The handle images: normal, highlighted, and while dragging (null: the highlighted one).
  void set_handle(std::shared_ptr<Texture> t);
  void set_handle_highlight(std::shared_ptr<Texture> t) { _handle_highlight = std::move(t); }
  void set_handle_dragging(std::shared_ptr<Texture> t) { _handle_dragging = std::move(t); }
  /// Whether the handle shows highlighted (the pointer over the slider or the focus on it).
  bool is_highlighted() const { return is_hovered() || has_focus(); }
  /// Whether the handle is being dragged.
  bool is_dragging() const { return _dragging; }
  /// The image the handle shows now.
  Texture* current_handle() const;

  /// Emitted with the new value after every change.
  Signal<double> value_changed;
  /// Emitted when a drag begins and when it ends.
  Signal<> drag_started;
  Signal<> drag_ended;

  Vec2 _content_minimum_size() const override;
  void _gui_input(InputEvent& event) override;
  void draw(Canvas& canvas) override;

 private:
  double _snap(double v) const;
  void _set_from_x(double x);

  double _min = 0.0, _max = 1.0, _step = 0.0, _value = 0.0;
  bool _dragging = false;
  std::shared_ptr<StyleBox> _track, _fill, _fill_highlight;
  std::shared_ptr<Texture> _handle, _handle_highlight, _handle_dragging;
};

}  // namespace engine
