// DrawNode: a Node2D that the renderer visits. It draws through its `draw` hook, may carry a
// material, and may clip its children to a rectangle.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/node_2d.h"

namespace engine {

class Canvas;
class Material;

/// A node that draws itself (sprites, particles, panels, the widgets of the UI kit).
class DrawNode : public Node2D {
 public:
  explicit DrawNode(std::string name = "DrawNode") : Node2D(std::move(name)) {}

  DrawNode* as_draw_node() override { return this; }

  /// Draws the node in its own space; called once per frame in draw order when visible.
  virtual void draw(Canvas& canvas) { (void)canvas; }

  /// The material of the node's own drawing (null: the standard one).
  const std::shared_ptr<Material>& material() const { return _material; }
  void set_material(std::shared_ptr<Material> material) { _material = std::move(material); }

  /// Whether the node's own drawing, placed by `xf`, covers all of `area` (viewport pixels) with
  /// opaque pixels, so that nothing drawn before it there can be seen (false unless it knows).
  virtual bool hides(const Transform2D& xf, Rect2 area) const {
    (void)xf;
    (void)area;
    return false;
  }

  /// How far the node's own drawing reaches from its origin, in its own units (0: not known).
  /// A node that snaps to pixels and turns is drawn at the angles at which that reach moves by
  /// whole pixels (see Node2D::set_snaps_to_pixels).
  virtual double reach() const { return 0.0; }

  /// The rectangle, in the node's space, that its children are clipped to (none by default).
  const std::optional<Rect2>& clip_children() const { return _clip_children; }
  void set_clip_children(std::optional<Rect2> rect) { _clip_children = rect; }

 private:
  std::shared_ptr<Material> _material;
  std::optional<Rect2> _clip_children;
};

}  // namespace engine
