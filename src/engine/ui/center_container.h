// CenterContainer: keeps each child at its minimum size in its middle.
#pragma once

#include "engine/ui/container.h"

namespace engine {

/// Centres its children.
class CenterContainer : public Container {
 public:
  explicit CenterContainer(std::string name = "CenterContainer") : Container(std::move(name)) {}

  Vec2 _content_minimum_size() const override;

 protected:
  void _sort_children() override;
};

}  // namespace engine
