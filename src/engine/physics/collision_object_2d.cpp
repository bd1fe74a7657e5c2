// CollisionObject2D: body creation and removal with the tree, shapes as Box2D fixtures,
// changes that wait for the end of the step, and the transform hand-over.
#include "engine/physics/collision_object_2d.h"

#include <atomic>

#include "engine/core/log.h"
#include "engine/physics/convex_decomposition.h"
#include "engine/physics/physics_units.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_units::to_b2;
using physics_units::to_px;

namespace {

// Counting starts at 1 and the atomic increment gives no two objects the same id, even when they
// are constructed on different threads. Contact tallies and collision exceptions are keyed by it.
std::atomic<uint64_t> g_next_object_id{1};

// Rectangles smaller than this (square pixels) would be degenerate in Box2D.
constexpr double MIN_RECT_AREA = 0.1;

b2BodyType to_b2_type(BodyMotion m) {
  switch (m) {
    case BodyMotion::STATIC:
      return b2_staticBody;
    case BodyMotion::KINEMATIC:
      return b2_kinematicBody;
    case BodyMotion::DYNAMIC:
      return b2_dynamicBody;
  }
  return b2_staticBody;
}

BodyMotion motion_of(b2BodyType t) {
  if (t == b2_dynamicBody) return BodyMotion::DYNAMIC;
  return t == b2_kinematicBody ? BodyMotion::KINEMATIC : BodyMotion::STATIC;
}

}  // namespace

CollisionObject2D::CollisionObject2D(std::string name)
    : Node2D(std::move(name)), _object_id(g_next_object_id++) {}

CollisionObject2D::~CollisionObject2D() {
  // Normally the body went when the node left the tree; this covers a world torn down oddly.
  if (_body && _world) _destroy_body();
}

void CollisionObject2D::set_collision_layer(uint32_t layer) {
  if (layer == _layer) return;
  _layer = layer;
  _layers_stale = true;
  _request_change();
}

void CollisionObject2D::set_collision_mask(uint32_t mask) {
  if (mask == _mask) return;
  _mask = mask;
  _layers_stale = true;
  _request_change();
}

// Fails only for a polygon that yields no convex piece. The offset is added to the polygon's
// points here, while circles and rectangles get theirs in _create_fixtures.
bool CollisionObject2D::_prepare(const Shape2D& shape, std::vector<std::vector<Vec2>>& pieces) {
  pieces.clear();
  if (shape.type != ShapeType::POLYGON) return true;
  std::vector<Vec2> pts;
  pts.reserve(shape.points.size());
  for (Vec2 p : shape.points) pts.push_back(p + shape.offset);
  pieces = split_into_convex(pts);
  return !pieces.empty();
}

int CollisionObject2D::add_shape(const Shape2D& shape) {
  ShapeSlot slot;
  // A refused polygon returns before the push, so the slot list and the ids already given out stay
  // as they were.
  if (!_prepare(shape, slot.pieces)) return -1;
  slot.shape = shape;
  slot.stale = true;
  _slots.push_back(std::move(slot));
  _request_change();
  // An id is the index in _slots. Slots are never erased, so an id stays valid for the object's
  // whole life.
  return static_cast<int>(_slots.size()) - 1;
}

bool CollisionObject2D::set_shape(int id, const Shape2D& shape) {
  if (id < 0 || id >= shape_count()) return false;
  // Split into a local first, so that a refused polygon leaves the old shape and its fixtures in
  // place.
  std::vector<std::vector<Vec2>> pieces;
  if (!_prepare(shape, pieces)) return false;
  ShapeSlot& slot = _slots[static_cast<size_t>(id)];
  slot.shape = shape;
  slot.pieces = std::move(pieces);
  slot.stale = true;
  _request_change();
  return true;
}

const Shape2D* CollisionObject2D::shape(int id) const {
  if (id < 0 || id >= shape_count()) return nullptr;
  // Points into the slot vector: a later add_shape may move the storage, so the pointer must not
  // be kept across one.
  return &_slots[static_cast<size_t>(id)].shape;
}

void CollisionObject2D::set_shape_disabled(int id, bool disabled) {
  if (id < 0 || id >= shape_count()) return;
  ShapeSlot& slot = _slots[static_cast<size_t>(id)];
  if (slot.disabled == disabled) return;
  slot.disabled = disabled;
  slot.stale = true;
  _request_change();
}

bool CollisionObject2D::is_shape_disabled(int id) const {
  if (id < 0 || id >= shape_count()) return false;
  return _slots[static_cast<size_t>(id)].disabled;
}

int CollisionObject2D::shape_piece_count(int id) const {
  if (id < 0 || id >= shape_count()) return 0;
  const ShapeSlot& slot = _slots[static_cast<size_t>(id)];
  return slot.shape.type == ShapeType::POLYGON ? static_cast<int>(slot.pieces.size()) : 1;
}

