// Container: sorting on demand and the size-flag placement shared by every container.
#include "engine/ui/container.h"

#include <cmath>

namespace engine {

Container::Container(std::string name) : Control(std::move(name)) {
  set_mouse_filter(MouseFilter::PASS);
}

void Container::queue_sort() {
  if (_sorting) {
    _again = true;
    return;
  }
  _sorting = true;
  // A child whose minimum size follows its width (wrapped text) may ask again; a few rounds
  // settle it.
  for (int round = 0; round < 4; ++round) {
    _again = false;
    _sort_children();
    if (!_again) break;
  }
  _sorting = false;
}

std::vector<Control*> Container::layout_children() const {
  std::vector<Control*> out;
  for (const auto& child : children()) {
    auto* c = dynamic_cast<Control*>(child.get());
    if (c && c->visible() && !c->is_queued_for_deletion()) out.push_back(c);
  }
  return out;
}

void Container::fit_child_in_rect(Control* child, Rect2 r) {
  Vec2 min = child->minimum_size();
  auto place = [](SizeFlag flag, double start, double room, double need, double& pos, double& len) {
    len = flag == SizeFlag::FILL ? room : std::min(need, room);
    pos = start;
    if (flag == SizeFlag::SHRINK_CENTER) pos = start + std::floor((room - len) / 2.0);
    if (flag == SizeFlag::SHRINK_END) pos = start + room - len;
  };
  double x, y, w, h;
  place(child->h_size_flag(), r.position.x, r.size.x, min.x, x, w);
  place(child->v_size_flag(), r.position.y, r.size.y, min.y, y, h);
  child->set_rect(Rect2(std::round(x), std::round(y), std::round(w), std::round(h)));
}

void Container::_enter_tree() {
  Control::_enter_tree();
  queue_sort();
}

}  // namespace engine
