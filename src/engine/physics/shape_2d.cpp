// Shape2D: the shape constructors.
#include "engine/physics/shape_2d.h"

namespace engine {

// Each builder starts from a default Shape2D and fills only its kind's fields, so a rectangle
// keeps radius 0 and no points.
Shape2D Shape2D::circle(double radius, Vec2 offset) {
  Shape2D s;
  s.type = ShapeType::CIRCLE;
  s.radius = radius;
  s.offset = offset;
  return s;
}

Shape2D Shape2D::rectangle(Vec2 size, Vec2 offset) {
  Shape2D s;
  s.type = ShapeType::RECTANGLE;
  s.size = size;
  s.offset = offset;
  return s;
}

Shape2D Shape2D::polygon(std::vector<Vec2> points, Vec2 offset) {
  Shape2D s;
  s.type = ShapeType::POLYGON;
  // The path is stored as given; the offset stays separate, not added here.
  s.points = std::move(points);
  s.offset = offset;
  return s;
}

}  // namespace engine
