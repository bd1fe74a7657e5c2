// GlyphAtlas: the pages that hold rasterised glyphs. Glyphs are packed on shelves with a
// transparent border so that filtering never picks up a neighbour; each page is one texture of
// coverage, and a new glyph is written into it in place. A page keeps its coverage, one byte a
// pixel, and makes the texture's white pixels from it when the texture needs them again.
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
  /// The coverage at a pixel of a page (0 to 255).
  int coverage_at(int page, int x, int y) const;

 private:
  struct Shelf {
    int y = 0, height = 0, x = 0;
  };
  struct Coverage {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
  };
  struct Page {
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Coverage> coverage;  // shared with the texture's way of making its pixels
    std::vector<Shelf> shelves;
  };
  bool _place(Page& page, int w, int h, int& x, int& y);

  std::vector<Page> _pages;
};

}  // namespace engine
