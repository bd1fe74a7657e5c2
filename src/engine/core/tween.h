// Property animations owned by a node: steps run one after another, tweeners added with
// parallel() run together, callbacks and pauses are steps too, and the whole can loop.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"

namespace engine {

class Node;

/// The shape of an easing curve.
enum class Trans { LINEAR, SINE, QUAD, CUBIC, BACK };
/// Which end of the curve the easing applies to.
enum class Ease { IN, OUT, IN_OUT };

/// Maps progress t (0..1) through an easing curve.
double ease_value(Trans trans, Ease ease, double t);

/// One animated value, callback or pause inside a Tween.
class Tweener {
 public:
  virtual ~Tweener() = default;
  /// Uses this easing curve for the tweener.
  Tweener& set_trans(Trans t) { _trans = t; return *this; }
  /// Uses this easing end for the tweener.
  Tweener& set_ease(Ease e) { _ease = e; return *this; }
  /// Waits this long before the tweener starts.
  Tweener& set_delay(double d) { _delay = d; return *this; }

  // Used by Tween.
  virtual void start() {}
  /// Advances by dt; returns the time left over after finishing, or a negative number.
  double step(double dt);
  void reset() { _elapsed = 0.0; _started = false; }

 protected:
  virtual void apply(double progress) = 0;
  double _duration = 0.0;
  double _delay = 0.0;
  double _elapsed = 0.0;
  bool _started = false;
  Trans _trans = Trans::LINEAR;
  Ease _ease = Ease::IN_OUT;
};

/// A sequence of animation steps owned by a node (create it with Node::create_tween).
class Tween {
 public:
  explicit Tween(Node* owner) : _owner(owner) {}

  /// Animates a value from what `get` returns when the step starts to `to`, over `duration`.
  template <class T>
  Tweener& tween_property(std::function<T()> get, std::function<void(const T&)> set, T to,
                          double duration);
  /// Animates by calling `set` with values from `from` to `to` over `duration`.
  template <class T>
  Tweener& tween_method(std::function<void(const T&)> set, T from, T to, double duration);
  /// Calls `fn` as a step.
  Tweener& tween_callback(std::function<void()> fn);
  /// Waits as a step.
  Tweener& tween_interval(double seconds);
  /// The next tweener runs together with the previous one.
  Tween& parallel() { _next_parallel = true; return *this; }
  /// Repeats the whole sequence `loops` times; 0 repeats without end.
  Tween& set_loops(int loops = 0) { _loops = loops; return *this; }
  /// Default easing for tweeners added after this call.
  Tween& set_trans(Trans t) { _trans = t; return *this; }
  /// Default easing end for tweeners added after this call.
  Tween& set_ease(Ease e) { _ease = e; return *this; }
  /// Stops the tween for good (it is dropped at the end of the frame).
  void kill() { _dead = true; }
  /// Whether the tween still has steps to run.
  bool is_running() const { return !_dead && !_finished; }
  /// The owning node.
  Node* owner() const { return _owner; }

  /// Emitted once when the last step (of the last loop) has finished.
  Signal<> finished;

  /// Advances the tween by dt seconds (called by the tree).
  void advance(double dt);
  /// Liveness token for Handles.
  const Lifetime& lifetime() const { return _lifetime; }

 private:
  Tweener& _append(std::unique_ptr<Tweener> t);

  Node* _owner;
  std::vector<std::vector<std::unique_ptr<Tweener>>> _steps;
  size_t _current = 0;
  int _loops = 1;
  int _loops_done = 0;
  bool _next_parallel = false;
  bool _dead = false;
  bool _finished = false;
  Trans _trans = Trans::LINEAR;
  Ease _ease = Ease::IN_OUT;
  Lifetime _lifetime;
};

// Tweener kinds.
template <class T>
class ValueTweener : public Tweener {
 public:
  ValueTweener(std::function<T()> get, std::function<void(const T&)> set, T from, T to,
               double duration, bool capture)
      : _get(std::move(get)), _set(std::move(set)), _from(from), _to(to), _capture(capture) {
    _duration = duration;
  }
  void start() override {
    if (_capture && _get) _from = _get();
  }

 protected:
  void apply(double p) override { _set(lerp(_from, _to, ease_value(_trans, _ease, p))); }

 private:
  std::function<T()> _get;
  std::function<void(const T&)> _set;
  T _from, _to;
  bool _capture;
};

template <class T>
Tweener& Tween::tween_property(std::function<T()> get, std::function<void(const T&)> set, T to,
                               double duration) {
  T from = get();
  return _append(std::make_unique<ValueTweener<T>>(std::move(get), std::move(set), from, to,
                                                   duration, true));
}

template <class T>
Tweener& Tween::tween_method(std::function<void(const T&)> set, T from, T to, double duration) {
  return _append(
      std::make_unique<ValueTweener<T>>(nullptr, std::move(set), from, to, duration, false));
}

}  // namespace engine
