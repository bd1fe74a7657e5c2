// The node tree: ownership, paths, groups, metadata, lifecycle order, removal and pausing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/node_2d.h"
#include "engine/core/scene_tree.h"

using namespace engine;

namespace {
// Shared by every Probe in this file. Trees of other tests also write to it as they are torn down,
// so a test that checks it clears it first.
std::vector<std::string> g_log;

class Probe : public Node {
 public:
  explicit Probe(std::string name) : Node(std::move(name)) {}
  // name() is still usable here, because the Node part is destroyed only after this body has run.
  ~Probe() override { g_log.push_back("free " + name()); }
  void _enter_tree() override { g_log.push_back("enter " + name()); }
  void _ready() override { g_log.push_back("ready " + name()); }
  void _exit_tree() override { g_log.push_back("exit " + name()); }
  void _process(double) override { ++frames; }
  void _physics_process(double) override { ++steps; }
  // Counted per node, so a test can tell which nodes a walk reached and which it left out.
  int frames = 0;
  int steps = 0;
};

std::unique_ptr<Probe> probe(const std::string& n) { return std::make_unique<Probe>(n); }
}  // namespace

TEST(NodeTree, LifecycleOrderParentsEnterFirstChildrenReadyFirst) {
  SceneTree tree;
  g_log.clear();
  auto a = probe("A");
  a->add_child(probe("B"));
  a->add_child(probe("C"));
  // Nothing is logged while the branch is being built. Entering the tree here sends "enter" down
  // from A and then "ready" back up, so a node's _ready can count on its children being ready.
  tree.root()->add_child(std::move(a));
  EXPECT_EQ(g_log, (std::vector<std::string>{"enter A", "enter B", "enter C", "ready B",
                                             "ready C", "ready A"}));
  g_log.clear();
  // The moved-from pointer a can't be used any more; the node is reached through the tree instead.
  tree.root()->child(0)->queue_free();
  tree.process_frame(0.016);
  // Exits run in reverse, so children leave before their parent. "free A" still comes before its
  // children, since the body of A's destructor runs before the Node part that owns them is
  // destroyed.
  EXPECT_EQ(g_log, (std::vector<std::string>{"exit C", "exit B", "exit A", "free A", "free B",
                                             "free C"}));
}

TEST(NodeTree, PathsNamesAndOrder) {
  SceneTree tree;
  auto box = std::make_unique<Node>("NameBox");
  box->add_child(std::make_unique<Node>("Name"));
  Node* b = tree.root()->add_child(std::move(box));
  Node* other = tree.root()->add_child(std::make_unique<Node>("Other"));
  EXPECT_EQ(tree.root()->get_node("NameBox/Name"), b->child(0));
  // Paths start at the node they are called on, and each ".." climbs one level: from Name to
  // NameBox, then to the root, then down to Other.
  EXPECT_EQ(b->child(0)->get_node("../../Other"), other);
  // A path that leads nowhere gives null rather than an error, so callers have to check the
  // result.
  EXPECT_EQ(tree.root()->get_node("NameBox/Missing"), nullptr);
  tree.root()->move_child(other, 0);
  EXPECT_EQ(other->index_in_parent(), 0);
  EXPECT_TRUE(b->child(0)->is_descendant_of(tree.root()));
}

TEST(NodeTree, GroupsFollowTheTree) {
  SceneTree tree;
  auto n = std::make_unique<Node>("Controller");
  n->add_to_group("game_controller");
  n->add_to_group("game_controller");  // joining twice changes nothing
  EXPECT_EQ(tree.first_in_group("game_controller"), nullptr);  // not in the tree yet
  Node* raw = tree.root()->add_child(std::move(n));
  EXPECT_EQ(tree.first_in_group("game_controller"), raw);
  EXPECT_EQ(tree.nodes_in_group("game_controller").size(), 1u);
  // remove_child hands ownership back to the caller. Keeping the result in a variable keeps the
  // node alive; dropping it would destroy the node and leave raw dangling.
  auto owned = tree.root()->remove_child(raw);
  EXPECT_EQ(tree.first_in_group("game_controller"), nullptr);
  // Membership belongs to the node and outlasts its removal; only the tree's lookup stops finding
  // it.
  EXPECT_TRUE(owned->is_in_group("game_controller"));
}

TEST(NodeTree, MetadataIsTyped) {
  Node n;
  n.set_meta("localize_key", std::string("MENU_PLAY"));
  n.set_meta("silent_focus", true);
  // The type is spelled out because the literal "" is not a std::string; for the bool below, the
  // fallback is enough to deduce it.
  EXPECT_EQ(n.meta_or<std::string>("localize_key", ""), "MENU_PLAY");
  EXPECT_TRUE(n.meta_or("silent_focus", false));
  EXPECT_EQ(n.meta_or<int>("localize_key", 7), 7);  // another type gives the fallback
  EXPECT_FALSE(n.has_meta("coconuts"));
  n.remove_meta("silent_focus");
  EXPECT_FALSE(n.has_meta("silent_focus"));
}

