// Keyframe clips: linear tracks, holding and wrapping at the ends, rotation as a plain number,
// events passed once, clips that end, and handlers that switch clips while events are reported.
#include "engine/core/animation_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node_2d.h"
#include "engine/core/scene_tree.h"

using namespace engine;

namespace {
// Keys at 0.5 s (10, 0) and 1.5 s (30, 20) of a clip 2 s long.
Animation two_key_clip(bool loop) {
  Animation a;
  a.length = 2.0;
  a.loop = loop;
  a.position_tracks.push_back({"Part", {{1.5, {30, 20}}, {0.5, {10, 0}}}});  // any order
  a.rotation_tracks.push_back({"Part", {{0.5, 1.0}, {1.5, 3.0}}});
  return a;
}

struct Rig {
  SceneTree tree;
  Node2D* root = nullptr;
  Node2D* part = nullptr;
  AnimationPlayer* player = nullptr;
  std::vector<std::string> log;

  Rig() {
    root = tree.root()->add(std::make_unique<Node2D>("Root"));
    part = root->add(std::make_unique<Node2D>("Part"));
    player = root->add(std::make_unique<AnimationPlayer>("Anim"));
    player->animation_event.connect([this](const std::string& n) { log.push_back(n); });
    player->animation_finished.connect([this](const std::string& n) { log.push_back("end " + n); });
  }
  void frames(int n, double dt) {
    for (int i = 0; i < n; ++i) tree.process_frame(dt);
  }
};
}  // namespace

TEST(AnimationTracks, LinearBetweenKeysAndHeldBeyondThemInAClipThatPlaysOnce) {
  Animation a = two_key_clip(false);
  AnimationPlayer sorter;
  sorter.add_animation("a", a);
  const Animation& clip = *sorter.animation("a");
  const auto& pos = clip.position_tracks[0];
  struct Case {
    double t;
    Vec2 expected;
  };
  for (const Case& c : {Case{0.0, {10, 0}}, Case{0.5, {10, 0}}, Case{1.0, {20, 10}},
                        Case{1.25, {25, 15}}, Case{1.5, {30, 20}}, Case{1.9, {30, 20}}}) {
    Vec2 v = clip.sample(pos, c.t);
    EXPECT_NEAR(v.x, c.expected.x, 1e-9) << "t = " << c.t;
    EXPECT_NEAR(v.y, c.expected.y, 1e-9) << "t = " << c.t;
  }
  EXPECT_DOUBLE_EQ(clip.sample(clip.rotation_tracks[0], 1.0), 2.0);
  EXPECT_EQ(clip.sample(Animation::PositionTrack{"X", {}}, 1.0), Vec2(0, 0));
}

TEST(AnimationTracks, ARepeatingClipWrapsFromItsLastKeyToItsFirst) {
  AnimationPlayer sorter;
  sorter.add_animation("a", two_key_clip(true));
  const Animation& clip = *sorter.animation("a");
  const auto& pos = clip.position_tracks[0];
  // From the last key (1.5 s) the value heads back to the first key, reaching it at
  // length + 0.5 = 2.5 s, that is 0.5 s into the next cycle: 1 s for the way back.
  struct Case {
    double t;
    Vec2 expected;
  };
  for (const Case& c : {Case{1.75, {25, 15}}, Case{0.0, {20, 10}}, Case{0.25, {15, 5}},
                        Case{0.5, {10, 0}}}) {
    Vec2 v = clip.sample(pos, c.t);
    EXPECT_NEAR(v.x, c.expected.x, 1e-9) << "t = " << c.t;
    EXPECT_NEAR(v.y, c.expected.y, 1e-9) << "t = " << c.t;
  }
  // A single key holds its value all round.
  Animation one;
  one.length = 1.0;
  one.loop = true;
  EXPECT_EQ(one.sample(Animation::PositionTrack{"X", {{0.3, {4, 5}}}}, 0.9), Vec2(4, 5));
}

TEST(AnimationTracks, RotationIsAPlainNumberNotTheShorterWayRound) {
  // 170° to -170° goes back through 0, the long way, as the numbers say.
  Animation a;
  a.length = 1.0;
  Animation::RotationTrack r{"Part", {{0.0, deg_to_rad(170.0)}, {1.0, deg_to_rad(-170.0)}}};
  EXPECT_NEAR(a.sample(r, 0.5), 0.0, 1e-12);
  EXPECT_NEAR(a.sample(r, 0.25), deg_to_rad(85.0), 1e-12);
}

