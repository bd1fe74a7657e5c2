// CollisionObject2D: the node side of one Box2D body. The body exists while the node is inside a
// tree that has a physics world; the node holds the collision layer and mask and the list of
// shapes, and keeps the body's place and its own in step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/node_2d.h"
#include "engine/physics/contact_tally.h"
#include "engine/physics/shape_2d.h"

class b2Body;
class b2Fixture;
struct b2BodyDef;
struct b2FixtureDef;

namespace engine {

class PhysicsWorld;
class PhysicsBody2D;

/// How the physics world moves a body: not at all, only by its node's placement, or freely.
enum class BodyMotion { STATIC, KINEMATIC, DYNAMIC };

/// The common part of bodies and areas. Changes of layers, shapes and motion asked for during a
/// physics step take effect at the end of that step (never inside Box2D's own callbacks);
/// outside a step they take effect at once. The getters always return what was asked for.
class CollisionObject2D : public Node2D {
 public:
  explicit CollisionObject2D(std::string name);
  ~CollisionObject2D() override;

  /// The layer bits the object is on.
  uint32_t collision_layer() const { return _layer; }
  /// Puts the object on these layer bits.
  void set_collision_layer(uint32_t layer);
  /// The layer bits the object looks for.
  uint32_t collision_mask() const { return _mask; }
  /// Makes the object look for these layer bits.
  void set_collision_mask(uint32_t mask);

  /// Adds a shape and returns its id (0, 1, ...), or -1 when a polygon path gives no shape.
  int add_shape(const Shape2D& shape);
  /// Replaces a shape's geometry; false (and no change) for an unknown id or an empty polygon.
  bool set_shape(int id, const Shape2D& shape);
  /// The shape with this id, or null.
  const Shape2D* shape(int id) const;
  /// Number of shapes.
  int shape_count() const { return static_cast<int>(_slots.size()); }
  /// Turns a shape off (no collisions, not found by queries) or on again.
  void set_shape_disabled(int id, bool disabled);
  /// Whether a shape is turned off.
  bool is_shape_disabled(int id) const;
  /// Number of convex pieces a shape was split into (1 for circles and rectangles).
  int shape_piece_count(int id) const;

  /// Moves the node; the body follows at once.
  void set_position(Vec2 p) override;
  /// Turns the node; the body follows at once.
  void set_rotation(double r) override;

  /// The physics world the object is in now, or null outside a tree with a world.
  PhysicsWorld* physics_world() const { return _world; }
  /// A number unique to this object for the whole run.
  uint64_t object_id() const { return _object_id; }

  // Entry points for the physics world (not for game code).
  b2Body* _b2_body() const { return _body; }
  uint32_t _live_layer() const { return _live_layer_bits; }
  uint32_t _live_mask() const { return _live_mask_bits; }
  uint64_t _body_serial() const { return _serial; }
  virtual bool _excepts(uint64_t other_id) const;
  bool _note_contact(const CollisionObject2D& other, bool begin);
  virtual void _emit_contact(PhysicsBody2D* other, bool entered);
  void _apply_pending();
  void _push_transform_if_moved();
  void _sync_from_body();
  void _world_gone();

 protected:
  /// Creates the body when the node enters a tree (final: bodies must always get one).
  void _enter_tree() final;
  /// Destroys the body when the node leaves the tree.
  void _exit_tree() final;

  /// How the body should move now.
  virtual BodyMotion _wanted_motion() const = 0;
  /// Adds the subclass's settings to a new body's definition.
  virtual void _fill_body_def(b2BodyDef& def) const;
  /// Adds the subclass's settings to a new shape's definition.
  virtual void _fill_fixture_def(b2FixtureDef& def) const;
  /// Runs after the body's shapes or motion changed (mass is recomputed here).
  virtual void _after_shapes_changed();
  /// Runs after the body's motion changed from `from` to `to`.
  virtual void _after_motion_changed(BodyMotion from, BodyMotion to);
  /// How many other bodies are reported at a time (0: none).
  virtual size_t _contact_limit() const;

  /// Asks for the body's motion to be brought to `_wanted_motion()`.
  void _request_motion_change();
  /// Forgets the contacts counted so far (reporting turned off).
  void _forget_contacts() { _tally.clear(); }
  /// Whether changes wait for the end of the current physics step.
  bool _changes_wait() const;
  /// Wakes the body if it sleeps.
  void _wake();

 private:
  struct ShapeSlot {
    Shape2D shape;
    std::vector<std::vector<Vec2>> pieces;  // convex polygon pieces in pixels
    bool disabled = false;
    bool stale = false;  // the fixtures do not match the shape yet
    std::vector<b2Fixture*> fixtures;
  };

  void _request_change();
  void _create_body();
  void _destroy_body();
  void _create_fixtures(ShapeSlot& slot, int id);
  void _destroy_fixtures(ShapeSlot& slot);
  void _apply_motion();
  void _push_transform();
  static bool _prepare(const Shape2D& shape, std::vector<std::vector<Vec2>>& pieces);

  uint64_t _object_id;
  PhysicsWorld* _world = nullptr;
  b2Body* _body = nullptr;
  uint64_t _serial = 0;
  uint32_t _layer = 1;
  uint32_t _mask = 1;
  uint32_t _live_layer_bits = 1;
  uint32_t _live_mask_bits = 1;
  bool _layers_stale = false;
  bool _motion_stale = false;
  bool _deferred = false;
  bool _destroying = false;
  std::vector<ShapeSlot> _slots;
  ContactTally _tally;
  Vec2 _last_origin;
  double _last_rotation = 0.0;
};

}  // namespace engine
