// The game's start-up order: the five services, then the intro fading in from black.
#include "game/game_main.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/app.h"
#include "engine/render/screen_layer.h"
#include "engine/render/texture_cache.h"
#include "game/assets.h"
#include "game/audio_manager.h"
#include "game/game_controller.h"
#include "game/game_settings.h"
#include "game/intro_manager.h"
#include "game/localization.h"
#include "game/menu_controller.h"
#include "game/project_settings.h"
#include "game/scene_loader.h"

namespace game {

namespace {
std::unique_ptr<Localization> make_localization() {
  engine::Catalogue catalogue;
  for (const std::string& problem : catalogue.load_folder(Localization::CATALOGUE_DIR))
    engine::log_warning(problem);
  return std::make_unique<Localization>(std::move(catalogue), GameSettings::instance()->language());
}

// Vector images are imported at twice their nominal size, and a nominal pixel is at most one
// screen pixel on a display no taller than the camera's view: there half the raster is enough.
void choose_texture_detail(const engine::Window& window) {
  int window_height = static_cast<int>(window.size().y);
  int tallest = window.tallest_display_height(window_height);
  engine::TextureCache::set_detail(engine::TextureCache::detail_for(Assets::svg_import_scale(""), tallest));
  // The backdrops are pictures of half their size in the world that span the view: on a window
  // 1000 pixels wide or wider a texel covers a screen pixel or more, no mip level is sampled.
  engine::TextureCache::set_without_mip_levels({std::string(Assets::IMAGE_DIR) + "background"});
}
}  // namespace

void start_services(engine::App& app) {
  add_default_bindings();
  engine::ScreenLayer::set_base_size({UI_BASE_WIDTH, UI_BASE_HEIGHT});
  engine::Node* root = app.tree().root();
  root->add_child(std::make_unique<GameSettings>(GameSettings::default_data_dir() + "settings.cfg",
                                                 engine::program_args(),
                                                 GameSettings::system_language_code(),
                                                 &app.window()));
  root->add_child(std::make_unique<Assets>());
  root->add_child(AudioManager::create(app));
  root->add_child(make_localization());
  root->add_child(std::make_unique<SceneLoader>());
}

void register_scenes() {
  SceneLoader::register_controller("IntroManager", [] { return std::make_unique<IntroManager>(); });
  SceneLoader::register_controller("MenuController", [] { return std::make_unique<MenuController>(); });
  SceneLoader::register_controller("GameController", [] { return std::make_unique<GameController>(); });
}

GameScene first_scene(const std::vector<std::string>& args) {
  GameScene scene = GameScene::INTRO;
  for (const std::string& a : args) {
    if (a == "--scene=intro") scene = GameScene::INTRO;
    else if (a == "--scene=menu") scene = GameScene::MENU;
    else if (a == "--scene=game") scene = GameScene::GAME;
  }
  return scene;
}

void start_game(engine::App& app) {
  choose_texture_detail(app.window());
  start_services(app);
  register_scenes();
  GameScene scene = first_scene(engine::program_args());
  GameSettings::instance()->game_scene = scene;
  SceneLoader::instance()->open_first_scene(scene);
}

}  // namespace game
