// Delays, coroutine sequences, tweens and signals: pausing, owners that are freed, ordering.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/tween.h"

using namespace engine;

namespace {
// Time here is simulated: n frames advance the tree by n * dt seconds, whatever the real duration
// of the test.
void frames(SceneTree& tree, int n, double dt = 0.1) {
  for (int i = 0; i < n; ++i) tree.process_frame(dt);
}

// Both parameters are copied into the coroutine's own frame and stay usable after each wait. The
// log itself is only pointed to, so it must outlive the task. A full run leaves three entries.
Task two_waits(std::vector<std::string>* log, DelayMode mode) {
  log->push_back("begin");
  co_await wait(0.25, mode);
  log->push_back("after 0.25");
  co_await wait(0.5, mode);
  log->push_back("after 0.75");
}
}  // namespace

// With frames of 0.1 s, the 0.25 s wait falls between the second and the third frame. The eighth
// frame, at 0.8 s, ends the second wait even if its 0.5 s are counted from the frame that resumed
// the task.
TEST(Sequences, RunToTheFirstWaitAtOnceThenFollowTheFrameClock) {
  SceneTree tree;
  std::vector<std::string> log;
  Node* owner = tree.root()->add_child(std::make_unique<Node>("Owner"));
  owner->start(two_waits(&log, DelayMode::PAUSABLE));
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  frames(tree, 2);  // 0.2 s
  EXPECT_EQ(log.size(), 1u);
  frames(tree, 1);  // 0.3 s
  EXPECT_EQ(log.back(), "after 0.25");
  frames(tree, 5);  // 0.8 s
  EXPECT_EQ(log.back(), "after 0.75");
  // A sequence that has run to its end no longer counts among its owner's tasks.
  EXPECT_EQ(owner->running_tasks(), 0u);
}

TEST(Sequences, PausableWaitsStopWhilePausedOthersRunOn) {
  SceneTree tree;
  std::vector<std::string> pausable, always;
  Node* owner = tree.root()->add_child(std::make_unique<Node>());
  owner->start(two_waits(&pausable, DelayMode::PAUSABLE));
  owner->start(two_waits(&always, DelayMode::ALWAYS));
  tree.set_paused(true);
  // One paused second is more than the 0.75 s that the ALWAYS sequence needs, so it logs all three
  // entries while the other stays at "begin".
  frames(tree, 10);
  EXPECT_EQ(pausable.size(), 1u);
  EXPECT_EQ(always.size(), 3u);
  tree.set_paused(false);
  // The paused second isn't credited afterwards: 0.3 s of running time pass the first wait but not
  // the second.
  frames(tree, 3);
  EXPECT_EQ(pausable.back(), "after 0.25");
}

TEST(Sequences, AFreedOwnersWaitsNeverResume) {
  SceneTree tree;
  std::vector<std::string> log;
  Node* owner = tree.root()->add_child(std::make_unique<Node>());
  owner->start(two_waits(&log, DelayMode::PAUSABLE));
  owner->queue_free();
  // Two seconds would be enough for both waits, so a sequence that survived its owner would show
  // up in the log.
  frames(tree, 20);
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
}

TEST(Sequences, FrameAndStepWaits) {
  SceneTree tree;
  int stage = 0;
  Node* owner = tree.root()->add_child(std::make_unique<Node>());
  // The counter is passed as a parameter rather than captured. Captures live in the lambda object,
  // a temporary that is gone after this statement, while parameters are kept in the coroutine's
  // frame across its waits.
  owner->start([](int* s) -> Task {
    co_await next_frame();
    *s = 1;
    co_await next_physics_step();
    *s = 2;
  }(&stage));
  EXPECT_EQ(stage, 0);
  tree.process_frame(0.016);
  EXPECT_EQ(stage, 1);
  // A further drawn frame must not wake a task that waits for a physics step.
  tree.process_frame(0.016);
  EXPECT_EQ(stage, 1);
  tree.physics_step(1.0 / 60);
  EXPECT_EQ(stage, 2);
}

