// TextureRect: an image widget. The image is stretched over the rectangle, or scaled to fit
// inside it with its aspect kept and centred. Its minimum size is what the user sets: the
// image's own size does not count, since the game's rasters are made at twice their size.
#pragma once

#include <memory>

#include "engine/ui/control.h"

namespace engine {

class Texture;

/// How an image fills its widget.
enum class StretchMode {
  SCALE,                 ///< stretched over the whole rectangle
  KEEP_ASPECT_CENTERED,  ///< as large as fits, aspect kept, in the middle
};

/// A widget that shows an image.
class TextureRect : public Control {
 public:
  explicit TextureRect(std::string name = "TextureRect");

  /// The image (null shows nothing).
  const std::shared_ptr<Texture>& texture() const { return _texture; }
  void set_texture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
  /// How the image fills the rectangle.
  StretchMode stretch_mode() const { return _stretch; }
  void set_stretch_mode(StretchMode mode) { _stretch = mode; }
  /// Where the image is drawn in the widget's space.
  Rect2 image_rect() const;

  void draw(Canvas& canvas) override;

 private:
  std::shared_ptr<Texture> _texture;
  StretchMode _stretch = StretchMode::SCALE;
};

}  // namespace engine
