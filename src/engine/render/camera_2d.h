// Camera2D: the view onto the world. Its position is the world point at the middle of the
// viewport; zoom scales the world (2 shows it twice as large); offset shifts the view (shakes).
#pragma once

#include "engine/core/node_2d.h"

namespace engine {

/// A 2-D camera; the current one decides what part of the world the viewport shows.
class Camera2D : public Node2D {
 public:
  explicit Camera2D(std::string name = "Camera2D") : Node2D(std::move(name)) {}
  ~Camera2D() override;

  /// Viewport pixels per world pixel.
  double zoom() const { return _zoom; }
  void set_zoom(double zoom) { _zoom = zoom; }
  /// Shift of the view in world pixels, added to the position (a shake). The renderer draws the
  /// world moved by it in whole viewport pixels, from the copies it keeps of the steady view.
  Vec2 offset() const { return _offset; }
  void set_offset(Vec2 offset) { _offset = offset; }

  /// Makes this the current camera (once it is inside a tree).
  void make_current();
  /// Whether this is the current camera.
  bool is_current() const;
  /// The current camera: the last one made current, else the first to enter a tree; null when
  /// none is inside a tree.
  static Camera2D* current();

  /// The world point shown at the middle of the viewport.
  Vec2 view_center() const { return global_position() + _offset; }
  /// Maps world pixels to viewport pixels for a viewport of this size.
  Transform2D view_transform(Vec2 viewport) const;
  /// The same without the offset: the steady view that a shake moves about.
  Transform2D steady_view_transform(Vec2 viewport) const;
  /// Maps a viewport pixel back to the world.
  Vec2 viewport_to_world(Vec2 point, Vec2 viewport) const;

  /// Becomes current on entering a tree if it asked to be, or if no camera is current.
  void _enter_tree() override;
  /// Stops being current on leaving the tree.
  void _exit_tree() override;

 private:
  double _zoom = 1.0;
  Vec2 _offset;
  bool _wants_current = false;
};

}  // namespace engine
