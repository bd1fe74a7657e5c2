// FocusNavigation: following links, and the search by position and by tree order.
#include "engine/ui/focus_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
constexpr int MAX_HOPS = 64;  // a ring of links to controls that cannot take the focus ends here

// The climb ends at the first parent that is not a Control, which bounds every focus search to one
// tree of controls.
Control* top_level(Control* c) {
  while (Control* p = c->parent_control()) c = p;
  return c;
}

// Collects in tree order, parents before children, and skips a hidden branch whole. keep goes in
// even if it cannot take the focus, so that a search has its starting place in the list.
void gather(Node* node, Control* keep, std::vector<Control*>& out) {
  if (auto* n2 = dynamic_cast<Node2D*>(node); n2 && !n2->visible()) return;
  if (auto* c = dynamic_cast<Control*>(node); c && (c == keep || c->can_navigate_to())) out.push_back(c);
  for (const auto& child : node->children()) gather(child.get(), keep, out);
}

Vec2 direction(Side side) {
  switch (side) {
    case Side::LEFT: return {-1, 0};
    case Side::RIGHT: return {1, 0};
    case Side::TOP: return {0, -1};
    case Side::BOTTOM: return {0, 1};
  }
  return {};
}
}  // namespace

std::vector<Control*> FocusNavigation::reachable(Control* from) {
  std::vector<Control*> out;
  gather(top_level(from), from, out);
  return out;
}

// Once a link has been followed, the search by position starts from the last linked control, not
// from the original one. A chain that leads back to from returns from itself.
Control* FocusNavigation::neighbor(Control* from, Side side) {
  Control* c = from;
  for (int hop = 0; hop < MAX_HOPS; ++hop) {
    Control* n = c->focus_neighbor(side);
    if (!n) return by_position(c, side);
    if (n == from || n->can_navigate_to()) return n;
    c = n;  // that one cannot take the focus: go on from it in the same direction
  }
  return nullptr;
}

Control* FocusNavigation::by_position(Control* from, Side side) {
  Rect2 a = from->global_rect();
  Vec2 d = direction(side);
  bool horizontal = d.y == 0.0;
  Control* best = nullptr;
  double best_score = std::numeric_limits<double>::max();
  for (Control* c : reachable(from)) {
    if (c == from) continue;
    Rect2 b = c->global_rect();
    // Only centres strictly on the wanted side count. Rectangles may still overlap, which makes
    // gap negative, and the score treats that as zero.
    if ((b.center() - a.center()).dot(d) <= 0.0) continue;
    // The gap along the direction and the distance across it (zero while the spans overlap).
    double gap = horizontal ? (d.x > 0 ? b.position.x - a.end().x : a.position.x - b.end().x)
                            : (d.y > 0 ? b.position.y - a.end().y : a.position.y - b.end().y);
    double across = horizontal ? std::max({0.0, b.position.y - a.end().y, a.position.y - b.end().y})
                               : std::max({0.0, b.position.x - a.end().x, a.position.x - b.end().x});
    // Being out of line costs three times as much as distance ahead; the centre distance mostly
    // breaks ties. A gap of 20 in line with centres 100 apart scores 21, and beats a gap of 5 that
    // is 10 off line, at over 35.
    double score = std::max(0.0, gap) + 3.0 * across + 0.01 * a.center().distance_to(b.center());
    if (score < best_score) {
      best_score = score;
      best = c;
    }
  }
  return best;
}

// Explicit links come first. Where they run out, tree order continues from the last control
// reached.
Control* FocusNavigation::next_in_order(Control* from, bool forward) {
  Control* c = from;
  for (int hop = 0; hop < MAX_HOPS; ++hop) {
    Control* link = forward ? c->focus_next() : c->focus_previous();
    if (!link) break;
    if (link == from || link->can_navigate_to()) return link;
    c = link;
  }
  std::vector<Control*> order = reachable(c);
  auto it = std::find(order.begin(), order.end(), c);
  if (order.size() < 2) return nullptr;
  // c is missing from the list when it sits in a hidden branch, so both directions start at the
  // first entry.
  if (it == order.end()) return order.front();
  long i = it - order.begin(), n = static_cast<long>(order.size());
  for (long step = 1; step < n; ++step) {
    // The remainder of a negative number is negative in C++, hence the added n: one step back from
    // index 0 of 5 gives -1, then 4, the last entry.
    Control* cand = order[static_cast<size_t>(((i + (forward ? step : -step)) % n + n) % n)];
    if (cand != c && cand->can_navigate_to()) return cand;
  }
  return nullptr;
}

}  // namespace engine