void CollisionObject2D::set_position(Vec2 p) {
  // The node moves first because _push_transform reads the new place back from global_transform().
  Node2D::set_position(p);
  if (_body) _push_transform();
}

void CollisionObject2D::set_rotation(double r) {
  Node2D::set_rotation(r);
  if (_body) _push_transform();
}

bool CollisionObject2D::_excepts(uint64_t) const { return false; }

// Returns true when the change should be reported. If two shapes touch the same body, the first
// begin gives true and the second false; the first end gives false and the second true. A limit of
// 0 leaves the tally untouched.
bool CollisionObject2D::_note_contact(const CollisionObject2D& other, bool begin) {
  if (_destroying) return false;
  size_t limit = _contact_limit();
  if (limit == 0) return false;
  return begin ? _tally.begin(other.object_id(), limit) : _tally.end(other.object_id());
}

void CollisionObject2D::_emit_contact(PhysicsBody2D*, bool) {}
void CollisionObject2D::_fill_body_def(b2BodyDef&) const {}
void CollisionObject2D::_fill_fixture_def(b2FixtureDef&) const {}
void CollisionObject2D::_after_shapes_changed() {}
void CollisionObject2D::_after_motion_changed(BodyMotion, BodyMotion) {}
size_t CollisionObject2D::_contact_limit() const { return 0; }

void CollisionObject2D::_request_motion_change() {
  _motion_stale = true;
  _request_change();
}

bool CollisionObject2D::_changes_wait() const { return _world && _world->changes_wait(); }

void CollisionObject2D::_wake() {
  if (_body && _body->GetType() != b2_staticBody) _body->SetAwake(true);
}

void CollisionObject2D::_request_change() {
  if (!_body) return;  // a new body is built from the current state anyway
  if (_changes_wait()) {
    // The flag registers the object with the world once, however many setters run during the step;
    // the stale flags collect what has to be done.
    if (!_deferred) {
      _deferred = true;
      _world->_defer(this);
    }
    return;
  }
  _apply_pending();
}

