// ButtonGroup: the live members and the one that is on.
#include "engine/ui/button_group.h"

#include "engine/ui/button.h"

namespace engine {

std::vector<Button*> ButtonGroup::buttons() const {
  std::vector<Button*> out;
  for (const auto& h : _buttons)
    if (Button* b = h.get()) out.push_back(b);
  return out;
}

Button* ButtonGroup::pressed_button() const {
  for (Button* b : buttons())
    if (b->is_pressed()) return b;
  return nullptr;
}

void ButtonGroup::_add(Button* b) { _buttons.emplace_back(b); }

void ButtonGroup::_remove(Button* b) {
  std::erase_if(_buttons, [b](const Handle<Button>& h) { return !h.get() || h.get() == b; });
}

}  // namespace engine
