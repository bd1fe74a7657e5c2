// GridContainer: column widths, row heights and the placement of the cells.
#include "engine/ui/grid_container.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GridContainer::set_columns(int n) {
  // At least one column, since the measuring and sorting code divides by this number.
  _columns = std::max(1, n);
  update_minimum_size();
  queue_sort();
}

void GridContainer::set_h_separation(double px) {
  _h_sep = px;
  update_minimum_size();
  queue_sort();
}

void GridContainer::set_v_separation(double px) {
  _v_sep = px;
  update_minimum_size();
  queue_sort();
}

// Child i belongs to column i % cols and row i / cols. With 7 children in 3 columns there are (7 +
// 2) / 3 = 3 rows, and child 4 lies in column 1 of row 1. With fewer children than columns, only
// the columns in use get a width.
void GridContainer::_measure(std::vector<double>& widths, std::vector<double>& heights) const {
  std::vector<Control*> kids = layout_children();
  size_t cols = static_cast<size_t>(_columns);
  widths.assign(std::min(cols, kids.size()), 0.0);
  heights.assign((kids.size() + cols - 1) / cols, 0.0);
  for (size_t i = 0; i < kids.size(); ++i) {
    Vec2 m = kids[i]->minimum_size();
    widths[i % cols] = std::max(widths[i % cols], m.x);
    heights[i / cols] = std::max(heights[i / cols], m.y);
  }
}

Vec2 GridContainer::_content_minimum_size() const {
  std::vector<double> w, h;
  _measure(w, h);
  double total_w = 0.0, total_h = 0.0;
  for (double v : w) total_w += v;
  for (double v : h) total_h += v;
  // Gaps lie only between columns, so n columns have n - 1. The check for an empty grid keeps the
  // unsigned size() - 1 from wrapping around.
  if (!w.empty()) total_w += _h_sep * static_cast<double>(w.size() - 1);
  if (!h.empty()) total_h += _v_sep * static_cast<double>(h.size() - 1);
  return {total_w, total_h};
}

// Starts from the measured minimum lengths, widens them where there is spare room, and only then
// adds up the positions, which depend on the final lengths.
void GridContainer::_sort_children() {
  std::vector<Control*> kids = layout_children();
  std::vector<double> w, h;
  _measure(w, h);
  size_t cols = static_cast<size_t>(_columns);
  // Columns (rows) with an expanding child share the spare room equally.
  std::vector<bool> col_expand(w.size()), row_expand(h.size());
  for (size_t i = 0; i < kids.size(); ++i) {
    if (kids[i]->h_expand()) col_expand[i % cols] = true;
    if (kids[i]->v_expand()) row_expand[i / cols] = true;
  }
  auto spread = [](std::vector<double>& lens, const std::vector<bool>& expand, double room, double sep) {
    double used = sep * static_cast<double>(lens.empty() ? 0 : lens.size() - 1);
    for (double l : lens) used += l;
    size_t n = std::count(expand.begin(), expand.end(), true);
    // Without an expanding column or spare room the lengths stay at their minimum, so the cells
    // may reach past the container's edge.
    if (n == 0 || used >= room) return;
    // For widths 50 and 70, a gap of 4 and a room of 200, 124 is used and 76 spare. If both
    // expand, each gains 38, giving 88 and 108.
    for (size_t i = 0; i < lens.size(); ++i)
      if (expand[i]) lens[i] += (room - used) / static_cast<double>(n);
  };
  spread(w, col_expand, size().x, _h_sep);
  spread(h, row_expand, size().y, _v_sep);
  std::vector<double> xs(w.size()), ys(h.size());
  // The first column starts at 0; with widths 88 and 108 and a gap of 4, the second starts at 92
  // and ends at 200.
  for (size_t c = 1; c < w.size(); ++c) xs[c] = xs[c - 1] + w[c - 1] + _h_sep;
  for (size_t r = 1; r < h.size(); ++r) ys[r] = ys[r - 1] + h[r - 1] + _v_sep;
  for (size_t i = 0; i < kids.size(); ++i) {
    size_t c = i % cols, r = i / cols;
    fit_child_in_rect(kids[i], Rect2(xs[c], ys[r], w[c], h[r]));
  }
}

}  // namespace engine
