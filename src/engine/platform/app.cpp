// App: start-up order of the shell, the loop wiring and the exit.
#include "engine/platform/app.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/trace.h"
#include "engine/input/input_script.h"
#include "engine/platform/clock.h"
#include "engine/platform/driver_threads.h"
#include "engine/render/gl.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

namespace {
#ifdef __EMSCRIPTEN__
// Tells the hosting page about each frame (it hides its loading indicator at the first one).
EM_JS(void, web_frame_done, (int frames, int draw_steps), {
  if (Module.onGameFrame) Module.onGameFrame(frames, draw_steps);
});
// Tells the hosting page that the program has ended.
EM_JS(void, web_program_ended, (int code), {
  if (Module.onGameExit) Module.onGameExit(code);
});
// Tells the hosting page about a trace event, by its name and its fields as JSON (a page has no
// trace file to read: its test follows a self-playing match so).
EM_JS(void, web_trace_event, (const char* name, const char* fields), {
  if (Module.onGameEvent) Module.onGameEvent(UTF8ToString(name), UTF8ToString(fields));
});
#endif

// The heap keeps up to this much freed memory at its top instead of handing it back at once. A
// software GL driver allocates its frame's bins (about 9 MiB a frame here) and frees them when
// the frame is drawn; given back each time, every frame faults them in afresh, zeroed, which
// tripled the drawing's CPU time of a busy menu. The memory stays in use by the next frame.
void keep_freed_heap() {
#ifdef __GLIBC__
  constexpr int KEPT_FREE_HEAP = 64 << 20;
  mallopt(M_TRIM_THRESHOLD, KEPT_FREE_HEAP);
#endif
}

// Ends the run before the loop starts; a page is told (a bad option in its address, say).
int ended_early(int code) {
#ifdef __EMSCRIPTEN__
  web_program_ended(code);
#endif
  return code;
}
}  // namespace

