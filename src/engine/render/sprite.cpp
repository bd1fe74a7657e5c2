// Sprite: its rectangle and its one quad.
#include "engine/render/sprite.h"

#include "engine/render/canvas.h"

namespace engine {

Rect2 Sprite::rect() const {
  if (!_texture) return {};
  Vec2 size = _texture->size();
  Vec2 origin = _centered ? size * -0.5 : Vec2{};
  return {origin + _offset, size};
}

void Sprite::draw(Canvas& canvas) {
  if (_texture) canvas.draw_texture_rect(*_texture, rect());
}

}  // namespace engine
