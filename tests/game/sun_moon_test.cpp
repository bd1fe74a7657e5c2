// Sun and moon: their parts, the sun's surprise with a throw passing or staying inside its hit
// area, the cool island sun, the moon's six waking seconds, its hit area, sway and breath.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/moon.h"
#include "game/skybox.h"
#include "game/sun.h"

using namespace game;
using engine::Sprite;
using engine::Vec2;

namespace {

constexpr double DT = 1.0 / 60.0;
constexpr Vec2 SUN_CENTER{3.25, -433.9};
// The moon's node stands at y = -350 and its body is centred 76.8 px above that, which gives
// -426.8.
constexpr Vec2 MOON_CENTER{0.0, -426.8};

// Takes the sprite's own scale and ignores its parents, so the moon test has to multiply by the
// moon's scale as well.
double drawn_width(const Sprite* s) { return s->texture()->width() * s->scale().x; }

class SkyFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Random::seed(11);
    engine::PhysicsWorld::install(tree, {0.0, 980.0});
    world = tree.root()->add(std::make_unique<engine::Node2D>("World"));
  }
  Skybox* sky(GameLevel level) {
    return world->add(Skybox::create(level, 2133.0, Skybox::Mode::MENU));
  }
  // A thrown object: on the throwable layer, seeing nothing itself, outside gravity.
  engine::RigidBody2D* throw_ball(Vec2 at, Vec2 velocity) {
    auto ball = std::make_unique<engine::RigidBody2D>("Ball");
    ball->set_position(at);
    // Layer 4 is the bit that the hit areas of sun and moon have in their mask. With another value
    // the ball would pass through unnoticed.
    ball->set_collision_layer(4);
    ball->set_collision_mask(0);
    // Without gravity the ball flies straight at constant speed, so the step at which it reaches a
    // hit area can be calculated.
    ball->set_gravity_scale(0.0);
    ball->add_shape(engine::Shape2D::circle(15.0));
    ball->set_linear_velocity(velocity);
    return world->add(std::move(ball));
  }
  // One physics step and one frame.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Physics comes first, so an entry reported in this step already shows in the frame that
      // follows. The frame counts in the tests rely on this order.
      tree.physics_step(DT);
      tree.process_frame(DT);
    }
  }
  // Both mouths are checked, since a surprise has to swap them: showing the O-mouth on top of the
  // normal one does not count.
  bool surprised(const Sun* sun) const { return sun->part("Mund O")->visible() && !sun->part("Mund")->visible(); }
  // The size of the eyes relative to their rest size, 1 meaning no pop. It needs a sun with
  // "Augen"; for the island sun the part is null.
  double eye_pop(const Sun* sun) const {
    const Sprite* eyes = sun->part("Augen");
    return eyes->scale().x / eyes->meta_or("base_scale", Vec2{}).x;
  }

  // Declared before the tree, so it is destroyed after the tree and its nodes.
  Assets assets;
  engine::SceneTree tree;
  engine::Node2D* world = nullptr;
};

}  // namespace

TEST_F(SkyFaceTest, SunPartsHaveTheirSizesAndPlaces) {
  Sun* sun = sky(GameLevel::CITY_DAY)->sun();
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->name(), "Sun");
  for (const Sun::Part& p : Sun::SUN_PARTS) {
    // The plain city sun has no sunglasses; the island test below covers them.
    if (p.object == "Sunglasses") continue;
    Sprite* s = sun->part(p.object);
    ASSERT_NE(s, nullptr) << p.object;
    ASSERT_TRUE(s->texture()) << p.object;
    EXPECT_NEAR(drawn_width(s), p.width * 0.25, 1e-9) << p.object;
    // The absurd fallback of 1e9 makes a part without a stored base position fail.
    EXPECT_EQ(s->meta_or("base_pos", Vec2{1e9, 0}), s->position());
  }
  EXPECT_NEAR(sun->part("Sonne")->position().x, 3.25, 1e-9);
  EXPECT_NEAR(sun->part("Sonne")->position().y, -434.0, 1e-9);
  EXPECT_FALSE(sun->part("Mund O")->visible());
  // Later parts lie in front: the rays first, the O-mouth last.
  EXPECT_LT(sun->part("Strahlen")->index_in_parent(), sun->part("Sonne")->index_in_parent());
  EXPECT_LT(sun->part("Mund")->index_in_parent(), sun->part("Mund O")->index_in_parent());
  auto* area = dynamic_cast<engine::Area2D*>(sun->find_child("HitArea"));
  ASSERT_NE(area, nullptr);
  // On no layer and with mask 4, the area notices thrown objects but cannot be found by others.
  EXPECT_EQ(area->collision_layer(), 0u);
  EXPECT_EQ(area->collision_mask(), 4u);
  EXPECT_NEAR(area->shape(0)->radius, 81.25, 1e-9);
  EXPECT_NEAR(area->shape(0)->offset.x, SUN_CENTER.x, 1e-9);
  EXPECT_NEAR(area->shape(0)->offset.y, SUN_CENTER.y, 1e-9);
}

