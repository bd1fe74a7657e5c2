// Node: ownership of children, groups, metadata, lifecycle notifications and owned sequences.
#include "engine/core/node.h"

#include <algorithm>
#include <cassert>

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"

namespace engine {

// Keeps the ownership tree and its link to a SceneTree in step. Attaching a child to a node inside
// a tree runs an enter pass, parents first, then a ready pass, children first; detaching runs an
// exit pass, children first. Group changes are reported only while the node is in a tree, whereas
// new tweens and queued deletion fall back to SceneTree::current(). Tasks and tweens are owned by
// the node and end with it.
Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() {
  // Children go first so that their destructors still see a whole parent.
  _children.clear();
  _tasks.clear();
  _tweens.clear();
  // _lifetime is a member and outlives this body, so a Handle to the node still resolves during
  // this call, although the derived part is already gone.
  if (SceneTree* t = SceneTree::current()) t->_node_destroyed(this);
}

Node* Node::add_child(std::unique_ptr<Node> child) {
  assert(child && !child->_parent);
  Node* raw = child.get();
  raw->_parent = this;
  _children.push_back(std::move(child));
  if (_tree) {
    // The whole subtree enters before the first _ready, so a _ready hook can rely on every node
    // below it being in the tree.
    raw->_propagate_enter(_tree);
    raw->_propagate_ready();
  }
  return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
  auto it = std::find_if(_children.begin(), _children.end(),
                         [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
  if (it == _children.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  _children.erase(it);
  // The exit pass runs while _parent is still set, so _exit_tree can look upward, but
  // index_in_parent() already gives -1.
  if (owned->_tree) owned->_propagate_exit();
  owned->_parent = nullptr;
  return owned;
}

void Node::move_child(Node* child, size_t index) {
  int from = child->index_in_parent();
  if (from < 0 || child->_parent != this) return;
  std::unique_ptr<Node> owned = std::move(_children[static_cast<size_t>(from)]);
  if (_tree) _tree->_node_reshaped();
  _children.erase(_children.begin() + from);
  // The index counts after the removal: moving A in [A, B, C] to 1 gives [B, A, C], and a larger
  // index means the end.
  index = std::min(index, _children.size());
  _children.insert(_children.begin() + static_cast<long>(index), std::move(owned));
}

void Node::set_process_mode(ProcessMode mode) {
  if (mode != _process_mode && _tree) _tree->_node_reshaped();
  _process_mode = mode;
}

Node* Node::child(size_t index) const {
  return index < _children.size() ? _children[index].get() : nullptr;
}

int Node::index_in_parent() const {
  if (!_parent) return -1;
  const auto& sib = _parent->_children;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return -1;
}

Node* Node::find_child(std::string_view name) const {
  for (const auto& c : _children)
    if (c->_name == name) return c.get();
  return nullptr;
}

Node* Node::get_node(std::string_view path) const {
  const Node* cur = this;
  // Empty and "." parts stay on the same node, so an empty path returns this node and a leading
  // slash changes nothing. Going ".." above the top gives null and ends the walk.
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (part == "..") {
      cur = cur->_parent;
    } else if (!part.empty() && part != ".") {
      cur = cur->find_child(part);
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(cur);
}

bool Node::is_descendant_of(const Node* other) const {
  for (const Node* n = this; n; n = n->_parent)
    if (n == other) return true;
  return false;
}

void Node::queue_free() {
  if (_queued_free) return;
  _queued_free = true;
  if (SceneTree* t = _tree ? _tree : SceneTree::current()) t->_queue_free(this);
}

void Node::add_to_group(const std::string& group) {
  if (is_in_group(group)) return;
  _groups.push_back(group);
  if (_tree) _tree->_group_added(this, group);
}

void Node::remove_from_group(const std::string& group) {
  auto it = std::find(_groups.begin(), _groups.end(), group);
  if (it == _groups.end()) return;
  _groups.erase(it);
  if (_tree) _tree->_group_removed(this, group);
}

bool Node::is_in_group(std::string_view group) const {
  return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

const std::any* Node::get_meta(const std::string& key) const {
  auto it = _meta.find(key);
  return it == _meta.end() ? nullptr : &it->second;
}

bool Node::can_process() const {
  if (!_tree) return false;
  // The nearest mode other than INHERIT decides, so an ALWAYS node under a PAUSABLE parent keeps
  // running during a pause.
  for (const Node* n = this; n; n = n->_parent) {
    if (n->_process_mode == ProcessMode::ALWAYS) return true;
    if (n->_process_mode == ProcessMode::PAUSABLE) return !_tree->is_paused();
  }
  return !_tree->is_paused();
}

void Node::start(Task task) {
  if (task.done()) return;
  Task::Handle h = task.handle();
  // The owner must be set before resume(), which runs the body up to its first wait.
  h.promise().owner = this;
  _tasks.push_back(std::move(task));
  h.resume();
  if (h.done()) _reap_tasks();
}

size_t Node::running_tasks() const {
  size_t n = 0;
  for (const auto& t : _tasks)
    if (!t.done()) ++n;
  return n;
}

Tween* Node::create_tween() {
  _tweens.push_back(std::make_unique<Tween>(this));
  Tween* t = _tweens.back().get();
  if (SceneTree* tr = _tree ? _tree : SceneTree::current()) tr->_register_tween(t);
  return t;
}

void Node::_reap_tasks() {
  std::erase_if(_tasks, [](const Task& t) { return t.done(); });
}

void Node::_reap_tweens() {
  std::erase_if(_tweens, [](const std::unique_ptr<Tween>& t) { return !t->is_running(); });
}

void Node::_propagate_enter(SceneTree* tree) {
  _tree = tree;
  tree->_node_entered(this);
  _enter_tree();
  for (size_t i = 0; i < _children.size(); ++i) _children[i]->_propagate_enter(tree);
}

void Node::_propagate_ready() {
  for (size_t i = 0; i < _children.size(); ++i) _children[i]->_propagate_ready();
  // Leaving the tree does not clear the flag, so a node added again gets _enter_tree but no second
  // _ready.
  if (!_ready_done && _tree) {
    _ready_done = true;
    _ready();
  }
}

void Node::_propagate_exit() {
  for (size_t i = _children.size(); i-- > 0;) _children[i]->_propagate_exit();
  // _exit_tree still sees the tree; tree_exited fires once it is null.
  _exit_tree();
  if (_tree) _tree->_node_exited(this);
  _tree = nullptr;
  tree_exited.emit();
}

}  // namespace engine
