// The animal figure: building from the rig files and the single image, the clips with the tail
// rules, eye states, the procedural motions and their timing, blinking, states, and bad files.
#include "game/character_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/animation_player.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/game_settings.h"

using namespace game;
using engine::Vec2;
using State = CharacterRig::State;
using Eyes = CharacterRig::Eyes;

namespace {
constexpr double DT = 1.0 / 60.0;
const std::string FIXTURES = "tests/fixtures/rig/";

class RigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Random::seed(7);
    engine::set_log_sink([this](std::string_view level, std::string_view text) {
      (level == "error" ? errors : warnings).emplace_back(text);
    });
  }
  void TearDown() override { engine::set_log_sink(nullptr); }

  CharacterRig* make(const std::string& type, const std::string& dir = CharacterRig::PLAYER_DIR) {
    return tree.root()->add(CharacterRig::create(type, dir));
  }
  // Runs whole frames until `seconds` have passed.
  void run(double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / DT)); i < n; ++i)
      tree.process_frame(DT);
  }
  static engine::Sprite* image_of(engine::Node2D* part) {
    return dynamic_cast<engine::Sprite*>(part->find_child("Image"));
  }
  static engine::AnimationPlayer* anim_of(CharacterRig* rig) {
    return dynamic_cast<engine::AnimationPlayer*>(rig->find_child("Anim"));
  }
  bool warned(const std::string& text) const {
    for (const auto& w : warnings)
      if (w.find(text) != std::string::npos) return true;
    return false;
  }

  Assets assets;  // the game's own prefab data
  engine::SceneTree tree;
  std::vector<std::string> warnings, errors;
};

Json read(const std::string& path) {
  std::ifstream f(path);
  return Json::parse(f);
}
}  // namespace

TEST_F(RigTest, EveryAnimalIsBuiltFromItsRigWithItsFourClipsAndAHand) {
  for (std::string_view t : PLAYER_TYPES) {
    std::string type(t);
    CharacterRig* rig = make(type);
    Json parts = read("assets/images/player/" + type + "/rig.json")["parts"];
    EXPECT_EQ(rig->name(), "Rig");
    EXPECT_EQ(rig->type_name(), type);
    EXPECT_TRUE(rig->is_part_rig()) << type;
    ASSERT_EQ(rig->parts().size(), parts.size()) << type;
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(rig->parts()[i].first, parts[i]["name"]) << type;
      engine::Sprite* image = image_of(rig->parts()[i].second);
      EXPECT_EQ(image != nullptr, parts[i].contains("file")) << type << " " << parts[i]["name"];
      if (!image) continue;
      // Drawn at four times the nominal size of its image.
      std::string base = Assets::base_name(parts[i]["file"]);
      Vec2 nominal = assets.image_size("player/" + type, base);
      EXPECT_NEAR(image->rect().size.x * image->scale().x, nominal.x * CharacterRig::PART_SCALE, 1e-6);
      EXPECT_FALSE(image->centered());
    }
    engine::AnimationPlayer* anim = anim_of(rig);
    ASSERT_NE(anim, nullptr) << type;
    for (const char* clip : {"idle", "walk", "throw", "death"}) EXPECT_TRUE(anim->has_animation(clip));
    EXPECT_EQ(anim->current_animation(), "idle");
    EXPECT_TRUE(rig->hand_global_position().has_value()) << type;
    EXPECT_EQ(rig->state(), State::IDLE);
  }
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_TRUE(errors.empty());
}

TEST_F(RigTest, DrawOrderAddsUpDownTheTreeOnTopOfTheOwners) {
  auto owner = std::make_unique<engine::Node2D>("Player");
  owner->set_z_index(500);
  CharacterRig* rig = owner->add(CharacterRig::create("Dog"));
  tree.root()->add(std::move(owner));
  // Body 0, Head 2, Eyes 1 below it; the tail -4 below the body.
  EXPECT_EQ(image_of(rig->part("Eyes"))->effective_z(), 503);
  EXPECT_EQ(image_of(rig->part("Tail"))->effective_z(), 496);
  EXPECT_EQ(image_of(rig->part("FootLeft"))->effective_z(), 497);
  // A part's own image comes before its child parts.
  EXPECT_EQ(rig->part("Head")->child(0)->name(), "Image");
}

