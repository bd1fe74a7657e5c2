// PhysicsWorld: installation in a tree, the step order, contact reports, the filter rule and
// the circle query.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/physics/collision_object_2d.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/physics/physics_units.h"
#include "engine/physics/world_callbacks.h"

namespace engine {

using physics_units::to_b2;

namespace {

// Where the tree keeps its world (the root's metadata, so the world lives as long as the tree
// and outlives every body in it).
const std::string WORLD_META = "physics_world";

// Box2D's recommended solver iterations.
constexpr int32 VELOCITY_ITERATIONS = 8;
constexpr int32 POSITION_ITERATIONS = 3;

CollisionObject2D* owner_of(b2Fixture* f) {
  return reinterpret_cast<CollisionObject2D*>(f->GetBody()->GetUserData().pointer);
}

// Collects the bodies whose shapes overlap a circle.
class CircleQuery : public b2QueryCallback {
 public:
  CircleQuery(const b2CircleShape& circle, const b2Transform& xf, uint32_t mask, size_t max)
      : _circle(circle), _xf(xf), _mask(mask), _max(max) {}

  bool ReportFixture(b2Fixture* f) override {
    if (f->IsSensor()) return true;
    CollisionObject2D* o = owner_of(f);
    if ((o->_live_layer() & _mask) == 0) return true;
    auto* body = static_cast<PhysicsBody2D*>(o);  // only areas have sensors
    if (std::find(found.begin(), found.end(), body) != found.end()) return true;
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      if (b2TestOverlap(&_circle, 0, f->GetShape(), child, _xf, f->GetBody()->GetTransform())) {
        found.push_back(body);
        break;
      }
    }
    return found.size() < _max;
  }

  std::vector<PhysicsBody2D*> found;

 private:
  const b2CircleShape& _circle;
  b2Transform _xf;
  uint32_t _mask;
  size_t _max;
};

}  // namespace

PhysicsWorld::PhysicsWorld(SceneTree& tree, Vec2 gravity)
    : _tree(&tree),
      _world(std::make_unique<b2World>(to_b2(gravity))),
      _callbacks(std::make_unique<WorldCallbacks>(*this)) {
  _world->SetContactFilter(_callbacks.get());
  _world->SetContactListener(_callbacks.get());
}

PhysicsWorld::~PhysicsWorld() {
  _world->SetContactListener(nullptr);
  _world->SetContactFilter(nullptr);
  for (CollisionObject2D* o : _objects) o->_world_gone();
  _objects.clear();
}

PhysicsWorld& PhysicsWorld::install(SceneTree& tree, Vec2 gravity) {
  if (PhysicsWorld* existing = of(&tree)) {
    existing->set_gravity(gravity);
    return *existing;
  }
  std::shared_ptr<PhysicsWorld> world(new PhysicsWorld(tree, gravity));
  tree.root()->set_meta(WORLD_META, world);
  std::weak_ptr<PhysicsWorld> weak = world;
  tree.add_physics_stepper([weak](double dt) {
    if (auto w = weak.lock()) w->step(dt);
  });
  return *world;
}

PhysicsWorld* PhysicsWorld::of(const SceneTree* tree) {
  if (!tree || !tree->root()) return nullptr;
  const std::any* v = tree->root()->get_meta(WORLD_META);
  if (!v) return nullptr;
  const auto* p = std::any_cast<std::shared_ptr<PhysicsWorld>>(v);
  return p ? p->get() : nullptr;
}

Vec2 PhysicsWorld::gravity() const { return physics_units::to_px(_world->GetGravity()); }

