// Node2D: a node with a parent-relative transform, draw order, tint and visibility.
#pragma once

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {

/// A node placed in 2-D space. Transforms, tints and visibility combine down the tree through
/// Node2D parents; any other kind of parent (such as a screen layer) starts a new space.
class Node2D : public Node {
 public:
  explicit Node2D(std::string name = "Node2D") : Node(std::move(name)) {}

  Node2D* as_node_2d() override { return this; }
  const Node2D* as_node_2d() const override { return this; }

  /// Position relative to the parent, in pixels.
  Vec2 position() const { return _position; }
  virtual void set_position(Vec2 p) { _position = p; }
  /// Rotation relative to the parent, in radians, clockwise on screen.
  double rotation() const { return _rotation; }
  virtual void set_rotation(double r) {
    _rotation = r;
    _cos = std::cos(r);
    _sin = std::sin(r);
  }
  /// Rotation in degrees.
  double rotation_degrees() const { return rad_to_deg(_rotation); }
  void set_rotation_degrees(double d) { set_rotation(deg_to_rad(d)); }
  /// Scale relative to the parent; a negative x mirrors.
  Vec2 scale() const { return _scale; }
  virtual void set_scale(Vec2 s) { _scale = s; }

  /// The transform relative to the parent.
  Transform2D transform() const { return {Vec2{_cos, _sin} * _scale.x, Vec2{-_sin, _cos} * _scale.y, _position}; }
  /// The transform to the space of the nearest non-Node2D ancestor (the world or a layer).
  Transform2D global_transform() const;
  /// Position in that space.
  Vec2 global_position() const { return global_transform().origin; }
  /// Moves the node so that its position in that space becomes `p`.
  void set_global_position(Vec2 p);
  /// Rotation in that space.
  double global_rotation() const { return global_transform().rotation(); }
  /// Maps a point from the node's own space to that space.
  Vec2 to_global(Vec2 local) const { return global_transform().xform(local); }
  /// Maps a point from that space to the node's own space.
  Vec2 to_local(Vec2 global) const { return global_transform().affine_inverse().xform(global); }

  /// Draw order; relative orders add up along the tree, an absolute one ignores the parent's.
  int z_index() const { return _z_index; }
  void set_z_index(int z) { _z_index = z; }
  /// Whether z_index adds to the parent's.
  bool z_as_relative() const { return _z_relative; }
  void set_z_as_relative(bool r) { _z_relative = r; }
  /// The draw order after adding up the relative orders of the ancestors.
  int effective_z() const;

  /// Whether the node draws (its subtree draws only when every Node2D ancestor is visible).
  bool visible() const { return _visible; }
  void set_visible(bool v) { _visible = v; }
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  /// Whether the node and all its Node2D ancestors are visible.
  bool is_visible_in_tree() const;

  /// Whether the node is drawn at whole screen pixels: where it lands on screen is rounded, and
  /// its children move with it. Something that drifts by a fraction of a pixel a frame then
  /// changes the picture only once it has moved a whole pixel, not every frame. A drawing node
  /// that turns is drawn at the angles at which the farthest point of its drawing moves by whole
  /// pixels (DrawNode::reach).
  bool snaps_to_pixels() const { return _snaps; }
  void set_snaps_to_pixels(bool s) { _snaps = s; }

  /// Tint multiplied into the node and its children.
  Color modulate() const { return _modulate; }
  void set_modulate(Color c) { _modulate = c; }
  /// Tint of the node's own drawing only.
  Color self_modulate() const { return _self_modulate; }
  void set_self_modulate(Color c) { _self_modulate = c; }
  /// The product of the modulates from the top Node2D down to this node.
  Color global_modulate() const;

  /// The nearest Node2D parent, or null.
  Node2D* parent_2d() const { return parent() ? parent()->as_node_2d() : nullptr; }

 private:
  Vec2 _position;
  double _rotation = 0.0;
  double _cos = 1.0, _sin = 0.0;  // of the rotation: every frame's walk needs them, few nodes turn
  Vec2 _scale{1.0, 1.0};
  int _z_index = 0;
  bool _z_relative = true;
  bool _visible = true;
  bool _snaps = false;
  Color _modulate;
  Color _self_modulate;
};

}  // namespace engine
