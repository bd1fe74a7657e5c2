// Tween: stepping through sequential and parallel tweeners, loops and easing curves.
#include "engine/core/tween.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Spends each frame's dt on the tweeners of the current step, which turn elapsed time into a
// progress of 0 to 1 and apply it. Tweener::step answers through its sign: negative means still
// busy, zero or more means done with that much time unused. Once a whole step is done, its unused
// time flows into the next one within the same advance call. Easing curves exist only in their
// ease-in form; the other ends are mirrored from it.
double ease_in(Trans trans, double t) {
  switch (trans) {
    case Trans::LINEAR: return t;
    case Trans::SINE: return 1.0 - std::cos(t * PI / 2.0);
    case Trans::QUAD: return t * t;
    case Trans::CUBIC: return t * t * t;
    case Trans::BACK: {
      constexpr double s = 1.70158;
      // Goes below 0 before it reaches 1: t = 0.5 gives about -0.088, so eased values can leave
      // the 0..1 range.
      return t * t * ((s + 1.0) * t - s);
    }
  }
  return t;
}
}  // namespace

double ease_value(Trans trans, Ease ease, double t) {
  t = std::clamp(t, 0.0, 1.0);
  if (trans == Trans::LINEAR) return t;
  switch (ease) {
    case Ease::IN: return ease_in(trans, t);
    case Ease::OUT: return 1.0 - ease_in(trans, 1.0 - t);
    case Ease::IN_OUT:
      // Two half-size curves that meet at 0.5. QUAD at t = 0.75 gives 1 - 0.25 / 2 = 0.875.
      return t < 0.5 ? ease_in(trans, 2.0 * t) / 2.0 : 1.0 - ease_in(trans, 2.0 - 2.0 * t) / 2.0;
  }
  return t;
}

double Tweener::step(double dt) {
  _elapsed += dt;
  double t = _elapsed - _delay;
  if (t < 0.0) return -1.0;
  if (!_started) {
    _started = true;
    start();
  }
  if (t >= _duration - 1e-9) {  // summed frame steps fall a hair short of round numbers
    apply(1.0);
    // The tolerance can let t end just under _duration, and a negative result would read as still
    // busy.
    return std::max(0.0, t - _duration);
  }
  apply(_duration > 0.0 ? t / _duration : 1.0);
  return -1.0;
}

namespace {
class CallbackTweener : public Tweener {
 public:
  explicit CallbackTweener(std::function<void()> fn) : _fn(std::move(fn)) {}

 protected:
  void apply(double) override {
    if (_fn) _fn();
  }

 private:
  std::function<void()> _fn;
};

class IntervalTweener : public Tweener {
 public:
  explicit IntervalTweener(double seconds) { _duration = seconds; }

 protected:
  void apply(double) override {}
};
}  // namespace

Tweener& Tween::_append(std::unique_ptr<Tweener> t) {
  t->set_trans(_trans).set_ease(_ease);
  Tweener& ref = *t;
  // With no step to join yet, parallel() has no effect and the tweener opens the first step.
  if (_next_parallel && !_steps.empty()) {
    _steps.back().push_back(std::move(t));
  } else {
    _steps.emplace_back();
    _steps.back().push_back(std::move(t));
  }
  _next_parallel = false;
  return ref;
}

Tweener& Tween::tween_callback(std::function<void()> fn) {
  return _append(std::make_unique<CallbackTweener>(std::move(fn)));
}

Tweener& Tween::tween_interval(double seconds) {
  return _append(std::make_unique<IntervalTweener>(seconds));
}

void Tween::advance(double dt) {
  if (!is_running()) return;
  if (_steps.empty()) {
    _finished = true;
    finished.emit();
    return;
  }
  // Applying a value runs outside code that may destroy this tween, so the token is tested before
  // the member _dead is read.
  auto self = _lifetime.watch();
  bool loop_took_time = dt > 0.0;
  while (!_dead && !_finished) {
    auto& step = _steps[_current];
    double leftover = -1.0;
    bool all_done = true;
    for (auto& tw : step) {
      double r = tw->step(dt);
      if (self.expired() || _dead) return;
      if (r < 0.0) {
        all_done = false;
      } else {
        // The smallest leftover belongs to the tweener that ended last: 0.4 and 0.1 pass 0.1 on.
        leftover = leftover < 0.0 ? r : std::min(leftover, r);
      }
    }
    if (!all_done) return;
    dt = std::max(0.0, leftover);
    ++_current;
    if (_current < _steps.size()) continue;
    ++_loops_done;
    if (_loops != 0 && _loops_done >= _loops) {
      _finished = true;
      finished.emit();
      return;
    }
    // Start the next loop; a loop that used no time ends the frame to avoid spinning.
    _current = 0;
    for (auto& s : _steps)
      for (auto& tw : s) tw->reset();
    if (!loop_took_time && dt <= 0.0) return;
    loop_took_time = dt > 0.0;
  }
}

}  // namespace engine
