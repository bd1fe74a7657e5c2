// PhysicsBody2D: what static and rigid bodies share: a surface material and collision
// exceptions with other bodies.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/collision_object_2d.h"
#include "engine/physics/physics_material.h"

namespace engine {

/// A body that other bodies collide with (as opposed to an area).
class PhysicsBody2D : public CollisionObject2D {
 public:
  explicit PhysicsBody2D(std::string name) : CollisionObject2D(std::move(name)) {}
  ~PhysicsBody2D() override;

  /// The surface of the body's shapes.
  const PhysicsMaterial& physics_material() const { return _material; }
  /// Sets the surface; it applies at once, to contacts under way too.
  void set_physics_material(const PhysicsMaterial& material);

  /// Stops this body and `other` from colliding, whichever of the two asks.
  void add_collision_exception_with(PhysicsBody2D* other);
  /// Lets this body and `other` collide again, whichever of the two asks.
  void remove_collision_exception_with(PhysicsBody2D* other);
  /// Whether this body and `other` are kept from colliding.
  bool has_collision_exception_with(const PhysicsBody2D* other) const;

  // Entry point for the world's filter (not for game code).
  bool _excepts(uint64_t other_id) const override;

 protected:
  void _fill_fixture_def(b2FixtureDef& def) const override;

 private:
  struct Exception {
    uint64_t id;
    Handle<PhysicsBody2D> body;
  };
  void _refilter();

  PhysicsMaterial _material;
  std::vector<Exception> _exceptions;
};

}  // namespace engine
