// Random seeding, dates, harness options and the main loop's frame and step rhythm.
#include <gtest/gtest.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/main_loop.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "engine/platform/driver_threads.h"
#include "engine/platform/options.h"

using namespace engine;

// Checks that seeded random draws repeat, that calendar dates become Unix seconds, that
// command-line options parse, and that the main loop keeps time on a virtual clock. The random
// generator, the date override, the Input object and the environment are shared by the whole
// process, so a test sets what it relies on before it measures. The loop tests go from a SceneTree
// and a Config to a MainLoop, attach hooks or a script, and then run frames and look at what the
// hooks recorded.
TEST(Random, TheSameSeedGivesTheSameSequence) {
  auto draw = [] {
    std::vector<double> v;
    for (int i = 0; i < 50; ++i) v.push_back(Random::randf_range(-1, 1));
    for (int i = 0; i < 50; ++i) v.push_back(static_cast<double>(Random::randi_range(-1, 1)));
    std::vector<int> s{1, 2, 3, 4, 5, 6};
    Random::shuffle(s);
    v.insert(v.end(), s.begin(), s.end());
    return v;
  };
  Random::seed(42);
  auto a = draw();
  // Seeding again rewinds the generator; without it the second draw would carry on where the first
  // stopped.
  Random::seed(42);
  auto b = draw();
  EXPECT_EQ(a, b);
  Random::seed(43);
  // One differing value among the 106 is enough here.
  EXPECT_NE(draw(), a);
}

TEST(Random, RangesHoldTheirBoundsAndReachThem) {
  Random::seed(7);
  bool lo = false, hi = false;
  // With three possible values, missing a bound in 2000 draws has a chance of about (2/3)^2000, so
  // both flags are as good as certain to be set.
  for (int i = 0; i < 2000; ++i) {
    int64_t r = Random::randi_range(-1, 1);
    ASSERT_GE(r, -1);
    ASSERT_LE(r, 1);
    lo |= r == -1;
    hi |= r == 1;
    double f = Random::randf_range(0.5, 4.0);
    ASSERT_GE(f, 0.5);
    // The float range is half open, while the integer range above includes both ends.
    ASSERT_LT(f, 4.0);
  }
  EXPECT_TRUE(lo && hi);
  EXPECT_EQ(Random::randi_range(3, 3), 3);
}

TEST(Random, AFixedSeedSurvivesRandomize) {
  Random::set_fixed_seed(99);
  // With a fixed seed, randomize starts that seed's sequence over, so the first value after either
  // call is the same.
  Random::randomize();
  double a = Random::randf();
  Random::randomize();
  EXPECT_EQ(Random::randf(), a);
}

TEST(Dates, CalendarDatesToTimestamps) {
  EXPECT_EQ(date_to_unix_time({1970, 1, 1}), 0);
  // 11017 days of 86400 s: 10957 up to 1 January 2000, then 31 for January and 29 for February, as
  // 2000 is a leap year.
  EXPECT_EQ(date_to_unix_time({2000, 3, 1}), 951868800);
  EXPECT_EQ(date_to_unix_time({2024, 3, 31}), 1711843200);
  // These days lie past January 2038, where a signed 32-bit count of seconds overflows.
  EXPECT_EQ(date_to_unix_time({2038, 4, 25}) - date_to_unix_time({2038, 4, 24}), 86400);
  set_date_override({2026, 12, 24});
  EXPECT_EQ(local_date().day, 24);
  set_date_override({0, 0, 0});
}

TEST(HarnessOptions, ParsesAndReportsBadValues) {
  HarnessOptions o = parse_harness_options({"--headless", "--seed=12", "--quit-after=2.5",
                                            "--trace=t.jsonl", "--screenshot=a.png@1.5",
                                            "--screenshot=b@c.png@3", "--lang=de", "--autoplay"});
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.fixed_fps, 60.0);  // headless implies the virtual clock
  EXPECT_EQ(o.seed.value(), 12u);
  EXPECT_EQ(o.quit_after, 2.5);
  EXPECT_EQ(o.trace_path, "t.jsonl");
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[1].first, "b@c.png");
  EXPECT_EQ(o.screenshots[1].second, 3.0);
  EXPECT_TRUE(o.errors.empty());
  // A seed that is no number, a frame rate of zero and a screenshot without a time; parsing goes
  // on after an error, so all three are counted.
  HarnessOptions bad = parse_harness_options({"--seed=x", "--fixed-fps=0", "--screenshot=a.png"});
  EXPECT_EQ(bad.errors.size(), 3u);
}

TEST(MainLoop, FixedFramesStepPhysicsAtSixtyAndQuitOnTime) {
  SceneTree tree;
  MainLoop::Config c;
  c.fixed_fps = 30.0;
  c.quit_after = 1.0;
  MainLoop loop(tree, c);
  int frames = 0;
  loop.set_draw([&] { ++frames; });
  EXPECT_EQ(loop.run(), 0);
  EXPECT_EQ(frames, 30);
  // A frame lasts 1/30 s and a physics step 1/60 s, so each of the 30 frames takes two steps.
  EXPECT_EQ(tree.physics_steps(), 60u);
}

