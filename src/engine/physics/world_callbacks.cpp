// WorldCallbacks: forwarding from Box2D to the world.
#include "engine/physics/world_callbacks.h"

#include "engine/physics/physics_world.h"

namespace engine {

// Passes Box2D's callbacks on to the world; begin and end share one handler, told apart by the
// flag.
bool WorldCallbacks::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  return _world._should_collide(a, b);
}

void WorldCallbacks::BeginContact(b2Contact* contact) {
  _world._contact_changed(contact->GetFixtureA(), contact->GetFixtureB(), true);
}

// Box2D also calls this when a touching body is destroyed, so it can run outside a step.
void WorldCallbacks::EndContact(b2Contact* contact) {
  _world._contact_changed(contact->GetFixtureA(), contact->GetFixtureB(), false);
}

}  // namespace engine
