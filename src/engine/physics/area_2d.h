// Area2D: a sensor region that reports the bodies entering and leaving it.
#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/physics/collision_object_2d.h"

namespace engine {

/// A region that sees the bodies on its collision mask pass; nothing collides with it. It stays
/// where its node is (moving with its node's parents). Only moving bodies are seen: Box2D never
/// pairs two fixed things.
class Area2D : public CollisionObject2D {
 public:
  explicit Area2D(std::string name = "Area2D");

  /// A body on the mask came in (once, however many shapes meet).
  Signal<PhysicsBody2D*> body_entered;
  /// A body left, or left the world while inside (null once it is freed).
  Signal<PhysicsBody2D*> body_exited;

  // Entry point for the world's reports (not for game code).
  void _emit_contact(PhysicsBody2D* other, bool entered) override;

 protected:
  BodyMotion _wanted_motion() const override { return BodyMotion::STATIC; }
  void _fill_fixture_def(b2FixtureDef& def) const override;
  size_t _contact_limit() const override;
};

}  // namespace engine
