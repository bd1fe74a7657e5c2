// The harness input file: any text through the parser, then its events through a headless
// main loop into the input state, the game's settings service (its Alt+Enter handler) and a
// node that handles every event, for two seconds of game time.
#include <memory>

#include "engine/core/main_loop.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "fuzz_support.h"
#include "game/game_settings.h"

namespace {
// Reads every event the way game nodes do.
class Listener : public engine::Node {
 public:
  Listener() : Node("Listener") {}
  void _unhandled_input(engine::InputEvent& ev) override {
    if (ev.type == engine::InputEventType::ACTION && ev.is_press()) ++presses;
  }
  int presses = 0;
};
}  // namespace

FUZZ_TARGET(input_script) {
  const std::string text(input);
  engine::InputScript script = engine::parse_input_script(text);
  // Each line that is not empty or a comment is either an event or an error.
  size_t lines = 0;
  for (const std::string& line : fuzz::lines(input)) {
    size_t first = line.find_first_not_of(" \t\r\n\v\f");
    if (first != std::string::npos && line[first] != '#') ++lines;
  }
  FUZZ_CHECK(script.events.size() + script.errors.size() <= lines);

  engine::SceneTree tree;
  tree.root()->add(std::make_unique<game::GameSettings>(fuzz::scratch_dir() + "/settings.cfg",
                                                        std::vector<std::string>{}, "en", nullptr));
  tree.root()->add(std::make_unique<Listener>());
  engine::MainLoop::Config config;
  config.fixed_fps = 60.0;
  config.quit_after = 2.0;
  engine::MainLoop loop(tree, config);
  loop.set_script(std::move(script.events));
  for (int frame = 0; frame < 200 && loop.iterate(); ++frame) {
  }
  engine::Input::get().reset();
}