TEST(NodeTree, RemovalHappensAtTheEndOfTheFrame) {
  SceneTree tree;
  // add returns the node in its own type, which is why the counters of Probe can be read without a
  // cast.
  auto* a = tree.root()->add(probe("A"));
  auto* b = tree.root()->add(probe("B"));
  Handle<Node> ha(a), hb(b);
  // A frees B during its update: B still gets its update this frame and is gone afterwards.
  struct Freer : Node {
    Handle<Node> target;
    bool seen_alive = false;
    void _process(double) override {
      if (target) {
        // Only marks the target. The check right after it records that the node is still alive in
        // the middle of the frame.
        target->queue_free();
        seen_alive = alive(target);
      }
    }
  };
  auto* f = tree.root()->add(std::make_unique<Freer>());
  f->target = hb;
  tree.process_frame(0.016);
  // The Freer itself survives the frame, so what it saw can be read from it afterwards.
  EXPECT_TRUE(f->seen_alive);
  EXPECT_FALSE(alive(hb));
  EXPECT_TRUE(alive(ha));
  EXPECT_EQ(a->frames, 1);
}

TEST(NodeTree, NodeDestroyedDuringTheWalkIsSkipped) {
  SceneTree tree;
  struct Killer : Node {
    Node* victim = nullptr;
    void _process(double) override {
      // Unlike queue_free, resetting the returned pointer destroys the node on the spot, while the
      // walk still has it ahead: the victim was added after the killer.
      if (victim) parent()->remove_child(victim).reset();  // destroyed at once
      // Cleared so that a later update can't try to remove a node that no longer exists.
      victim = nullptr;
    }
  };
  auto* k = tree.root()->add(std::make_unique<Killer>());
  auto* v = tree.root()->add(probe("Victim"));
  k->victim = v;
  tree.process_frame(0.016);  // must not touch the freed victim
  EXPECT_EQ(tree.root()->child_count(), 1u);
}

// Under one paused tree, World and Inner keep the default mode and stop, Card takes over ALWAYS
// from its parent, and Forced stops because its own PAUSABLE overrides what it would inherit.
TEST(NodeTree, PauseStopsPausableNodesOnly) {
  SceneTree tree;
  auto* world = tree.root()->add(probe("World"));
  auto* inner = world->add(probe("Inner"));
  auto* hud = tree.root()->add(probe("HUD"));
  hud->set_process_mode(ProcessMode::ALWAYS);
  auto* hud_child = hud->add(probe("Card"));
  auto* forced = hud->add(probe("Forced"));
  forced->set_process_mode(ProcessMode::PAUSABLE);

  tree.set_paused(true);
  tree.process_frame(0.016);
  tree.physics_step(1.0 / 60);
  EXPECT_EQ(world->frames, 0);
  EXPECT_EQ(inner->frames, 0);
  EXPECT_EQ(inner->steps, 0);
  EXPECT_EQ(hud->frames, 1);
  EXPECT_EQ(hud_child->frames, 1);  // inherits "runs while paused"
  EXPECT_EQ(hud_child->steps, 1);
  EXPECT_EQ(forced->frames, 0);
  EXPECT_FALSE(inner->can_process());
  EXPECT_TRUE(hud_child->can_process());

  tree.set_paused(false);
  tree.process_frame(0.016);
  // Exactly one update: the frame missed during the pause isn't made up for later.
  EXPECT_EQ(world->frames, 1);
  EXPECT_EQ(forced->frames, 1);
}

