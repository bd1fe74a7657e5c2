// Canvas: the drawing API that nodes use from their `draw` hook. Coordinates are in the node's
// own space; the canvas applies the node's transform, tint and material, and the clip in force.
// Quads whose tinted colour is fully transparent are left out: they would change no pixel.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_batcher.h"

namespace engine {

class Texture;
class Shader;

/// Edge widths of a nine-part image, in texture pixels.
struct NinePartMargins {
  double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
};

/// Draws quads for the node that the renderer is visiting.
class Canvas {
 public:
  /// Texture pixels from the centre of the round brush to its edge (rounded corners).
  static constexpr int BRUSH_RADIUS = 64;

  explicit Canvas(RenderBatcher& batcher) : _batcher(batcher) {}

  /// The node's transform from its own space to viewport pixels.
  const Transform2D& transform() const { return _xf; }
  /// The tint of the node's own drawing (inherited tints times its own).
  Color tint() const { return _tint; }

  /// A rectangle in one colour.
  void draw_rect(Rect2 rect, Color color = {});
  /// Part of a texture (`uv` in 0..1 of its size) stretched over a rectangle.
  /// With `round`, the picture lies within the ellipse inscribed in the rectangle (see
  /// RenderBatcher::mark_round).
  void draw_texture_rect(Texture& texture, Rect2 rect, Rect2 uv = {0, 0, 1, 1}, Color color = {},
                         bool round = false);
  /// Any four corners (top-left, top-right, bottom-right, bottom-left) with their texture
  /// coordinates; a null texture draws plain colour.
  void draw_quad(Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color color = {});
  /// A nine-part image: the corners keep their size, the edges stretch along, the middle both
  /// ways. Margins too wide for the rectangle shrink in proportion.
  void draw_nine_part(Texture& texture, Rect2 rect, NinePartMargins margins, Color color = {},
                      bool draw_center = true);
  /// A flat rectangle with rounded, anti-aliased corners of `radius` pixels.
  void draw_rounded_rect(Rect2 rect, double radius, Color color = {});
  /// Clips what follows (this node's drawing and what it draws later) to a rectangle in the
  /// node's space, within the clip already in force. Rotated rectangles clip to their bounds.
  void push_clip(Rect2 rect);
  /// Ends the last push_clip.
  void pop_clip();

  /// The plain-colour texture: a round brush whose middle is solid white.
  static Texture& brush();

  // For the renderer: starts drawing a node.
  void _begin_item(const Transform2D& xf, Color tint, Shader* shader, int clip, bool world = false);
  // For the renderer: a clip box for a local rectangle under a transform, within `parent`.
  int _make_clip(const Transform2D& xf, Rect2 rect, int parent);

 private:
  void _nine(Texture& texture, Rect2 rect, NinePartMargins src, NinePartMargins dst, Color color,
             bool draw_center);
  // Adds the quad; false when it would change no pixel and is left out.
  bool _emit(Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color color);

  RenderBatcher& _batcher;
  Transform2D _xf;
  Color _tint;
  Shader* _shader = nullptr;
  bool _world = false;  // the item is seen through the camera
  int _clip = -1;
  std::vector<int> _clip_stack;
};

}  // namespace engine
