// The program: the shell, the game's bindings, the demo scenes (which quit on Escape) and, on a
// machine without a display, the console's self-playing matches.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/app.h"
#include "engine/platform/paths.h"
#include "engine/render/renderer.h"
#include "engine/ui/gui.h"
#include "game/demos/level_shot_demo.h"
#include "game/demos/render_demo.h"
#include "game/demos/rig_demo.h"
#include "game/demos/sky_demo.h"
#include "game/demos/throw_demo.h"
#include "game/demos/ui_demo.h"
#include "game/console_mode.h"
#include "game/game_main.h"
#include "game/project_settings.h"

namespace {
// Quits a demo scene on Escape (the game itself quits from its menu).
class QuitOnEscape : public engine::Node {
 public:
  QuitOnEscape() : Node("Main") {}
  void _unhandled_input(engine::InputEvent& ev) override {
    if (ev.type == engine::InputEventType::KEY && ev.is_press() && ev.key == engine::Key::ESCAPE) {
      ev.accept();
      tree()->quit(0);
    }
  }
};

// Options that name a file of the player's; the program moves to its data root before it reads
// them, so a relative name is made absolute against the folder it was started from.
constexpr const char* FILE_OPTIONS[] = {"--screenshot=", "--trace=", "--input="};

void anchor_file_options(std::vector<std::string>& args) {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  if (ec) return;
  for (std::string& a : args) {
    for (const char* opt : FILE_OPTIONS) {
      std::string prefix(opt);
      if (a.rfind(prefix, 0) != 0 || a.size() == prefix.size() || a[prefix.size()] == '/') continue;
      a = prefix + (here / a.substr(prefix.size())).string();
    }
  }
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  anchor_file_options(args);
  // Game files are found relative to the data root (the source tree, or the installed share/).
  engine::enter_data_root("assets/i18n/en.po", WIMMEL_SOURCE_DIR);
  // With nothing to open a window on, the game still shows itself at work, in lines of text.
  const bool console = game::ConsoleMode::wanted(args);
  if (console) {
    engine::print_line(game::ConsoleMode::NOTICE);
    args = game::ConsoleMode::arguments(args);
  }
  engine::AppConfig config = game::app_config();
  game::SkyDemo::size_window(args, config);  // --demo=sky:...:WxH opens the window at that size
  game::UiDemo::size_window(args, config);   // --demo=ui opens the window at 1920 x 1080
  game::LevelShotDemo::size_window(args, config);  // --demo=levelshot:... at the picture's shape
  engine::App app(args, config);
  return app.run([console](engine::App& a) {
    engine::PhysicsWorld::install(a.tree(), {0.0, game::WORLD_GRAVITY});  // steps with the tree
    engine::Gui::install(a);  // the widgets' input stage; it follows the window before drawing
    engine::Renderer::install(a);
    if (console) game::ConsoleMode::install(a);
    if (a.options().demo == "render") {  // the renderer's demo scene instead of the game
      a.tree().root()->add_child(game::RenderDemo::create());
      a.tree().root()->add_child(std::make_unique<QuitOnEscape>());
      return;
    }
    if (a.options().demo == "ui") {  // the widget kit's demo scene
      a.tree().root()->add_child(game::UiDemo::create(a));
      a.tree().root()->add_child(std::make_unique<QuitOnEscape>());
      return;
    }
    if (game::SkyDemo::wants(a.options().demo)) return game::SkyDemo::open(a);  // one sky alone
    if (game::RigDemo::wants(a.options().demo)) return game::RigDemo::open(a);  // the figures
    if (game::ThrowDemo::wants(a.options().demo)) return game::ThrowDemo::open(a);  // a scripted throw
    if (game::LevelShotDemo::wants(a.options().demo)) return game::LevelShotDemo::open(a);  // a level's still
    game::start_game(a);
  });
}