void CollisionObject2D::_apply_pending() {
  // Cleared first, so a later request can register again.
  _deferred = false;
  if (!_body) return;
  bool reshaped = false;
  for (size_t i = 0; i < _slots.size(); ++i) {
    ShapeSlot& slot = _slots[i];
    if (!slot.stale) continue;
    _destroy_fixtures(slot);
    // A disabled slot ends up without fixtures but keeps its shape and pieces, from which enabling
    // it builds them again.
    if (!slot.disabled) _create_fixtures(slot, static_cast<int>(i));
    slot.stale = false;
    reshaped = true;
  }
  if (_layers_stale) {
    _layers_stale = false;
    // For an existing body the live bits change only here, so _live_layer() and _live_mask() keep
    // their old values during a step while the public getters already give the new ones.
    _live_layer_bits = _layer;
    _live_mask_bits = _mask;
    // Existing contacts are checked again and new pairs looked for at the next step.
    for (b2Fixture* f = _body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    _wake();
  }
  if (_motion_stale) {
    _motion_stale = false;
    _apply_motion();
    // Set even if the motion turns out to be the same. Box2D's SetType recomputes the mass from
    // the fixtures, so the hook has to run after it.
    reshaped = true;
  }
  if (reshaped) _after_shapes_changed();
}

void CollisionObject2D::_apply_motion() {
  BodyMotion want = _wanted_motion();
  BodyMotion have = motion_of(_body->GetType());
  if (want == have) return;
  _body->SetType(to_b2_type(want));
  _after_motion_changed(have, want);
}

void CollisionObject2D::_enter_tree() {
  PhysicsWorld* world = PhysicsWorld::of(tree());
  if (!world) {
    log_warning("No physics world in this tree for the body " + name());
    return;
  }
  // Must be set before _create_body, which reaches Box2D through it. Without a world the body
  // stays null and the setters only record their values.
  _world = world;
  _world->_add(this);
  _create_body();
}

void CollisionObject2D::_exit_tree() {
  if (_world) _destroy_body();
}

void CollisionObject2D::_create_body() {
  Transform2D g = global_transform();
  b2BodyDef def;
  def.type = to_b2_type(_wanted_motion());
  def.position = to_b2(g.origin);
  def.angle = static_cast<float>(g.rotation());
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  _fill_body_def(def);
  _body = _world->_b2_world()->CreateBody(&def);
  _serial = _world->_next_serial();
  _live_layer_bits = _layer;
  _live_mask_bits = _mask;
  // The body is built from the current layers, motion and shapes, so nothing is pending any more.
  _layers_stale = _motion_stale = false;
  for (size_t i = 0; i < _slots.size(); ++i) {
    _slots[i].stale = false;
    if (!_slots[i].disabled) _create_fixtures(_slots[i], static_cast<int>(i));
  }
  _last_origin = g.origin;
  _last_rotation = g.rotation();
  _after_shapes_changed();
}

void CollisionObject2D::_destroy_body() {
  // Contacts that end now are reported to the others, not to this object.
  _destroying = true;
  // Box2D frees the fixtures along with the body, so the slots below only drop their pointers.
  _world->_b2_world()->DestroyBody(_body);
  _destroying = false;
  _body = nullptr;
  _serial = 0;
  for (ShapeSlot& slot : _slots) slot.fixtures.clear();
  _tally.clear();
  _deferred = false;
  _world->_remove(this);
  _world = nullptr;
}

// Drops the same state as _destroy_body, but calls neither Box2D nor the world.
void CollisionObject2D::_world_gone() {
  _body = nullptr;
  _serial = 0;
  for (ShapeSlot& slot : _slots) slot.fixtures.clear();
  _tally.clear();
  _deferred = false;
  _world = nullptr;
}

void CollisionObject2D::_create_fixtures(ShapeSlot& slot, int id) {
  b2FixtureDef fd;
  fd.density = 1.0f;  // rigid bodies scale the mass to theirs afterwards
  // All pieces of a polygon carry the same shape id: if shape 2 splits into three pieces, it gets
  // three fixtures marked 2.
  fd.userData.pointer = static_cast<uintptr_t>(id);
  _fill_fixture_def(fd);
  const Shape2D& s = slot.shape;
  if (s.type == ShapeType::CIRCLE) {
    if (s.radius <= 0.0) return;
    b2CircleShape circle;
    circle.m_radius = to_b2(s.radius);
    circle.m_p = to_b2(s.offset);
    fd.shape = &circle;
    slot.fixtures.push_back(_body->CreateFixture(&fd));
  } else if (s.type == ShapeType::RECTANGLE) {
    // A 0.5 by 0.1 rectangle has area 0.05 and gets no fixture, yet its slot and id remain.
    if (s.size.x * s.size.y < MIN_RECT_AREA) return;
    b2PolygonShape box;
    // SetAsBox takes half extents: a 64 by 32 pixel rectangle passes 32 and 16, converted to Box2D
    // units.
    box.SetAsBox(to_b2(s.size.x * 0.5), to_b2(s.size.y * 0.5), to_b2(s.offset), 0.0f);
    fd.shape = &box;
    slot.fixtures.push_back(_body->CreateFixture(&fd));
  } else {
    for (const auto& piece : slot.pieces) {
      // The array is large enough because _prepare splits with the default limit of eight
      // vertices. CreateFixture clones the shape, so these locals may go out of scope.
      b2Vec2 v[b2_maxPolygonVertices];
      int32 n = 0;
      for (Vec2 p : piece) v[n++] = to_b2(p);
      b2PolygonShape poly;
      poly.Set(v, n);
      fd.shape = &poly;
      slot.fixtures.push_back(_body->CreateFixture(&fd));
    }
  }
}

void CollisionObject2D::_destroy_fixtures(ShapeSlot& slot) {
  for (b2Fixture* f : slot.fixtures) _body->DestroyFixture(f);
  slot.fixtures.clear();
}

void CollisionObject2D::_push_transform() {
  Transform2D g = global_transform();
  _body->SetTransform(to_b2(g.origin), static_cast<float>(g.rotation()));
  _last_origin = g.origin;
  _last_rotation = g.rotation();
  _wake();
}

void CollisionObject2D::_push_transform_if_moved() {
  if (!_body || _body->GetType() == b2_dynamicBody) return;
  // Bodies that do not move by themselves follow their node, and so their node's parents.
  Transform2D g = global_transform();
  // Pushing also wakes the body, so an unmoved one is left alone and can stay asleep.
  if (g.origin == _last_origin && g.rotation() == _last_rotation) return;
  _push_transform();
}

void CollisionObject2D::_sync_from_body() {
  // Dynamic bodies lead their node, the reverse of _push_transform_if_moved. A sleeping body has
  // not moved, so its node is already right.
  if (!_body || _body->GetType() != b2_dynamicBody || !_body->IsAwake()) return;
  Vec2 p = to_px(_body->GetPosition());
  double a = _body->GetAngle();
  if (Node2D* par = parent_2d()) {
    Transform2D pg = par->global_transform();
    // Turns the world place into one relative to the parent: with an unrotated, unscaled parent at
    // (100, 50), a body at (130, 50) gives (30, 0). The base setters are called by name because
    // this class's overrides would push the transform back into the body.
    Node2D::set_position(pg.affine_inverse().xform(p));
    Node2D::set_rotation(a - pg.rotation());
  } else {
    Node2D::set_position(p);
    Node2D::set_rotation(a);
  }
  _last_origin = p;
  _last_rotation = a;
}

}  // namespace engine
