// App: start-up order of the shell, the loop wiring and the exit.
#include "engine/platform/app.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/trace.h"
#include "engine/input/input_script.h"
#include "engine/platform/clock.h"

namespace engine {

App::App(std::vector<std::string> args, AppConfig config)
    : _args(std::move(args)), _config(std::move(config)) {
  set_program_args(_args);
  _options = parse_harness_options(_args);
}

App::~App() = default;

std::string App::help_text() const {
  return "Usage: " + _config.binary_name + " [options]\n\n" + _config.title + " " +
         _config.version + "\n\nGame options:\n" + _config.game_options_help +
         "\nHarness options:\n" + harness_help();
}

int App::run(const std::function<void(App&)>& setup) {
  if (_options.help) {
    std::fputs(help_text().c_str(), stdout);
    return 0;
  }
  if (_options.version) {
    std::printf("%s %s\n", _config.title.c_str(), _config.version.c_str());
    return 0;
  }
  for (const auto& e : _options.errors) std::fprintf(stderr, "ERROR: %s\n", e.c_str());
  if (!_options.errors.empty()) return 2;

  InputScript script;
  if (!_options.input_path.empty()) {
    script = load_input_script(_options.input_path);
    for (const auto& e : script.errors) std::fprintf(stderr, "ERROR: %s\n", e.c_str());
    if (!script.errors.empty()) return 2;
  }
  if (!_options.trace_path.empty() && !Trace::open(_options.trace_path)) {
    std::fprintf(stderr, "ERROR: cannot write trace file '%s'\n", _options.trace_path.c_str());
    return 2;
  }
  if (_options.seed) Random::set_fixed_seed(*_options.seed);
  Random::randomize();
  Clock::use_virtual(_options.fixed_fps > 0.0);

  Window::Options wo;
  wo.title = _config.title;
  wo.width = _config.window_width;
  wo.height = _config.window_height;
  wo.headless = _options.headless;
  _window.open(wo);

  _tree = std::make_unique<SceneTree>();
  MainLoop::Config lc;
  lc.physics_hz = _config.physics_hz;
  lc.fixed_fps = _options.fixed_fps;
  lc.max_fps = _config.max_fps;
  lc.quit_after = _options.quit_after;
  _loop = std::make_unique<MainLoop>(*_tree, lc);
  _loop->set_event_source([this](std::vector<InputEvent>& out) { return _window.poll_events(out); });
  _loop->set_clock([] { return Clock::real_seconds(); });
  _loop->set_sleep([](double s) { Clock::sleep(s); });
  _loop->set_draw([this] {
    for (auto& step : _draw_steps) step();
    _window.swap();
  });
  double fixed = _options.fixed_fps;
  if (fixed > 0.0) _loop->add_after_frame([fixed](double) { Clock::advance(1.0 / fixed); });
  _loop->set_script(std::move(script.events));

  Trace::event("start", {{"seed", Random::current_seed()}, {"headless", _options.headless}});
  setup(*this);
  int code = _loop->run();
  Trace::event("quit", {{"code", code}});
  _tree.reset();
  _window.close();
  Trace::close();
  return code;
}

}  // namespace engine
