// RenderDemo: a scene that shows what the renderer does (--demo=render): turned, tinted and
// mirrored vector sprites, a dithered sky gradient, a rounded panel, a nine-part box, and
// particle bursts going off again and again.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/task.h"

namespace engine {
class Node2D;
class Sprite;
class Texture;
}  // namespace engine

namespace game {

/// The renderer's demo scene.
class RenderDemo : public engine::Node {
 public:
  /// Builds the whole scene.
  static std::unique_ptr<RenderDemo> create();

  void _process(double dt) override;

 private:
  RenderDemo() : Node("RenderDemo") {}
  void _build_sky();
  void _build_sprites();
  void _build_panels();
  void _burst(engine::Vec2 at);
  engine::Task _keep_bursting();

  engine::Node2D* _world = nullptr;
  std::vector<engine::Sprite*> _spinners;
};

}  // namespace game
