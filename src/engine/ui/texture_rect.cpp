// TextureRect: fitting the image into the rectangle.
#include "engine/ui/texture_rect.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace engine {

TextureRect::TextureRect(std::string name) : Control(std::move(name)) {
  set_mouse_filter(MouseFilter::PASS);
}

Rect2 TextureRect::image_rect() const {
  // Besides SCALE, a missing or zero-sized image takes the whole rectangle, which keeps the
  // divisions below from dividing by zero.
  if (!_texture || _stretch == StretchMode::SCALE || _texture->height() <= 0 || _texture->width() <= 0)
    return Rect2(Vec2(), size());
  Vec2 ts = _texture->size();
  // The tighter axis decides: a 200 x 100 image in a 100 x 100 widget gets k = 0.5, drawn 100 x 50
  // at (0, 25).
  double k = std::min(size().x / ts.x, size().y / ts.y);
  Vec2 drawn = ts * k;
  return Rect2((size() - drawn) * 0.5, drawn);
}

void TextureRect::draw(Canvas& canvas) {
  if (!_texture) return;
  canvas.draw_texture_rect(*_texture, image_rect());
}

}  // namespace engine
