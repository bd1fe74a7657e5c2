// BoxContainer: a row or a column of controls with a gap between them, packed at the start, in
// the middle or at the end, with the spare room shared by the children that expand.
#pragma once

#include "engine/ui/container.h"

namespace engine {

/// Where a box packs its children when none of them expands.
enum class BoxAlignment { BEGIN, CENTER, END };

/// A row (horizontal) or column (vertical) of controls.
class BoxContainer : public Container {
 public:
  explicit BoxContainer(bool vertical, std::string name = "BoxContainer");

  /// Whether the children stack downwards (a column) rather than across (a row).
  bool vertical() const { return _vertical; }
  /// The gap between neighbouring children, in pixels.
  double separation() const { return _separation; }
  void set_separation(double px);
  /// Where the children are packed.
  BoxAlignment alignment() const { return _alignment; }
  void set_alignment(BoxAlignment a);

  Vec2 _content_minimum_size() const override;

 protected:
  void _sort_children() override;

 private:
  bool _vertical;
  double _separation = 4.0;
  BoxAlignment _alignment = BoxAlignment::BEGIN;
};

/// A row of controls.
class HBoxContainer : public BoxContainer {
 public:
  explicit HBoxContainer(std::string name = "HBoxContainer") : BoxContainer(false, std::move(name)) {}
};

/// A column of controls.
class VBoxContainer : public BoxContainer {
 public:
  explicit VBoxContainer(std::string name = "VBoxContainer") : BoxContainer(true, std::move(name)) {}
};

}  // namespace engine
