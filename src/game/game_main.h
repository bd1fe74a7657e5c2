// The game's start: project bindings, the global services in their order, the first scene.
#pragma once

#include "engine/platform/app.h"

namespace game {

/// Creates the five services under the tree's root, in this order: GameSettings, Assets,
/// AudioManager, Localization, SceneLoader.
void start_services(engine::App& app);
/// Starts the services, then opens the intro (which fades in from black).
void start_game(engine::App& app);

}  // namespace game