TEST_F(RigTest, APartImageTurnsAboutItsPivot) {
  CharacterRig* rig = make("Cat", FIXTURES + "procedural/");
  engine::Node2D* body = rig->part("Body");
  engine::Sprite* image = image_of(body);
  ASSERT_NE(image, nullptr);
  Vec2 size = image->rect().size * image->scale().x;
  EXPECT_NEAR(size.x, 96 * 4.0, 1e-6);  // Body.svg is 96 x 108 nominal
  EXPECT_NEAR(size.y, 108 * 4.0, 1e-6);
  for (double degrees : {0.0, 30.0, -75.0}) {
    body->set_rotation_degrees(degrees);
    Vec2 middle = image->to_global(image->rect().center());
    EXPECT_NEAR(middle.x, body->global_position().x, 1e-6);
    EXPECT_NEAR(middle.y, body->global_position().y, 1e-6);
  }
}

TEST_F(RigTest, TheSingleImageStandsOnTheBottomOfTheCollisionCircle) {
  struct Case {
    const char* circle;
    double bottom;
  };
  const Case cases[] = {{R"({"radius": 5.12, "offset": {"x": 0, "y": 0}})", 512.0},
                        {R"({"radius": 4.0, "offset": {"x": 2, "y": 1.0}})", 300.0},
                        {nullptr, 512.0}};
  for (const Case& c : cases) {
    std::string file = (std::filesystem::temp_directory_path() / "wimmel_rig_prefab.json").string();
    std::string components = c.circle ? std::string(R"({"circle": )") + c.circle + "}" : "{}";
    std::ofstream(file) << R"({"Player": {"Cat": [{"name": "Cat", "components": )" << components << "}]}}";
    Assets data(file);
    CharacterRig* rig = make("Cat", FIXTURES + "no_rig/");
    EXPECT_FALSE(rig->is_part_rig());
    ASSERT_EQ(rig->parts().size(), 1u);
    EXPECT_EQ(rig->parts()[0].first, "Body");
    auto* image = dynamic_cast<engine::Sprite*>(rig->part("Body"));
    ASSERT_TRUE(image && image->texture());
    double h = image->texture()->height() * image->scale().y;
    EXPECT_NEAR(h, assets.image_size("player", "Cat").y * CharacterRig::PLACEHOLDER_SCALE, 1e-6);
    EXPECT_NEAR(image->position().y + h / 2, c.bottom, 1e-6);
    EXPECT_DOUBLE_EQ(image->position().x, 0.0);
    EXPECT_FALSE(rig->hand_global_position().has_value());
    // The eye states swap the image.
    auto open = image->texture();
    rig->set_eyes(Eyes::CLOSED);
    EXPECT_EQ(image->texture(), assets.image("player", "Cat_closed").texture);
    rig->set_eyes(Eyes::DEAD);
    EXPECT_EQ(image->texture(), assets.image("player", "Cat_dead").texture);
    rig->set_eyes(Eyes::OPEN);
    EXPECT_EQ(image->texture(), open);
    std::filesystem::remove(file);
  }
}

