// Area2D: sensor shapes and their reports.
#include "engine/physics/area_2d.h"

#include <limits>

#include "engine/physics/physics_units.h"

namespace engine {

Area2D::Area2D(std::string name) : CollisionObject2D(std::move(name)) {
  // An area is on no layer unless asked: nothing looks for it.
  set_collision_layer(0);
}

void Area2D::_emit_contact(PhysicsBody2D* other, bool entered) {
  (entered ? body_entered : body_exited).emit(other);
}

void Area2D::_fill_fixture_def(b2FixtureDef& def) const { def.isSensor = true; }

size_t Area2D::_contact_limit() const { return std::numeric_limits<size_t>::max(); }

}  // namespace engine
