// BoxContainer: minimum size and the placement of a row or column.
#include "engine/ui/box_container.h"

#include <algorithm>
#include <cmath>

namespace engine {

BoxContainer::BoxContainer(bool vertical, std::string name)
    : Container(std::move(name)), _vertical(vertical) {}

// The gap counts towards both the minimum size and the placement, so both are renewed; the
// alignment only moves children within the room there is, so its setter queues just the sort.
void BoxContainer::set_separation(double px) {
  _separation = px;
  update_minimum_size();
  queue_sort();
}

void BoxContainer::set_alignment(BoxAlignment a) {
  _alignment = a;
  queue_sort();
}

Vec2 BoxContainer::_content_minimum_size() const {
  double along = 0.0, across = 0.0;
  std::vector<Control*> kids = layout_children();
  for (Control* c : kids) {
    Vec2 m = c->minimum_size();
    along += _vertical ? m.y : m.x;
    across = std::max(across, _vertical ? m.x : m.y);
  }
  // The check for no children matters: size() - 1 is unsigned and would wrap to a huge number for
  // an empty box.
  if (!kids.empty()) along += _separation * static_cast<double>(kids.size() - 1);
  return _vertical ? Vec2(across, along) : Vec2(along, across);
}

void BoxContainer::_sort_children() {
  std::vector<Control*> kids = layout_children();
  if (kids.empty()) return;
  const size_t n = kids.size();
  auto along_min = [this](Control* c) { return _vertical ? c->minimum_size().y : c->minimum_size().x; };
  auto expands = [this](Control* c) { return _vertical ? c->v_expand() : c->h_expand(); };
  double room = _vertical ? size().y : size().x;
  double across = _vertical ? size().x : size().y;

  // Lengths: every child its minimum; expanding ones share the rest equally, but never below
  // their own minimum (those keep their minimum and leave the sharing).
  std::vector<double> len(n);
  std::vector<bool> sharing(n);
  double fixed = _separation * static_cast<double>(n - 1);
  for (size_t i = 0; i < n; ++i) {
    len[i] = along_min(kids[i]);
    sharing[i] = expands(kids[i]);
    if (!sharing[i]) fixed += len[i];
  }
  bool any_expand = std::any_of(sharing.begin(), sharing.end(), [](bool b) { return b; });
  // A child whose minimum exceeds the share leaves the sharing and adds to `fixed`, which shrinks
  // the share for the rest, so another pass is needed. With 308 px, a gap of 4 and three expanding
  // children the share is 100; one with a minimum of 150 leaves, `fixed` grows from 8 to 158 and
  // the next share is 75. Each repeat follows at least one departure, so the loop ends.
  for (bool changed = any_expand; changed;) {
    changed = false;
    size_t count = std::count(sharing.begin(), sharing.end(), true);
    // Once all have left there is nobody to divide the room among, and the division below would be
    // by zero.
    if (count == 0) break;
    double share = (room - fixed) / static_cast<double>(count);
    for (size_t i = 0; i < n; ++i) {
      if (!sharing[i]) continue;
      if (share < along_min(kids[i])) {
        sharing[i] = false;
        fixed += along_min(kids[i]);
        changed = true;
      } else {
        len[i] = share;
      }
    }
  }

  double used = _separation * static_cast<double>(n - 1);
  for (double l : len) used += l;
  double pos = 0.0;
  // When the children need more than the room, `pos` stays 0 whatever the alignment, and they run
  // over the far end. With 200 px of room and 151 used, CENTER starts at 24 and END at 49.
  if (!any_expand && used < room) {
    if (_alignment == BoxAlignment::CENTER) pos = std::floor((room - used) / 2.0);
    if (_alignment == BoxAlignment::END) pos = room - used;
  }
  for (size_t i = 0; i < n; ++i) {
    // Both edges are rounded, not the length, and `pos` itself stays unrounded, so errors do not
    // add up. Three children sharing 100 px without a gap get 0-33, 33-67 and 67-100.
    double start = std::round(pos), end = std::round(pos + len[i]);
    Rect2 r = _vertical ? Rect2(0, start, across, end - start) : Rect2(start, 0, end - start, across);
    fit_child_in_rect(kids[i], r);
    pos += len[i] + _separation;
  }
}

}  // namespace engine
