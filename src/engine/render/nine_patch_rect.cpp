// NinePatchRect: hands its parts to the canvas.
#include "engine/render/nine_patch_rect.h"

namespace engine {

void NinePatchRect::draw(Canvas& canvas) {
  if (_texture) canvas.draw_nine_part(*_texture, Rect2({}, _size), _margins, {}, _draw_center);
}

}  // namespace engine
