// GlyphAtlas: the pages that hold rasterised glyphs. Glyphs are packed on shelves with a
// transparent border so that filtering never picks up a neighbour; each page is one texture,
// and a new glyph is written into it in place.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/image.h"

namespace engine {

class Texture;

/// Pages of white glyph images whose alpha is the coverage.
class GlyphAtlas {
 public:
  /// Side of a page in pixels (a glyph that is larger gets a page of its own size).
  static constexpr int PAGE_SIDE = 1024;
  /// Transparent pixels kept around every glyph.
  static constexpr int PADDING = 2;

  /// Where a glyph image lies: its page and its rectangle in page pixels (without the border).
  struct Slot {
    int page = -1;
    Rect2 rect;
  };

  /// Copies a coverage bitmap (`pitch` bytes a row; 0 to 255) into a page and returns its slot.
  Slot add(int width, int height, const uint8_t* coverage, int pitch);
  /// The texture of a page.
  std::shared_ptr<Texture> texture(int page);
  /// The number of pages.
  int page_count() const { return static_cast<int>(_pages.size()); }
  /// The pixels of a page.
  const Image& page_image(int page) const;

 private:
  struct Shelf {
    int y = 0, height = 0, x = 0;
  };
  struct Page {
    std::shared_ptr<Texture> texture;  // holds the page's pixels too
    std::vector<Shelf> shelves;
  };
  bool _place(Page& page, int w, int h, int& x, int& y);

  std::vector<Page> _pages;
};

}  // namespace engine
