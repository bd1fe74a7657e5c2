// MainLoop: one frame is input, physics steps, the frame pass, drawing, then the frame cap.
#include "engine/core/main_loop.h"

#include <algorithm>

#include "engine/core/trace.h"
#include "engine/input/input.h"

namespace engine {

MainLoop::MainLoop(SceneTree& tree, Config config) : _tree(tree), _config(config) {}

void MainLoop::_dispatch(InputEvent ev) {
  Input::get().feed(ev);
  _tree.dispatch_input(ev);
  // The first finger also acts as the left mouse button, so pointer handling covers touch.
  if ((ev.type == InputEventType::TOUCH || ev.type == InputEventType::TOUCH_DRAG) &&
      ev.touch_index == 0) {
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

bool MainLoop::iterate() {
  double now = _clock ? _clock() : 0.0;
  double dt;
  if (_config.fixed_fps > 0.0) {
    dt = 1.0 / _config.fixed_fps;
  } else {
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

  double step = 1.0 / _config.physics_hz;
  _accumulator += dt;
  int steps = 0;
  while (_accumulator + 1e-9 >= step && steps < _config.max_physics_steps) {
    _tree.physics_step(step);
    _accumulator -= step;
    ++steps;
  }
  if (steps == _config.max_physics_steps) _accumulator = std::min(_accumulator, step);

  _tree.process_frame(dt);
  Trace::set_time(_tree.time());
  if (_draw) _draw();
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