TEST(MainLoop, ScriptedInputArrivesAtItsTimeAndTouchActsAsMouse) {
  SceneTree tree;
  Input::get().reset();
  // The action has no touch binding, so a touch can press it only by acting as the left mouse
  // button.
  Input::get().map().add_binding("click", Binding::mouse(MouseButton::LEFT));
  MainLoop::Config c;
  c.fixed_fps = 60.0;
  MainLoop loop(tree, c);
  TimedInput t;
  t.time = 0.5;
  t.event.type = InputEventType::TOUCH;
  t.event.pressed = true;
  t.event.position = {10, 20};
  loop.set_script({t});
  double pressed_at = -1;
  loop.add_after_frame([&](double now) {
    // The negative start value marks "not seen yet", so later frames with the button still down
    // don't overwrite the first time.
    if (pressed_at < 0 && Input::get().is_action_pressed("click")) pressed_at = now;
  });
  for (int i = 0; i < 60; ++i) loop.iterate();
  EXPECT_NEAR(pressed_at, 0.5 + 1.0 / 60, 1e-9);  // fed at the start of the frame after 0.5 s
  EXPECT_EQ(Input::get().mouse_position(), Vec2(10, 20));
}

TEST(MainLoop, TheFirstFingerDownIsTheMouseUntilItLiftsWhateverItsNumber) {
  SceneTree tree;
  Input::get().reset();
  Input::get().map().add_binding("click", Binding::mouse(MouseButton::LEFT));
  MainLoop::Config c;
  c.fixed_fps = 60.0;
  MainLoop loop(tree, c);
  auto finger = [](double time, int id, InputEventType type, bool pressed, Vec2 at) {
    TimedInput t;
    t.time = time;
    t.event.type = type;
    t.event.touch_index = id;
    t.event.pressed = pressed;
    t.event.position = at;
    return t;
  };
  using T = InputEventType;
  loop.set_script({finger(0.1, 7, T::TOUCH, true, {10, 20}),        // a browser's first touch
                   finger(0.2, 9, T::TOUCH, true, {500, 500}),      // a second finger: no mouse
                   finger(0.3, 9, T::TOUCH_DRAG, true, {510, 510}),
                   finger(0.4, 7, T::TOUCH_DRAG, true, {30, 40}),   // the first one drags it
                   finger(0.5, 7, T::TOUCH, false, {30, 40}),       // and lets go
                   finger(0.6, 9, T::TOUCH_DRAG, true, {520, 520}), // the second is no mouse yet
                   finger(0.7, 9, T::TOUCH, false, {520, 520}),
                   finger(0.8, 9, T::TOUCH, true, {60, 70})});     // down again: now it is
  struct Seen {
    double at;
    bool click;
    Vec2 mouse;
  };
  std::vector<Seen> seen;
  loop.add_after_frame([&](double now) {
    seen.push_back({now, Input::get().is_action_pressed("click"), Input::get().mouse_position()});
  });
  for (int i = 0; i < 60; ++i) loop.iterate();
  // Finds the first frame that ended more than half a frame after t. An event at 0.1 is fed to the
  // frame from 6/60 to 7/60; the limit of 6.5/60 skips the frame ending at 6/60 and takes the one
  // ending at 7/60, with room for rounding on both sides.
  auto at = [&](double t) {
    for (const Seen& s : seen)
      if (s.at > t + 0.5 / 60) return s;
    return seen.back();
  };
  EXPECT_TRUE(at(0.1).click);
  EXPECT_EQ(at(0.1).mouse, Vec2(10, 20));
  EXPECT_EQ(at(0.3).mouse, Vec2(10, 20));
  EXPECT_TRUE(at(0.3).click);
  EXPECT_EQ(at(0.4).mouse, Vec2(30, 40));
  EXPECT_FALSE(at(0.5).click);
  // Finger 9 is still down, but it was pressed while finger 7 was the mouse, so its drag leaves
  // the position where finger 7 let go.
  EXPECT_EQ(at(0.6).mouse, Vec2(30, 40));
  EXPECT_FALSE(at(0.7).click);
  EXPECT_TRUE(at(0.8).click);
  EXPECT_EQ(at(0.8).mouse, Vec2(60, 70));
}

TEST(DriverThreads, TheSoftwareDriverGetsAtMostEightThreadsUnlessThePlayerChose) {
  const char* before = std::getenv("LP_NUM_THREADS");
  // Copied because the pointer from getenv may no longer hold the old text once setenv has run;
  // afterwards the pointer only tells whether the variable existed.
  const std::string kept = before ? before : "";
  setenv("LP_NUM_THREADS", "3", 1);
  EXPECT_FALSE(engine::limit_driver_threads());
  EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "3");
  unsetenv("LP_NUM_THREADS");
  const bool set = engine::limit_driver_threads();
#if defined(__linux__)
  cpu_set_t cores;
  CPU_ZERO(&cores);
  ASSERT_EQ(sched_getaffinity(0, sizeof cores, &cores), 0);
  // The affinity mask counts the cores this process may use, which can be fewer than the machine
  // has. At or below the limit the variable is left unset and the result is false.
  EXPECT_EQ(set, CPU_COUNT(&cores) > engine::MAX_DRIVER_THREADS);
#endif
  if (set) EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "8");
  // An unset variable and an empty one are different, so one that was absent is removed again.
  if (before) {
    setenv("LP_NUM_THREADS", kept.c_str(), 1);
  } else {
    unsetenv("LP_NUM_THREADS");
  }
}
