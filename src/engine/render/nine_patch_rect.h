// NinePatchRect: a texture stretched over a rectangle as nine parts (boxes, frames, sliders).
#pragma once

#include <memory>

#include "engine/render/canvas.h"
#include "engine/render/draw_node.h"
#include "engine/render/texture.h"

namespace engine {

/// A nine-part image from (0, 0) to its size in its own space.
class NinePatchRect : public DrawNode {
 public:
  explicit NinePatchRect(std::string name = "NinePatchRect") : DrawNode(std::move(name)) {}

  /// The image.
  const std::shared_ptr<Texture>& texture() const { return _texture; }
  void set_texture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
  /// The rectangle's size in pixels.
  Vec2 size() const { return _size; }
  void set_size(Vec2 size) { _size = size; }
  /// The widths of the fixed edges, in texture pixels.
  NinePartMargins margins() const { return _margins; }
  void set_margins(NinePartMargins margins) { _margins = margins; }
  /// Whether the middle part is drawn.
  bool draw_center() const { return _draw_center; }
  void set_draw_center(bool on) { _draw_center = on; }

  /// Draws the nine parts over (0, 0) to `size()`.
  void draw(Canvas& canvas) override;

 private:
  std::shared_ptr<Texture> _texture;
  Vec2 _size;
  NinePartMargins _margins;
  bool _draw_center = true;
};

}  // namespace engine
