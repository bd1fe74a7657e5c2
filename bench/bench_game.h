// BenchGame: the game's five services over a fresh scene tree, as the program makes them, for the
// benchmarks of game pieces: settings in a file of its own, the real prefab data and catalogue,
// silent sound, the widget stage and the physics world; optionally a headless GL context and a
// renderer, so frames can be drawn too.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/render/render_target.h"

namespace bench {

/// The animals of the game, in the order of the player selection.
inline const std::vector<std::string> ANIMALS{"Cat",   "Dog",   "Monkey", "Elephant", "Penguin",
                                              "Dino",  "Cow",   "Owl",    "Sheep",    "Tiger",
                                              "Hippo", "Zebra", "IceBear", "Moose"};

/// A game without a window: the services, and what frames it is given.
class BenchGame {
 public:
  /// Seconds of one frame and of one physics step.
  static constexpr double DT = 1.0 / 60.0;
  /// The view's size, as the program's window.
  static constexpr int VIEW_WIDTH = 1280, VIEW_HEIGHT = 720;

  /// Makes the services; `args` is the command line they read (e.g. "--autoplay"); `with_gl`
  /// opens a headless GL context and a renderer (false when none can be made: see `has_gl`).
  explicit BenchGame(std::vector<std::string> args = {}, bool with_gl = false);
  ~BenchGame();
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  /// The tree that holds the services and what the benchmark adds.
  engine::SceneTree& tree() { return _tree; }
  /// Whether a GL context and a renderer exist.
  bool has_gl() const { return _renderer != nullptr; }

  /// One frame as the main loop runs it: a physics step, then the frame pass.
  void frame();
  /// `n` frames.
  void frames(int n);
  /// Draws the tree into the offscreen target and waits until the driver has drawn it.
  void draw();
  /// Only the renderer's own work of a frame: the walk, the ordering and the vertices.
  void prepare_draw();

 private:
  std::string _settings_path;
  engine::Window _window;
  std::unique_ptr<engine::Renderer> _renderer;
  std::unique_ptr<engine::RenderTarget> _target;
  engine::SceneTree _tree;
};

}  // namespace bench
