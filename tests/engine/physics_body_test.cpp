// Rigid bodies: freezing, damping in replace mode, gravity scale, mass, locked rotation,
// continuous collision detection, surfaces, and how nodes and bodies follow each other.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/physics/static_body_2d.h"

using namespace engine;

namespace {

// Sixty steps make one simulated second, so a test that calls step(60) can compare travelled
// pixels directly with a speed in px/s.
constexpr double DT = 1.0 / 60.0;
// Each layer is one bit, so masks can be combined with |. A mask of WORLD | PLAYER is 3 and has no
// bit in common with THROWABLE, which is 4.
constexpr uint32_t WORLD = 1, PLAYER = 2, THROWABLE = 4;

// A tree with a world and a "World" node to put bodies in.
struct Scene {
  SceneTree tree;
  // Members are initialised in the order they are declared, so the tree has to stay above this
  // line: the world is installed into it here and the level node is added to its root next.
  PhysicsWorld& world = PhysicsWorld::install(tree, {0.0, 980.0});
  Node2D* level = tree.root()->add(std::make_unique<Node2D>("World"));

  void step(int n = 1) {
    for (int i = 0; i < n; ++i) tree.physics_step(DT);
  }
  template <class T>
  T* add(std::unique_ptr<T> node) {
    // Ownership moves to the level node. The raw pointer handed back is a plain view that dangles
    // once the node has been freed.
    return level->add(std::move(node));
  }
};

// The default mask leaves out THROWABLE, so two such balls ignore each other until a test changes
// a layer or a mask, as the mass and freezing tests do.
std::unique_ptr<RigidBody2D> ball(Vec2 at, double r = 15.0) {
  auto b = std::make_unique<RigidBody2D>("Ball");
  b->set_position(at);
  b->set_collision_layer(THROWABLE);
  b->set_collision_mask(WORLD | PLAYER);
  b->add_shape(Shape2D::circle(r));
  return b;
}

// The slab looks for nothing itself and stays on its default layer. Contact with a ball therefore
// comes from the ball's mask, which holds WORLD.
std::unique_ptr<StaticBody2D> slab(Vec2 center, Vec2 size) {
  auto s = std::make_unique<StaticBody2D>("Slab");
  s->set_position(center);
  s->set_collision_mask(0);
  s->add_shape(Shape2D::rectangle(size));
  return s;
}

// Runs a function in its fixed-step update, inside the physics step before the world.
class StepHook : public Node {
 public:
  // The function is called in each physics step, not once. Callers that want a single action keep
  // a flag outside the lambda, and what they capture by reference must outlive the stepping.
  explicit StepHook(std::function<void()> fn) : Node("Hook"), _fn(std::move(fn)) {}
  void _physics_process(double) override {
    if (_fn) _fn();
  }

 private:
  std::function<void()> _fn;
};

}  // namespace

// --- freezing ---------------------------------------------------------------------------

class Freezing : public ::testing::TestWithParam<FreezeMode> {};

// Both freeze modes have to behave alike: the held velocity is ignored for movement but
// remembered, the node's position decides where the obstacle stands, and a landing ball does not
// push it.
TEST_P(Freezing, AFrozenBodyHoldsStillAndStopsOthersWhereItsNodeIs) {
  Scene s;
  RigidBody2D* stand = s.add(ball({0.0, 0.0}, 30.0));
  // The falling ball's mask does not contain THROWABLE, so the stand must move to the WORLD layer
  // or the ball would drop through it.
  stand->set_collision_layer(WORLD);
  stand->set_freeze_mode(GetParam());
  stand->set_freeze(true);
  stand->set_linear_velocity({500.0, 0.0});  // kept for the thaw, not used while frozen
  s.step(30);
  EXPECT_EQ(stand->position(), Vec2(0.0, 0.0));
  stand->set_position({200.0, 0.0});  // a frozen body moves with its node
  RigidBody2D* b = s.add(ball({200.0, -150.0}));
  s.step(60);
  // The stand has radius 30 and the ball 15, so the centres rest 45 px apart. The 2 px margin
  // leaves room for the small overlap a contact solver permits.
  EXPECT_NEAR(b->position().y, -45.0, 2.0);
  EXPECT_NEAR(b->position().x, 200.0, 1.0);
  EXPECT_EQ(stand->position(), Vec2(200.0, 0.0));
  EXPECT_EQ(stand->linear_velocity(), Vec2(500.0, 0.0));
  // Thawed, it starts off with the velocity set while it was frozen.
  b->queue_free();
  // The queued ball is removed when the frame is processed. It has to be gone before the thaw, or
  // it would still be lying on the stand and disturb the motion measured next.
  s.tree.process_frame(DT);
  stand->set_freeze(false);
  s.step(6);
  // Six steps at 500 px/s cover 6 * 500 / 60 = 50 px, from 200 to 250. Gravity adds 980 / 3600 *
  // (1 + 2 + ... + 6) = 5.7 px downwards, hence the lower bound of 5 below.
  EXPECT_NEAR(stand->position().x, 250.0, 1.0);
  EXPECT_GT(stand->position().y, 5.0);
}

