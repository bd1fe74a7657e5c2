// MainLoop: one frame is input, physics steps, the frame pass, drawing, then the frame cap.
#include "engine/core/main_loop.h"

#include <algorithm>

#include "engine/core/trace.h"
#include "engine/input/input.h"

namespace engine {

// Runs a frame in a fixed order: gather and dispatch input, spend the elapsed time in equal
// physics steps, update the tree, draw, report, call the after-frame hooks, then sleep off what is
// left of the frame budget. Platform and scripted events share one queue, and _dispatch feeds
// Input before the tree sees an event. Each _mark measures from the previous one, so the calls
// must follow the parts in order.
MainLoop::MainLoop(SceneTree& tree, Config config) : _tree(tree), _config(config) {}

void MainLoop::_dispatch(InputEvent ev) {
  Input::get().feed(ev);
  _tree.dispatch_input(ev);
  // The first finger down also acts as the left mouse button until it lifts, so pointer
  // handling covers touch. Fingers are told apart by the system's numbers, which need not start
  // at 0 (a browser's touch identifiers, say).
  bool touch = ev.type == InputEventType::TOUCH || ev.type == InputEventType::TOUCH_DRAG;
  if (touch && ev.type == InputEventType::TOUCH && ev.pressed && !_pointer_finger)
    _pointer_finger = ev.touch_index;
  if (touch && _pointer_finger == ev.touch_index) {
    // The finger is forgotten on release, but the matching left-button release is still sent
    // below, so the button does not stay held.
    if (ev.type == InputEventType::TOUCH && !ev.pressed) _pointer_finger.reset();
    InputEvent m;
    m.position = ev.position;
    m.relative = ev.relative;
    if (ev.type == InputEventType::TOUCH) {
      m.type = InputEventType::MOUSE_BUTTON;
      m.button = MouseButton::LEFT;
      m.pressed = ev.pressed;
    } else {
      m.type = InputEventType::MOUSE_MOTION;
    }
    Input::get().feed(m);
    _tree.dispatch_input(m);
  }
}

void MainLoop::_start_timing(double now) {
  _times = {};
  _mark_wall = now;
  _mark_cpu = _cpu_clock ? _cpu_clock() : 0.0;
}

void MainLoop::_mark(FrameTimes::Part& part) {
  if (!_report) return;
  double wall = _clock ? _clock() : 0.0;
  double cpu = _cpu_clock ? _cpu_clock() : 0.0;
  part.wall = wall - _mark_wall;
  part.cpu = cpu - _mark_cpu;
  _mark_wall = wall;
  _mark_cpu = cpu;
}

bool MainLoop::iterate() {
  double now = _clock ? _clock() : 0.0;
  if (_report) _start_timing(now);
  double dt;
  if (_config.fixed_fps > 0.0) {
    dt = 1.0 / _config.fixed_fps;
  } else {
    // The first frame has no earlier start to measure from, so it counts as one capped frame: 1/60
    // s at the default.
    dt = _last_frame_start < 0.0 ? 1.0 / std::max(1.0, _config.max_fps) : now - _last_frame_start;
    dt = std::clamp(dt, 0.0, 0.25);
  }
  _last_frame_start = now;
  _last_dt = dt;

  Input::get().begin_frame();
  _pending.clear();
  if (_events && !_events(_pending)) _closed = true;
  double game_time = _tree.time();
  while (_script_pos < _script.size() && _script[_script_pos].time <= game_time + 1e-9)
    _pending.push_back(_script[_script_pos++].event);
  for (auto& ev : _pending) _dispatch(ev);
  _mark(_times.input);

  double step = 1.0 / _config.physics_hz;
  _accumulator += dt;
  int steps = 0;
  // A 1/30 s frame at 60 Hz runs two steps; the tolerance keeps rounding from pushing a due step
  // into the next frame.
  while (_accumulator + 1e-9 >= step && steps < _config.max_physics_steps) {
    _tree.physics_step(step);
    _accumulator -= step;
    ++steps;
  }
  // At the cap the backlog is cut to one step at most. With 0.25 s at 60 Hz, 15 steps are due, 8
  // run, and 1 of the other 7 is kept.
  if (steps == _config.max_physics_steps) _accumulator = std::min(_accumulator, step);
  _mark(_times.physics);
  _times.physics_steps = steps;

  _tree.process_frame(dt);
  Trace::set_time(_tree.time());
  _mark(_times.process);
  if (_draw) _draw();
  _mark(_times.draw);
  if (_report) _report(_times);
  for (auto& fn : _after) fn(_tree.time());

  bool over = _closed || _tree.quit_requested() ||
              (_config.quit_after >= 0.0 && _tree.time() + 1e-9 >= _config.quit_after);
  if (!over && _config.fixed_fps <= 0.0 && _config.max_fps > 0.0 && _sleep && _clock) {
    double spent = _clock() - now;
    double budget = 1.0 / _config.max_fps;
    if (spent < budget) _sleep(budget - spent);
  }
  return !over;
}

int MainLoop::run() {
  while (iterate()) {
  }
  return _tree.exit_code();
}

}  // namespace engine
