// RigidBody2D: body settings mirrored into Box2D, mass scaled to the wanted value, and the
// velocity hand-over around freezing.
#include "engine/physics/rigid_body_2d.h"

#include <algorithm>

#include "engine/physics/physics_units.h"

namespace engine {

using physics_units::to_b2;
using physics_units::to_px;

namespace {
constexpr double MIN_MASS = 1e-6;
}

b2Body* RigidBody2D::_dynamic_body() const {
  b2Body* b = _b2_body();
  return b && b->GetType() == b2_dynamicBody ? b : nullptr;
}

void RigidBody2D::set_mass(double mass) {
  _mass = std::max(mass, MIN_MASS);
  _after_shapes_changed();
}

void RigidBody2D::set_gravity_scale(double scale) {
  _gravity_scale = scale;
  if (b2Body* b = _b2_body()) b->SetGravityScale(static_cast<float>(scale));
  _wake();
}

void RigidBody2D::set_linear_damping(double damping) {
  _linear_damping = damping;
  if (b2Body* b = _b2_body()) b->SetLinearDamping(static_cast<float>(damping));
}

void RigidBody2D::set_angular_damping(double damping) {
  _angular_damping = damping;
  if (b2Body* b = _b2_body()) b->SetAngularDamping(static_cast<float>(damping));
}

void RigidBody2D::set_lock_rotation(bool locked) {
  _lock_rotation = locked;
  if (locked) _angular_velocity = 0.0;
  b2Body* b = _b2_body();
  if (!b) return;
  b->SetFixedRotation(locked);  // stops any turning; Box2D recomputes its own mass here
  _after_shapes_changed();
  _wake();
}

void RigidBody2D::set_freeze(bool frozen) {
  if (frozen == _freeze) return;
  _freeze = frozen;
  _request_motion_change();
}

void RigidBody2D::set_freeze_mode(FreezeMode mode) {
  if (mode == _freeze_mode) return;
  _freeze_mode = mode;
  if (_freeze) _request_motion_change();
}

void RigidBody2D::set_continuous_cd(bool on) {
  _ccd = on;
  if (b2Body* b = _b2_body()) b->SetBullet(on);
}

void RigidBody2D::set_max_contacts_reported(int count) {
  _max_contacts = std::max(0, count);
  if (_max_contacts == 0) _forget_contacts();
}

Vec2 RigidBody2D::linear_velocity() const {
  if (b2Body* b = _dynamic_body()) return to_px(b->GetLinearVelocity());
  return _linear_velocity;
}

void RigidBody2D::set_linear_velocity(Vec2 velocity) {
  _linear_velocity = velocity;
  if (b2Body* b = _dynamic_body()) b->SetLinearVelocity(to_b2(velocity));
}

double RigidBody2D::angular_velocity() const {
  if (b2Body* b = _dynamic_body()) return b->GetAngularVelocity();
  return _angular_velocity;
}

void RigidBody2D::set_angular_velocity(double velocity) {
  // Box2D would still turn a body with locked rotation by its angular velocity.
  if (_lock_rotation) velocity = 0.0;
  _angular_velocity = velocity;
  if (b2Body* b = _dynamic_body()) b->SetAngularVelocity(static_cast<float>(velocity));
}

void RigidBody2D::_emit_contact(PhysicsBody2D* other, bool entered) {
  (entered ? body_entered : body_exited).emit(other);
}

BodyMotion RigidBody2D::_wanted_motion() const {
  if (!_freeze) return BodyMotion::DYNAMIC;
  return _freeze_mode == FreezeMode::KINEMATIC ? BodyMotion::KINEMATIC : BodyMotion::STATIC;
}

void RigidBody2D::_fill_body_def(b2BodyDef& def) const {
  def.gravityScale = static_cast<float>(_gravity_scale);
  def.linearDamping = static_cast<float>(_linear_damping);
  def.angularDamping = static_cast<float>(_angular_damping);
  def.fixedRotation = _lock_rotation;
  def.bullet = _ccd;
  if (def.type == b2_dynamicBody) {
    def.linearVelocity = to_b2(_linear_velocity);
    def.angularVelocity = static_cast<float>(_angular_velocity);
  }
}

void RigidBody2D::_after_shapes_changed() {
  b2Body* b = _dynamic_body();
  if (!b) return;
  // Box2D derives mass from the shapes' areas at density 1; scaling that data keeps the centre
  // and the spread of the inertia and gives the body the mass the game asked for.
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  float k = md.mass > 0.0f ? static_cast<float>(_mass) / md.mass : 0.0f;
  md.I *= k;
  md.mass = static_cast<float>(_mass);
  b->SetMassData(&md);
}

void RigidBody2D::_after_motion_changed(BodyMotion, BodyMotion to) {
  b2Body* b = _b2_body();
  if (to == BodyMotion::DYNAMIC) {
    // Thawing: the velocity set while frozen (or none) starts the body off.
    b->SetLinearVelocity(to_b2(_linear_velocity));
    b->SetAngularVelocity(static_cast<float>(_angular_velocity));
    b->SetAwake(true);
  } else {
    // A frozen body keeps still; a kinematic one moves only when its node is placed.
    _linear_velocity = {};
    _angular_velocity = 0.0;
    b->SetLinearVelocity(b2Vec2_zero);
    b->SetAngularVelocity(0.0f);
  }
}

}  // namespace engine