INSTANTIATE_TEST_SUITE_P(Physics, Freezing,
                         ::testing::Values(FreezeMode::STATIC, FreezeMode::KINEMATIC),
                         [](const auto& info) {
                           return info.param == FreezeMode::STATIC ? "Static" : "Kinematic";
                         });

TEST(Freezing, FreezingStopsAMovingBodyAndAThawInsideAStepKeepsTheVelocitySetWithIt) {
  Scene s;
  RigidBody2D* b = s.add(ball({0.0, 0.0}));
  b->set_linear_velocity({300.0, 0.0});
  s.step(10);
  b->set_freeze(true);
  // Read before any further step: a freeze requested between steps takes effect at once and clears
  // the velocity, unlike a velocity set on a body that is already frozen.
  EXPECT_EQ(b->linear_velocity(), Vec2(0.0, 0.0));
  Vec2 held = b->position();
  s.step(10);
  EXPECT_EQ(b->position(), held);
  // The launch of a held throwable: thaw and velocity in one go, during a step.
  bool launched = false;
  // The hook stays in the tree for the 30 steps that follow, so the flag keeps it from resetting
  // the velocity in each of them.
  s.tree.root()->add_child(std::make_unique<StepHook>([&] {
    if (launched) return;
    launched = true;
    b->set_freeze(false);
    b->set_gravity_scale(0.0);
    // The y axis points down, so a negative y launches upwards. This call comes in the same step
    // as the thaw and must survive it, although the body is still frozen when it is made.
    b->set_linear_velocity({0.0, -600.0});
  }));
  s.step();
  EXPECT_EQ(b->position(), held);  // the thaw landed at the end of that step
  s.step(30);
  // With gravity scaled to zero the flight is linear: 600 / 60 = 10 px a step, 300 px in 30 steps.
  EXPECT_NEAR(b->position().y, held.y - 300.0, 1.0);
  EXPECT_NEAR(b->position().x, held.x, 1e-6);
}

// --- damping, gravity, mass, rotation -----------------------------------------------------

struct DampingCase {
  double linear, angular;
};

class DampingReplaces : public ::testing::TestWithParam<DampingCase> {};