TEST_F(RigTest, AnIdleCatSwingsItsTailInsteadOfItsClipsTailKeysAndWalksWithThem) {
  CharacterRig* rig = make("Cat");
  engine::Node2D* tail = rig->part("Tail");
  run(1.0);  // past the first pull towards the swing
  std::vector<double> first, second;
  for (int i = 0; i < 186; ++i, run(DT)) first.push_back(tail->rotation_degrees());
  for (int i = 0; i < 186; ++i, run(DT)) second.push_back(tail->rotation_degrees());
  double peak = 0.0;
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_NEAR(first[i], second[i], 0.05);  // repeats every 3.1 s (186 frames)
    peak = std::max(peak, std::abs(first[i]));
  }
  EXPECT_GT(peak, 9.0);  // the clip's own keys never pass 8 degrees
  EXPECT_LE(peak, 10.0);

  // Turned near a full turn, the tail takes the shorter way to the swing, by 360 degrees and
  // not back across the whole turn: one frame moves it a tenth of a few degrees, not of 355.
  tail->set_rotation_degrees(355.0);
  run(DT);
  EXPECT_NEAR(tail->rotation_degrees(), 355.0, 2.0);

  // Walking, the clip's tail keys apply again.
  rig->walk();
  run(0.25);
  engine::AnimationPlayer* anim = anim_of(rig);
  const engine::Animation* walk = anim->animation("walk");
  bool found = false;
  for (const auto& track : walk->rotation_tracks) {
    if (track.path != "Body/Tail") continue;
    found = true;
    EXPECT_NEAR(tail->rotation(), walk->sample(track, anim->position()), 1e-9);
  }
  EXPECT_TRUE(found);
}

TEST_F(RigTest, ADogsTailMovesAsFarAsItsHeadWhateverItsOwnKeysSay) {
  CharacterRig* rig = make("Dog", FIXTURES + "tail/");
  engine::Node2D* tail = rig->part("Tail");
  engine::Node2D* head = rig->part("Head");
  const Vec2 tail_rest{-140, -30}, head_rest{10, -340};
  for (double t : {0.5, 0.5, 0.75, 0.5}) {  // 0.5, 1.0, 1.75, 2.25 s
    run(t);
    Vec2 expected = tail_rest + (head->position() - head_rest);
    EXPECT_NEAR(tail->position().x, expected.x, 1e-9);
    EXPECT_NEAR(tail->position().y, expected.y, 1e-9);
  }
  EXPECT_NE(head->position(), head_rest);  // the head did move
  // Its own rotation keys still apply: 0 -> 20 degrees over the first second, at 2.25 s 5 degrees.
  EXPECT_NEAR(tail->rotation_degrees(), 5.0, 1e-6);
  // In a clip without a head track the tail's own position keys apply.
  rig->walk();
  run(0.25);
  EXPECT_NEAR(tail->position().x, -120.0, 1e-9);
  EXPECT_NEAR(tail->position().y, -45.0, 1e-9);
  EXPECT_NEAR(tail->rotation_degrees(), 10.0, 1e-9);

  // The real dog's clips: in each one the tail keeps the head's offset from rest.
  CharacterRig* dog = make("Dog");
  Json rig_file = read("assets/images/player/Dog/rig.json");
  Vec2 real_tail_rest, real_head_rest;
  for (const Json& p : rig_file["parts"]) {
    if (p["name"] == "Tail") real_tail_rest = {p["pos"][0], p["pos"][1]};
    if (p["name"] == "Head") real_head_rest = {p["pos"][0], p["pos"][1]};
  }
  dog->walk();
  run(0.4);
  Vec2 offset = dog->part("Head")->position() - real_head_rest;
  EXPECT_NEAR(dog->part("Tail")->position().x, real_tail_rest.x + offset.x, 1e-9);
  EXPECT_NEAR(dog->part("Tail")->position().y, real_tail_rest.y + offset.y, 1e-9);
}

