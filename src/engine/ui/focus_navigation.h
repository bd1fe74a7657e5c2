// FocusNavigation: where the keyboard focus goes next. A control's own neighbours and next and
// previous links come first (a link to a control that cannot take the focus is followed on from
// there); without a link the nearest control in that direction, or the next one in tree order,
// within the same top-level control.
#pragma once

#include <vector>

#include "engine/ui/control.h"

namespace engine {

/// Finding focus targets.
class FocusNavigation {
 public:
  /// The control that focus moves to from `from` towards `side` (null: nowhere).
  static Control* neighbor(Control* from, Side side);
  /// The next (or, with `forward` false, previous) control of the focus order (null: nowhere).
  static Control* next_in_order(Control* from, bool forward);
  /// The nearest control that can take the focus beyond `from` towards `side`, by position.
  static Control* by_position(Control* from, Side side);
  /// The controls under `from`'s top-level control that navigation can reach, in tree order.
  static std::vector<Control*> reachable(Control* from);
};

}  // namespace engine
