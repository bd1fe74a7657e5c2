// Sprite: its rectangle and its one quad.
#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "engine/render/material.h"

namespace engine {

namespace {
// The part of a texture that can change a pixel, in 0..1 of it: the rectangle of its visible
// texels widened by one texel on each side, as far as linear filtering reaches; outside it the
// quad would blend clear texels, which change nothing, at the cost of a pixel's fill, and every
// move of it would damage its clear margins too. Only for a texture without mip levels (the
// texels of a smaller level reach further) that is not opaque (it has no such margins).
Rect2 drawn_part(const Texture& t) {
  const Rect2 whole{0.0, 0.0, 1.0, 1.0};
  if (t.options().mipmaps || t.is_opaque() || t.width() <= 0 || t.height() <= 0) return whole;
  const Rect2 used = t.used_rect();
  if (used.size.x <= 0.0 || used.size.y <= 0.0) return whole;
  const double w = t.pixel_width(), h = t.pixel_height();
  const double sx = w / t.width(), sy = h / t.height();  // texels a logical pixel
  const double x0 = std::max(0.0, std::floor(used.position.x * sx) - 1.0);
  const double y0 = std::max(0.0, std::floor(used.position.y * sy) - 1.0);
  const double x1 = std::min(w, std::ceil(used.end().x * sx) + 1.0);
  const double y1 = std::min(h, std::ceil(used.end().y * sy) + 1.0);
  return {x0 / w, y0 / h, (x1 - x0) / w, (y1 - y0) / h};
}
}  // namespace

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
  if (!_texture) return;
  const Rect2 r = rect();
  // A round picture's quad gives the ellipse it turns in; a material may draw where the texture
  // is clear.
  const Rect2 part = _round || material() ? Rect2{0.0, 0.0, 1.0, 1.0} : drawn_part(*_texture);
  canvas.draw_texture_rect(*_texture, {r.position + r.size * part.position, r.size * part.size}, part, Color(), _round);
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