TEST(AnimationPlayer, PlayingShowsTheFirstPoseAtOnceAndFollowsTheFrameClock) {
  Rig rig;
  rig.part->set_position({-1, -1});
  rig.player->add_animation("walk", two_key_clip(true));
  rig.player->play("walk");
  EXPECT_EQ(rig.player->current_animation(), "walk");
  EXPECT_NEAR(rig.part->position().x, 20.0, 1e-9);  // the wrapped value at 0 s
  rig.frames(12, 0.1);                                 // 1.2 s
  EXPECT_NEAR(rig.part->position().x, 24.0, 1e-9);
  EXPECT_NEAR(rig.part->position().y, 14.0, 1e-9);
  EXPECT_NEAR(rig.part->rotation(), 2.4, 1e-9);
  rig.frames(13, 0.1);  // 2.5 s: 0.5 s into the second cycle
  EXPECT_NEAR(rig.player->position(), 0.5, 1e-9);
  EXPECT_NEAR(rig.part->position().x, 10.0, 1e-9);
  EXPECT_TRUE(rig.player->is_playing());
  // Stopping keeps the pose; a paused tree stops the clip.
  rig.player->stop();
  rig.frames(3, 0.1);
  EXPECT_NEAR(rig.part->position().x, 10.0, 1e-9);
  EXPECT_EQ(rig.player->current_animation(), "");
  rig.player->play("walk");
  rig.tree.set_paused(true);
  rig.frames(5, 0.1);
  EXPECT_DOUBLE_EQ(rig.player->position(), 0.0);
}

TEST(AnimationPlayer, AClipThatPlaysOnceHoldsItsLastPoseAndReportsEveryEventOnce) {
  Rig rig;
  Animation a = two_key_clip(false);
  a.events = {{1.0, "middle"}, {0.0, "start"}, {2.0, "last"}};
  rig.player->add_animation("throw", a);
  rig.player->play("throw");
  rig.frames(5, 0.1);
  EXPECT_EQ(rig.log, (std::vector<std::string>{"start"}));
  rig.frames(6, 0.1);
  EXPECT_EQ(rig.log, (std::vector<std::string>{"start", "middle"}));
  rig.frames(9, 0.1);  // 2.0 s: the key on the end counts, and the clip ends once
  EXPECT_EQ(rig.log, (std::vector<std::string>{"start", "middle", "last", "end throw"}));
  EXPECT_FALSE(rig.player->is_playing());
  rig.frames(10, 0.1);
  EXPECT_EQ(rig.log.size(), 4u);
  EXPECT_EQ(rig.part->position(), Vec2(30, 20));
}

TEST(AnimationPlayer, EventsOfARepeatingClipComeOncePerCycleEvenAcrossTheSeam) {
  Rig rig;
  Animation a = two_key_clip(true);
  a.events = {{0.0, "zero"}, {1.9, "late"}};
  rig.player->add_animation("idle", a);
  rig.player->play("idle");
  rig.frames(1, 0.05);
  rig.frames(5, 0.5);  // 2.55 s: one step crosses 1.9 and the seam at 2.0 together
  EXPECT_EQ(rig.log, (std::vector<std::string>{"zero", "late", "zero"}));
  EXPECT_EQ(rig.log.size(), 3u);  // a repeating clip never ends
}

TEST(AnimationPlayer, AHandlerMaySwitchClipsWhileEventsAreReported) {
  Rig rig;
  Animation throw_clip = two_key_clip(false);
  throw_clip.events = {{0.1, "release"}, {0.1, "second"}};
  Animation death;
  death.length = 1.0;
  death.position_tracks.push_back({"Part", {{0.0, {-5, -5}}}});
  rig.player->add_animation("throw", throw_clip);
  rig.player->add_animation("death", death);
  rig.player->animation_event.connect([&](const std::string& n) {
    if (n == "release") rig.player->play("death");
  });
  rig.player->play("throw");
  rig.frames(1, 0.2);
  // The second event of the old clip is not reported; the new clip shows its pose at once.
  EXPECT_EQ(rig.log, (std::vector<std::string>{"release"}));
  EXPECT_EQ(rig.player->current_animation(), "death");
  EXPECT_EQ(rig.part->position(), Vec2(-5, -5));
}

TEST(AnimationPlayer, UnknownClipsAndMissingNodesChangeNothing) {
  Rig rig;
  std::vector<std::string> warnings;
  set_log_sink([&](std::string_view, std::string_view text) { warnings.emplace_back(text); });
  Animation a = two_key_clip(false);
  a.position_tracks.push_back({"Nobody/Here", {{0.0, {1, 1}}}});
  a.rotation_tracks.push_back({"", {{0.0, 0.5}}});  // "" is the player's parent
  rig.player->add_animation("a", a);
  rig.player->play("nope");
  EXPECT_FALSE(rig.player->is_playing());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("nope"), std::string::npos);
  rig.player->play("a");
  rig.frames(3, 0.1);
  EXPECT_DOUBLE_EQ(rig.root->rotation(), 0.5);
  EXPECT_EQ(rig.part->position(), Vec2(10, 0));
  set_log_sink(nullptr);
}
