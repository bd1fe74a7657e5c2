// The application shell: reads the harness options, opens the window, owns the scene tree and
// the main loop, and writes the "start" and "quit" trace events.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/main_loop.h"
#include "engine/core/math.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/bench_recorder.h"
#include "engine/platform/options.h"
#include "engine/platform/window.h"

namespace engine {

/// Project settings that the shell needs before the game starts.
struct AppConfig {
  std::string title = "Game";
  std::string binary_name = "game";
  std::string version = "0.0.0";
  int window_width = 1280;
  int window_height = 720;
  double physics_hz = 60.0;
  double max_fps = 60.0;
  std::string game_options_help;  // lines the game adds to --help
  /// The colour a new window shows at once, while the game loads what its first frame needs
  /// (none: it stays as the system made it until then).
  std::optional<Color> starting_color;
  /// Gamepad mapping files the player may add (read where they exist; see Window::Options).
  std::vector<std::string> pad_mapping_files;
};

/// The running program.
class App {
 public:
  App(std::vector<std::string> args, AppConfig config);
  ~App();

  /// Runs `setup` once the tree and window exist, then the loop; returns the exit code.
  int run(const std::function<void(App&)>& setup);

  /// The one scene tree.
  SceneTree& tree() { return *_tree; }
  /// The window (open unless no video exists at all).
  Window& window() { return _window; }
  /// The main loop (for frame hooks).
  MainLoop& loop() { return *_loop; }
  /// The harness options.
  const HarnessOptions& options() const { return _options; }
  /// The project settings.
  const AppConfig& config() const { return _config; }
  /// The full --help text.
  std::string help_text() const;

  /// Adds a drawing step run every frame in order (the renderer adds itself here).
  void add_draw_step(std::function<void()> step) { _draw_steps.push_back(std::move(step)); }

 private:
  /// Starts what the --bench-... options measure; false when the frame file cannot be written.
  bool _start_bench();
  /// Hooks the frame file and the start-up line into the loop (after the game's set-up).
  void _attach_bench();
  /// Ends the run: the "quit" trace event, the tree and the window go; returns `code`.
  int _finish(int code);
#ifdef __EMSCRIPTEN__
  /// One frame called by the browser (the page owns the loop); ends the run when the loop ends.
  static void _browser_frame(void* app);
#endif

  std::vector<std::string> _args;
  AppConfig _config;
  HarnessOptions _options;
  Window _window;
  std::unique_ptr<SceneTree> _tree;
  std::unique_ptr<MainLoop> _loop;
  std::vector<std::function<void()>> _draw_steps;
  std::unique_ptr<BenchRecorder> _bench;  // only under the --bench-... options
};

}  // namespace engine
