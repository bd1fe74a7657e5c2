// The physics world: the layer rule, collision exceptions, sensor areas, contact reports,
// freeing bodies from their own reports, changes that land at the end of the step, the circle
// query and determinism.
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/node_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/physics/static_body_2d.h"

using namespace engine;

namespace {

// At this step a body dropped from rest falls about 498 px in 60 steps, which is why the limits
// for bodies that pass through can be generous.
constexpr double DT = 1.0 / 60.0;

// A tree with a world and a "World" node to put bodies in.
struct Scene {
  SceneTree tree;
  // The world is installed into the tree declared above it, so these two members must keep their
  // order. The reference is only a view of it.
  PhysicsWorld& world = PhysicsWorld::install(tree, {0.0, 980.0});
  Node2D* level = tree.root()->add(std::make_unique<Node2D>("World"));

  void step(int n = 1) {
    for (int i = 0; i < n; ++i) tree.physics_step(DT);
  }
  template <class T>
  T* add(std::unique_ptr<T> node) {
    // The level node takes ownership. Tests keep the returned pointer only as long as the node has
    // not been freed.
    return level->add(std::move(node));
  }
};

// Layer and mask have no defaults here because they are what most of these tests vary; a forgotten
// one fails to compile.
std::unique_ptr<RigidBody2D> ball(Vec2 at, uint32_t layer, uint32_t mask, double r = 15.0) {
  auto b = std::make_unique<RigidBody2D>("Ball");
  b->set_position(at);
  b->set_collision_layer(layer);
  b->set_collision_mask(mask);
  b->add_shape(Shape2D::circle(r));
  return b;
}

std::unique_ptr<StaticBody2D> slab(Vec2 center, Vec2 size, uint32_t layer, uint32_t mask) {
  auto s = std::make_unique<StaticBody2D>("Slab");
  s->set_position(center);
  s->set_collision_layer(layer);
  s->set_collision_mask(mask);
  s->add_shape(Shape2D::rectangle(size));
  return s;
}

// A platform that is itself a rigid body, frozen in place (so two rigid bodies meet).
std::unique_ptr<RigidBody2D> platform(Vec2 center, Vec2 size, uint32_t layer, uint32_t mask) {
  auto p = std::make_unique<RigidBody2D>("Platform");
  p->set_position(center);
  p->set_collision_layer(layer);
  p->set_collision_mask(mask);
  // A frozen body holds its place without being pushed, yet it is still moved by setting its
  // node's position, which the determinism scene uses for its moving platform.
  p->set_freeze_mode(FreezeMode::KINEMATIC);
  p->set_freeze(true);
  p->add_shape(Shape2D::rectangle(size));
  return p;
}

// Runs a function in its fixed-step update, that is inside the physics step before the world.
class StepHook : public Node {
 public:
  // The hook runs in each step while it is in the tree, and its lambda usually captures test
  // locals by reference, so those must live as long as the scene is stepped.
  explicit StepHook(std::function<void()> fn) : Node("Hook"), _fn(std::move(fn)) {}
  void _physics_process(double) override {
    if (_fn) _fn();
  }

 private:
  std::function<void()> _fn;
};

// Single bits, so the layer rule is a bitwise test: WORLD | THROWABLE is 5, which shares no bit
// with PLAYER, 2.
constexpr uint32_t WORLD = 1, PLAYER = 2, THROWABLE = 4;

}  // namespace

// --- the layer rule ------------------------------------------------------------------------

struct LayerCase {
  const char* name;
  bool rigid_platform;  // a frozen rigid body instead of a static one
  // Two bodies touch when platform_mask & ball_layer or ball_mask & platform_layer is not zero.
  // One side is enough.
  uint32_t platform_layer, platform_mask, ball_layer, ball_mask;
  bool stops;
};

