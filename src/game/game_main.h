// The game's start: project bindings, the global services in their order, the first scene.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/app.h"
#include "game/game_settings.h"

namespace game {

/// Creates the five services under the tree's root, in this order: GameSettings, Assets,
/// AudioManager, Localization, SceneLoader.
void start_services(engine::App& app);
/// Makes the scene files' controller names build the scene roots.
void register_scenes();
/// The scene to open first: the intro, or the one "--scene=intro|menu|game" names.
GameScene first_scene(const std::vector<std::string>& args);
/// Starts the services, then opens the first scene (which fades in from black).
void start_game(engine::App& app);

}  // namespace game