TEST_F(SkyFaceTest, SunTurnsItsRaysAndBobsItsFace) {
  Skybox* day = sky(GameLevel::CITY_DAY);
  Sun* sun = day->sun();
  Vec2 mouth = sun->part("Mund")->position(), disk = sun->part("Sonne")->scale();
  // One bob takes a second, so after 0.5 s the face has sunk by the full 3.125 px.
  tree.process_frame(0.5);  // the bottom of the bob
  // The rays need 20 s for a turn, so half a second turns them by 9 degrees, in the negative
  // direction.
  EXPECT_NEAR(sun->part("Strahlen")->rotation(), -engine::TAU * 0.5 / 20.0, 1e-12);
  EXPECT_NEAR(sun->part("Mund")->position().y, mouth.y + 3.125, 1e-9);
  EXPECT_NEAR(sun->part("Augen")->position().y, sun->part("Augen")->meta_or("base_pos", Vec2{}).y + 3.125, 1e-9);
  // The disk is squashed by 3.75 percent in height alone; its width and position stay as they
  // were.
  EXPECT_NEAR(sun->part("Sonne")->scale().y, disk.y * (1.0 - 0.0375), 1e-12);
  EXPECT_EQ(sun->part("Sonne")->scale().x, disk.x);
  EXPECT_EQ(sun->part("Sonne")->position(), sun->part("Sonne")->meta_or("base_pos", Vec2{}));
  tree.process_frame(0.5);  // back at the top
  EXPECT_NEAR(sun->part("Mund")->position().y, mouth.y, 1e-9);
  EXPECT_NEAR(eye_pop(sun), 1.0, 1e-12);
}

TEST_F(SkyFaceTest, AThrowThroughTheSunStartlesItForTwoSeconds) {
  Sun* sun = sky(GameLevel::CITY_DAY)->sun();
  // The ball moves 25 px a step and touches the area 96.25 px from the centre, the sum of both
  // radii. It starts 120 px away, so the first step already brings it to 95 px.
  throw_ball(SUN_CENTER - Vec2{120.0, 0.0}, {1500.0, 0.0});
  int frames = 0;
  while (!surprised(sun) && frames < 30) step(), ++frames;
  ASSERT_TRUE(surprised(sun));
  EXPECT_EQ(sun->hits(), 1);
  step(5);  // 0.1 s into the surprise: most of the way to the full pop
  // The frame of the hit itself counts too, so six frames have passed: 0.2 * 0.1 / 0.1667 is 0.12,
  // a pop of about 1.12.
  EXPECT_NEAR(eye_pop(sun), 1.0 + 0.2 * (6 * DT) / 0.1667, 1e-9);
  step(20);
  EXPECT_EQ(sun->hits(), 0);  // the ball has flown on
  EXPECT_NEAR(eye_pop(sun), 1.2, 1e-12);
  sun->hit();  // another throw while surprised does not restart the two seconds
  // 1 + 5 + 20 = 26 frames have passed since the hit. This brings the total to 119, or 1.983 s,
  // just short of the end; had the second hit restarted the time, the face would still be
  // surprised after the two steps below.
  step(119 - 26);
  EXPECT_TRUE(surprised(sun));
  // With one frame left, the pop is down to about 1.02.
  EXPECT_LT(eye_pop(sun), 1.05);  // shrinking back over the last 0.1667 s
  step(2);
  EXPECT_FALSE(surprised(sun));
  EXPECT_EQ(sun->o_face_time(), -1.0);
  EXPECT_EQ(eye_pop(sun), 1.0);
}