void PhysicsWorld::set_gravity(Vec2 gravity) {
  _world->SetGravity(to_b2(gravity));
  for (b2Body* b = _world->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

bool PhysicsWorld::changes_wait() const { return _stepping || _tree->in_physics_step(); }

void PhysicsWorld::step(double dt) {
  bool outer = _stepping;
  _stepping = true;
  // A pause stops the world with the game's bodies, which all live in pausable parts of the
  // tree; changes asked for meanwhile still land.
  if (!_tree->is_paused()) {
    for (CollisionObject2D* o : _objects) o->_push_transform_if_moved();
    _world->Step(static_cast<float>(dt), VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    for (CollisionObject2D* o : _objects) o->_sync_from_body();
    _dispatch_contacts();
  }
  _flush_pending();
  _stepping = outer;
  _stepped_at = _tree->physics_steps();
}

void PhysicsWorld::_flush_pending() {
  auto pending = std::move(_pending);
  _pending.clear();
  for (auto& h : pending)
    if (CollisionObject2D* o = h.get()) o->_apply_pending();
}

void PhysicsWorld::_dispatch_contacts() {
  // Signals run game code, which may free bodies or cause new contact changes; those are
  // recorded for the next step.
  auto events = std::move(_events);
  _events.clear();
  for (auto& e : events) {
    CollisionObject2D* r = e.receiver.get();
    if (!r || r->_body_serial() != e.serial) continue;
    auto* other = static_cast<PhysicsBody2D*>(e.other.get());
    if (e.entered && !other) continue;
    r->_emit_contact(other, e.entered);
  }
}

void PhysicsWorld::_add(CollisionObject2D* object) { _objects.push_back(object); }

void PhysicsWorld::_remove(CollisionObject2D* object) {
  std::erase(_objects, object);
  std::erase_if(_pending,
                [object](const Handle<CollisionObject2D>& h) { return h.get() == object; });
}

void PhysicsWorld::_defer(CollisionObject2D* object) {
  _pending.emplace_back(object);
  // Asked for after this step's world step (by a later physics stepper): the end of the
  // tree's step applies it.
  if (!_stepping && !_flush_posted && _tree->physics_steps() == _stepped_at) {
    _flush_posted = true;
    _tree->call_deferred(this, [this] {
      _flush_posted = false;
      _flush_pending();
    });
  }
}

void PhysicsWorld::_contact_changed(b2Fixture* fa, b2Fixture* fb, bool begin) {
  CollisionObject2D* a = owner_of(fa);
  CollisionObject2D* b = owner_of(fb);
  // Only bodies are reported: a body passing through an area hears nothing of it.
  if (!fb->IsSensor() && a->_note_contact(*b, begin))
    _events.push_back({a, a->_body_serial(), b, begin});
  if (!fa->IsSensor() && b->_note_contact(*a, begin))
    _events.push_back({b, b->_body_serial(), a, begin});
}

bool PhysicsWorld::_should_collide(b2Fixture* fa, b2Fixture* fb) const {
  const CollisionObject2D* a = owner_of(fa);
  const CollisionObject2D* b = owner_of(fb);
  if (a == b) return false;
  bool area_a = fa->IsSensor(), area_b = fb->IsSensor();
  if (area_a && area_b) return false;
  if (area_a) return (a->_live_mask() & b->_live_layer()) != 0;
  if (area_b) return (b->_live_mask() & a->_live_layer()) != 0;
  if (a->_excepts(b->object_id()) || b->_excepts(a->object_id())) return false;
  // Either side looking for the other is enough: buildings look for nothing and still stop
  // animals.
  return (a->_live_mask() & b->_live_layer()) != 0 || (b->_live_mask() & a->_live_layer()) != 0;
}

std::vector<PhysicsBody2D*> PhysicsWorld::intersect_circle(Vec2 center, double radius,
                                                           uint32_t mask,
                                                           size_t max_results) const {
  if (max_results == 0 || radius <= 0.0) return {};
  b2CircleShape circle;
  circle.m_radius = to_b2(radius);
  b2Transform xf(to_b2(center), b2Rot(0.0f));
  CircleQuery query(circle, xf, mask, max_results);
  b2AABB box;
  box.lowerBound = to_b2(center - Vec2{radius, radius});
  box.upperBound = to_b2(center + Vec2{radius, radius});
  _world->QueryAABB(&query, box);
  return query.found;
}

}  // namespace engine
