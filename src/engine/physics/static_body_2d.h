// StaticBody2D: a body that never moves by itself (buildings, arena boundaries, floors).
#pragma once

#include <string>

#include "engine/physics/physics_body_2d.h"

namespace engine {

/// A fixed body; it follows its node when the node is moved.
class StaticBody2D : public PhysicsBody2D {
 public:
  explicit StaticBody2D(std::string name = "StaticBody2D") : PhysicsBody2D(std::move(name)) {}

 protected:
  BodyMotion _wanted_motion() const override { return BodyMotion::STATIC; }
};

}  // namespace engine
