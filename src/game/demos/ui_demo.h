// UiDemo: a scene that shows the widget kit (--demo=ui): menu buttons in their states, image
// buttons with and without caption, a toggle group, the volume slider, player cards at two
// sizes, small-caps titles at 48, 128 and 200 with umlauts, plain and menu labels and a wrapped
// label. It brings up the services the kit reads (Assets, Localization, AudioManager) itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/task.h"

namespace engine {
class App;
struct AppConfig;
class Button;
class Control;
}  // namespace engine

namespace game {

/// The widget kit's demo scene.
class UiDemo : public engine::Node {
 public:
  /// The size the demo is laid out for; the window takes it.
  static constexpr int WIDTH = 1920;
  static constexpr int HEIGHT = 1080;

  /// Opens the window at the demo's size when the arguments ask for the demo.
  static void size_window(const std::vector<std::string>& args, engine::AppConfig& config);
  /// Builds the scene (and the services it needs, when they are missing).
  static std::unique_ptr<UiDemo> create(engine::App& app);

  void _ready() override;

 private:
  UiDemo() : Node("UiDemo") {}
  void _build_titles(engine::Control* root);
  void _build_menu_buttons(engine::Control* root);
  void _build_image_buttons(engine::Control* root);
  void _build_slider(engine::Control* root);
  void _build_cards(engine::Control* root);
  engine::Task _point_at_hover_button();

  engine::Control* _root = nullptr;
  engine::Button* _hover_button = nullptr;
  engine::Button* _focus_button = nullptr;
};

}  // namespace game
