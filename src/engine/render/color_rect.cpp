// ColorRect: one rectangle, square or rounded.
#include "engine/render/color_rect.h"

#include "engine/render/canvas.h"

namespace engine {

void ColorRect::draw(Canvas& canvas) {
  Rect2 r({}, _size);
  if (_radius > 0.0) canvas.draw_rounded_rect(r, _radius, _color);
  else canvas.draw_rect(r, _color);
}

}  // namespace engine
