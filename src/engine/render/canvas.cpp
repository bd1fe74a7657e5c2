// Canvas: turning rectangles, textures, nine-part images and rounded rectangles into quads.
#include "engine/render/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/texture.h"

namespace engine {

namespace {
uint32_t pack_premultiplied(Color c) {
  double a = std::clamp(c.a, 0.0, 1.0);
  auto ch = [a](double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * a * 255.0 + 0.5); };
  uint8_t bytes[4] = {ch(c.r), ch(c.g), ch(c.b), static_cast<uint8_t>(a * 255.0 + 0.5)};
  uint32_t out;
  std::memcpy(&out, bytes, 4);
  return out;
}
}  // namespace

Texture& Canvas::brush() {
  static const std::shared_ptr<Texture> tex = [] {
    constexpr int R = BRUSH_RADIUS;
    Image img(2 * R, 2 * R);
    for (int y = 0; y < 2 * R; ++y)
      for (int x = 0; x < 2 * R; ++x) {
        double d = Vec2(x + 0.5 - R, y + 0.5 - R).length();
        img.set_pixel(x, y, Color(1, 1, 1, std::clamp(R - d + 0.5, 0.0, 1.0)));
      }
    return Texture::create(std::move(img));
  }();
  return *tex;
}

void Canvas::_begin_item(const Transform2D& xf, Color tint, Shader* shader, int clip, bool world) {
  _world = world;
  _xf = xf;
  _tint = tint;
  _shader = shader;
  _clip = clip;
  _clip_stack.clear();
}

bool Canvas::_emit(Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color color) {
  uint32_t c = pack_premultiplied(_tint * color);
  // A quad of no colour and no alpha changes no pixel (the blending is premultiplied): a faded
  // out screen cover, say, costs a software rasteriser a full screen of fill for nothing.
  if (c == 0) return false;
  Texture& tex = texture ? *texture : brush();
  unsigned id = tex.gl_id();  // uploads first, which gives the serial
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = _xf.xform(corners[i]);
  // A quad that lies inside its clip is drawn unclipped: then it batches with its neighbours in
  // other clips (the figures on the menu's cards).
  int clip = _clip;
  if (clip >= 0) {
    const ClipBox& b = _batcher.clip(clip);
    bool inside = true;
    for (const Vec2& q : p) inside = inside && q.x >= b.x && q.y >= b.y && q.x <= b.x + b.w && q.y <= b.y + b.h;
    if (inside) clip = -1;
  }
  _batcher.set_state(id, _shader, clip, tex.serial(), _world);
  // A rectangle of an atlas: its 0..1 is the rectangle's part of the atlas.
  const Rect2 at = tex.uv_rect();
  Vertex* v = _batcher.add_quad();
  for (int i = 0; i < 4; ++i)
    v[i] = {static_cast<float>(p[i].x), static_cast<float>(p[i].y),
            static_cast<float>(at.position.x + uvs[i].x * at.size.x),
            static_cast<float>(at.position.y + uvs[i].y * at.size.y), c};
  return true;
}

void Canvas::draw_quad(Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color color) {
  if (texture) {
    _emit(texture, corners, uvs, color);
    return;
  }
  static const Vec2 MIDDLE[4] = {{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}};
  _emit(nullptr, corners, MIDDLE, color);
}

void Canvas::draw_rect(Rect2 r, Color color) {
  Vec2 e = r.end();
  const Vec2 corners[4] = {r.position, {e.x, r.position.y}, e, {r.position.x, e.y}};
  static const Vec2 MIDDLE[4] = {{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}};
  _emit(nullptr, corners, MIDDLE, color);
}

void Canvas::draw_texture_rect(Texture& texture, Rect2 r, Rect2 uv, Color color, bool round) {
  Vec2 e = r.end(), ue = uv.end();
  const Vec2 corners[4] = {r.position, {e.x, r.position.y}, e, {r.position.x, e.y}};
  const Vec2 uvs[4] = {uv.position, {ue.x, uv.position.y}, ue, {uv.position.x, ue.y}};
  if (_emit(&texture, corners, uvs, color) && round) _batcher.mark_round();
}

void Canvas::_nine(Texture& texture, Rect2 r, NinePartMargins src, NinePartMargins dst, Color color,
                   bool draw_center) {
  // Margins wider than the rectangle shrink together, so opposite corners meet and never cross.
  double fx = dst.left + dst.right > r.size.x ? r.size.x / (dst.left + dst.right) : 1.0;
  double fy = dst.top + dst.bottom > r.size.y ? r.size.y / (dst.top + dst.bottom) : 1.0;
  double xs[4] = {r.position.x, r.position.x + dst.left * fx, r.end().x - dst.right * fx, r.end().x};
  double ys[4] = {r.position.y, r.position.y + dst.top * fy, r.end().y - dst.bottom * fy, r.end().y};
  double w = texture.width(), h = texture.height();
  double us[4] = {0.0, src.left / w, 1.0 - src.right / w, 1.0};
  double vs[4] = {0.0, src.top / h, 1.0 - src.bottom / h, 1.0};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if ((i == 1 && j == 1 && !draw_center) || xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      const Vec2 corners[4] = {{xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
      const Vec2 uvs[4] = {{us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
      _emit(&texture, corners, uvs, color);
    }
}

void Canvas::draw_nine_part(Texture& texture, Rect2 rect, NinePartMargins margins, Color color,
                            bool draw_center) {
  _nine(texture, rect, margins, margins, color, draw_center);
}

void Canvas::draw_rounded_rect(Rect2 rect, double radius, Color color) {
  double r = std::min({radius, rect.size.x / 2.0, rect.size.y / 2.0});
  if (r <= 0.0) {
    draw_rect(rect, color);
    return;
  }
  // The round brush as a nine-part image: its quarters become the corners, scaled to the radius.
  constexpr double B = BRUSH_RADIUS;
  _nine(brush(), rect, {B, B, B, B}, {r, r, r, r}, color, true);
}

int Canvas::_make_clip(const Transform2D& xf, Rect2 rect, int parent) {
  Vec2 e = rect.end();
  const Vec2 pts[4] = {xf.xform(rect.position), xf.xform({e.x, rect.position.y}), xf.xform(e),
                       xf.xform({rect.position.x, e.y})};
  double x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (const Vec2& p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  ClipBox b{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
  int bx1 = static_cast<int>(std::lround(x1)), by1 = static_cast<int>(std::lround(y1));
  if (parent >= 0) {
    const ClipBox& p = _batcher.clip(parent);
    b.x = std::max(b.x, p.x);
    b.y = std::max(b.y, p.y);
    bx1 = std::min(bx1, p.x + p.w);
    by1 = std::min(by1, p.y + p.h);
  }
  b.w = std::max(0, bx1 - b.x);
  b.h = std::max(0, by1 - b.y);
  return _batcher.add_clip(b);
}

void Canvas::push_clip(Rect2 rect) {
  _clip_stack.push_back(_clip);
  _clip = _make_clip(_xf, rect, _clip);
}

void Canvas::pop_clip() {
  if (_clip_stack.empty()) return;
  _clip = _clip_stack.back();
  _clip_stack.pop_back();
}

}  // namespace engine