TEST_F(RigTest, EyePartsAreFoundWhateverTheirLetterCaseButTheHoldIsNot) {
  CharacterRig* rig = make("Cat", FIXTURES + "eyes/");
  auto shown = [&](const char* name) { return rig->part(name)->visible(); };
  EXPECT_TRUE(shown("EYES"));
  EXPECT_FALSE(shown("eyesclosed"));  // the first of the two spellings serves
  EXPECT_TRUE(shown("EyesClosed"));   // the later one is left alone
  EXPECT_FALSE(shown("eyesTilt"));
  EXPECT_FALSE(shown("FACETILT"));
  EXPECT_TRUE(shown("face"));
  rig->set_eyes(Eyes::CLOSED);
  EXPECT_FALSE(shown("EYES"));
  EXPECT_TRUE(shown("eyesclosed"));
  rig->dead();
  EXPECT_FALSE(shown("EYES"));
  EXPECT_FALSE(shown("eyesclosed"));
  EXPECT_TRUE(shown("eyesTilt"));
  EXPECT_TRUE(shown("FACETILT"));
  EXPECT_FALSE(shown("face"));
  EXPECT_FALSE(rig->hand_global_position().has_value());  // "hold" is not "Hold"

  // Without a tilted face the face stays; "HandRight" wins over "Hand".
  auto owner = std::make_unique<engine::Node2D>("Player");
  owner->set_position({100, 200});
  owner->set_scale({0.09, 0.09});
  CharacterRig* dog = owner->add(CharacterRig::create("Dog", FIXTURES + "eyes/"));
  tree.root()->add(std::move(owner));
  dog->dead();
  EXPECT_TRUE(dog->part("Face")->visible());
  EXPECT_TRUE(dog->part("EyesTilt")->visible());
  EXPECT_FALSE(dog->part("Eyes")->visible());
  auto hand = dog->hand_global_position();
  ASSERT_TRUE(hand.has_value());
  EXPECT_NEAR(hand->x, 100 + 120 * 0.09, 1e-9);  // Body (0, 376) + HandRight (120, -100)
  EXPECT_NEAR(hand->y, 200 + 276 * 0.09, 1e-9);
}

TEST_F(RigTest, DeathIsFinal) {
  CharacterRig* rig = make("Dog");
  int died = 0, released = 0;
  rig->died.connect([&] { ++died; });
  rig->throw_released.connect([&] { ++released; });
  rig->dead();
  rig->dead();
  EXPECT_EQ(rig->state(), State::DEAD);
  EXPECT_EQ(died, 0);  // the clip's moment of death is still to come
  run(0.2);
  EXPECT_EQ(died, 1);
  rig->throw_();
  rig->idle();
  rig->walk();
  rig->dead();
  for (int i = 0; i < 20 * 60; ++i) {  // no blinking, no tail swing, no second death
    run(DT);
    ASSERT_TRUE(rig->part("EyesTilt")->visible());
    ASSERT_FALSE(rig->part("Eyes")->visible());
    ASSERT_FALSE(rig->part("EyesClosed")->visible());
  }
  EXPECT_EQ(rig->state(), State::DEAD);
  EXPECT_EQ(anim_of(rig)->current_animation(), "");  // "death" played once and holds its pose
  EXPECT_EQ(died, 1);
  EXPECT_EQ(released, 0);
}

TEST_F(RigTest, AThrowWithClipsReleasesAtItsEventAndEndsIdleNotWalking) {
  CharacterRig* rig = make("Dog");
  engine::AnimationPlayer* anim = anim_of(rig);
  rig->walk();
  run(0.3);
  rig->walk();  // does not restart the walk
  EXPECT_NEAR(anim->position(), 0.3, 1e-9);
  std::vector<double> released;
  rig->throw_released.connect([&] { released.push_back(tree.time()); });
  double start = tree.time();
  rig->throw_();
  EXPECT_EQ(anim->current_animation(), "throw");
  rig->walk();
  EXPECT_EQ(rig->state(), State::THROW);
  run(0.8);
  ASSERT_EQ(released.size(), 1u);
  EXPECT_NEAR(released[0] - start, 0.34, DT);
  EXPECT_EQ(rig->state(), State::THROW);
  run(0.2);
  EXPECT_EQ(rig->state(), State::IDLE);
  EXPECT_EQ(anim->current_animation(), "idle");
}

