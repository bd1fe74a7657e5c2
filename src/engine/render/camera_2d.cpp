// Camera2D: the view transform and the choice of the current camera.
#include "engine/render/camera_2d.h"

namespace engine {

namespace {
// Not owned: the destructor and _exit_tree clear it when it points to the camera going away.
Camera2D* g_current = nullptr;
}  // namespace

Camera2D::~Camera2D() {
  if (g_current == this) g_current = nullptr;
}

// Outside a tree only the wish is stored, and _enter_tree acts on it; the wish is never reset, so
// re-entering a tree takes over again.
void Camera2D::make_current() {
  _wants_current = true;
  if (is_inside_tree()) g_current = this;
}

bool Camera2D::is_current() const { return g_current == this; }

Camera2D* Camera2D::current() { return g_current; }

void Camera2D::_enter_tree() {
  if (_wants_current || !g_current) g_current = this;
}

void Camera2D::_exit_tree() {
  if (g_current == this) g_current = nullptr;
}

// With zoom 2, centre (100, 50) and viewport 800x600 the origin is (200, 200), so the centre lands
// on (400, 300).
Transform2D Camera2D::view_transform(Vec2 viewport) const {
  Vec2 c = view_center();
  return {{_zoom, 0.0}, {0.0, _zoom}, viewport * 0.5 - c * _zoom};
}

Transform2D Camera2D::steady_view_transform(Vec2 viewport) const {
  return {{_zoom, 0.0}, {0.0, _zoom}, viewport * 0.5 - global_position() * _zoom};
}

// Inverts view_transform, offset included, so zoom must not be zero.
Vec2 Camera2D::viewport_to_world(Vec2 point, Vec2 viewport) const {
  return (point - viewport * 0.5) / _zoom + view_center();
}

}  // namespace engine
