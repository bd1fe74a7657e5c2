// ScreenLayer: a drawing layer fixed to the screen. Its children are placed in viewport pixels,
// the camera does not move them, and higher layers draw above lower ones and above the world.
#pragma once

#include <algorithm>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {

/// A node whose subtree draws on a screen layer (displays, menus, fades).
class ScreenLayer : public Node {
 public:
  explicit ScreenLayer(int layer = 1, std::string name = "ScreenLayer")
      : Node(std::move(name)), _layer(layer) {}

  ScreenLayer* as_screen_layer() override { return this; }
  const ScreenLayer* as_screen_layer() const override { return this; }

  /// The layer's level; higher levels draw above. The world lies below every layer.
  int layer() const { return _layer; }
  void set_layer(int layer) { _layer = layer; }
  /// The size the layers are laid out for (0 x 0: the viewport itself, unscaled). With a base
  /// size, layers are scaled by content_scale so that the base fits the viewport, and their
  /// space grows in the other direction (a wider screen gets more room to the sides).
  static void set_base_size(Vec2 size) { _base_size() = size; }
  static Vec2 base_size() { return _base_size(); }
  /// Viewport pixels per layer pixel for a viewport size.
  static double content_scale(Vec2 viewport) {
    Vec2 b = _base_size();
    if (b.x <= 0 || b.y <= 0 || viewport.x <= 0 || viewport.y <= 0) return 1.0;
    return std::min(viewport.x / b.x, viewport.y / b.y);
  }
  /// The size of the layers' space for a viewport size.
  static Vec2 layer_size(Vec2 viewport) { return viewport / content_scale(viewport); }

  /// Whether the layer draws at all.
  bool visible() const { return _visible; }
  void set_visible(bool visible) { _visible = visible; }

 private:
  static Vec2& _base_size() {
    static Vec2 size;
    return size;
  }
  int _layer;
  bool _visible = true;
};

}  // namespace engine
