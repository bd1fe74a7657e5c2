// DebugShapes: an overlay that outlines the collision shapes of the world's static bodies and
// marks points (the spawn points), for checking the shapes against the art ("--debug-shapes").
#pragma once

#include <vector>

#include "engine/render/draw_node.h"

namespace game {

/// Draws the outlines of every static body's shapes under a root, and crosses at points.
class DebugShapes : public engine::DrawNode {
 public:
  static constexpr int DEBUG_Z = 3000;
  DebugShapes(engine::Node* root, std::vector<engine::Vec2> marks);
  void draw(engine::Canvas& canvas) override;

 private:
  void _line(engine::Canvas& canvas, engine::Vec2 a, engine::Vec2 b, engine::Color c) const;
  engine::Node* _root;
  std::vector<engine::Vec2> _marks;
};

}  // namespace game