// Failures name the case.
void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class LayerRule : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerRule, EitherMaskHoldingTheOthersLayerMakesThemTouch) {
  const LayerCase& c = GetParam();
  Scene s;
  // The platform's top lies at 20 - 40 / 2 = 0, so a ball of radius 15 that is stopped rests at y
  // = -15.
  Vec2 centre{0.0, 20.0}, size{200.0, 40.0};
  if (c.rigid_platform)
    s.add(platform(centre, size, c.platform_layer, c.platform_mask));
  else
    s.add(slab(centre, size, c.platform_layer, c.platform_mask));
  RigidBody2D* b = s.add(ball({0.0, -100.0}, c.ball_layer, c.ball_mask));
  // A ball that is not stopped falls from -100 to about 398 in this second, well beyond the limit
  // of 100 below.
  s.step(60);
  if (c.stops)
    EXPECT_NEAR(b->position().y, -15.0, 2.0) << c.name;
  else
    EXPECT_GT(b->position().y, 100.0) << c.name;
}

// In the third case the ball's mask is 0, but the platform's mask 5 holds the ball's layer 4, so
// they touch. Between two animals both tests are 5 & 2 = 0, so they pass.
INSTANTIATE_TEST_SUITE_P(
    Physics, LayerRule,
    ::testing::Values(
        LayerCase{"a building with mask 0 stops an animal", false, WORLD, 0, PLAYER,
                  WORLD | THROWABLE, true},
        LayerCase{"a building stops a throwable", false, WORLD, 0, THROWABLE, WORLD | PLAYER, true},
        LayerCase{"the platform's mask alone is enough", true, PLAYER, WORLD | THROWABLE, THROWABLE,
                  0, true},
        LayerCase{"the ball's mask alone is enough", true, THROWABLE, 0, PLAYER, THROWABLE, true},
        LayerCase{"animals pass through animals", true, PLAYER, WORLD | THROWABLE, PLAYER,
                  WORLD | THROWABLE, false},
        LayerCase{"throwables pass through throwables", true, THROWABLE, WORLD | PLAYER, THROWABLE,
                  WORLD | PLAYER, false},
        LayerCase{"a body on no layer with no mask passes buildings", false, WORLD, 0, 0, 0, false},
        LayerCase{"two things that look for nothing pass", true, WORLD, 0, WORLD, 0, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// --- collision exceptions --------------------------------------------------------------------

struct ExceptionCase {
  const char* name;
  int added_by;    // 0 nobody, 1 the ball, 2 the platform
  int removed_by;  // 0 nobody, 1 the ball, 2 the platform (before the drop)
  bool stops;
};

// Failures name the case.
void PrintTo(const ExceptionCase& c, std::ostream* os) { *os << c.name; }

class CollisionExceptions : public ::testing::TestWithParam<ExceptionCase> {};

TEST_P(CollisionExceptions, HoldEitherWayAndLiftFromEitherSide) {
  const ExceptionCase& c = GetParam();
  Scene s;
  RigidBody2D* p = s.add(platform({0.0, 20.0}, {200.0, 40.0}, PLAYER, WORLD | THROWABLE));
  RigidBody2D* b = s.add(ball({0.0, -100.0}, THROWABLE, WORLD | PLAYER));
  // The slots match the numbers in the case: 1 is the ball and 2 the platform, so 3 - n is the
  // partner of n. Slot 0 is null and stays unused because of the checks for zero.
  PhysicsBody2D* side[] = {nullptr, b, p};
  if (c.added_by) side[c.added_by]->add_collision_exception_with(side[3 - c.added_by]);
  if (c.added_by) {
    // Only one side added the exception, yet both must report it.
    EXPECT_TRUE(b->has_collision_exception_with(p));
    EXPECT_TRUE(p->has_collision_exception_with(b));
  }
  // The removing side may be the one that never called add: lifting the exception from either side
  // has to restore the collision completely.
  if (c.removed_by) side[c.removed_by]->remove_collision_exception_with(side[3 - c.removed_by]);
  s.step(60);
  if (c.stops)
    EXPECT_NEAR(b->position().y, -15.0, 2.0) << c.name;
  else
    EXPECT_GT(b->position().y, 100.0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Physics, CollisionExceptions,
    ::testing::Values(ExceptionCase{"no exception", 0, 0, true},
                      ExceptionCase{"added by the falling ball", 1, 0, false},
                      ExceptionCase{"added by the platform", 2, 0, false},
                      ExceptionCase{"added by the ball, lifted by the platform", 1, 2, true},
                      ExceptionCase{"added by the platform, lifted by the ball", 2, 1, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The masks alone would let these two collide, so both the drop and the clean-up come from the
// exception being added and later forgotten.
TEST(CollisionExceptions, AddedWhileRestingDropsTheBodyAndLapsesWhenThePartnerIsFreed) {
  Scene s;
  StaticBody2D* floor = s.add(slab({0.0, 20.0}, {200.0, 40.0}, WORLD, 0));
  RigidBody2D* b = s.add(ball({0.0, -30.0}, THROWABLE, WORLD));
  s.step(60);
  ASSERT_NEAR(b->position().y, -15.0, 2.0);  // resting: the contact already exists
  b->add_collision_exception_with(floor);
  s.step(30);
  // The slab spans y 0..40, so a centre below 40 has gone past its lower edge. Thirty steps of
  // free fall cover about 127 px, which leaves plenty of room.
  EXPECT_GT(b->position().y, 40.0);  // the existing contact was dropped
  // The id is saved first because the floor pointer is dead once the frame has been processed,
  // while the id can still be looked up in the ball's list.
  uint64_t floor_id = floor->object_id();
  floor->queue_free();
  s.tree.process_frame(DT);
  EXPECT_FALSE(b->_excepts(floor_id));  // the ball's list holds no dead partner
}

// --- sensor areas -------------------------------------------------------------------------

struct AreaCase {
  const char* name;
  uint32_t ball_layer;
  int area_shapes;    // overlapping circles of the area
  // A resting ball never leaves the area, so this flag turns the expected exit count from 1 to 0.
  bool floor_inside;  // the ball comes to rest inside the area
  int entered, exited;
};

// Failures name the case.
void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

class SensorAreas : public ::testing::TestWithParam<AreaCase> {};

TEST_P(SensorAreas, CountBodiesOnTheirMaskInAndOut) {
  const AreaCase& c = GetParam();
  Scene s;
  auto area = std::make_unique<Area2D>("HitArea");
  area->set_collision_mask(THROWABLE);
  // Later circles sit 20 px lower and overlap the earlier ones. A body enters the second while
  // still in the first, which must not be told as another entry.
  for (int i = 0; i < c.area_shapes; ++i) area->add_shape(Shape2D::circle(50.0, {0.0, i * 20.0}));
  Area2D* a = s.add(std::move(area));
  int entered = 0, exited = 0;
  a->body_entered.connect([&](PhysicsBody2D*) { ++entered; });
  a->body_exited.connect([&](PhysicsBody2D*) { ++exited; });
  // The floor's top is at 40 - 10 = 30, so the ball comes to rest at y = 15, well inside the
  // circle of radius 50.
  if (c.floor_inside) s.add(slab({0.0, 40.0}, {300.0, 20.0}, WORLD, 0));
  s.add(ball({0.0, -200.0}, c.ball_layer, WORLD));
  // In two seconds a free ball falls nearly 2000 px, far out of the area, so the exit has been
  // reported by then.
  s.step(120);
  EXPECT_EQ(entered, c.entered) << c.name;
  EXPECT_EQ(exited, c.exited) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Physics, SensorAreas,
    ::testing::Values(AreaCase{"a throwable falling through", THROWABLE, 1, false, 1, 1},
                      AreaCase{"through two overlapping circles, still once", THROWABLE, 2, false,
                               1, 1},
                      AreaCase{"a body not on the mask", PLAYER, 1, false, 0, 0},
                      AreaCase{"a throwable that comes to rest inside", THROWABLE, 1, true, 1, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// An area has to notice a body that disappears without moving out, or its count of entries and
// exits would never balance.
TEST(SensorAreas, ABodyFreedInsideCountsAsLeaving) {
  Scene s;
  auto area = std::make_unique<Area2D>("HitArea");
  area->set_collision_mask(THROWABLE);
  area->add_shape(Shape2D::circle(80.0));
  Area2D* a = s.add(std::move(area));
  std::vector<PhysicsBody2D*> exits;
  a->body_exited.connect([&](PhysicsBody2D* body) { exits.push_back(body); });
  s.add(slab({0.0, 40.0}, {300.0, 20.0}, WORLD, 0));
  // At y = -50 the ball starts within the 80 px circle and settles at y = 15, still inside, so no
  // exit may have been told before it is freed.
  RigidBody2D* b = s.add(ball({0.0, -50.0}, THROWABLE, WORLD));
  s.step(60);
  ASSERT_TRUE(exits.empty());
  b->queue_free();
  s.tree.process_frame(DT);
  // The exit is expected after one more physics step: processing the frame removes the body, and
  // the step delivers the news to the area.
  s.step();
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(exits[0], nullptr);  // the body is gone; only its leaving is told
}

// --- contact reports ------------------------------------------------------------------------

struct ContactCase {
  const char* name;
  bool two_bodies;  // the ball lands across two floors instead of one floor of two shapes
  int max_contacts;
  int entered;
};

// Failures name the case.
void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class ContactReports : public ::testing::TestWithParam<ContactCase> {};

// The ball lands on the seam at x = 0 and touches both halves. Whether that makes one report or
// two depends on whether the halves are shapes of one body or separate bodies.
TEST_P(ContactReports, FirstTouchOncePerBodyUpToTheLimit) {
  const ContactCase& c = GetParam();
  Scene s;
  PhysicsBody2D* floor = nullptr;
  if (c.two_bodies) {
    // The two slabs cover x -100..0 and 0..100, so their tops meet exactly below the falling ball.
    floor = s.add(slab({-50.0, 20.0}, {100.0, 40.0}, WORLD, 0));
    s.add(slab({50.0, 20.0}, {100.0, 40.0}, WORLD, 0));
  } else {
    auto f = std::make_unique<StaticBody2D>("Floor");
    f->set_position({0.0, 20.0});
    // The offsets are relative to the floor's position, which gives the same surface as the two
    // slabs but under a single body.
    f->add_shape(Shape2D::rectangle({100.0, 40.0}, {-50.0, 0.0}));
    f->add_shape(Shape2D::rectangle({100.0, 40.0}, {50.0, 0.0}));
    floor = s.add(std::move(f));
  }
  RigidBody2D* b = s.add(ball({0.0, -60.0}, THROWABLE, WORLD));
  // The limit counts bodies told to the listener, and 0 turns the reports off altogether.
  b->set_max_contacts_reported(c.max_contacts);
  std::vector<PhysicsBody2D*> entered;
  int exited = 0;
  b->body_entered.connect([&](PhysicsBody2D* other) { entered.push_back(other); });
  b->body_exited.connect([&](PhysicsBody2D*) { ++exited; });
  s.step(120);
  ASSERT_EQ(static_cast<int>(entered.size()), c.entered) << c.name;
  // Two seconds include a good while at rest. A contact that flickered there would show up as
  // exits, so none are allowed.
  EXPECT_EQ(exited, 0) << c.name;
  // With two bodies it is not fixed which is told first, so the identity is checked only where
  // there is a single candidate.
  if (!entered.empty() && !c.two_bodies) {
    EXPECT_EQ(entered[0], floor);
  }
}

INSTANTIATE_TEST_SUITE_P(Physics, ContactReports,
                         ::testing::Values(ContactCase{"one body of two shapes: once", false, 4, 1},
                                           ContactCase{"two bodies: once each", true, 4, 2},
                                           ContactCase{"limit of one: the second body is not told",
                                                       true, 1, 1},
                                           ContactCase{"reporting off", false, 0, 0}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ContactReports, BouncesBeginAgainAndAFreedPartnerEndsTheContact) {
  Scene s;
  StaticBody2D* floor = s.add(slab({0.0, 20.0}, {400.0, 40.0}, WORLD, 0));
  RigidBody2D* b = s.add(ball({0.0, -200.0}, THROWABLE, WORLD));
  b->set_physics_material({1.0, 0.6});
  b->set_max_contacts_reported(4);
  int entered = 0;
  std::vector<PhysicsBody2D*> exits;
  b->body_entered.connect([&](PhysicsBody2D*) { ++entered; });
  b->body_exited.connect([&](PhysicsBody2D* other) { exits.push_back(other); });
  // Four seconds let the bouncing die out. The first fall of 185 px takes about 0.61 s, and with
  // each rebound at 0.6 of the speed the whole series ends after roughly 2.5 s.
  s.step(240);
  EXPECT_GE(entered, 2);  // it bounced: every landing is a new contact
  // Each landing except the last was followed by a lift-off, so there is one exit fewer than there
  // are entries.
  EXPECT_EQ(static_cast<int>(exits.size()), entered - 1);  // and it lies on the floor now
  floor->queue_free();
  s.tree.process_frame(DT);
  s.step();
  // Freeing the floor supplies the missing exit and evens the counts. The size is asserted first
  // because back() needs a non-empty list.
  ASSERT_EQ(static_cast<int>(exits.size()), entered);
  EXPECT_EQ(exits.back(), nullptr);
}

TEST(ContactReports, FreeingBodiesFromTheirOwnReportsIsSafe) {
  Scene s;
  s.add(slab({0.0, 20.0}, {400.0, 40.0}, WORLD, 0));
  // The two balls mirror each other at the same height, so they touch the floor in the same step
  // and both have a report waiting.
  RigidBody2D* a = s.add(ball({-50.0, -60.0}, THROWABLE, WORLD));
  RigidBody2D* b = s.add(ball({50.0, -60.0}, THROWABLE, WORLD));
  // Both land in the same step; whichever hears first destroys the other at once, so the
  // other's report of that step must not go out.
  int reports = 0;
  // The handles give null once their node is destroyed, whereas the raw pointers a and b would
  // dangle after the first report.
  Handle<Node> ha(a), hb(b);
  // Each ball is paired with a handle to the other one, so the test does not depend on which of
  // them is told first.
  for (auto [self, other] : {std::pair{a, hb}, std::pair{b, ha}}) {
    self->set_max_contacts_reported(4);
    // The handle is copied into the lambda by name because the loop variable ends with its
    // iteration, long before the signal fires.
    self->body_entered.connect([&, other = other](PhysicsBody2D* floor) {
      ++reports;
      // remove_child returns the owning pointer and the result is dropped here, so the ball is
      // destroyed while the reports are still being delivered.
      if (Node* o = other.get()) s.level->remove_child(o);  // destroyed here and now
      floor->queue_free();
    });
  }
  s.step(60);
  s.tree.process_frame(DT);
  s.step(5);
  EXPECT_EQ(reports, 1);
  // Three objects were in the world. One ball was destroyed during the reports and the floor was
  // freed with the frame, which leaves the ball that was told.
  EXPECT_EQ(s.world.object_count(), 1u);  // the floor went at the end of the frame
}

// --- changes at the end of the step ------------------------------------------------------

struct ChangeCase {
  const char* name;
  // The change is one call on the block or the ball, and its old_state partner must be true before
  // it and false after it. Each case uses only the arguments it needs.
  std::function<void(StaticBody2D&, RigidBody2D&)> change;
  // Whether the state from before the change still shows.
  std::function<bool(Scene&, StaticBody2D&, RigidBody2D&)> old_state;
};

// Failures name the case.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class EndOfStepChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(EndOfStepChanges, InsideAStepLandAtItsEndOutsideAtOnce) {
  const ChangeCase& c = GetParam();
  // Each pass builds its own scene, so the change made in the first one cannot leak into the
  // second.
  for (bool inside : {true, false}) {
    Scene s;
    StaticBody2D* block = s.add(slab({300.0, 0.0}, {40.0, 40.0}, WORLD, 0));
    RigidBody2D* b = s.add(ball({0.0, 0.0}, THROWABLE, WORLD));
    // The freezing case recognises the old state by a downward speed, so the ball needs some steps
    // of fall before the change.
    s.step(10);  // the ball is falling
    ASSERT_TRUE(c.old_state(s, *block, *b)) << c.name;
    if (inside) {
      bool during = false;
      s.tree.root()->add_child(std::make_unique<StepHook>([&] {
        if (!during) c.change(*block, *b);
        during = true;
        // This check runs inside the step, straight after the change was requested. Queries and
        // getters must still show the old state there.
        EXPECT_TRUE(c.old_state(s, *block, *b)) << c.name << ": applied inside the step";
      }));
      s.step();
    } else {
      // No step follows on this path, so the check below passes only if the change was applied
      // during the call itself.
      c.change(*block, *b);
    }
    EXPECT_FALSE(c.old_state(s, *block, *b)) << c.name << (inside ? ": not applied" : ": late");
  }
}

namespace {
// A small circle at the block's centre finds it only while the block is on its layer with an
// enabled shape at that place.
bool block_found(Scene& s) {
  return !s.world.intersect_circle({300.0, 0.0}, 5.0, WORLD, 4).empty();
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Physics, EndOfStepChanges,
    ::testing::Values(
        ChangeCase{"leaving the layers",
                   [](StaticBody2D& k, RigidBody2D&) { k.set_collision_layer(0); },
                   [](Scene& s, StaticBody2D&, RigidBody2D&) { return block_found(s); }},
        ChangeCase{"turning a shape off",
                   [](StaticBody2D& k, RigidBody2D&) { k.set_shape_disabled(0, true); },
                   [](Scene& s, StaticBody2D&, RigidBody2D&) { return block_found(s); }},
        ChangeCase{"replacing a shape",
                   [](StaticBody2D& k, RigidBody2D&) {
                     // The new rectangle has the same size but sits 200 px lower, covering y
                     // 180..220, so the probe at y = 0 misses it.
                     k.set_shape(0, Shape2D::rectangle({40.0, 40.0}, {0.0, 200.0}));
                   },
                   [](Scene& s, StaticBody2D&, RigidBody2D&) { return block_found(s); }},
        ChangeCase{
            "freezing", [](StaticBody2D&, RigidBody2D& b) { b.set_freeze(true); },
            [](Scene&, StaticBody2D&, RigidBody2D& b) { return b.linear_velocity().y > 0.0; }}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Changes can come from listeners called during the step or from steppers added after the world
// was installed. Both kinds have to be applied before the step returns.
TEST(EndOfStepChanges, FromContactReportsAndLaterSteppersLandBeforeTheStepEnds) {
  Scene s;
  StaticBody2D* floor = s.add(slab({0.0, 20.0}, {400.0, 40.0}, WORLD, 0));
  StaticBody2D* block = s.add(slab({300.0, 0.0}, {40.0, 40.0}, WORLD, 0));
  RigidBody2D* b = s.add(ball({0.0, -60.0}, THROWABLE, WORLD));
  b->set_max_contacts_reported(4);
  bool seen_inside = false;
  b->body_entered.connect([&](PhysicsBody2D* other) {
    other->set_collision_layer(0);  // as a body that dies leaves the layers
    // The query runs directly after the change, inside the report. Its result is saved and checked
    // later, outside the listener.
    seen_inside = !s.world.intersect_circle({0.0, 20.0}, 5.0, WORLD, 4).empty();
  });
  bool later = false;
  s.tree.add_physics_stepper([&](double) {
    // The flag keeps this stepper idle during the first part. Once it is set, the call repeats in
    // each step, and turning off a shape that is already off does no harm.
    if (later) block->set_shape_disabled(0, true);
  });
  // The ball has 45 px to fall and lands after about 18 steps, so the report has gone out well
  // within these 40.
  s.step(40);
  EXPECT_TRUE(seen_inside);  // still on its layer while the reports go out
  EXPECT_EQ(floor->collision_layer(), 0u);
  EXPECT_TRUE(s.world.intersect_circle({0.0, 20.0}, 5.0, WORLD, 4).empty());
  later = true;
  // One step only: a change made by the stepper that waited for the next step would still show the
  // block here.
  s.step();
  EXPECT_TRUE(s.world.intersect_circle({300.0, 0.0}, 5.0, WORLD, 4).empty());
}

// --- the circle query ---------------------------------------------------------------------

TEST(CircleQuery, ListsBodiesOnTheMaskOnceUpToTheLimit) {
  // Apart from the slab at x = 500, each body overlaps the circle of radius 45, so what keeps it
  // out of the result is its layer, its kind or its disabled shape.
  Scene s;
  // A building of a box and a polygon that both overlap the circle: listed once.
  auto building = std::make_unique<StaticBody2D>("Building");
  building->add_shape(Shape2D::rectangle({60.0, 60.0}));
  building->add_shape(Shape2D::polygon({{-30, -30}, {30, -30}, {0, -60}}));
  StaticBody2D* bld = s.add(std::move(building));
  // It spans x 30..50 and reaches into the circle. Only the disabled shape hides it from the
  // query.
  StaticBody2D* off = s.add(slab({40.0, 0.0}, {20.0, 20.0}, WORLD, 0));
  off->set_shape_disabled(0, true);
  s.add(slab({-40.0, 0.0}, {20.0, 20.0}, PLAYER, 0));  // another layer
  auto area = std::make_unique<Area2D>("Area");
  // The area is put on the queried layer on purpose, so that being an area is the only reason for
  // it to be left out.
  area->set_collision_layer(WORLD);
  area->add_shape(Shape2D::circle(30.0));
  s.add(std::move(area));  // areas are never listed
  RigidBody2D* frozen = s.add(ball({0.0, 30.0}, WORLD, 0));
  frozen->set_freeze(true);
  s.add(slab({500.0, 0.0}, {20.0, 20.0}, WORLD, 0));  // far away

  // The limit of 8 is above the number of matches, so a body listed twice would show up as a
  // larger size.
  auto found = s.world.intersect_circle({0.0, 0.0}, 45.0, WORLD, 8);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NE(std::find(found.begin(), found.end(), bld), found.end());
  EXPECT_NE(std::find(found.begin(), found.end(), frozen), found.end());
  // With a limit of 1 the query stops at one of the two matches. Which one it is stays open, so
  // only the size is checked.
  EXPECT_EQ(s.world.intersect_circle({0.0, 0.0}, 45.0, WORLD, 1).size(), 1u);
  // Adding PLAYER to the mask brings in the slab at x = -40, which makes three.
  EXPECT_EQ(s.world.intersect_circle({0.0, 0.0}, 45.0, WORLD | PLAYER, 8).size(), 3u);
  EXPECT_TRUE(s.world.intersect_circle({0.0, 0.0}, 45.0, THROWABLE, 8).empty());
}

// --- determinism ------------------------------------------------------------------------

namespace {

// A small match-like scene stepped 600 times; returns every body's place every 10 steps.
std::vector<double> run_scene() {
  // The scene is built from constants and the step count alone, without a clock or random numbers,
  // so two runs have the same input.
  Scene s;
  s.add(slab({0.0, 300.0}, {2000.0, 40.0}, WORLD, 0));
  auto building = std::make_unique<StaticBody2D>("Building");
  building->set_position({-200.0, 280.0});
  building->add_shape(
      Shape2D::polygon({{0, 0}, {260, 0}, {260, -80}, {60, -80}, {60, -300}, {0, -300}}));
  s.add(std::move(building));
  std::vector<RigidBody2D*> bodies;
  for (int i = 0; i < 8; ++i) {
    // The eight balls differ in each property: radii run from 10 to 17, masses from 0.5 to 2.6 and
    // sideways speeds from 200 to -220. They pass through one another but meet the ground, the
    // building, the platform and the animal.
    RigidBody2D* b =
        s.add(ball({-300.0 + i * 70.0, -200.0 - i * 15.0}, THROWABLE, WORLD | PLAYER, 10.0 + i));
    b->set_mass(0.5 + i * 0.3);
    b->set_physics_material({0.5 + 0.1 * i, 0.1 * i});
    b->set_linear_velocity({200.0 - i * 60.0, -100.0});
    b->set_angular_velocity(i - 4.0);
    b->set_continuous_cd(true);
    bodies.push_back(b);
  }
  auto box = std::make_unique<RigidBody2D>("Animal");
  box->set_position({100.0, -50.0});
  box->set_collision_layer(PLAYER);
  box->set_collision_mask(WORLD | THROWABLE);
  box->add_shape(Shape2D::rectangle({40.0, 60.0}));
  box->set_linear_damping(1.0);
  bodies.push_back(s.add(std::move(box)));
  // The platform is not added to the traced bodies, because its path is dictated by the hook and
  // says nothing about the simulation.
  RigidBody2D* mover = s.add(platform({0.0, 100.0}, {120.0, 20.0}, WORLD, 0));
  int t = 0;
  s.tree.root()->add_child(std::make_unique<StepHook>([&] {
    ++t;
    // The position depends on the count of steps, so it repeats exactly in the second run. The
    // platform swings 300 px to each side, once in about 126 steps.
    mover->set_position({std::sin(t * 0.05) * 300.0, 100.0});
  }));
  std::vector<double> trace;
  for (int i = 0; i < 600; ++i) {
    s.step();
    // Samples are taken after steps 10, 20 and so on up to 600, which makes 60 of them.
    if (i % 10 != 9) continue;
    for (RigidBody2D* b : bodies) {
      // Nine bodies with three values each make 27 numbers a sample. The trace therefore holds
      // 1620 values, and its last 27 begin with the first ball's x.
      trace.push_back(b->position().x);
      trace.push_back(b->position().y);
      trace.push_back(b->rotation());
    }
  }
  return trace;
}

}  // namespace

TEST(Determinism, TheSameSceneSteppedTwiceGivesBitIdenticalPlaces) {
  // Each run creates and destroys its own tree and world, so state left over from the first run
  // would show up as a difference in the second.
  std::vector<double> first = run_scene();
  std::vector<double> second = run_scene();
  // The loop below indexes both traces by the length of the first, so equal lengths have to be
  // certain before it starts.
  ASSERT_EQ(first.size(), second.size());
  // The bytes are compared instead of the numbers, so even 0.0 against -0.0 counts as a
  // difference. The loop stops at the first mismatch and names its index.
  for (size_t i = 0; i < first.size(); ++i)
    ASSERT_EQ(std::memcmp(&first[i], &second[i], sizeof(double)), 0) << "value " << i;
  // And the scene did move: the balls fell and rolled.
  EXPECT_NE(first.front(), first[first.size() - 27]);
}