TEST(Delays, CallbacksLapseWithTheirOwnerAndZeroWaitsTakeAFrame) {
  SceneTree tree;
  Node* keep = tree.root()->add_child(std::make_unique<Node>());
  Node* gone = tree.root()->add_child(std::make_unique<Node>());
  std::vector<int> fired;
  // The nested delay is what separates the two frames: if it could fire in the pass that created
  // it, the first check would see {1, 3}, and a callback that kept renewing a zero delay could
  // hold up the frame for good.
  tree.create_delay(0.0, DelayMode::PAUSABLE, keep, [&] {
    fired.push_back(1);
    // A zero delay made while delays fire waits for the next frame.
    tree.create_delay(0.0, DelayMode::PAUSABLE, keep, [&] { fired.push_back(3); });
  });
  // Due in the second frame, at 0.2 s, when its owner is already gone; a 2 in the list would mean
  // the callback had outlived it.
  tree.create_delay(0.15, DelayMode::PAUSABLE, gone, [&] { fired.push_back(2); });
  gone->queue_free();  // gone at the end of this frame, before its delay is due
  tree.process_frame(0.1);
  EXPECT_EQ(fired, (std::vector<int>{1}));
  tree.process_frame(0.1);
  EXPECT_EQ(fired, (std::vector<int>{1, 3}));
}

TEST(Delays, SixtyFramesMakeOneSecond) {
  SceneTree tree;
  Node* n = tree.root()->add_child(std::make_unique<Node>());
  int fired_at = -1;
  tree.create_delay(1.0, DelayMode::PAUSABLE, n, [&] { fired_at = static_cast<int>(tree.frame()); });
  // Ten spare frames let a late delay still fire, so an error of one frame would show as 61
  // instead of leaving -1.
  for (int i = 0; i < 70; ++i) tree.process_frame(1.0 / 60);
  EXPECT_EQ(fired_at, 60);  // rounding of the summed steps does not cost a frame
}

TEST(Tweens, SequenceParallelCallbackAndEasing) {
  SceneTree tree;
  Node* n = tree.root()->add_child(std::make_unique<Node>());
  double a = 0, b = 0;
  std::vector<std::string> log;
  Tween* t = n->create_tween();
  // Without a chosen curve the value moves linearly: halfway through, at 0.5 s, a is 5.
  t->tween_property<double>([&] { return a; }, [&](const double& v) { a = v; }, 10.0, 1.0);
  // parallel() joins this tweener to the step before it. That step lasts as long as its longest
  // part, so b reaches 4 at 0.5 s and the callback still waits for a at 1.0 s.
  t->parallel().tween_method<double>([&](const double& v) { b = v; }, 0.0, 4.0, 0.5);
  t->tween_callback([&] { log.push_back("done step 1"); });
  // The start value is read through the getter when this step begins, not when it is added. At
  // this point a is still 0; reading it now would animate from 0 to 0 and miss the 5 expected at
  // 1.5 s.
  t->tween_property<double>([&] { return a; }, [&](const double& v) { a = v; }, 0.0, 1.0)
      .set_trans(Trans::SINE)
      .set_ease(Ease::IN_OUT);
  t->finished.connect([&] { log.push_back("finished"); });
  frames(tree, 5);  // 0.5 s
  EXPECT_NEAR(a, 5.0, 1e-9);
  EXPECT_NEAR(b, 4.0, 1e-9);
  EXPECT_TRUE(log.empty());
  frames(tree, 5);  // 1.0 s
  EXPECT_EQ(log, (std::vector<std::string>{"done step 1"}));
  frames(tree, 5);  // 1.5 s: halfway through a symmetric sine curve
  EXPECT_NEAR(a, 5.0, 1e-9);
  frames(tree, 5);
  EXPECT_NEAR(a, 0.0, 1e-9);
  EXPECT_EQ(log.back(), "finished");
}

