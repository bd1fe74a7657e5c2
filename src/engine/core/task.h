// Sequences of waits written as C++20 coroutines. A Task is owned by a Node (Node::start); when the
// node is freed its tasks are destroyed and their pending waits lapse without ever resuming.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace engine {

class Node;

/// How a delay counts time: stopped while the game is paused, or running on.
enum class DelayMode { PAUSABLE, ALWAYS };

/// The return type of a coroutine sequence: `Task run() { co_await wait(1.0); ... }`.
class Task {
 public:
  struct promise_type {
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    std::shared_ptr<int> alive = std::make_shared<int>(0);  // expires with the frame
    Node* owner = nullptr;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : _h(h) {}
  Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      _destroy();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { _destroy(); }

  /// Whether the sequence has run to its end (or holds no coroutine).
  bool done() const { return !_h || _h.done(); }
  /// The coroutine handle (for the owner and the scheduler).
  Handle handle() const { return _h; }

 private:
  void _destroy() {
    if (_h) _h.destroy();
    _h = {};
  }
  Handle _h;
};

/// Awaitable: resumes after `seconds` of the frame clock (see DelayMode).
struct WaitAwaiter {
  double seconds;
  DelayMode mode;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

/// Awaitable: resumes at the next frame (after the nodes' per-frame updates).
struct NextFrameAwaiter {
  bool physics;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits `seconds`; by default the wait stops while the game is paused.
inline WaitAwaiter wait(double seconds, DelayMode mode = DelayMode::PAUSABLE) { return {seconds, mode}; }
/// Waits until the next frame.
inline NextFrameAwaiter next_frame() { return {false}; }
/// Waits until the end of the next physics step.
inline NextFrameAwaiter next_physics_step() { return {true}; }

}  // namespace engine