TEST_F(RigTest, WithoutClipsTheThrowReleasesAfterAQuarterSecond) {
  struct Case {
    const char* type;
    std::string dir;
    double release, idle;
  };
  const Case cases[] = {{"Cat", FIXTURES + "procedural/", 0.25, 0.55},
                        {"Cat", FIXTURES + "no_body/", 0.25, 0.25},
                        {"Ghost", CharacterRig::PLAYER_DIR, 0.25, 0.25}};
  for (const Case& c : cases) {
    CharacterRig* rig = make(c.type, c.dir);
    double start = tree.time(), released = -1.0, idle = -1.0, tilt = 0.0;
    rig->throw_released.connect([&] {
      released = tree.time() - start;
      if (auto* body = rig->part("Body")) tilt = body->rotation_degrees();
    });
    rig->throw_();
    EXPECT_EQ(rig->state(), State::THROW);
    for (int i = 0; i < 60 && idle < 0; ++i) {
      tree.process_frame(DT);
      if (rig->state() == State::IDLE) idle = tree.time() - start;
    }
    EXPECT_NEAR(released, c.release, DT / 2) << c.dir << c.type;
    EXPECT_NEAR(idle, c.idle, DT / 2) << c.dir << c.type;
    if (auto* body = rig->part("Body")) {
      EXPECT_NEAR(tilt, -12.0, 1e-6);
      EXPECT_NEAR(body->rotation_degrees(), 0.0, 1e-6);
    }
    int died = 0;
    rig->died.connect([&] { ++died; });
    rig->dead();
    EXPECT_EQ(died, 1);  // at once
  }
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "No prefab data for Ghost");
}

TEST_F(RigTest, WithoutClipsTheBodyHopsAndTheFeetSwingThenItSettlesBackToRest) {
  CharacterRig* rig = make("Cat", FIXTURES + "procedural/");
  engine::Node2D* body = rig->part("Body");
  const Vec2 rest{0, 376};
  run(0.5);
  rig->walk();
  double lowest = 0.0;
  for (int i = 0; i < 60; ++i) {
    run(DT);
    double t = tree.time();  // the figure has been alive as long as the tree
    double s = std::sin(8 * t);
    ASSERT_NEAR(body->position().y, rest.y - std::abs(s) * 25, 1e-6);
    ASSERT_NEAR(rig->part("FootLeft")->rotation(), 0.4 * s, 1e-6);
    ASSERT_NEAR(rig->part("FootRight")->rotation(), -0.4 * s, 1e-6);
    lowest = std::min(lowest, body->position().y - rest.y);
  }
  EXPECT_LT(lowest, -24.0);
  rig->idle();
  run(1.0);
  EXPECT_NEAR(body->position().y, rest.y, 1e-3);
}

TEST_F(RigTest, BlinksComeEveryFewSecondsAndAboutOneInFiveGetsASecondBlinkSoonAfter) {
  CharacterRig* rig = make("Cat", FIXTURES + "procedural/");
  engine::Node2D* closed = rig->part("EyesClosed");
  engine::Node2D* open = rig->part("Eyes");
  std::vector<double> shut, gaps;  // durations of the shut eyes and of the open eyes between
  bool was_shut = false;
  double since = 0.0;
  for (int i = 0; i < 60 * 3000; ++i) {
    tree.process_frame(DT);
    since += DT;
    ASSERT_NE(closed->visible(), open->visible());
    if (closed->visible() == was_shut) continue;
    (was_shut ? shut : gaps).push_back(since);
    was_shut = !was_shut;
    since = 0.0;
  }
  ASSERT_GT(gaps.size(), 400u);
  EXPECT_GE(gaps[0], 0.5 - DT);
  EXPECT_LE(gaps[0], 4.0 + DT);
  int second_blinks = 0;
  for (size_t i = 1; i < gaps.size(); ++i) {
    bool soon = gaps[i] <= 0.25 + DT;
    ASSERT_TRUE(soon ? gaps[i] >= 0.12 - DT : gaps[i] >= 2.0 - DT && gaps[i] <= 6.0 + DT) << gaps[i];
    second_blinks += soon;
  }
  for (double s : shut) ASSERT_TRUE(s >= 0.08 - DT && s <= 0.2 + DT) << s;
  double share = double(second_blinks) / double(gaps.size() - 1);
  EXPECT_GT(share, 0.14);
  EXPECT_LT(share, 0.26);

  // Without a "Body" the figure never blinks.
  CharacterRig* bodiless = make("Cat", FIXTURES + "no_body/");
  for (int i = 0; i < 60 * 30; ++i, tree.process_frame(DT))
    ASSERT_FALSE(bodiless->part("EyesClosed")->visible());
}