// The four cases include zero damping, where the factor is 1 and both speeds must come out
// unchanged.
TEST_P(DampingReplaces, TheWorldAddsNone) {
  const DampingCase& c = GetParam();
  Scene s;
  RigidBody2D* b = s.add(ball({0.0, 0.0}));
  b->set_gravity_scale(0.0);
  b->set_linear_damping(c.linear);
  b->set_angular_damping(c.angular);
  b->set_linear_velocity({600.0, 0.0});
  b->set_angular_velocity(5.0);
  s.step(60);
  // Box2D damps by 1 / (1 + dt * damping) each step; nothing else slows the body.
  double lin = 600.0 * std::pow(1.0 / (1.0 + DT * c.linear), 60);
  // For a linear damping of 2.0 the factor is 1 / (1 + 2 / 60) = 0.968 a step. Over 60 steps that
  // leaves about 14 percent, so 600 px/s falls to roughly 84 px/s.
  double ang = 5.0 * std::pow(1.0 / (1.0 + DT * c.angular), 60);
  // The margin is relative and small. An extra world damping of only 0.1 would take away almost 10
  // percent in this second and fail the check by far.
  EXPECT_NEAR(b->linear_velocity().x, lin, lin * 1e-4);
  EXPECT_NEAR(b->angular_velocity(), ang, ang * 1e-4);
  EXPECT_EQ(b->linear_velocity().y, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Physics, DampingReplaces,
                         ::testing::Values(DampingCase{0.0, 0.0}, DampingCase{0.5, 0.05},
                                           DampingCase{2.0, 0.1}, DampingCase{0.7, 0.5}));

class GravityScale : public ::testing::TestWithParam<double> {};

TEST_P(GravityScale, ScalesTheWorldsGravityInPixels) {
  Scene s;
  RigidBody2D* b = s.add(ball({0.0, 0.0}));
  b->set_gravity_scale(GetParam());
  s.step(60);
  double g = 980.0 * GetParam();
  // After one second the speed equals the scaled acceleration: 588 px/s for a scale of 0.6. The
  // fall is then 588 / 3600 * 1830 = 298.9 px, where 1830 is 60 * 61 / 2. The textbook half g t
  // squared would give 294 and miss the margin.
  EXPECT_NEAR(b->linear_velocity().y, g, 0.01);
  // Box2D integrates velocity first, then position: sum of k * g * dt^2 for k = 1..60.
  EXPECT_NEAR(b->position().y, g * DT * DT * 1830.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Physics, GravityScale, ::testing::Values(1.0, 0.6, 0.3, 0.0));

struct MassCase {
  double mass_a, mass_b;
};

class MassInCollisions : public ::testing::TestWithParam<MassCase> {};

TEST_P(MassInCollisions, AnElasticHitSharesMomentumByMass) {
  const MassCase& c = GetParam();
  Scene s;
  s.world.set_gravity({0.0, 0.0});
  RigidBody2D* a = s.add(ball({0.0, 0.0}));
  RigidBody2D* b = s.add(ball({100.0, 0.0}));
  // Neither ball's default mask holds THROWABLE. Widening the mask of one of them is enough to
  // make the pair collide.
  b->set_collision_mask(THROWABLE);
  for (auto [body, m] : {std::pair{a, c.mass_a}, std::pair{b, c.mass_b}}) {
    body->set_mass(m);
    // No friction and full bounce make the hit elastic, which the two formulas below rely on. Both
    // bodies get the same values, so the way the pair's values are mixed does not matter.
    body->set_physics_material({0.0, 1.0});
  }
  EXPECT_EQ(a->mass(), c.mass_a);
  a->set_linear_velocity({400.0, 0.0});
  // The gap between the surfaces is 100 - 15 - 15 = 70 px and closes at 6.7 px a step, so the hit
  // comes around step 11 and the remaining steps run after it.
  s.step(30);
  // Masses 1 and 3 give va = -200 and vb = 200: the light ball bounces back. Equal masses give 0
  // and 400, a full handover, and 50 against 0.3 gives about 395 and 795.
  double va = (c.mass_a - c.mass_b) / (c.mass_a + c.mass_b) * 400.0;
  double vb = 2.0 * c.mass_a / (c.mass_a + c.mass_b) * 400.0;
  EXPECT_NEAR(a->linear_velocity().x, va, 8.0);
  EXPECT_NEAR(b->linear_velocity().x, vb, 8.0);
}

INSTANTIATE_TEST_SUITE_P(Physics, MassInCollisions,
                         ::testing::Values(MassCase{1.0, 3.0}, MassCase{2.0, 2.0},
                                           MassCase{50.0, 0.3}));

class LockedRotation : public ::testing::TestWithParam<bool> {};

// The slope climbs 250 px over 600 px, about 0.39 rad. At x = 100 its surface lies near y = -67,
// so the box starts clear above it and lands during the run.
TEST_P(LockedRotation, KeepsABoxUprightOnASlope) {
  bool locked = GetParam();
  Scene s;
  auto slope = std::make_unique<StaticBody2D>("Slope");
  slope->add_shape(Shape2D::polygon({{-300, 100}, {300, 100}, {300, -150}}));
  s.add(std::move(slope));
  auto box = std::make_unique<RigidBody2D>("Animal");
  box->set_position({100.0, -150.0});
  box->set_collision_layer(PLAYER);
  box->set_collision_mask(WORLD);
  box->add_shape(Shape2D::rectangle({40.0, 40.0}));
  box->set_lock_rotation(locked);
  RigidBody2D* b = s.add(std::move(box));
  // The spin is set after the lock, so a locked body has to refuse an explicit angular velocity as
  // well as the turning caused by the landing.
  b->set_angular_velocity(3.0);
  s.step(90);
  if (locked) {
    // The comparison is exact: a lock that merely damped the turning would leave a tiny angle and
    // fail. The free box has to exceed 0.2 rad, about half the slope's angle.
    EXPECT_EQ(b->rotation(), 0.0);
    EXPECT_EQ(b->angular_velocity(), 0.0);
  } else {
    EXPECT_GT(std::abs(b->rotation()), 0.2);
  }
}

INSTANTIATE_TEST_SUITE_P(Physics, LockedRotation, ::testing::Bool());

// --- continuous collision detection ---------------------------------------------------------

struct CcdCase {
  const char* name;
  bool moving_wall;  // a free (heavy, weightless) body instead of a fixed one
  bool ccd;
  // The expected outcome is kept apart from the ccd flag because the two differ for a fixed wall
  // with the flag off, which still stops the ball.
  bool stopped;
};

// Failures name the case.
void PrintTo(const CcdCase& c, std::ostream* os) { *os << c.name; }

class ContinuousCollision : public ::testing::TestWithParam<CcdCase> {};

TEST_P(ContinuousCollision, AFastBallMeetsAThinWall) {
  const CcdCase& c = GetParam();
  Scene s;
  if (c.moving_wall) {
    auto wall = std::make_unique<RigidBody2D>("Wall");
    wall->set_position({505.0, 0.0});
    wall->set_collision_layer(WORLD);
    wall->set_collision_mask(0);
    wall->add_shape(Shape2D::rectangle({10.0, 400.0}));
    wall->set_gravity_scale(0.0);
    // The large mass keeps the wall nearly in place when it is hit, so the fixed limits of 500 and
    // 510 below stay meaningful for the moving case too.
    wall->set_mass(1000.0);
    s.add(std::move(wall));
  } else {
    s.add(slab({505.0, 0.0}, {10.0, 400.0}));
  }
  // 3000 px/s is 50 px a step: from x = 30 the ball's samples fall at 480 and 530, both clear
  // of the 10 px wall at 500..510, so only a sweep sees the wall.
  RigidBody2D* b = s.add(ball({30.0, 0.0}, 15.0));
  b->set_gravity_scale(0.0);
  b->set_continuous_cd(c.ccd);
  b->set_linear_velocity({3000.0, 0.0});
  // Unhindered, the ball would travel 30 * 50 = 1500 px and end at x = 1530. The two limits below,
  // the near and far faces of the wall, therefore separate the outcomes clearly.
  s.step(30);
  if (c.stopped)
    EXPECT_LT(b->position().x, 500.0) << c.name;
  else
    EXPECT_GT(b->position().x, 510.0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ContinuousCollision,
    ::testing::Values(CcdCase{"fixed wall, CCD on", false, true, true},
                      CcdCase{"fixed wall, CCD off: Box2D still sweeps", false, false, true},
                      CcdCase{"moving wall, CCD on", true, true, true},
                      CcdCase{"moving wall, CCD off: the ball tunnels", true, false, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// --- surfaces -------------------------------------------------------------------------

class SurfaceChange : public ::testing::TestWithParam<bool> {};

// The new bounce has to reach a contact pair that already exists, not just pairs formed after the
// change. The parameter chooses whether the bounce is switched off between pairing and touching.
TEST_P(SurfaceChange, AppliesToAContactAlreadyUnderWay) {
  bool switch_off = GetParam();
  Scene s;
  s.add(slab({0.0, 20.0}, {400.0, 40.0}));
  // 15 px above the floor: Box2D pairs the two at once (its margins overlap) before they touch.
  RigidBody2D* b = s.add(ball({0.0, -30.0}));
  b->set_physics_material({1.0, 0.9});
  b->set_linear_velocity({0.0, 120.0});
  // Exactly one step: the ball sinks only about 2 px, so the pair is formed while most of the 15
  // px gap remains.
  s.step();
  if (switch_off) b->set_physics_material({1.0, 0.0});
  double highest_rise = 0.0;
  for (int i = 0; i < 30; ++i) {
    s.step();
    // Upward speed is a negative y, hence the sign. The maximum is kept because the ball may be
    // falling again by the last step. It lands at about 209 px/s, so a bounce of 0.9 returns far
    // more than 100.
    highest_rise = std::max(highest_rise, -b->linear_velocity().y);
  }
  if (switch_off)
    EXPECT_LT(highest_rise, 20.0);
  else
    EXPECT_GT(highest_rise, 100.0);
}

INSTANTIATE_TEST_SUITE_P(Physics, SurfaceChange, ::testing::Bool());

// --- nodes and bodies ----------------------------------------------------------------------

TEST(NodesAndBodies, TheNodeFollowsItsBodyInItsParentsSpace) {
  Scene s;
  auto holder = std::make_unique<Node2D>("Holder");
  holder->set_position({100.0, 50.0});
  Node2D* h = s.add(std::move(holder));
  // add_child hands back the base node type, so the cast restores the body type. The ball's
  // position is local to the holder, and its body therefore starts at (100, 50) in the world.
  auto* b = static_cast<RigidBody2D*>(h->add_child(ball({0.0, 0.0})));
  b->set_linear_velocity({60.0, 0.0});
  b->set_angular_velocity(1.0);
  s.step(60);
  EXPECT_NEAR(b->global_position().x, 160.0, 1e-3);
  EXPECT_NEAR(b->position().x, 60.0, 1e-3);
  EXPECT_NEAR(b->global_position().y, 50.0 + 980.0 * DT * DT * 1830.0, 0.05);
  EXPECT_NEAR(b->rotation(), 1.0, 1e-4);
  // Placing the node moves the body; it keeps its velocity.
  b->set_global_position({-400.0, 0.0});
  // The velocity is read after the node was placed, so the check below shows that placing it kept
  // the motion: at 60 px/s one step leads from -400 to -399.
  Vec2 v = b->linear_velocity();
  s.step();
  EXPECT_NEAR(b->global_position().x, -400.0 + v.x * DT, 1e-3);
}

TEST(NodesAndBodies, FixedBodiesFollowTheirParentsAndBodiesComeAndGoWithTheTree) {
  Scene s;
  auto mover = std::make_unique<Node2D>("Mover");
  Node2D* m = s.add(std::move(mover));
  m->add_child(slab({0.0, 0.0}, {40.0, 40.0}));
  // The parent is a plain node and does not count; the slab below it is the one object.
  EXPECT_EQ(s.world.object_count(), 1u);
  m->set_position({300.0, 0.0});
  s.step();
  // The slab's own position never changed, only its parent's. The old place must be empty and the
  // new one occupied after a single step.
  EXPECT_TRUE(s.world.intersect_circle({0.0, 0.0}, 5.0, WORLD, 4).empty());
  EXPECT_EQ(s.world.intersect_circle({300.0, 0.0}, 5.0, WORLD, 4).size(), 1u);
  // Out of the tree: no body; back in at another place: a body there.
  std::unique_ptr<Node> detached = s.level->remove_child(m);
  EXPECT_EQ(s.world.object_count(), 0u);
  EXPECT_TRUE(s.world.intersect_circle({300.0, 0.0}, 5.0, WORLD, 4).empty());
  static_cast<Node2D*>(detached.get())->set_position({-200.0, 0.0});
  s.level->add_child(std::move(detached));
  EXPECT_EQ(s.world.object_count(), 1u);
  // No step lies between re-adding and this query: entering the tree creates the body at the
  // node's current place at once.
  EXPECT_EQ(s.world.intersect_circle({-200.0, 0.0}, 5.0, WORLD, 4).size(), 1u);
}

TEST(NodesAndBodies, APauseStopsTheWorldAndChangesStillLand) {
  Scene s;
  RigidBody2D* b = s.add(ball({0.0, 0.0}));
  s.step(10);
  Vec2 v = b->linear_velocity();
  Vec2 at = b->position();
  s.tree.set_paused(true);
  bool frozen = false;
  // The hook must run in ALWAYS mode, or the pause would silence it along with the world and the
  // freeze would never be requested.
  s.tree.root()
      ->add_child(std::make_unique<StepHook>([&] {
        if (!frozen) b->set_freeze(true);  // a node that runs while paused
        frozen = true;
      }))
      ->set_process_mode(ProcessMode::ALWAYS);
  s.step(30);
  EXPECT_EQ(b->position(), at);
  EXPECT_TRUE(b->is_frozen());
  EXPECT_EQ(b->linear_velocity(), Vec2(0.0, 0.0));  // the freeze landed during the pause
  b->set_freeze(false);
  // The freeze cleared the velocity, so the saved one is put back after the thaw and before the
  // pause ends. The next step then continues the fall as if nothing had happened.
  b->set_linear_velocity(v);
  s.tree.set_paused(false);
  s.step();
  // Gravity is added before the body moves: after ten steps v.y is 163.3, the eleventh makes it
  // 179.7, and the body drops 179.7 / 60 = 2.99 px.
  EXPECT_NEAR(b->position().y, at.y + (v.y + 980.0 * DT) * DT, 1e-3);
}

TEST(NodesAndBodies, ATreeWithoutAWorldWarnsAndKeepsRunning) {
  std::vector<std::string> lines;
  // The sink keeps a reference to the local list, so it has to be reset before the test returns.
  // The inner block destroys the tree first, and messages from its teardown are still counted.
  set_log_sink([&](std::string_view, std::string_view text) { lines.emplace_back(text); });
  {
    SceneTree tree;
    RigidBody2D* b = tree.root()->add(ball({0.0, 0.0}));
    b->set_linear_velocity({10.0, 0.0});
    b->set_freeze(true);
    tree.physics_step(DT);
    EXPECT_EQ(b->physics_world(), nullptr);
  }
  set_log_sink(nullptr);
  // Adding the body, two setters and a step together may warn only once. The size is asserted
  // because the next line reads the first element.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "No physics world in this tree for the body Ball");
}
