// DebugShapes: outlines as thin quads in world pixels.
#include "game/debug_shapes.h"

#include <cmath>

#include "engine/physics/static_body_2d.h"
#include "engine/render/canvas.h"

namespace game {

namespace {
constexpr engine::Color SHAPE_COLOR{0.1, 1.0, 0.3, 0.9};
constexpr engine::Color MARK_COLOR{1.0, 0.1, 0.9, 1.0};
constexpr double WIDTH = 3.0;
}  // namespace

DebugShapes::DebugShapes(engine::Node* root, std::vector<engine::Vec2> marks)
    : DrawNode("DebugShapes"), _root(root), _marks(std::move(marks)) {
  set_z_index(DEBUG_Z);
  set_z_as_relative(false);
}

// The unit direction, turned by 90 degrees and scaled to half of WIDTH, gives n, which is added on
// one side of the line and taken off on the other. A line along x gets n = (0, 1.5) and is 3
// thick.
void DebugShapes::_line(engine::Canvas& canvas, engine::Vec2 a, engine::Vec2 b, engine::Color c) const {
  engine::Vec2 d = (b - a).normalized();
  engine::Vec2 n{-d.y * WIDTH / 2, d.x * WIDTH / 2};
  const engine::Vec2 corners[4] = {a + n, b + n, b - n, a - n};
  const engine::Vec2 uvs[4] = {{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}};
  canvas.draw_quad(nullptr, corners, uvs, c);
}

void DebugShapes::draw(engine::Canvas& canvas) {
  // Each draw walks the tree under _root afresh, so bodies added or moved since the last one are
  // picked up. _root is a plain pointer and has to outlive this node.
  std::vector<engine::Node*> stack{_root};
  while (!stack.empty()) {
    engine::Node* n = stack.back();
    stack.pop_back();
    for (const auto& c : n->children()) stack.push_back(c.get());
    auto* body = dynamic_cast<engine::StaticBody2D*>(n);
    if (!body) continue;
    // Body space to world, then world to this node's own space. The points are transformed before
    // _line adds the thickness, so a scaled body keeps thin outlines.
    engine::Transform2D xf = global_transform().affine_inverse() * body->global_transform();
    for (int i = 0; i < body->shape_count(); ++i) {
      const engine::Shape2D* s = body->shape(i);
      if (!s) continue;
      std::vector<engine::Vec2> pts;
      if (s->type == engine::ShapeType::RECTANGLE) {
        engine::Vec2 h = s->size * 0.5;
        pts = {s->offset + engine::Vec2{-h.x, -h.y}, s->offset + engine::Vec2{h.x, -h.y},
               s->offset + engine::Vec2{h.x, h.y}, s->offset + engine::Vec2{-h.x, h.y}};
      } else if (s->type == engine::ShapeType::POLYGON) {
        for (engine::Vec2 p : s->points) pts.push_back(p + s->offset);
      } else {
        // Any other type is drawn from its radius, as 24 chords of 15 degrees.
        for (int k = 0; k < 24; ++k)
          pts.push_back(s->offset + engine::Vec2{std::cos(k * engine::TAU / 24), std::sin(k * engine::TAU / 24)} * s->radius);
      }
      // The modulo joins the last point to the first. A polygon without points never enters the
      // loop.
      for (size_t k = 0; k < pts.size(); ++k)
        _line(canvas, xf.xform(pts[k]), xf.xform(pts[(k + 1) % pts.size()]), SHAPE_COLOR);
    }
  }
  for (engine::Vec2 m : _marks) {
    // The marks are world positions, so they need converting as well.
    engine::Vec2 p = to_local(m);
    _line(canvas, p + engine::Vec2{-18, -18}, p + engine::Vec2{18, 18}, MARK_COLOR);
    _line(canvas, p + engine::Vec2{-18, 18}, p + engine::Vec2{18, -18}, MARK_COLOR);
  }
}

}  // namespace game
