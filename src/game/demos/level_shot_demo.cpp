// LevelShotDemo: reading the level, the services it needs, and the still itself.
#include "game/demos/level_shot_demo.h"

#include <filesystem>

#include "engine/core/random.h"
#include "engine/platform/app.h"
#include "engine/platform/options.h"
#include "engine/render/camera_2d.h"
#include "game/assets.h"
#include "game/character_rig.h"
#include "game/level_builder.h"
#include "game/skybox.h"

namespace game {

namespace {
constexpr const char* PREFIX = "levelshot";
// The animals of each still, one set per level so that the three pictures differ.
constexpr const char* CAST[3][LevelShotDemo::ANIMALS] = {
    {"Cat", "Elephant", "Penguin", "Dog"}, {"Owl", "Tiger", "Cow", "Moose"}, {"Monkey", "Zebra", "Hippo", "Dino"}};
constexpr double ANIMAL_SCALE = 0.09;    // the animals' size in a match
constexpr double FEET_BELOW = 512.0;     // rig pixels from a figure's origin down to its feet
constexpr double SPAWN_ABOVE_ROOF = 100.0;  // the spawn point lies one unit above the roof
}  // namespace

bool LevelShotDemo::wants(const std::string& demo) { return demo == PREFIX || demo.rfind("levelshot:", 0) == 0; }

GameLevel LevelShotDemo::level_of(const std::string& demo) {
  const std::string word = demo.size() > 10 ? demo.substr(10) : "";
  if (word == "night") return GameLevel::CITY_NIGHT;
  if (word == "island") return GameLevel::TROPIC_ISLAND;
  return GameLevel::CITY_DAY;
}

void LevelShotDemo::size_window(const std::vector<std::string>& args, engine::AppConfig& config) {
  if (!wants(engine::parse_harness_options(args).demo)) return;
  config.window_width = WIDTH;
  config.window_height = HEIGHT;
}

void LevelShotDemo::open(engine::App& app) {
  const GameLevel level = level_of(app.options().demo);
  engine::Node* root = app.tree().root();
  // Settings of its own, so that taking a still never changes the player's.
  const auto file = std::filesystem::temp_directory_path() / "wimmelpottz_levelshot.cfg";
  std::filesystem::remove(file);
  const int cast = static_cast<int>(level) - 1;
  std::string players = "--players=";
  for (int i = 0; i < ANIMALS; ++i) players += std::string(i ? "," : "") + CAST[cast][i];
  auto* settings = root->add(std::make_unique<GameSettings>(file.string(), std::vector<std::string>{players}, "en", nullptr));
  settings->set_game_level(level);
  if (!Assets::instance()) root->add_child(std::make_unique<Assets>());
  if (!app.options().seed) engine::Random::seed(static_cast<unsigned long long>(level));  // a steady skyline
  LevelShotDemo* demo = root->add(std::unique_ptr<LevelShotDemo>(new LevelShotDemo(level)));
  demo->_build(app.window().drawable_size());
}

void LevelShotDemo::_build(engine::Vec2 viewport) {
  if (viewport.y <= 0.0) viewport = {WIDTH, HEIGHT};
  auto* world = add(std::make_unique<engine::Node2D>("World"));
  auto camera = std::make_unique<engine::Camera2D>();
  camera->set_zoom(viewport.y / LevelBuilder::VIEW_HEIGHT_PX);
  world->add(std::move(camera))->make_current();
  const double view_width = LevelBuilder::VIEW_HEIGHT_PX * viewport.x / viewport.y;
  world->add(Skybox::create(_level, view_width, Skybox::Mode::GAME));
  auto* level = world->add(std::make_unique<LevelBuilder>());
  level->build(viewport);
  // The animals stand on their roofs as they land at the start of a match.
  const auto& players = GameSettings::instance()->players;
  for (size_t i = 0; i < players.size() && i < level->player_positions.size(); ++i) {
    auto rig = CharacterRig::create(players[i]);
    const double s = ANIMAL_SCALE * level->scaling_factor;
    engine::Vec2 at = level->player_positions[i];
    rig->set_scale({at.x < 0 ? s : -s, s});  // everyone looks towards the middle
    rig->set_position({at.x, at.y + SPAWN_ABOVE_ROOF - FEET_BELOW * s});
    rig->set_z_index(500);
    world->add(std::move(rig));
  }
}

}  // namespace game
