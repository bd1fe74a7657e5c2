// Style boxes: how a widget's background is drawn. An empty style draws nothing, a flat style
// fills a rectangle with rounded corners, a texture style stretches a nine-part image. Each has
// content margins that widgets keep free around what they hold.
#pragma once

#include <array>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/ui/control.h"

namespace engine {

class Texture;

/// A drawable background with content margins.
class StyleBox {
 public:
  virtual ~StyleBox() = default;
  /// Draws the style into a rectangle of the widget's space.
  virtual void draw(Canvas& canvas, Rect2 rect) const { (void)canvas; (void)rect; }

  /// The room kept free inside the style on each side.
  double content_margin(Side side) const { return _margins[static_cast<int>(side)]; }
  void set_content_margin(Side side, double px) { _margins[static_cast<int>(side)] = px; }
  /// Sets all four content margins.
  void set_content_margins(double px) { _margins = {px, px, px, px}; }
  /// The smallest size that holds the margins.
  Vec2 minimum_size() const { return {_margins[0] + _margins[2], _margins[1] + _margins[3]}; }

 private:
  std::array<double, 4> _margins{0, 0, 0, 0};
};

/// A style that draws nothing.
class StyleBoxEmpty : public StyleBox {};

/// A flat fill with rounded corners.
class StyleBoxFlat : public StyleBox {
 public:
  explicit StyleBoxFlat(Color bg = Color(0.6, 0.6, 0.6), double corner_radius = 0.0)
      : _bg(bg), _radius(corner_radius) {}
  /// The fill colour.
  Color bg_color() const { return _bg; }
  void set_bg_color(Color c) { _bg = c; }
  /// The radius of all four corners, in pixels.
  double corner_radius() const { return _radius; }
  void set_corner_radius(double r) { _radius = r; }

  void draw(Canvas& canvas, Rect2 rect) const override;

 private:
  Color _bg;
  double _radius;
};

/// A nine-part image: corners keep their size, the edges and the middle stretch.
class StyleBoxTexture : public StyleBox {
 public:
  explicit StyleBoxTexture(std::shared_ptr<Texture> texture = nullptr, NinePartMargins margins = {})
      : _texture(std::move(texture)), _margins(margins) {}
  /// The image.
  const std::shared_ptr<Texture>& texture() const { return _texture; }
  void set_texture(std::shared_ptr<Texture> t) { _texture = std::move(t); }
  /// The widths of the image's fixed edges, in texture pixels.
  NinePartMargins texture_margins() const { return _margins; }
  void set_texture_margins(NinePartMargins m) { _margins = m; }
  /// The tint multiplied into the image.
  Color modulate() const { return _modulate; }
  void set_modulate(Color c) { _modulate = c; }

  void draw(Canvas& canvas, Rect2 rect) const override;

 private:
  std::shared_ptr<Texture> _texture;
  NinePartMargins _margins;
  Color _modulate;
};

}  // namespace engine
