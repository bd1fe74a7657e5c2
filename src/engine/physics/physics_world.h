// PhysicsWorld: the Box2D world of one scene tree. It steps once per fixed physics step, after
// the nodes' _physics_process: the world step, then the nodes follow their bodies, then the
// contact signals go out, then the changes asked for during the step are applied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/math.h"

class b2World;
class b2Fixture;

namespace engine {

class SceneTree;
class CollisionObject2D;
class PhysicsBody2D;
class WorldCallbacks;

/// The rigid-body world of a scene tree, in pixels with y down (Box2D works in metres, 100 px
/// to the metre). Two objects touch when either one's mask holds the other's layer and neither
/// holds a collision exception with the other; an area sees the bodies on its mask.
class PhysicsWorld {
 public:
  /// Pixels in one Box2D metre.
  static constexpr double PIXELS_PER_METRE = 100.0;

  /// Gives `tree` a physics world with this gravity (pixels per second squared) and steps it
  /// with every physics step of the tree; the tree owns it. A second call returns the first
  /// world with the new gravity.
  static PhysicsWorld& install(SceneTree& tree, Vec2 gravity);
  /// The world installed in `tree`, or null.
  static PhysicsWorld* of(const SceneTree* tree);

  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Gravity in pixels per second squared.
  Vec2 gravity() const;
  /// Sets the gravity.
  void set_gravity(Vec2 gravity);

  /// One step of `dt` seconds (the tree calls this; tests and benchmarks may too). Nothing
  /// moves while the tree is paused.
  void step(double dt);

  /// Bodies on any of the `mask` layers whose enabled shapes overlap the circle, each once, at
  /// most `max_results` of them. Areas are not bodies and are never listed.
  std::vector<PhysicsBody2D*> intersect_circle(Vec2 center, double radius, uint32_t mask,
                                               size_t max_results) const;

  /// Number of bodies and areas in the world now.
  size_t object_count() const { return _objects.size(); }
  /// Whether changes wait for the end of the current step (a physics step is running).
  bool changes_wait() const;

  /// Liveness token of the world.
  const Lifetime& lifetime() const { return _lifetime; }

  // Entry points for the bodies and Box2D's callbacks (not for game code).
  b2World* _b2_world() const { return _world.get(); }
  uint64_t _next_serial() { return ++_serial; }
  void _add(CollisionObject2D* object);
  void _remove(CollisionObject2D* object);
  void _defer(CollisionObject2D* object);
  void _contact_changed(b2Fixture* a, b2Fixture* b, bool begin);
  bool _should_collide(b2Fixture* a, b2Fixture* b) const;

 private:
  struct ContactEvent {
    Handle<CollisionObject2D> receiver;
    uint64_t serial;  // the receiver's body when the event was seen
    Handle<CollisionObject2D> other;
    bool entered;
  };

  PhysicsWorld(SceneTree& tree, Vec2 gravity);
  void _flush_pending();
  void _dispatch_contacts();

  SceneTree* _tree;
  std::unique_ptr<b2World> _world;
  std::unique_ptr<WorldCallbacks> _callbacks;
  std::vector<CollisionObject2D*> _objects;  // in the order they entered
  std::vector<Handle<CollisionObject2D>> _pending;
  std::vector<ContactEvent> _events;
  uint64_t _serial = 0;
  bool _stepping = false;
  uint64_t _stepped_at = 0;  // the tree's physics step in which the world last stepped
  bool _flush_posted = false;
  Lifetime _lifetime;
};

}  // namespace engine