TEST(NodeTree, EachWalkSeesTheTreeAsItIsNow) {
  // The walk keeps its list of nodes from one frame to the next while nothing changed: every
  // change that decides it must show in the next walk.
  SceneTree tree;
  std::vector<std::string> order;
  struct Logger : Node {
    std::vector<std::string>* log = nullptr;
    explicit Logger(std::string n) : Node(std::move(n)) {}
    void _process(double) override { log->push_back(name()); }
    // The added apostrophe tells physics updates from frame updates in the shared log.
    void _physics_process(double) override { log->push_back(name() + "'"); }
  };
  auto logger = [&](const std::string& n) {
    auto l = std::make_unique<Logger>(n);
    l->log = &order;
    return l;
  };
  // Clears the log first, so each call returns the names of a single walk.
  auto frame = [&] {
    order.clear();
    tree.process_frame(0.016);
    return order;
  };
  using Names = std::vector<std::string>;
  Node* a = tree.root()->add(logger("A"));
  tree.root()->add(logger("B"));
  EXPECT_EQ(frame(), (Names{"A", "B"}));
  EXPECT_EQ(frame(), (Names{"A", "B"}));  // the kept list
  tree.root()->move_child(a, 1);
  EXPECT_EQ(frame(), (Names{"B", "A"}));
  Node* c = a->add(logger("C"));
  // The walk goes depth first with a parent ahead of its children, so C follows A.
  EXPECT_EQ(frame(), (Names{"B", "A", "C"}));
  order.clear();
  tree.physics_step(1.0 / 60);
  EXPECT_EQ(order, (Names{"B'", "A'", "C'"}));  // the fixed step walks the same list
  a->remove_child(c).reset();
  EXPECT_EQ(frame(), (Names{"B", "A"}));
  tree.set_paused(true);
  EXPECT_EQ(frame(), (Names{}));
  // Changing the mode alone, with no node added or moved, must also refresh the kept list.
  a->set_process_mode(ProcessMode::ALWAYS);
  EXPECT_EQ(frame(), (Names{"A"}));
  tree.set_paused(false);
  a->set_process_mode(ProcessMode::PAUSABLE);
  EXPECT_EQ(frame(), (Names{"B", "A"}));
  // A node that adds another during the walk: the new one runs from the next frame on.
  struct Adder : Node {
    std::function<void()> add;
    void _process(double) override {
      if (add) add();
      // Emptied only after the call, since clearing a std::function while it runs would destroy
      // the lambda being executed. Without this line a new D would be added in every frame.
      add = nullptr;
    }
  };
  auto* adder = tree.root()->add(std::make_unique<Adder>());
  adder->add = [&] { tree.root()->add(logger("D")); };
  // The Adder runs in this walk as well but logs nothing, so its name never appears.
  EXPECT_EQ(frame(), (Names{"B", "A"}));
  EXPECT_EQ(frame(), (Names{"B", "A", "D"}));
}

TEST(NodeTree, DeferredCallsRunAfterTheStep) {
  SceneTree tree;
  std::vector<std::string> order;
  // Registered before the node exists and still run after it: the order comes from the stages of
  // the step, not from the order of registration.
  tree.add_physics_stepper([&](double) { order.push_back("world step"); });
  struct Stepper : Node {
    std::vector<std::string>* order;
    void _physics_process(double) override {
      order->push_back("node step");
      // Copies the pointer to the log instead of capturing this, so the deferred call doesn't
      // depend on the node still being there when it runs.
      tree()->call_deferred([o = order] { o->push_back("deferred"); });
      EXPECT_TRUE(tree()->in_physics_step());
    }
  };
  auto s = std::make_unique<Stepper>();
  s->order = &order;
  Node* raw = tree.root()->add_child(std::move(s));
  tree.physics_step(1.0 / 60);
  EXPECT_EQ(order, (std::vector<std::string>{"node step", "world step", "deferred"}));

  // A deferred call whose owner is freed first is skipped.
  bool ran = false;
  // With an owner given, the call is tied to the node's life. The node is destroyed on the next
  // line, before the frame that would have run the call.
  tree.call_deferred(raw, [&] { ran = true; });
  tree.root()->remove_child(raw).reset();
  tree.process_frame(0.016);
  EXPECT_FALSE(ran);
}

TEST(Node2D, TransformsTintsAndDrawOrderCombine) {
  SceneTree tree;
  auto* parent = tree.root()->add(std::make_unique<Node2D>("P"));
  parent->set_position({100, 50});
  parent->set_scale({-2, 2});
  parent->set_z_index(10);
  parent->set_modulate({0.5, 1, 1, 1});
  auto* child = parent->add(std::make_unique<Node2D>("C"));
  child->set_position({10, 0});
  child->set_z_index(5);
  child->set_modulate({1, 0.5, 1, 1});
  // The child's offset is scaled, then moved: 100 + 10 * -2 = 80 across, and 50 + 0 * 2 = 50 down.
  EXPECT_EQ(child->global_position(), Vec2(80, 50));  // mirrored by the parent
  // Relative draw orders add up, 10 + 5; once the relative flag is off, the child's own 5 stands
  // alone.
  EXPECT_EQ(child->effective_z(), 15);
  child->set_z_as_relative(false);
  EXPECT_EQ(child->effective_z(), 5);
  // Tints multiply channel by channel, so the parent's halved red and the child's halved green
  // both remain.
  EXPECT_EQ(child->global_modulate(), Color(0.5, 0.5, 1, 1));
  // Setting a global position undoes the parent's transform: (0 - 100) / -2 = 50 and (0 - 50) / 2
  // = -25.
  child->set_global_position({0, 0});
  EXPECT_NEAR(child->position().x, 50, 1e-9);
  EXPECT_NEAR(child->position().y, -25, 1e-9);
  parent->hide();
  // The child was never hidden itself; a hidden ancestor is enough.
  EXPECT_FALSE(child->is_visible_in_tree());
}
