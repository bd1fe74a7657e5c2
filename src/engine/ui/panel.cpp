// Panel: drawing its style.
#include "engine/ui/panel.h"

namespace engine {

Panel::Panel(std::string name) : Control(std::move(name)) {}

void Panel::draw(Canvas& canvas) {
  if (_style) _style->draw(canvas, Rect2(Vec2(), size()));
}

}  // namespace engine
