// Sprite: its rectangle and its one quad.
#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "engine/render/material.h"

namespace engine {

Rect2 Sprite::rect() const {
  if (!_texture) return {};
  Vec2 size = _texture->size();
  Vec2 origin = _centered ? size * -0.5 : Vec2{};
  return {origin + _offset, size};
}

double Sprite::reach() const {
  const Rect2 r = rect();
  if (_round) return (r.position + r.size * 0.5).length() + std::max(std::abs(r.size.x), std::abs(r.size.y)) * 0.5;
  const double x = std::max(std::abs(r.position.x), std::abs(r.end().x));
  const double y = std::max(std::abs(r.position.y), std::abs(r.end().y));
  return std::sqrt(x * x + y * y);
}

void Sprite::draw(Canvas& canvas) {
  if (_texture) canvas.draw_texture_rect(*_texture, rect(), {0, 0, 1, 1}, Color(), _round);
}

bool Sprite::hides(const Transform2D& xf, Rect2 area) const {
  if (!_texture) return false;
  Rect2 r = rect();
  // Too small on screen to hold the area: the usual answer, found without a division.
  double det = xf.x.x * xf.y.y - xf.x.y * xf.y.x;
  if (std::abs(det) * r.size.x * r.size.y < area.size.x * area.size.y) return false;
  if (!_texture->is_opaque() || (material() && !material()->keeps_opacity())) return false;
  Transform2D to_local = xf.affine_inverse();
  constexpr double EPS = 1e-6;
  Vec2 e = area.end(), re = r.end();
  for (Vec2 corner : {area.position, Vec2{e.x, area.position.y}, e, Vec2{area.position.x, e.y}}) {
    Vec2 p = to_local.xform(corner);
    if (p.x < r.position.x - EPS || p.y < r.position.y - EPS || p.x > re.x + EPS || p.y > re.y + EPS)
      return false;
  }
  return true;
}

}  // namespace engine
