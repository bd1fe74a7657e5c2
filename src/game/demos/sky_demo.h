// SkyDemo: a scene that shows one skybox on its own (--demo=sky[:LEVEL][:MODE][:WxH], such as
// --demo=sky:night:3840x1080): the backdrop at the chosen window size, and balls thrown into
// the sun or the moon and, at night in the game mode, at a satellite, so that the surprised sun,
// the awake moon and a tumbling satellite can be seen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/task.h"
#include "game/game_settings.h"
#include "game/skybox.h"

namespace engine {
class App;
struct AppConfig;
class Node2D;
}  // namespace engine

namespace game {

/// The sky's demo scene.
class SkyDemo : public engine::Node {
 public:
  /// What the demo shows, read from the --demo value.
  struct Settings {
    GameLevel level = GameLevel::CITY_DAY;
    Skybox::Mode mode = Skybox::Mode::GAME;
  };

  /// Whether a --demo value asks for this demo ("sky" or "sky:...").
  static bool wants(const std::string& demo);
  /// Reads "sky:night:game:3840x1080"-style values; unknown words are warned about and skipped.
  static Settings parse(const std::string& demo);
  /// Gives the window the size that a --demo=sky value among `args` asks for (the window is
  /// opened at its size: an offscreen window cannot be resized later).
  static void size_window(const std::vector<std::string>& args, engine::AppConfig& config);
  /// Makes the content service unless it exists, and adds the demo scene.
  static void open(engine::App& app);

  void _unhandled_input(engine::InputEvent& event) override;

 private:
  explicit SkyDemo(const Settings& settings) : Node("SkyDemo"), _settings(settings) {}
  void _build(engine::Vec2 viewport);
  engine::Task _throw_again_and_again();
  void _throw_ball(engine::Vec2 target, double flight_time, bool solid);

  Settings _settings;
  engine::Node2D* _world = nullptr;
  Skybox* _sky = nullptr;
  double _view_width = 0.0;
};

}  // namespace game
