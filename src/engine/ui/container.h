// Container: a control that places its children itself, sorting them again whenever its size,
// a child's minimum size, visibility or size flags change.
#pragma once

#include <vector>

#include "engine/ui/control.h"

namespace engine {

/// The base of the layout containers.
class Container : public Control {
 public:
  explicit Container(std::string name = "Container");

  /// Places the children now; a request made while placing them places them once more after.
  void queue_sort();
  /// Puts a child into a rectangle by its size flags, on whole pixels.
  static void fit_child_in_rect(Control* child, Rect2 rect);
  /// The child controls that take part in the layout (visible, not about to be freed).
  std::vector<Control*> layout_children() const;

 protected:
  /// Places the children (called by queue_sort).
  virtual void _sort_children() = 0;
  void _layout_children() override { queue_sort(); }
  void _enter_tree() override;

 private:
  bool _sorting = false;
  bool _again = false;
};

}  // namespace engine
