// LevelShotDemo: a still of one level for its picture on the level page
// (--demo=levelshot:day|night|island). The level's sky and a skyline laid out by the level
// builder, with a few animals standing on the roofs, in a window of the picture's shape; the
// harness takes the screenshot and tools/art/levels/ scales it down.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "game/game_settings.h"

namespace engine {
class App;
struct AppConfig;
}  // namespace engine

namespace game {

/// The level still's demo scene.
class LevelShotDemo : public engine::Node {
 public:
  /// The window the still is taken in: twice the picture's size (600 × 338).
  static constexpr int WIDTH = 1200;
  static constexpr int HEIGHT = 676;
  /// The animals that stand on the roofs of each still.
  static constexpr int ANIMALS = 4;

  /// Whether a --demo value asks for this demo ("levelshot:LEVEL").
  static bool wants(const std::string& demo);
  /// The level a --demo value names (CITY_DAY for an unknown word).
  static GameLevel level_of(const std::string& demo);
  /// Opens the window at the still's size when `args` ask for this demo.
  static void size_window(const std::vector<std::string>& args, engine::AppConfig& config);
  /// Makes the services the level builder reads (settings in a file of its own), then the scene.
  static void open(engine::App& app);

 private:
  explicit LevelShotDemo(GameLevel level) : Node("LevelShotDemo"), _level(level) {}
  void _build(engine::Vec2 viewport);

  GameLevel _level;
};

}  // namespace game
