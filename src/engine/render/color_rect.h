// ColorRect: a flat rectangle of one colour, optionally with rounded corners (panels, fades).
#pragma once

#include "engine/render/draw_node.h"

namespace engine {

/// A coloured rectangle from (0, 0) to its size in its own space.
class ColorRect : public DrawNode {
 public:
  explicit ColorRect(std::string name = "ColorRect") : DrawNode(std::move(name)) {}

  /// The rectangle's size in pixels.
  Vec2 size() const { return _size; }
  void set_size(Vec2 size) { _size = size; }
  /// The fill colour.
  Color color() const { return _color; }
  void set_color(Color color) { _color = color; }
  /// Radius of the rounded corners in pixels (0: square corners).
  double corner_radius() const { return _radius; }
  void set_corner_radius(double radius) { _radius = radius; }

  /// Draws the rectangle, rounded when it has a corner radius.
  void draw(Canvas& canvas) override;

 private:
  Vec2 _size;
  Color _color;
  double _radius = 0.0;
};

}  // namespace engine
