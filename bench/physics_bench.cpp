// The physics world's cost per fixed step in a match-sized scene (a skyline of box-and-polygon
// buildings, animals on the roofs, a few dozen throwables in flight), and the cost of splitting
// a concave collision path into convex pieces.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/node_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/convex_decomposition.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/physics/static_body_2d.h"

using namespace engine;

namespace {

constexpr double DT = 1.0 / 60.0;

// A roof line with a step and a chimney: concave, twelve corners.
std::vector<Vec2> building_path(double w, double h) {
  return {{-w / 2, 0},       {w / 2, 0},        {w / 2, -h},  {w / 6, -h},
          {w / 6, -h - 30},  {0, -h - 30},      {0, -h - 10}, {-w / 6, -h - 10},
          {-w / 6, -h - 50}, {-w / 3, -h - 50}, {-w / 3, -h}, {-w / 2, -h}};
}

void build_match(Node* world, int throwables) {
  for (int i = 0; i < 22; ++i) {
    auto b = std::make_unique<StaticBody2D>("Building");
    b->set_position({-2100.0 + i * 200.0, 600.0});
    b->set_collision_mask(0);
    double h = 200.0 + (i * 73 % 5) * 60.0;
    b->add_shape(Shape2D::rectangle({150.0, h}, {0.0, -h / 2}));
    b->add_shape(Shape2D::polygon(building_path(170.0, h)));
    world->add_child(std::move(b));
  }
  for (int i = 0; i < 5; ++i) {
    auto p = std::make_unique<RigidBody2D>("Animal");
    p->set_position({-1600.0 + i * 800.0, 0.0});
    p->set_collision_layer(2);
    p->set_collision_mask(1 | 4);
    p->set_mass(50.0);
    p->set_lock_rotation(true);
    p->set_linear_damping(1.0);
    p->set_max_contacts_reported(4);
    p->add_shape(Shape2D::circle(46.0));
    world->add_child(std::move(p));
  }
  for (int i = 0; i < throwables; ++i) {
    auto t = std::make_unique<RigidBody2D>("YarnBall");
    t->set_position({-2000.0 + i * 4000.0 / throwables, -400.0});
    t->set_collision_layer(4);
    t->set_collision_mask(1 | 2);
    t->set_continuous_cd(true);
    t->set_max_contacts_reported(4);
    t->add_shape(Shape2D::circle(15.0));
    t->set_linear_velocity({std::sin(i * 1.7) * 900.0, -700.0});
    world->add_child(std::move(t));
  }
}

void BM_PhysicsStepMatch(benchmark::State& state) {
  SceneTree tree;
  PhysicsWorld::install(tree, {0.0, 980.0});
  Node* world = tree.root()->add_child(std::make_unique<Node2D>("World"));
  build_match(world, static_cast<int>(state.range(0)));
  for (int i = 0; i < 30; ++i) tree.physics_step(DT);  // past the first landings
  for (auto _ : state) tree.physics_step(DT);
}
BENCHMARK(BM_PhysicsStepMatch)->Arg(1)->Arg(40);

void BM_SplitConcavePath(benchmark::State& state) {
  std::vector<Vec2> path = building_path(170.0, 300.0);
  for (auto _ : state) benchmark::DoNotOptimize(split_into_convex(path));
}
BENCHMARK(BM_SplitConcavePath);

}  // namespace
