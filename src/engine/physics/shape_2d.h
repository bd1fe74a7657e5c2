// Shape2D: the geometry of one collision shape in its body's own pixels (y down).
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

/// The kinds of collision shape.
enum class ShapeType { CIRCLE, RECTANGLE, POLYGON };

/// One collision shape, in pixels relative to its body's origin. The body's node scale does not
/// apply to it: callers that mirror or scale a body scale its shapes themselves.
struct Shape2D {
  ShapeType type = ShapeType::CIRCLE;
  double radius = 0.0;       // circle radius
  Vec2 size;                 // rectangle width and height
  std::vector<Vec2> points;  // polygon path, any winding, concave allowed
  Vec2 offset;               // circle or rectangle centre; added to every polygon point

  /// A circle of `radius` centred at `offset`.
  static Shape2D circle(double radius, Vec2 offset = {});
  /// An axis-aligned rectangle of `size` centred at `offset`.
  static Shape2D rectangle(Vec2 size, Vec2 offset = {});
  /// A polygon through `points` (moved by `offset`); it is split into convex pieces.
  static Shape2D polygon(std::vector<Vec2> points, Vec2 offset = {});
};

}  // namespace engine
