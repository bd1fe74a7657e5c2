// SceneTree: the frame and fixed-step passes, delays, deferred work, removal and input stages.
#include "engine/core/scene_tree.h"

#include <algorithm>

#include "engine/core/tween.h"
#include "engine/input/input_event.h"

namespace engine {

namespace {
// Drives one tree of nodes through frames, fixed steps and input events. A walk reads a snapshot
// of bare node pointers; _shape tells when a kept snapshot is stale, and _destroyed_in_walk names
// nodes freed while one is being read. Delays, tweens, deferred calls, suspended coroutines and
// queued removals wait in containers of their own, which process_frame and physics_step drain in a
// set order after the walk. Liveness tokens let waiting work lapse once its owner or coroutine is
// gone.
SceneTree* g_current = nullptr;
constexpr double TIME_EPSILON = 1e-9;  // absorbs the rounding of summed frame steps
}  // namespace

SceneTree::SceneTree() {
  // The earlier tree is remembered and made current again by the destructor, so nested trees must
  // be destroyed in reverse order of creation.
  _previous_current = g_current;
  g_current = this;
  _root = std::make_unique<Node>("root");
  _root->_propagate_enter(this);
  _root->_propagate_ready();
}

SceneTree::~SceneTree() {
  // Children leave the tree properly so their exit handlers run while the tree still exists.
  while (_root->child_count() > 0) {
    Node* last = _root->child(_root->child_count() - 1);
    // The returned owning pointer is dropped at once, which destroys the child here; the loop then
    // takes the new last child.
    _root->remove_child(last);
  }
  _pausable_delays.clear();
  _always_delays.clear();
  _root.reset();
  g_current = _previous_current;
}

SceneTree* SceneTree::current() { return g_current; }

void SceneTree::process_frame(double dt) {
  ++_frame;
  _time += dt;
  if (!_paused) _unpaused_time += dt;

  _walk(false, dt);

  // The list is moved out first, so a coroutine that waits for the next frame again joins a fresh
  // list and resumes once per frame.
  auto next = std::move(_next_frame);
  _next_frame.clear();
  for (auto& [h, alive] : next) {
    if (alive.expired()) continue;
    Node* owner = h.promise().owner;
    h.resume();
    // A finished coroutine stays suspended at its final point, so done() can still be read until
    // the owner reaps it.
    if (h.done() && owner) owner->_reap_tasks();
  }

  _fire_delays(_always_delays, _time);
  if (!_paused) _fire_delays(_pausable_delays, _unpaused_time);
  _process_tweens(dt);
  // Deferred calls run before removals, so nodes queued for freeing this frame still exist for
  // them.
  _flush_deferred();
  _flush_free();
}

void SceneTree::physics_step(double dt) {
  ++_physics_steps;
  _in_physics = true;
  _walk(true, dt);
  for (auto& stepper : _physics_steppers) stepper(dt);
  _in_physics = false;
  // The physics flag is already down here, so deferred calls see in_physics_step() as false.
  // Coroutines waiting for the step resume after them.
  _flush_deferred();

  auto next = std::move(_next_physics);
  _next_physics.clear();
  for (auto& [h, alive] : next) {
    if (alive.expired()) continue;
    Node* owner = h.promise().owner;
    h.resume();
    if (h.done() && owner) owner->_reap_tasks();
  }
}

void SceneTree::add_physics_stepper(std::function<void(double)> stepper) {
  _physics_steppers.push_back(std::move(stepper));
}

void SceneTree::call_deferred(std::function<void()> fn) {
  // has_owner is false because an empty weak pointer also reads as expired, and the flush would
  // otherwise skip the call.
  _deferred.push_back({std::move(fn), {}, false});
}

// Lists parents before children and passes the pause behaviour down. While paused, an ALWAYS node
// under the root can run and so can its children, except a PAUSABLE child, which turns pausing
// back on for its own branch.
void SceneTree::_collect(Node* node, bool parent_pausable, std::vector<Walked>& out) {
  bool pausable = parent_pausable;
  if (node->_process_mode == ProcessMode::ALWAYS) pausable = false;
  if (node->_process_mode == ProcessMode::PAUSABLE) pausable = true;
  out.push_back({node, !(pausable && _paused)});
  for (auto& c : node->_children) _collect(c.get(), pausable, out);
}

bool SceneTree::_still_valid(Node* node) const {
  // The address is looked up before the node is touched, because a destroyed node must not be
  // dereferenced. A node that lives but has left the tree fails the second test.
  if (!_destroyed_in_walk.empty() &&
      std::find(_destroyed_in_walk.begin(), _destroyed_in_walk.end(), node) !=
          _destroyed_in_walk.end())
    return false;
  return node->_tree == this;
}

void SceneTree::_walk(bool physics, double dt) {
  // A snapshot keeps the pass stable while nodes add or remove others during their updates.
  std::vector<Walked> list;
  // Swapping takes the kept list without copying and leaves the member empty, so a nested walk
  // collects its own list instead of disturbing this one.
  list.swap(_walk_list);  // empty in a walk started from inside another
  uint64_t shape = _walk_shape;
  if (list.empty() || shape != _shape) {
    list.clear();
    _collect(_root.get(), true, list);
    shape = _shape;
  }
  bool outer = _walking;
  _walking = true;
  for (auto& w : list) {
    if (!w.can) continue;
    if (!_still_valid(w.node)) continue;
    if (physics) {
      if (w.node->_physics_on) w.node->_physics_process(dt);
    } else {
      if (w.node->_process_on) w.node->_process(dt);
    }
  }
  _walking = outer;
  // Only the outermost walk clears the record; a nested one would otherwise erase entries the
  // outer list still needs.
  if (!_walking) _destroyed_in_walk.clear();
  list.swap(_walk_list);
  // This is the count at collection time, not the present one, so a change made during the walk
  // forces a fresh list next time.
  _walk_shape = shape;
}

void SceneTree::_add_delay(double seconds, DelayMode mode, std::function<void()> fn,
                           std::weak_ptr<const int> owner, Task::Handle task) {
  auto& delays = mode == DelayMode::ALWAYS ? _always_delays : _pausable_delays;
  double clock = mode == DelayMode::ALWAYS ? _time : _unpaused_time;
  Delay d{std::move(fn), std::move(owner), task, {}};
  if (task) d.task_alive = task.promise().alive;
  // The key is due time, then sequence number, so delays due together fire in creation order. At
  // clock 2.0 a delay of 0.5 is keyed 2.5, and a negative one counts as zero.
  delays.emplace(std::make_pair(clock + std::max(0.0, seconds), ++_seq), std::move(d));
}

void SceneTree::_schedule_wait(double seconds, DelayMode mode, Task::Handle h) {
  _add_delay(seconds, mode, nullptr, {}, h);
}

void SceneTree::_schedule_next(bool physics, Task::Handle h) {
  (physics ? _next_physics : _next_frame).emplace_back(h, h.promise().alive);
}

void SceneTree::_fire_delays(std::multimap<std::pair<double, uint64_t>, Delay>& delays,
                             double clock) {
  // Only delays that existed before this pass fire now; new zero delays wait a frame.
  uint64_t limit = _seq;
  while (!delays.empty()) {
    auto it = delays.begin();
    if (it->first.first > clock + TIME_EPSILON) break;
    if (it->first.second > limit) {
      // A delay made during this pass: keep it for the next frame, look further.
      auto jt = std::find_if(delays.begin(), delays.end(), [&](const auto& e) {
        return e.first.first <= clock + TIME_EPSILON && e.first.second <= limit;
      });
      if (jt == delays.end()) break;
      it = jt;
    }
    // The entry leaves the map before it runs, so its callback can add delays freely.
    Delay d = std::move(it->second);
    delays.erase(it);
    _run_delay(d);
  }
}

void SceneTree::_run_delay(Delay& d) {
  if (d.task) {
    // Resuming a destroyed coroutine would touch a freed frame, so its token is checked before the
    // handle is used.
    if (d.task_alive.expired()) return;
    Node* owner = d.task.promise().owner;
    d.task.resume();
    if (d.task.done() && owner) owner->_reap_tasks();
    return;
  }
  if (d.owner.expired()) return;
  if (d.fn) d.fn();
}

void SceneTree::_register_tween(Tween* tween) {
  _tweens.emplace_back(tween, tween->lifetime().watch());
}

void SceneTree::_process_tweens(double dt) {
  // Tweens registered while others advance lie beyond this count and start next frame. The entry
  // below is copied because registering may reallocate the vector.
  size_t n = _tweens.size();
  for (size_t i = 0; i < n; ++i) {
    auto [tw, alive] = _tweens[i];
    if (alive.expired() || !tw->is_running()) continue;
    Node* owner = tw->owner();
    if (!owner || !owner->can_process()) continue;
    tw->advance(dt);
  }
  // Drop finished tweens and let their owners release them.
  std::vector<Node*> owners;
  std::erase_if(_tweens, [&](const auto& e) {
    if (e.second.expired()) return true;
    if (!e.first->is_running()) {
      owners.push_back(e.first->owner());
      return true;
    }
    return false;
  });
  for (Node* o : owners) o->_reap_tweens();
}

void SceneTree::_flush_deferred() {
  // Deferred calls may defer more; those run in the same flush, in order.
  for (size_t i = 0; i < _deferred.size(); ++i) {
    // The entry is moved out and the loop goes by index, because the call may append to the vector
    // and reallocate it.
    Deferred d = std::move(_deferred[i]);
    if (d.has_owner && d.owner.expired()) continue;
    if (d.fn) d.fn();
  }
  _deferred.clear();
}

void SceneTree::_queue_free(Node* node) { _free_queue.emplace_back(node); }

void SceneTree::_flush_free() {
  // Nodes queued while others are being freed go to the emptied queue and wait for the next flush.
  auto queue = std::move(_free_queue);
  _free_queue.clear();
  for (auto& h : queue) {
    Node* n = h.get();
    if (!n || n == _root.get()) continue;
    if (Node* p = n->parent()) {
      std::unique_ptr<Node> owned = p->remove_child(n);
      owned.reset();
    } else {
      delete n;  // an orphan that nobody owns any more (queue_free on a detached node)
    }
  }
}

void SceneTree::_node_entered(Node* node) {
  ++_shape;
  for (const auto& g : node->_groups) _groups[g].push_back(node);
}

void SceneTree::_node_exited(Node* node) {
  ++_shape;
  for (const auto& g : node->_groups) {
    auto it = _groups.find(g);
    if (it != _groups.end()) std::erase(it->second, node);
  }
}

void SceneTree::_node_destroyed(const Node* node) {
  ++_shape;
  // Outside a walk no snapshot is being read, and the raised _shape already keeps the kept list
  // from being reused with this pointer.
  if (_walking) _destroyed_in_walk.push_back(node);
}

void SceneTree::_group_added(Node* node, const std::string& group) {
  _groups[group].push_back(node);
}

void SceneTree::_group_removed(Node* node, const std::string& group) {
  auto it = _groups.find(group);
  if (it != _groups.end()) std::erase(it->second, node);
}

Node* SceneTree::first_in_group(const std::string& group) const {
  auto it = _groups.find(group);
  // A group whose last node left keeps its empty list, so finding the name is not enough.
  if (it == _groups.end() || it->second.empty()) return nullptr;
  return it->second.front();
}

std::vector<Node*> SceneTree::nodes_in_group(const std::string& group) const {
  auto it = _groups.find(group);
  // The caller gets a copy, so nodes may join or leave the group while it loops.
  return it == _groups.end() ? std::vector<Node*>{} : it->second;
}

void SceneTree::add_early_input_handler(std::function<bool(InputEvent&)> handler) {
  _early_input.push_back(std::move(handler));
}

void SceneTree::set_gui_input_handler(std::function<bool(InputEvent&)> handler) {
  _gui_input = std::move(handler);
}

void SceneTree::dispatch_input(InputEvent& event) {
  for (auto& h : _early_input)
    if (h(event) || event.accepted) return;
  if (_gui_input && (_gui_input(event) || event.accepted)) return;
  _deliver_unhandled(_root.get(), event);
}

bool SceneTree::_deliver_unhandled(Node* node, InputEvent& event) {
  // Later children are drawn on top, so they hear the event first.
  std::vector<Walked> list;
  _collect(node, true, list);
  bool outer = _walking;
  _walking = true;
  // Backwards through a parent-first list, children hear the event before their parent. With three
  // entries the indices run 2, 1, 0; an empty list runs none.
  for (size_t i = list.size(); i-- > 0;) {
    if (!list[i].can || !_still_valid(list[i].node)) continue;
    list[i].node->_unhandled_input(event);
    if (event.accepted) break;
  }
  _walking = outer;
  if (!_walking) _destroyed_in_walk.clear();
  return event.accepted;
}

}  // namespace engine