TEST(Tweens, EndlessLoopsStopWithThePauseAndTheOwner) {
  SceneTree tree;
  Node* n = tree.root()->add_child(std::make_unique<Node>());
  int beats = 0;
  Tween* t = n->create_tween();
  // Zero means no limit here. Each round takes 0.5 s, so 20 frames of 0.1 s give four beats.
  t->set_loops(0);
  t->tween_interval(0.5);
  t->tween_callback([&] { ++beats; });
  // The tween goes away with its owner, which would leave the plain pointer dangling; the handle
  // can still be asked afterwards.
  Handle<Tween> ht(t);
  frames(tree, 20);  // 2 s
  EXPECT_EQ(beats, 4);
  tree.set_paused(true);
  frames(tree, 20);
  EXPECT_EQ(beats, 4);
  tree.set_paused(false);
  n->queue_free();
  frames(tree, 20);
  EXPECT_EQ(beats, 4);
  EXPECT_FALSE(alive(ht));
}

// A tween takes its pausing from the node that made it, so half of its one second has passed after
// five paused frames.
TEST(Tweens, OwnerRunningWhilePausedKeepsAnimating) {
  SceneTree tree;
  Node* hud = tree.root()->add_child(std::make_unique<Node>());
  hud->set_process_mode(ProcessMode::ALWAYS);
  double v = 0;
  hud->create_tween()->tween_method<double>([&](const double& x) { v = x; }, 0.0, 1.0, 1.0);
  tree.set_paused(true);
  frames(tree, 5);
  EXPECT_NEAR(v, 0.5, 1e-9);
}

TEST(Easing, CurvesMeetTheirEnds) {
  for (Trans tr : {Trans::LINEAR, Trans::SINE, Trans::QUAD, Trans::CUBIC, Trans::BACK})
    for (Ease e : {Ease::IN, Ease::OUT, Ease::IN_OUT}) {
      EXPECT_NEAR(ease_value(tr, e, 0.0), 0.0, 1e-12);
      EXPECT_NEAR(ease_value(tr, e, 1.0), 1.0, 1e-12);
    }
  // The value between the ends pins the shape of the curve too: about 0.146 at a quarter of the
  // way, where a linear one would give 0.25.
  EXPECT_NEAR(ease_value(Trans::SINE, Ease::IN_OUT, 0.25), 0.5 - 0.5 * std::cos(PI * 0.25), 1e-12);
}

TEST(Signals, FreedListenersAreSkippedAndOneShotsFireOnce) {
  SceneTree tree;
  Signal<int> sig;
  std::vector<std::string> heard;
  Node* a = tree.root()->add_child(std::make_unique<Node>("A"));
  Node* b = tree.root()->add_child(std::make_unique<Node>("B"));
  sig.connect(a, [&](int v) { heard.push_back("A" + std::to_string(v)); });
  sig.connect(b, [&](int v) { heard.push_back("B" + std::to_string(v)); });
  // The last argument makes this a one-shot connection: it hears the first emit and is then
  // dropped.
  sig.connect(a, [&](int v) { heard.push_back("once" + std::to_string(v)); }, true);
  sig.emit(1);
  b->queue_free();
  // queue_free only marks the node, so a frame has to end before B is really gone. The second emit
  // then reaches A alone, and one connection is left of three.
  tree.process_frame(0.016);
  sig.emit(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"A1", "B1", "once1", "A2"}));
  EXPECT_EQ(sig.connection_count(), 1u);
}

TEST(Signals, ListenersMayDisconnectDuringEmit) {
  Signal<> sig;
  int calls = 0;
  int id = 0;
  // The id is known only after connect returns. Capturing it by reference works because the
  // listener reads it later, during emit.
  id = sig.connect([&] {
    ++calls;
    sig.disconnect(id);
  });
  sig.connect([&] { ++calls; });
  sig.emit();
  sig.emit();
  // Two calls in the first emit and one in the second. If the removal made the running emit skip
  // the next listener, the total would be 2.
  EXPECT_EQ(calls, 3);
}