#ifdef __EMSCRIPTEN__
void App::_browser_frame(void* app) {
  static double last_frame = -1.0;
  static int frames = 0;
  App& self = *static_cast<App*>(app);
  // The browser calls us at its display rate; a faster display than the cap skips calls.
  double now = Clock::real_seconds();
  double cap = self._options.fixed_fps > 0.0 ? 0.0 : self._config.max_fps;
  if (cap > 0.0 && last_frame >= 0.0 && now - last_frame < 0.8 / cap) return;
  last_frame = now;
  bool go_on = self._loop->iterate();
  web_frame_done(++frames, static_cast<int>(self._draw_steps.size()));
  if (go_on) return;
  emscripten_cancel_main_loop();
  web_program_ended(self._finish(self._tree->exit_code()));
}
#endif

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
    return ended_early(0);
  }
  if (_options.version) {
    std::printf("%s %s\n", _config.title.c_str(), _config.version.c_str());
    return ended_early(0);
  }
  for (const auto& e : _options.errors) std::fprintf(stderr, "ERROR: %s\n", e.c_str());
  if (!_options.errors.empty()) return ended_early(2);

  InputScript script;
  if (!_options.input_path.empty()) {
    script = load_input_script(_options.input_path);
    for (const auto& e : script.errors) std::fprintf(stderr, "ERROR: %s\n", e.c_str());
    if (!script.errors.empty()) return ended_early(2);
  }
  if (!_options.trace_path.empty() && !Trace::open(_options.trace_path)) {
    std::fprintf(stderr, "ERROR: cannot write trace file '%s'\n", _options.trace_path.c_str());
    return ended_early(2);
  }
  if (!_start_bench()) return ended_early(2);
  keep_freed_heap();
  limit_driver_threads();
  if (_options.seed) Random::set_fixed_seed(*_options.seed);
  Random::randomize();
  Clock::use_virtual(_options.fixed_fps > 0.0);

  Window::Options wo;
  wo.title = _config.title;
  wo.width = _config.window_width;
  wo.height = _config.window_height;
  wo.headless = _options.headless;
  wo.pad_mapping_files = _config.pad_mapping_files;
  if (!wo.headless) wo.starting_color = _config.starting_color;
  if (_options.window_width > 0) {
    wo.width = _options.window_width;
    wo.height = _options.window_height;
  }
  _window.open(wo);
  if (_bench) _bench->mark("window");
  if (_config.starting_color && !wo.headless && _window.has_gl()) {
    const Color& c = *_config.starting_color;
    glClearColor(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    _window.swap();
  }

  _tree = std::make_unique<SceneTree>();
  MainLoop::Config lc;
  lc.physics_hz = _config.physics_hz;
  lc.fixed_fps = _options.fixed_fps;
  lc.max_fps = _config.max_fps;
  lc.quit_after = _options.quit_after;
  _loop = std::make_unique<MainLoop>(*_tree, lc);
  _loop->set_event_source([this](std::vector<InputEvent>& out) { return _window.poll_events(out); });
  _loop->set_clock([] { return Clock::real_seconds(); });
#ifdef __EMSCRIPTEN__
  // Sleeping would block the page: the browser paces the frames instead.
  _loop->set_sleep([](double) {});
#else
  _loop->set_sleep([](double s) { Clock::sleep(s); });
#endif
  _loop->set_draw([this] {
    for (auto& step : _draw_steps) step();
    _window.swap();
  });
  double fixed = _options.fixed_fps;
  if (fixed > 0.0) _loop->add_after_frame([fixed](double) { Clock::advance(1.0 / fixed); });
  _loop->set_script(std::move(script.events));

#ifdef __EMSCRIPTEN__
  Trace::set_listener([](double, std::string_view name, const nlohmann::ordered_json& fields) {
    web_trace_event(std::string(name).c_str(), fields.dump().c_str());
  });
#endif
  Trace::event("start", {{"seed", Random::current_seed()}, {"headless", _options.headless}});
  setup(*this);
  if (_bench) _attach_bench();
#ifdef __EMSCRIPTEN__
  // The page must get the thread back after every frame: the browser runs the loop, and this
  // call unwinds main() without returning (this object lives on, as main's stack is kept).
  emscripten_set_main_loop_arg(&App::_browser_frame, this, 0, 1);
  return 0;
#else
  return _finish(_loop->run());
#endif
}

bool App::_start_bench() {
  if (!_options.bench_startup && !_options.bench_memory && _options.bench_frames_path.empty()) return true;
  _bench = std::make_unique<BenchRecorder>();
  _bench->mark("init");
  if (_options.bench_frames_path.empty() || _bench->open_frames(_options.bench_frames_path)) return true;
  std::fprintf(stderr, "ERROR: cannot write frame file '%s'\n", _options.bench_frames_path.c_str());
  return false;
}

void App::_attach_bench() {
  _bench->mark("setup");
  if (!_options.bench_frames_path.empty()) {
    _loop->set_frame_timer(BenchRecorder::has_thread_cpu_clock() ? &BenchRecorder::thread_cpu_seconds : nullptr,
                           [this](const MainLoop::FrameTimes& t) { _bench->write_frame(_tree->time(), t); });
  }
  if (_options.bench_memory) {
    _loop->add_after_frame([next = 0.0](double t) mutable {
      if (t + 1e-9 < next) return;
      next = t + 1.0;
      std::printf("%s\n", BenchRecorder::memory_line(t).c_str());
    });
  }
  if (!_options.bench_startup) return;
  _loop->add_after_frame([this, first = true](double) mutable {
    if (!first) return;
    first = false;
    _bench->mark("first_frame");
    std::printf("%s\n", _bench->startup_line().c_str());
    std::fflush(stdout);
  });
}

int App::_finish(int code) {
  if (_options.bench_memory) std::printf("%s\n", BenchRecorder::memory_line(_tree->time()).c_str());
  Trace::event("quit", {{"code", code}});
  _tree.reset();
  _window.close();
  Trace::close();
  return code;
}

}  // namespace engine
