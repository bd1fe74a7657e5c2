// The game's start: project bindings, the global services in their order, the first scene.
#pragma once

#include "engine/platform/app.h"

namespace game {

/// Creates the services (GameSettings, Assets, AudioManager, Localization, SceneLoader, in this
/// order) under the tree's root and opens the first scene.
void start_game(engine::App& app);

}  // namespace game
