// The main loop: input, fixed physics steps at 60 per second, the frame update, end-of-frame
// work, drawing and the frame cap. The platform plugs in its event source, clock and drawing.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/input/input_script.h"

namespace engine {

/// Runs frames of a scene tree.
class MainLoop {
 public:
  struct Config {
    double physics_hz = 60.0;   // fixed physics rate
    double fixed_fps = 0.0;     // > 0: virtual clock with this frame rate, no waiting
    double max_fps = 60.0;      // frame cap on the real clock
    double quit_after = -1.0;   // >= 0: stop after this many seconds of game time
    int max_physics_steps = 8;  // per frame, so a stall never snowballs
  };

  /// How long one frame's parts took: wall seconds on the loop's clock, and seconds of the
  /// CPU clock (when one is set; the main thread's own time, without the driver's threads).
  struct FrameTimes {
    struct Part {
      double wall = 0.0, cpu = 0.0;
    };
    Part input, physics, process, draw;
    int physics_steps = 0;
  };

  MainLoop(SceneTree& tree, Config config);

  /// Source of platform events; returns false when the user closed the window.
  void set_event_source(std::function<bool(std::vector<InputEvent>&)> source) { _events = std::move(source); }
  /// Monotonic real clock in seconds.
  void set_clock(std::function<double()> clock) { _clock = std::move(clock); }
  /// Sleeps for the given seconds (frame cap).
  void set_sleep(std::function<void(double)> sleep) { _sleep = std::move(sleep); }
  /// Draws and presents the frame.
  void set_draw(std::function<void()> draw) { _draw = std::move(draw); }
  /// Called after each frame has been drawn, with the game time at its end.
  void add_after_frame(std::function<void(double)> fn) { _after.push_back(std::move(fn)); }
  /// Changes the frame cap on the real clock (frames per second; 0 removes it).
  void set_max_fps(double fps) { _config.max_fps = fps; }
  /// Measures every frame's parts and reports them after its drawing (benchmarks); `cpu_clock`
  /// may be empty.
  void set_frame_timer(std::function<double()> cpu_clock, std::function<void(const FrameTimes&)> report) {
    _cpu_clock = std::move(cpu_clock);
    _report = std::move(report);
  }
  /// Timed input that is fed in when the game time reaches each event.
  void set_script(std::vector<TimedInput> events) { _script = std::move(events); _script_pos = 0; }

  /// Runs one frame; returns false when the loop should end.
  bool iterate();
  /// Runs frames until the loop ends; returns the exit code.
  int run();
  /// The length of the last frame in seconds.
  double last_dt() const { return _last_dt; }

 private:
  void _dispatch(InputEvent ev);
  // The finger that acts as the mouse (the first one down, until it lifts).
  std::optional<int> _pointer_finger;
  /// Starts timing a frame that began at `now` on the loop's clock.
  void _start_timing(double now);
  /// Ends the frame part that started at the last mark (only while a frame timer is set).
  void _mark(FrameTimes::Part& part);

  SceneTree& _tree;
  Config _config;
  std::function<bool(std::vector<InputEvent>&)> _events;
  std::function<double()> _clock;
  std::function<void(double)> _sleep;
  std::function<void()> _draw;
  std::vector<std::function<void(double)>> _after;
  std::function<double()> _cpu_clock;
  std::function<void(const FrameTimes&)> _report;
  FrameTimes _times;
  double _mark_wall = 0.0, _mark_cpu = 0.0;
  std::vector<TimedInput> _script;
  size_t _script_pos = 0;
  std::vector<InputEvent> _pending;
  double _accumulator = 0.0;
  double _last_frame_start = -1.0;
  double _last_dt = 0.0;
  bool _closed = false;
};

}  // namespace engine
