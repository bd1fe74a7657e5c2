// PhysicsBody2D: surface materials and the two-sided collision exceptions.
#include "engine/physics/physics_body_2d.h"

#include <algorithm>

#include "engine/physics/physics_units.h"

namespace engine {

PhysicsBody2D::~PhysicsBody2D() {
  // The partners forget this body, so their lists hold only the living.
  for (auto& e : _exceptions)
    if (PhysicsBody2D* other = e.body.get())
      std::erase_if(other->_exceptions, [this](const Exception& x) { return x.id == object_id(); });
}

void PhysicsBody2D::set_physics_material(const PhysicsMaterial& material) {
  _material = material;
  b2Body* body = _b2_body();
  if (!body) return;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    f->SetFriction(static_cast<float>(material.friction));
    f->SetRestitution(static_cast<float>(material.bounce));
  }
  // Contacts mix the surfaces when they begin; those under way mix them again.
  for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
    ce->contact->ResetFriction();
    ce->contact->ResetRestitution();
  }
}

void PhysicsBody2D::add_collision_exception_with(PhysicsBody2D* other) {
  if (!other || other == this || has_collision_exception_with(other)) return;
  _exceptions.push_back({other->object_id(), other});
  other->_exceptions.push_back({object_id(), this});
  _refilter();
  other->_wake();
}

void PhysicsBody2D::remove_collision_exception_with(PhysicsBody2D* other) {
  if (!other || !has_collision_exception_with(other)) return;
  std::erase_if(_exceptions, [other](const Exception& x) { return x.id == other->object_id(); });
  std::erase_if(other->_exceptions, [this](const Exception& x) { return x.id == object_id(); });
  _refilter();
  other->_wake();
}

bool PhysicsBody2D::has_collision_exception_with(const PhysicsBody2D* other) const {
  return other && _excepts(other->object_id());
}

bool PhysicsBody2D::_excepts(uint64_t other_id) const {
  return std::any_of(_exceptions.begin(), _exceptions.end(),
                     [other_id](const Exception& x) { return x.id == other_id; });
}

void PhysicsBody2D::_fill_fixture_def(b2FixtureDef& def) const {
  def.friction = static_cast<float>(_material.friction);
  def.restitution = static_cast<float>(_material.bounce);
}

void PhysicsBody2D::_refilter() {
  // Box2D drops contacts that the filter now refuses and looks for pairs it now allows.
  if (b2Body* body = _b2_body())
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
  _wake();
}

}  // namespace engine
