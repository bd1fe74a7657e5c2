// Panel: a control that draws a style box over its whole rectangle (panels, cards, backdrops).
#pragma once

#include <memory>

#include "engine/ui/control.h"
#include "engine/ui/style_box.h"

namespace engine {

/// A rectangle drawn in a style.
class Panel : public Control {
 public:
  explicit Panel(std::string name = "Panel");

  /// The style drawn (null draws nothing).
  const std::shared_ptr<StyleBox>& style() const { return _style; }
  void set_style(std::shared_ptr<StyleBox> style) { _style = std::move(style); }

  void draw(Canvas& canvas) override;

 private:
  std::shared_ptr<StyleBox> _style;
};

}  // namespace engine
