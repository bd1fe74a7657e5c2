// RigidBody2D: a body moved by the physics world: mass, gravity scale, damping, locked
// rotation, freezing, continuous collision detection, velocities and contact reports.
#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/physics/physics_body_2d.h"

namespace engine {

/// What a frozen rigid body becomes.
enum class FreezeMode {
  STATIC,    // fixed where it is
  KINEMATIC  // moved only by setting its position; others still collide with it
};

/// A free body under gravity. Its node follows it after every physics step; setting the node's
/// position or rotation moves the body.
class RigidBody2D : public PhysicsBody2D {
 public:
  explicit RigidBody2D(std::string name = "RigidBody2D") : PhysicsBody2D(std::move(name)) {}

  /// Mass (whatever unit the game uses; 1.0 by default). The shapes spread it.
  double mass() const { return _mass; }
  /// Sets the mass (at least a millionth).
  void set_mass(double mass);
  /// Factor on the world's gravity (1.0 by default).
  double gravity_scale() const { return _gravity_scale; }
  void set_gravity_scale(double scale);
  /// Linear damping per second; it replaces the world's (which has none). 0 by default.
  double linear_damping() const { return _linear_damping; }
  void set_linear_damping(double damping);
  /// Angular damping per second, replacing the world's. 0 by default.
  double angular_damping() const { return _angular_damping; }
  void set_angular_damping(double damping);
  /// Whether the body keeps its rotation whatever hits it.
  bool lock_rotation() const { return _lock_rotation; }
  void set_lock_rotation(bool locked);

  /// Whether the body is frozen (inside a physics step the change lands at its end).
  bool is_frozen() const { return _freeze; }
  /// Freezes the body (it stops and keeps still) or sets it free.
  void set_freeze(bool frozen);
  /// What a frozen body becomes (STATIC by default).
  FreezeMode freeze_mode() const { return _freeze_mode; }
  void set_freeze_mode(FreezeMode mode);

  /// Whether continuous collision detection is on: the body is swept against moving bodies
  /// too, not only against fixed and kinematic ones (which Box2D always does).
  bool continuous_cd() const { return _ccd; }
  void set_continuous_cd(bool on);

  /// How many touching bodies are reported at a time (0, the default: none).
  int max_contacts_reported() const { return _max_contacts; }
  void set_max_contacts_reported(int count);
  /// A body began touching this one (once, however many shapes meet).
  Signal<PhysicsBody2D*> body_entered;
  /// A reported body stopped touching this one or left the world (null once it is freed).
  Signal<PhysicsBody2D*> body_exited;

  /// Velocity in pixels per second. A frozen body keeps a velocity set now for when it thaws.
  Vec2 linear_velocity() const;
  void set_linear_velocity(Vec2 velocity);
  /// Angular velocity in radians per second, positive clockwise on screen; always 0 while the
  /// rotation is locked.
  double angular_velocity() const;
  void set_angular_velocity(double velocity);

  // Entry point for the world's reports (not for game code).
  void _emit_contact(PhysicsBody2D* other, bool entered) override;

 protected:
  BodyMotion _wanted_motion() const override;
  void _fill_body_def(b2BodyDef& def) const override;
  void _after_shapes_changed() override;
  void _after_motion_changed(BodyMotion from, BodyMotion to) override;
  size_t _contact_limit() const override { return static_cast<size_t>(_max_contacts); }

 private:
  b2Body* _dynamic_body() const;

  double _mass = 1.0;
  double _gravity_scale = 1.0;
  double _linear_damping = 0.0;
  double _angular_damping = 0.0;
  bool _lock_rotation = false;
  bool _freeze = false;
  FreezeMode _freeze_mode = FreezeMode::STATIC;
  bool _ccd = false;
  int _max_contacts = 0;
  Vec2 _linear_velocity;  // used while the body is not moving freely in the world
  double _angular_velocity = 0.0;
};

}  // namespace engine
