// The game's start-up order.
#include "game/game_main.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "game/assets.h"
#include "game/game_settings.h"
#include "game/localization.h"
#include "game/project_settings.h"

namespace game {

void start_game(engine::App& app) {
  add_default_bindings();
  engine::Node* root = app.tree().root();

  root->add_child(std::make_unique<GameSettings>(GameSettings::default_data_dir() + "settings.cfg",
                                                 engine::program_args(),
                                                 GameSettings::system_language_code(),
                                                 &app.window()));

  root->add_child(std::make_unique<Assets>());

  engine::Catalogue catalogue;
  for (const std::string& problem : catalogue.load_folder(Localization::CATALOGUE_DIR))
    engine::log_warning(problem);
  root->add_child(std::make_unique<Localization>(std::move(catalogue),
                                                 GameSettings::instance()->language()));
}

}  // namespace game
