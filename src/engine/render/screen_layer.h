// ScreenLayer: a drawing layer fixed to the screen. Its children are placed in viewport pixels,
// the camera does not move them, and higher layers draw above lower ones and above the world.
#pragma once

#include "engine/core/node.h"

namespace engine {

/// A node whose subtree draws on a screen layer (displays, menus, fades).
class ScreenLayer : public Node {
 public:
  explicit ScreenLayer(int layer = 1, std::string name = "ScreenLayer")
      : Node(std::move(name)), _layer(layer) {}

  /// The layer's level; higher levels draw above. The world lies below every layer.
  int layer() const { return _layer; }
  void set_layer(int layer) { _layer = layer; }
  /// Whether the layer draws at all.
  bool visible() const { return _visible; }
  void set_visible(bool visible) { _visible = visible; }

 private:
  int _layer;
  bool _visible = true;
};

}  // namespace engine
