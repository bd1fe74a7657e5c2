// BenchGame: the services in the program's order, the frame as the main loop runs it, and the
// drawing into an offscreen target.
#include "bench_game.h"

#include <unistd.h>

#include <filesystem>

#include "engine/core/catalogue.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/options.h"
#include "engine/platform/paths.h"
#include "engine/render/screen_layer.h"
#include "engine/ui/gui.h"
#include "game/assets.h"
#include "game/audio_manager.h"
#include "game/game_settings.h"
#include "game/localization.h"
#include "game/project_settings.h"
#include "game/scene_loader.h"

namespace bench {

BenchGame::BenchGame(std::vector<std::string> args, bool with_gl) {
  // The benchmark binary sits in the build tree, below the folder that holds the game's files.
  engine::enter_data_root("assets/i18n/en.po", "");
  namespace fs = std::filesystem;
  _settings_path = (fs::temp_directory_path() / ("wimmel_bench_" + std::to_string(::getpid()) + ".cfg")).string();
  fs::remove(_settings_path);
  engine::set_program_args(args);
  engine::Random::set_fixed_seed(7);
  engine::Random::randomize();

  if (with_gl) {
    engine::Window::Options o;
    o.headless = true;
    o.width = VIEW_WIDTH;
    o.height = VIEW_HEIGHT;
    if (_window.open(o) && _window.has_gl()) {
      _renderer = std::make_unique<engine::Renderer>();
      _target = std::make_unique<engine::RenderTarget>(VIEW_WIDTH, VIEW_HEIGHT);
    }
  }

  engine::Gui::get().reset();
  engine::Gui::install(_tree);
  engine::Gui::get().set_viewport_size({VIEW_WIDTH, VIEW_HEIGHT});
  engine::PhysicsWorld::install(_tree, {0.0, game::WORLD_GRAVITY});
  game::add_default_bindings();
  engine::ScreenLayer::set_base_size({game::UI_BASE_WIDTH, game::UI_BASE_HEIGHT});

  engine::Node* root = _tree.root();
  auto* settings = root->add(std::make_unique<game::GameSettings>(_settings_path, args, "en", nullptr));
  auto* assets = root->add(std::make_unique<game::Assets>());
  game::AudioManager::Setup audio;
  audio.audio = game::AudioManager::audio_group(assets->data());
  audio.music_volume = settings->volume();
  audio.headless = true;
  root->add(std::make_unique<game::AudioManager>(std::move(audio)));
  engine::Catalogue catalogue;
  catalogue.load_folder(game::Localization::CATALOGUE_DIR);
  root->add(std::make_unique<game::Localization>(std::move(catalogue), settings->language()));
  root->add(std::make_unique<game::SceneLoader>());
}

BenchGame::~BenchGame() {
  // The scene goes while the GL context that holds its textures still exists.
  while (!_tree.root()->children().empty()) _tree.root()->remove_child(_tree.root()->children().back().get()).reset();
  engine::Gui::get().reset();
  engine::set_program_args({});
  std::filesystem::remove(_settings_path);
}

void BenchGame::frame() {
  _tree.physics_step(DT);
  _tree.process_frame(DT);
}

void BenchGame::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

void BenchGame::draw() {
  if (!_renderer) return;
  _target->bind();
  _renderer->render(_tree.root(), _target->size());
  // Reading a pixel back waits until the driver has drawn the frame (a software rasteriser
  // works behind the calls).
  engine::RenderTarget::read_bound(1, 1);
}

void BenchGame::prepare_draw() {
  if (_renderer) _renderer->prepare(_tree.root(), _target->size());
}

}  // namespace bench
