// GridContainer: controls in rows of a fixed number of columns, each column as wide as its
// widest child and each row as high as its highest, with gaps between columns and rows.
#pragma once

#include <vector>

#include "engine/ui/container.h"

namespace engine {

/// A grid filled row by row.
class GridContainer : public Container {
 public:
  explicit GridContainer(std::string name = "GridContainer") : Container(std::move(name)) {}

  /// The number of columns (at least 1).
  int columns() const { return _columns; }
  void set_columns(int n);
  /// The gap between columns, in pixels.
  double h_separation() const { return _h_sep; }
  void set_h_separation(double px);
  /// The gap between rows, in pixels.
  double v_separation() const { return _v_sep; }
  void set_v_separation(double px);

  Vec2 _content_minimum_size() const override;

 protected:
  void _sort_children() override;

 private:
  void _measure(std::vector<double>& widths, std::vector<double>& heights) const;

  int _columns = 1;
  double _h_sep = 4.0;
  double _v_sep = 4.0;
};

}  // namespace engine
