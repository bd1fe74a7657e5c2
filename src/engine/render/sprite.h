// Sprite: a node that shows a texture, centred on its position or from its top-left corner,
// shifted by an offset. Mirroring comes from a negative scale.
#pragma once

#include <memory>

#include "engine/render/draw_node.h"
#include "engine/render/texture.h"

namespace engine {

/// A textured quad in the scene.
class Sprite : public DrawNode {
 public:
  explicit Sprite(std::string name = "Sprite") : DrawNode(std::move(name)) {}

  /// The texture shown (null: the sprite draws nothing).
  const std::shared_ptr<Texture>& texture() const { return _texture; }
  void set_texture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
  /// Whether the texture is centred on the position (true) or hangs from its top-left corner.
  bool centered() const { return _centered; }
  void set_centered(bool centered) { _centered = centered; }
  /// Shift of the texture in the sprite's own space, in texture pixels.
  Vec2 offset() const { return _offset; }
  void set_offset(Vec2 offset) { _offset = offset; }
  /// The texture's rectangle in the sprite's own space (empty without texture).
  Rect2 rect() const;

  /// Whether the picture lies within the ellipse inscribed in `rect()` (the rays of a sun, a
  /// ball): turned, it changes no pixel outside that ellipse's bounds, and it snaps to pixels
  /// by the ellipse's reach.
  bool round() const { return _round; }
  void set_round(bool round) { _round = round; }

  /// Draws the texture over `rect()` (without the clear margins of one that has no mip levels).
  void draw(Canvas& canvas) override;
  /// True when the texture is opaque, its material (if any) keeps opacity, and its rectangle
  /// placed by `xf` holds the whole area.
  bool hides(const Transform2D& xf, Rect2 area) const override;
  /// The farthest corner of `rect()` from the origin (of its ellipse, when round).
  double reach() const override;

 private:
  std::shared_ptr<Texture> _texture;
  bool _centered = true;
  bool _round = false;
  Vec2 _offset;
};

}  // namespace engine
