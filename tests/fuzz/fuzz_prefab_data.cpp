// The prefab data file and every reader built on it: any text as data/unity_prefabs.json, then
// the sound service over its audio group, each level's skyline with its skybox, every animal
// with its throwable, every throwable of the data, the coconut, and a second of the world
// running with physics.
#include <memory>

#include "engine/core/node_2d.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world.h"
#include "fuzz_support.h"
#include "game/assets.h"
#include "game/audio_manager.h"
#include "game/game_settings.h"
#include "game/level_builder.h"
#include "game/player.h"
#include "game/skybox.h"
#include "game/throwable.h"

namespace {
// At most this many prefabs of a group are built, so that a large input stays quick.
constexpr size_t MAX_PREFABS = 12;

// Returns the group's first keys, up to MAX_PREFABS, or an empty list if the group is missing or
// is not an object. Callers must therefore cope with no names at all.
std::vector<std::string> names(const game::Json& data, const char* group) {
  std::vector<std::string> out;
  auto g = data.find(group);
  if (g == data.end() || !g->is_object()) return out;
  for (auto it = g->begin(); it != g->end() && out.size() < MAX_PREFABS; ++it) out.push_back(it.key());
  return out;
}

// The names of the audio group's sound records.
std::vector<std::string> sound_names(const game::Json& audio) {
  // Records that are not objects, or whose name is missing or not a string, are passed over, so
  // one bad record does not hide the others. Unlike the prefab names, this list has no upper
  // limit.
  std::vector<std::string> out;
  auto list = audio.find("sounds");
  if (list == audio.end() || !list->is_array()) return out;
  for (const game::Json& rec : *list) {
    if (!rec.is_object()) continue;
    auto name = rec.find("name");
    if (name != rec.end() && name->is_string()) out.push_back(name->get<std::string>());
  }
  return out;
}

// Advances the tree in fixed steps of a sixtieth of a second, physics before the frame, so 30
// frames are half a second of game time.
void run_for(engine::SceneTree& tree, int frames) {
  for (int i = 0; i < frames; ++i) {
    tree.physics_step(1.0 / 60.0);
    tree.process_frame(1.0 / 60.0);
  }
}
}  // namespace

FUZZ_TARGET(prefab_data) {
  const std::string dir = fuzz::scratch_dir();
  // Assets takes a path, so the input goes through a real file and its loading code is exercised
  // too.
  fuzz::write_file(dir + "/prefabs.json", input);

  engine::SceneTree tree;
  engine::PhysicsWorld::install(tree, {0.0, 980.0});
  auto* settings = tree.root()->add(std::make_unique<game::GameSettings>(
      dir + "/settings.cfg", std::vector<std::string>{}, "en", nullptr));
  settings->game_scene = game::GameScene::GAME;
  auto* assets = tree.root()->add(std::make_unique<game::Assets>(dir + "/prefabs.json"));
  game::AudioManager::Setup setup;
  setup.audio = game::AudioManager::audio_group(assets->data());
  setup.headless = true;
  auto* audio = tree.root()->add(std::make_unique<game::AudioManager>(std::move(setup)));
  // A fixed seed makes the engine's random choices repeat from run to run, so a failing input can
  // be replayed.
  engine::Random::seed(1);

  const std::vector<std::string> animals = names(assets->data(), "Player");
  for (const auto& sound : sound_names(game::AudioManager::audio_group(assets->data()))) audio->play_sound(sound);
  // These names are played whether or not the data defines them.
  for (const char* sound : {"Fly", "Buzz", "Firework", "Cat"}) audio->play_sound(sound);
  audio->change_sound_pitch_and_volume("Buzz", 2.0, 0.5);

  for (int level = 1; level <= 4; ++level) {
    settings->set_game_level(static_cast<game::GameLevel>(level));
    // Up to five animals of the data play. With fewer than two, Cat and Dog stand in, even if the
    // data has no such prefabs. This must happen before build(), whose positions are checked
    // against the player list.
    settings->players.assign(animals.begin(), animals.begin() + std::min<size_t>(animals.size(), 5));
    if (settings->players.size() < 2) settings->players = {"Cat", "Dog"};
    audio->play_music(game::GameScene::GAME, static_cast<game::GameLevel>(level));
    auto* world = tree.root()->add(std::make_unique<engine::Node2D>("World"));
    world->add(game::Skybox::create(static_cast<game::GameLevel>(level), 2133.0));
    auto* builder = world->add(std::make_unique<game::LevelBuilder>());
    builder->build({1920.0, 1080.0});
    // A level gives either no positions or exactly one per player. The loop below relies on this
    // when it uses a position's index to look up players.
    FUZZ_CHECK(builder->player_positions.empty() ||
               builder->player_positions.size() == settings->players.size());
    for (size_t i = 0; i < builder->player_positions.size(); ++i) {
      auto player = game::Player::create(settings->players[i], game::Player::STANDARD_SCALE * builder->scaling_factor);
      player->set_position(builder->player_positions[i]);
      // add() takes the player over and returns it, so the throwable is attached once the player
      // is in the world.
      world->add(std::move(player))->attach_throwable();
    }
    run_for(tree, 30);
    // The release is only queued, so one more frame runs before the next level is built.
    world->queue_free();
    run_for(tree, 1);
  }

  auto* world = tree.root()->add(std::make_unique<engine::Node2D>("World"));
  world->add(game::Skybox::create(game::GameLevel::CITY_DAY, 1600.0, game::Skybox::Mode::INTRO));
  world->add(game::Skybox::create(game::GameLevel::CITY_NIGHT, 2133.0, game::Skybox::Mode::MENU));
  // The same capped list as above, now building each animal's throwable without its player or a
  // level.
  for (const std::string& name : animals) {
    world->add(game::Throwable::create(name))->set_position({0.0, -500.0});
  }
  // Here the prefabs are looked up under "Level" instead of the default, again whether or not the
  // data has them.
  for (const char* name : {"YarnBall", "Coconut"}) world->add(game::Throwable::create(name, "Level"));
  // Half a second lets the throwables move under physics; this last world then goes with the tree.
  run_for(tree, 30);
}