TEST_F(SkyFaceTest, AThrowRestingInsideKeepsTheMouthOpenUntilItGoes) {
  Sun* sun = sky(GameLevel::CITY_DAY)->sun();
  engine::RigidBody2D* ball = throw_ball(SUN_CENTER, {});
  step(1);
  ASSERT_TRUE(surprised(sun));
  double smallest = 2.0;
  // 180 steps are 3 s, well beyond the two seconds of a normal surprise.
  for (int i = 0; i < 180; ++i) {
    step(1);
    EXPECT_TRUE(surprised(sun));
    // The first two seconds are left out, since the eyes also pass through small sizes while they
    // first grow, which would satisfy the check below without any shrinking.
    if (i > 120) smallest = std::min(smallest, eye_pop(sun));
  }
  EXPECT_GE(sun->o_face_time(), 2.0 - 0.1667 - 1e-9);  // it keeps coming back to 1.8333 s
  EXPECT_LT(smallest, 1.05);  // the eyes shrink towards their size and pop again
  ball->queue_free();
  // 0.1667 s are ten frames; two more leave room for the deletion and the report of the leaving.
  step(12);  // within 0.1667 s (and the step that reports the leaving) the normal face is back
  EXPECT_FALSE(surprised(sun));
  EXPECT_EQ(sun->hits(), 0);
}

TEST_F(SkyFaceTest, ALeavingWithoutAnEnteringNeverCountsBelowZero) {
  Sun* sun = sky(GameLevel::CITY_DAY)->sun();
  auto* area = dynamic_cast<engine::Area2D*>(sun->find_child("HitArea"));
  // The null body works here as long as the handler counts without looking at the body.
  area->body_exited.emit(nullptr);
  EXPECT_EQ(sun->hits(), 0);
  throw_ball(SUN_CENTER, {});
  step(1);
  // If the stray leaving had taken the count to -1, this entry would bring it to 0 and the sun
  // would miss the throw.
  EXPECT_EQ(sun->hits(), 1);
}

TEST_F(SkyFaceTest, TheIslandSunWearsSunglassesThatBobButNeverPop) {
  Sun* sun = sky(GameLevel::TROPIC_ISLAND)->sun();
  ASSERT_NE(sun->part("Sunglasses"), nullptr);
  EXPECT_EQ(sun->part("Augen"), nullptr);
  Sprite* glasses = sun->part("Sunglasses");
  Vec2 base = glasses->scale();
  EXPECT_NEAR(drawn_width(glasses), 76.0, 1e-9);
  throw_ball(SUN_CENTER, {});
  // Half a second covers the whole 0.1667 s in which normal eyes would grow, so a pop of the
  // glasses could not slip through.
  for (int i = 0; i < 30; ++i) {
    step(1);
    EXPECT_EQ(glasses->scale(), base);
    // The O-mouth serves as the measure of the bob: the glasses must sink by the same distance in
    // every frame.
    double sink = sun->part("Mund O")->position().y - sun->part("Mund O")->meta_or("base_pos", Vec2{}).y;
    EXPECT_NEAR(glasses->position().y - glasses->meta_or("base_pos", Vec2{}).y, sink, 1e-9);
  }
  EXPECT_TRUE(surprised(sun));
}

TEST_F(SkyFaceTest, MoonPartsSitOnItsBody) {
  Moon* moon = sky(GameLevel::CITY_NIGHT)->moon();
  ASSERT_NE(moon, nullptr);
  EXPECT_EQ(moon->position(), Vec2(0.0, -350.0));
  auto* body = dynamic_cast<Sprite*>(moon->find_child("Moon"));
  ASSERT_TRUE(body && body->texture());
  EXPECT_NEAR(drawn_width(body) * Moon::MOON_SCALE, 153.6, 1e-9);
  // The body's centre lies half its width of 153.6 px above the node, so the node's origin, around
  // which the moon turns, is at the lower edge of the body.
  EXPECT_NEAR(body->position().y * Moon::MOON_SCALE, -76.8, 1e-9);
  for (const char* awake : {"MouthOpen", "EyesOpen"})
    EXPECT_FALSE(dynamic_cast<Sprite*>(moon->find_child(awake))->visible());
  for (const char* asleep : {"MouthSleep", "EyesSleep"})
    EXPECT_TRUE(dynamic_cast<Sprite*>(moon->find_child(asleep))->visible());
}

