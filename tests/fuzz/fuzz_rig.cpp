// The rig and clip readers: an input is a rig.json, optionally followed (after a "#----#" line)
// by an anims.json and a third piece that picks the animal; the figure is built from them and
// runs through every state with its motions for a few seconds.
#include <array>
#include <functional>
#include <memory>

#include "engine/core/scene_tree.h"
#include "fuzz_support.h"
#include "game/assets.h"
#include "game/character_rig.h"

namespace {
// Animals with each of the tail rules, and one without.
constexpr std::array<const char*, 4> TYPES{"Cat", "Dog", "Dino", "Owl"};

void run_for(engine::SceneTree& tree, double seconds) {
  for (double t = 0; t < seconds; t += 1.0 / 30.0) tree.process_frame(1.0 / 30.0);
}
}  // namespace

FUZZ_TARGET(rig) {
  static game::Assets assets;  // the real prefab data, read once
  std::vector<std::string_view> parts = fuzz::split(input, 1);
  const std::string type = parts.size() >= 3 ? TYPES[std::hash<std::string_view>{}(parts[2]) % TYPES.size()] : "Cat";
  const std::string dir = fuzz::scratch_dir() + "/player/";
  fuzz::write_file(dir + type + "/rig.json", parts[0]);
  if (parts.size() >= 2) fuzz::write_file(dir + type + "/anims.json", parts[1]);

  engine::SceneTree tree;
  auto* rig = tree.root()->add(game::CharacterRig::create(type, dir));
  int released = 0, died = 0;
  rig->throw_released.connect(rig, [&released] { ++released; });
  rig->died.connect(rig, [&died] { ++died; });
  (void)rig->hand_global_position();
  run_for(tree, 0.5);
  rig->walk();
  run_for(tree, 0.5);
  rig->set_eyes(game::CharacterRig::Eyes::CLOSED);
  rig->throw_();
  run_for(tree, 1.5);
  rig->idle();
  rig->dead();
  run_for(tree, 2.0);
  FUZZ_CHECK(rig->state() == game::CharacterRig::State::DEAD);
  FUZZ_CHECK(died <= 1);
}
