// ButtonGroup: toggle buttons of which at most one is on; turning one on turns the others off,
// and pressing the one that is on leaves it on.
#pragma once

#include <vector>

#include "engine/core/lifetime.h"

namespace engine {

class Button;

/// An exclusive set of toggle buttons (shared by its buttons through a shared_ptr).
class ButtonGroup {
 public:
  /// The live buttons of the group, in joining order.
  std::vector<Button*> buttons() const;
  /// The button that is on, or null.
  Button* pressed_button() const;

  // For Button.
  void _add(Button* b);
  void _remove(Button* b);

 private:
  std::vector<Handle<Button>> _buttons;
};

}  // namespace engine