TEST_F(SkyFaceTest, TheMoonWakesForSixSecondsThenSwaysAndBreathesAgain) {
  Skybox* night = sky(GameLevel::CITY_NIGHT);
  Moon* moon = night->moon();
  // This second passes while the moon is asleep, so the skybox's clock runs one second ahead of
  // the moon's waking time and the two cannot be confused later on.
  tree.process_frame(1.0);
  night->awake_moon();
  ASSERT_TRUE(moon->is_awake());
  auto shown = [&](const char* part) { return dynamic_cast<Sprite*>(moon->find_child(part))->visible(); };
  EXPECT_TRUE(shown("EyesOpen") && shown("MouthOpen") && shown("Moon"));
  EXPECT_FALSE(shown("EyesSleep") || shown("MouthSleep"));

  tree.process_frame(0.5);  // a quarter of the bob: 10 px up, upright, full size
  EXPECT_NEAR(moon->position().y, -360.0, 1e-9);
  EXPECT_EQ(moon->rotation(), 0.0);
  EXPECT_EQ(moon->scale(), Vec2(Moon::MOON_SCALE, Moon::MOON_SCALE));
  tree.process_frame(2.5);
  night->awake_moon();  // a throw while awake does not lengthen the six seconds
  EXPECT_NEAR(moon->awake_time(), 3.0, 1e-12);
  // Awake for 5.75 s now, still short of six. Had the second call started the time anew, the moon
  // would not fall asleep at the next frame.
  tree.process_frame(2.75);
  EXPECT_TRUE(moon->is_awake());
  tree.process_frame(0.25);  // six seconds: asleep again, swaying from the skybox's clock
  EXPECT_FALSE(moon->is_awake());
  EXPECT_TRUE(shown("EyesSleep") && shown("MouthSleep"));
  EXPECT_FALSE(shown("EyesOpen") || shown("MouthOpen"));
  double t = night->clock();
  EXPECT_DOUBLE_EQ(t, 7.0);
  // At 7 s the sway is at seven eighths of its 8 s cycle, where the sine is -0.707, so the moon
  // leans by about +3.54 degrees.
  EXPECT_NEAR(moon->rotation(), engine::deg_to_rad(-5.0 * std::sin(engine::TAU * t / 8.0)), 1e-12);
  // The breath repeats every 4 s, so 7 s corresponds to 3 s into the cycle.
  EXPECT_NEAR(moon->scale().y, Moon::breath(std::fmod(t, 4.0)), 1e-12);
  EXPECT_EQ(moon->position(), Vec2(0.0, -350.0));
}

TEST_F(SkyFaceTest, AThrowIntoTheMoonWakesIt) {
  Skybox* night = sky(GameLevel::CITY_NIGHT);
  auto* area = dynamic_cast<engine::Area2D*>(night->find_child("MoonHitArea"));
  ASSERT_NE(area, nullptr);
  // The radius is 95 percent of the body's drawn radius of 76.8 px.
  EXPECT_NEAR(area->shape(0)->radius, 72.96, 1e-9);
  // The offset already includes the moon's own height of -350, so the area is placed in the
  // skybox's coordinates and not relative to the moon.
  EXPECT_NEAR(area->shape(0)->offset.y, MOON_CENTER.y, 1e-9);
  EXPECT_EQ(area->collision_mask(), 4u);
  // The ball rises 33.3 px a step and touches at 87.96 px from the centre. After three steps it is
  // still 100 px away; the fourth brings it to 66.7 px.
  throw_ball(MOON_CENTER + Vec2{0.0, 200.0}, {0.0, -2000.0});
  step(3);
  EXPECT_FALSE(night->moon()->is_awake());
  step(3);
  EXPECT_TRUE(night->moon()->is_awake());
}

TEST_F(SkyFaceTest, WakingASkyWithoutMoonDoesNothing) {
  Skybox* day = sky(GameLevel::CITY_DAY);
  // The day sky has no moon, so the call has to cope with a null one, and it must not startle the
  // sun instead.
  day->awake_moon();
  EXPECT_EQ(day->moon(), nullptr);
  EXPECT_FALSE(day->sun()->part("Mund O")->visible());
}

TEST(MoonBreathTest, StretchesSinksAndComesBackEased) {
  struct Case {
    double t, scale;
  };
  // The scale rises to 0.16 at 1.75 s, falls to 0.145 at 2.5833 s and returns to 0.15 at 4 s,
  // where it stays. Halfway points look the same with or without easing, so the last case takes a
  // quarter of the rise: 3 * 0.25² - 2 * 0.25³ = 0.15625, where a straight line would give 0.25.
  const Case cases[] = {{0.0, 0.15},    {0.875, 0.155},         {1.75, 0.16}, {2.5833, 0.145},
                        {4.0, 0.15},    {3.29165, 0.1475},      {4.5, 0.15},  {0.4375, 0.15 + 0.01 * 0.15625}};
  for (const Case& c : cases) EXPECT_NEAR(Moon::breath(c.t), c.scale, 1e-12) << c.t;
}
