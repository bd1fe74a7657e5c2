// Project settings outside the settings file: title, version, window size, physics rate, world
// gravity, the interface font and the input configuration.
#pragma once

#include <string>

#include "engine/platform/app.h"

namespace game {

/// The game's title as shown in the window.
inline constexpr const char* GAME_TITLE = "Wimmelpottz";
/// The version string.
inline constexpr const char* GAME_VERSION = "0.1.0";
/// The windowed size.
inline constexpr int WINDOW_WIDTH = 1280;
inline constexpr int WINDOW_HEIGHT = 720;
/// The size the screen layers (displays, menus) are laid out for; they scale to the window.
inline constexpr double UI_BASE_WIDTH = 1920.0;
inline constexpr double UI_BASE_HEIGHT = 1080.0;
/// Fixed physics steps per second.
inline constexpr double PHYSICS_HZ = 60.0;
/// World gravity in pixels per second squared, downward.
inline constexpr double WORLD_GRAVITY = 980.0;
/// The interface font.
inline constexpr const char* INTERFACE_FONT = "assets/fonts/Bangers-Regular.ttf";
/// Gamepad mappings a player may add (SDL's text format), in the data folder or beside the settings.
inline constexpr const char* PAD_MAPPINGS_FILE = "gamecontrollerdb.txt";

/// The shell settings of the game.
engine::AppConfig app_config();
/// Adds the project's default input bindings to the input map.
void add_default_bindings();

}  // namespace game
