// The scene-graph node: ordered named children it owns, groups, metadata, processing modes,
// lifecycle notifications, owned coroutine sequences and property animations.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"

namespace engine {

class DrawNode;
class Node2D;
class SceneTree;
class ScreenLayer;
class Tween;
struct InputEvent;

/// Whether a node runs while the game is paused.
enum class ProcessMode { INHERIT, PAUSABLE, ALWAYS };

/// A node of the scene tree. A node owns its children; everything else refers to it by Handle.
class Node {
 public:
  explicit Node(std::string name = "Node");
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  /// The node's name, unique among its siblings only by convention.
  const std::string& name() const { return _name; }
  /// Renames the node.
  void set_name(std::string name) { _name = std::move(name); }

  /// The parent node, or null.
  Node* parent() const { return _parent; }
  /// The tree the node is in, or null when it is not inside a tree.
  SceneTree* tree() const { return _tree; }
  /// Whether the node is inside a scene tree.
  bool is_inside_tree() const { return _tree != nullptr; }

  /// Takes ownership of a child and appends it; returns the child.
  Node* add_child(std::unique_ptr<Node> child);
  /// Typed convenience: adds and returns the child as its own type.
  template <class T>
  T* add(std::unique_ptr<T> child) {
    T* raw = child.get();
    add_child(std::move(child));
    return raw;
  }
  /// Detaches a child and hands back ownership (null if it is not a child).
  std::unique_ptr<Node> remove_child(Node* child);
  /// Moves a child to a new index among its siblings.
  void move_child(Node* child, size_t index);
  /// The children in order.
  const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
  /// Number of children.
  size_t child_count() const { return _children.size(); }
  /// The child at an index (null when out of range).
  Node* child(size_t index) const;
  /// Index of this node among its parent's children (-1 without parent).
  int index_in_parent() const;
  /// The first child with this name, or null.
  Node* find_child(std::string_view name) const;
  /// A descendant by a relative path of names separated by "/" ("NameBox/Name"), or null.
  Node* get_node(std::string_view path) const;
  /// Typed get_node (null when missing or of another type).
  template <class T>
  T* get_node_as(std::string_view path) const {
    return dynamic_cast<T*>(get_node(path));
  }
  /// Whether `other` is this node or one of its ancestors.
  bool is_descendant_of(const Node* other) const;

  /// This node as one of the kinds the renderer walks by (null when it is not one): a virtual
  /// call where a dynamic_cast would compare type names, for every node of every frame.
  virtual Node2D* as_node_2d() { return nullptr; }
  virtual const Node2D* as_node_2d() const { return nullptr; }
  virtual DrawNode* as_draw_node() { return nullptr; }
  virtual ScreenLayer* as_screen_layer() { return nullptr; }
  virtual const ScreenLayer* as_screen_layer() const { return nullptr; }

  /// Frees the node (and its subtree) at the end of the current frame.
  void queue_free();
  /// Whether queue_free has been called.
  bool is_queued_for_deletion() const { return _queued_free; }

  /// Joins a group (no effect when already a member).
  void add_to_group(const std::string& group);
  /// Leaves a group.
  void remove_from_group(const std::string& group);
  /// Whether the node is in a group.
  bool is_in_group(std::string_view group) const;
  /// The groups of the node.
  const std::vector<std::string>& groups() const { return _groups; }

  /// Sets a metadata entry.
  void set_meta(const std::string& key, std::any value) { _meta[key] = std::move(value); }
  /// Whether a metadata entry exists.
  bool has_meta(const std::string& key) const { return _meta.count(key) != 0; }
  /// Removes a metadata entry.
  void remove_meta(const std::string& key) { _meta.erase(key); }
  /// A metadata entry, or null when it is missing.
  const std::any* get_meta(const std::string& key) const;
  /// A metadata entry of type T, or the fallback when missing or of another type.
  template <class T>
  T meta_or(const std::string& key, T fallback) const {
    const std::any* v = get_meta(key);
    if (!v) return fallback;
    if (const T* t = std::any_cast<T>(v)) return *t;
    return fallback;
  }
  /// Pointer to a metadata entry of type T (mutable), or null.
  template <class T>
  T* meta_ptr(const std::string& key) {
    auto it = _meta.find(key);
    return it == _meta.end() ? nullptr : std::any_cast<T>(&it->second);
  }

  /// The processing mode (INHERIT takes the parent's; the root counts as PAUSABLE).
  ProcessMode process_mode() const { return _process_mode; }
  /// Sets the processing mode.
  void set_process_mode(ProcessMode mode);
  /// Whether the node runs now, given the tree's pause flag and the inherited mode.
  bool can_process() const;
  /// Turns the per-frame update on or off (on by default).
  void set_process(bool on) { _process_on = on; }
  /// Turns the fixed-step update on or off (on by default).
  void set_physics_process(bool on) { _physics_on = on; }
  bool is_processing() const { return _process_on; }
  bool is_physics_processing() const { return _physics_on; }

  /// Starts a coroutine sequence owned by this node; it runs at once up to its first wait.
  void start(Task task);
  /// Number of sequences that have not finished.
  size_t running_tasks() const;
  /// Creates a property animation owned by this node (it starts at the next frame).
  Tween* create_tween();

  /// Emitted right after the node (and its subtree) left the tree.
  Signal<> tree_exited;

  /// The node's liveness token (Handles and signal connections watch it).
  const Lifetime& lifetime() const { return _lifetime; }

  /// Per-frame update; dt in seconds.
  virtual void _process(double dt) { (void)dt; }
  /// Fixed-step update; dt in seconds.
  virtual void _physics_process(double dt) { (void)dt; }
  /// Called when the node enters a tree (parents before children).
  virtual void _enter_tree() {}
  /// Called once, after the node and all its children entered the tree (children first).
  virtual void _ready() {}
  /// Called when the node leaves the tree (children before parents).
  virtual void _exit_tree() {}
  /// Input that no widget consumed; call event.accept() to stop it here.
  virtual void _unhandled_input(InputEvent& event) { (void)event; }

 private:
  friend class SceneTree;
  void _propagate_enter(SceneTree* tree);
  void _propagate_ready();
  void _propagate_exit();
  void _reap_tasks();
  void _reap_tweens();

  std::string _name;
  Node* _parent = nullptr;
  SceneTree* _tree = nullptr;
  std::vector<std::unique_ptr<Node>> _children;
  std::vector<std::string> _groups;
  std::unordered_map<std::string, std::any> _meta;
  ProcessMode _process_mode = ProcessMode::INHERIT;
  bool _process_on = true;
  bool _physics_on = true;
  bool _ready_done = false;
  bool _queued_free = false;
  std::vector<Task> _tasks;
  std::vector<std::unique_ptr<Tween>> _tweens;
  Lifetime _lifetime;
};

}  // namespace engine
