// The scene tree: the root node, the pause flag, groups, the frame and physics-step passes,
// delays, tweens, deferred changes, end-of-frame removal and the input pipeline.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/node.h"
#include "engine/core/task.h"

namespace engine {

struct InputEvent;

/// The one tree of a running program (tests may make their own; the newest one is current).
class SceneTree {
 public:
  SceneTree();
  ~SceneTree();
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  /// The tree that coroutine waits and services use.
  static SceneTree* current();

  /// The root node (always present, never freed before the tree).
  Node* root() const { return _root.get(); }

  /// Pauses or resumes the game: pausable nodes, delays and tweens stop while paused.
  void set_paused(bool paused) {
    if (paused != _paused) ++_shape;
    _paused = paused;
  }
  /// Whether the game is paused.
  bool is_paused() const { return _paused; }

  /// Seconds of frame time since the tree started (pauses included).
  double time() const { return _time; }
  /// Seconds of frame time that passed while not paused.
  double unpaused_time() const { return _unpaused_time; }
  /// Number of frames processed so far.
  uint64_t frame() const { return _frame; }
  /// Number of physics steps run so far.
  uint64_t physics_steps() const { return _physics_steps; }
  /// Whether a physics step is running now.
  bool in_physics_step() const { return _in_physics; }

  /// One frame: nodes' _process, delays, tweens, then deferred calls and removals.
  void process_frame(double dt);
  /// One fixed step: nodes' _physics_process, the physics steppers, then deferred calls.
  void physics_step(double dt);

  /// Adds a function run after the nodes' fixed-step updates of every step (the physics world).
  void add_physics_stepper(std::function<void(double)> stepper);
  /// Runs `fn` at the end of the current physics step, or at the end of the frame outside one.
  void call_deferred(std::function<void()> fn);
  /// As call_deferred, skipped if `owner` has been freed by then.
  template <class T>
  void call_deferred(const T* owner, std::function<void()> fn) {
    _deferred.push_back({std::move(fn), owner->lifetime().watch(), true});
  }

  /// Calls `fn` after `seconds` (skipped if `owner` is freed first); PAUSABLE stops while paused.
  template <class T>
  void create_delay(double seconds, DelayMode mode, const T* owner, std::function<void()> fn) {
    _add_delay(seconds, mode, std::move(fn), owner->lifetime().watch(), {});
  }

  /// The first node of a group (in joining order), or null.
  Node* first_in_group(const std::string& group) const;
  /// All nodes of a group, in joining order.
  std::vector<Node*> nodes_in_group(const std::string& group) const;

  /// Hands an input event through the stages: early handlers, the widgets, then the nodes.
  void dispatch_input(InputEvent& event);
  /// Adds a stage-one handler (services that consume early, such as Alt+Enter); true consumes.
  void add_early_input_handler(std::function<bool(InputEvent&)> handler);
  /// Sets the widget stage; it returns true when a widget consumed the event.
  void set_gui_input_handler(std::function<bool(InputEvent&)> handler);

  /// Asks the main loop to end after this frame.
  void quit(int exit_code = 0) {
    _quit = true;
    _exit_code = exit_code;
  }
  /// Whether quit was asked for.
  bool quit_requested() const { return _quit; }
  /// The exit code given to quit.
  int exit_code() const { return _exit_code; }

  /// Liveness token of the tree itself.
  const Lifetime& lifetime() const { return _lifetime; }

  // Scheduler entry points for the coroutine awaiters and nodes (not for game code).
  void _schedule_wait(double seconds, DelayMode mode, Task::Handle h);
  void _schedule_next(bool physics, Task::Handle h);
  void _register_tween(Tween* tween);
  void _node_entered(Node* node);
  void _node_exited(Node* node);
  void _node_destroyed(const Node* node);
  // A node's place among its siblings or its processing mode changed (see `_shape`).
  void _node_reshaped() { ++_shape; }
  void _group_added(Node* node, const std::string& group);
  void _group_removed(Node* node, const std::string& group);
  void _queue_free(Node* node);

 private:
  struct Delay {
    std::function<void()> fn;
    std::weak_ptr<const int> owner;
    Task::Handle task;
    std::weak_ptr<const int> task_alive;
  };
  struct Deferred {
    std::function<void()> fn;
    std::weak_ptr<const int> owner;
    bool has_owner;
  };
  struct Walked {
    Node* node;
    bool can;
  };

  void _add_delay(double seconds, DelayMode mode, std::function<void()> fn,
                  std::weak_ptr<const int> owner, Task::Handle task);
  void _fire_delays(std::multimap<std::pair<double, uint64_t>, Delay>& delays, double clock);
  void _run_delay(Delay& d);
  void _collect(Node* node, bool parent_pausable, std::vector<Walked>& out);
  bool _still_valid(Node* node) const;
  void _walk(bool physics, double dt);
  void _process_tweens(double dt);
  void _flush_deferred();
  void _flush_free();
  bool _deliver_unhandled(Node* node, InputEvent& event);

  std::unique_ptr<Node> _root;
  bool _paused = false;
  double _time = 0.0;
  double _unpaused_time = 0.0;
  uint64_t _frame = 0;
  uint64_t _physics_steps = 0;
  bool _in_physics = false;
  bool _quit = false;
  int _exit_code = 0;
  uint64_t _seq = 0;
  std::multimap<std::pair<double, uint64_t>, Delay> _pausable_delays;
  std::multimap<std::pair<double, uint64_t>, Delay> _always_delays;
  std::vector<std::pair<Task::Handle, std::weak_ptr<const int>>> _next_frame, _next_physics;
  std::vector<std::function<void(double)>> _physics_steppers;
  std::vector<Deferred> _deferred;
  std::vector<Handle<Node>> _free_queue;
  std::vector<std::pair<Tween*, std::weak_ptr<const int>>> _tweens;
  std::unordered_map<std::string, std::vector<Node*>> _groups;
  std::vector<std::function<bool(InputEvent&)>> _early_input;
  std::function<bool(InputEvent&)> _gui_input;
  // The last walk's nodes in order, kept for the next walk while nothing that decides the list
  // changed: nodes entering, leaving or moving among their siblings, processing modes, the pause.
  // Collected afresh, it is a pointer chase through every node of the tree, twice a frame.
  std::vector<Walked> _walk_list;
  uint64_t _shape = 0;       // counts those changes
  uint64_t _walk_shape = 0;  // the count `_walk_list` was collected at
  std::vector<const Node*> _destroyed_in_walk;
  bool _walking = false;
  SceneTree* _previous_current = nullptr;
  Lifetime _lifetime;
};

}  // namespace engine
