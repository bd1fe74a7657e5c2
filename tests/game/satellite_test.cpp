// Satellite: its body, its loop back to the start, and the knock-out by a throw: the change at
// the end of the step, the spin, the fall in front of everything, and the removal that pauses
// do not count towards.
#include "game/satellite.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/assets.h"

using namespace game;
using engine::Vec2;

namespace {

class SatelliteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PhysicsWorld::install(tree, {0.0, 980.0});
    world = tree.root()->add(std::make_unique<engine::Node2D>("World"));
    world->set_process_mode(engine::ProcessMode::PAUSABLE);
  }
  void step(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) {
      tree.physics_step(dt);
      tree.process_frame(dt);
    }
  }

  Assets assets;
  engine::SceneTree tree;
  engine::Node2D* world = nullptr;
};

}  // namespace

TEST_F(SatelliteTest, IsAKinematicBodyOfTheWorldLayerWithItsImage) {
  Satellite* sat = world->add(Satellite::create({-14.0, 11.0}, {14.0, 11.0}));
  EXPECT_EQ(sat->name(), "Satellite");
  EXPECT_EQ(sat->position(), Vec2(-1400.0, -1100.0));
  EXPECT_TRUE(sat->is_frozen());
  EXPECT_EQ(sat->freeze_mode(), engine::FreezeMode::KINEMATIC);
  EXPECT_EQ(sat->collision_layer(), 1u);
  EXPECT_EQ(sat->collision_mask(), 0u);
  EXPECT_EQ(sat->mass(), 10.0);
  EXPECT_EQ(sat->gravity_scale(), 0.2);
  EXPECT_EQ(sat->z_index(), 10);
  EXPECT_TRUE(sat->z_as_relative());
  ASSERT_EQ(sat->shape_count(), 1);
  EXPECT_NEAR(sat->shape(0)->size.x, 115.98, 1e-9);
  EXPECT_NEAR(sat->shape(0)->size.y, 210.81, 1e-9);
  auto* image = dynamic_cast<engine::Sprite*>(sat->find_child("Satellite"));
  ASSERT_TRUE(image && image->texture());
  EXPECT_NEAR(image->texture()->height() * image->scale().y, 324.51, 1e-9);
  // A 20 s pass over 28 units: 140 px a second.
  step(60);
  EXPECT_NEAR(sat->position().x, -1400.0 + 140.0, 1e-6);
  EXPECT_EQ(sat->position().y, -1100.0);
}

TEST_F(SatelliteTest, IsBackAtItsStartAfterEachPass) {
  Satellite* sat = world->add(Satellite::create({2.0, 1.0}, {-2.0, 1.0}, 0.5));
  const Vec2 expected[] = {{100.0, -100.0}, {0.0, -100.0}, {-100.0, -100.0}, {200.0, -100.0}, {100.0, -100.0}};
  for (const Vec2& at : expected) {
    step(1, 0.125);
    EXPECT_EQ(sat->position(), at);
  }
  // Paused, it stands still.
  tree.set_paused(true);
  step(3, 0.125);
  EXPECT_EQ(sat->position(), expected[4]);
}

TEST_F(SatelliteTest, AThrowKnocksItOutToSpinAndFallUntilItIsRemoved) {
  Satellite* sat = world->add(Satellite::create({0.0, 1.0}, {0.0, 1.0}, 20.0));
  auto ball = std::make_unique<engine::RigidBody2D>("Ball");
  ball->set_position({-300.0, -100.0});
  ball->set_collision_layer(4);
  ball->set_collision_mask(1);
  ball->set_gravity_scale(0.0);
  ball->set_max_contacts_reported(4);
  ball->add_shape(engine::Shape2D::circle(15.0));
  ball->set_linear_velocity({1500.0, 0.0});
  uint32_t layer_during_step = 99;
  int hits = 0;
  engine::RigidBody2D* thrown = world->add(std::move(ball));
  thrown->body_entered.connect([&](engine::PhysicsBody2D* other) {
    ++hits;
    ASSERT_EQ(other, sat);
    sat->knock_out();
    sat->knock_out();  // a second knock-out changes nothing
    layer_during_step = sat->_live_layer();
  });
  for (int i = 0; i < 30 && hits == 0; ++i) step(1);
  ASSERT_EQ(hits, 1);
  EXPECT_EQ(layer_during_step, 1u);  // the body changes only when the step is over
  EXPECT_TRUE(sat->is_hit());
  EXPECT_EQ(sat->collision_layer(), 0u);
  EXPECT_FALSE(sat->is_frozen());
  EXPECT_NEAR(sat->angular_velocity(), 0.3731, 5e-5);
  EXPECT_EQ(sat->z_index(), 2000);
  EXPECT_FALSE(sat->z_as_relative());

  Vec2 at = sat->position();
  double turned = sat->rotation();
  step(60);
  EXPECT_GT(sat->position().y, at.y + 50.0);  // falling under a fifth of the gravity
  EXPECT_GT(sat->rotation(), turned + 0.3);   // clockwise on the screen
  EXPECT_LT(sat->angular_velocity(), 0.3731);  // slowly damped

  // Removed 20 s after the hit, not counting the paused time.
  engine::Handle<Satellite> handle(sat);
  step(18 * 60);
  tree.set_paused(true);
  step(10 * 60);
  tree.set_paused(false);
  EXPECT_TRUE(alive(handle));
  step(50);
  EXPECT_TRUE(alive(handle));
  step(20);
  EXPECT_FALSE(alive(handle));
}