TEST_F(RigTest, BadRigFilesAreReportedAndFallBack) {
  CharacterRig* rig = make("Cat", FIXTURES + "broken/");
  const std::string rig_file = FIXTURES + "broken/Cat/rig.json";
  const std::string anim_file = FIXTURES + "broken/Cat/anims.json";
  for (const std::string& w : warnings)
    EXPECT_TRUE(w.rfind(rig_file, 0) == 0 || w.rfind(anim_file, 0) == 0) << w;
  // The records that make no part are skipped; a parent that comes later hangs on the root.
  std::vector<std::string> names;
  for (const auto& [name, part] : rig->parts()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Head", "Body", "FootLeft", "Eyes"}));
  EXPECT_EQ(rig->part("Head")->parent(), rig);
  EXPECT_TRUE(warned("part 1 \"Head\": parent \"Body\" is not listed before it"));
  EXPECT_TRUE(warned("\"rot\" is not a number"));
  EXPECT_EQ(rig->part("Body")->z_index(), 1);  // 1.9 truncated
  EXPECT_TRUE(warned("part 2 \"Body\": \"pos\" is not [x, y]; using (0, 0)"));
  EXPECT_EQ(rig->part("FootLeft")->parent(), rig);
  EXPECT_NE(image_of(rig->part("FootLeft")), nullptr);  // turning about its middle
  EXPECT_TRUE(warned("\"pivot\" is missing"));
  EXPECT_EQ(image_of(rig->part("Eyes")), nullptr);  // "file" of the wrong type: a bare joint
  EXPECT_EQ(rig->part("Eyes")->parent(), rig->part("Head"));
  // Clips: "walk" is missing and "death" lacks its moment, so those are procedural.
  EXPECT_TRUE(warned("no usable clip \"walk\""));
  EXPECT_TRUE(warned("clip \"death\" has no event \"death\""));
  EXPECT_TRUE(warned("clip \"dance\": no positive \"length\""));
  EXPECT_TRUE(warned("clip \"throw\" must play once"));
  EXPECT_TRUE(warned("1 malformed keys skipped"));
  run(0.5);
  rig->walk();
  run(0.2);
  EXPECT_LT(rig->part("Body")->position().y, -1.0);  // the procedural hop
  int released = 0, died = 0;
  rig->throw_released.connect([&] { ++released; });
  rig->died.connect([&] { ++died; });
  rig->throw_();
  run(1.0);
  EXPECT_EQ(released, 1);
  EXPECT_EQ(rig->state(), State::IDLE);  // the throw clip played once, though it said loop
  rig->dead();
  EXPECT_EQ(died, 1);

  // A rig file that is no JSON at all: the single image instead.
  warnings.clear();
  CharacterRig* garbage = make("Cat", FIXTURES + "garbage/");
  EXPECT_FALSE(garbage->is_part_rig());
  EXPECT_NE(dynamic_cast<engine::Sprite*>(garbage->part("Body")), nullptr);
  EXPECT_TRUE(warned(FIXTURES + "garbage/Cat/rig.json: not readable as JSON"));
}
