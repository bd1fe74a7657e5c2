// CenterContainer: the largest child minimum, and centring on whole pixels.
#include "engine/ui/center_container.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec2 CenterContainer::_content_minimum_size() const {
  Vec2 m;
  for (Control* c : layout_children()) {
    Vec2 cm = c->minimum_size();
    m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
  }
  return m;
}

void CenterContainer::_sort_children() {
  for (Control* c : layout_children()) {
    Vec2 m = c->minimum_size();
    Vec2 p((size().x - m.x) / 2.0, (size().y - m.y) / 2.0);
    c->set_rect(Rect2(std::floor(p.x), std::floor(p.y), m.x, m.y));
  }
}

}  // namespace engine
