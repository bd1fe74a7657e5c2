// Style boxes: drawing the flat and nine-part styles.
#include "engine/ui/style_box.h"

#include "engine/render/texture.h"

namespace engine {

void StyleBoxFlat::draw(Canvas& canvas, Rect2 rect) const {
  if (rect.size.x <= 0 || rect.size.y <= 0 || _bg.a <= 0.0) return;
  canvas.draw_rounded_rect(rect, _radius, _bg);
}

void StyleBoxTexture::draw(Canvas& canvas, Rect2 rect) const {
  if (!_texture || rect.size.x <= 0 || rect.size.y <= 0) return;
  canvas.draw_nine_part(*_texture, rect, _margins, _modulate);
}

}  // namespace engine
