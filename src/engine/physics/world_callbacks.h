// WorldCallbacks: Box2D's contact filter and contact listener for one PhysicsWorld. Both run
// while Box2D's world is locked, so they only read state and record what happened.
#pragma once

#include <box2d/box2d.h>

namespace engine {

class PhysicsWorld;

/// Hands Box2D's filter questions and contact changes to the world.
class WorldCallbacks : public b2ContactFilter, public b2ContactListener {
 public:
  explicit WorldCallbacks(PhysicsWorld& world) : _world(world) {}

  /// The game's layer rule and collision exceptions in place of Box2D's group filter.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  /// Records a pair of shapes that began touching.
  void BeginContact(b2Contact* contact) override;
  /// Records a pair of shapes that stopped touching.
  void EndContact(b2Contact* contact) override;

 private:
  PhysicsWorld& _world;
};

}  // namespace engine
