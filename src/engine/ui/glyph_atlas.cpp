// GlyphAtlas: shelf packing and lazy texture updates.
#include "engine/ui/glyph_atlas.h"

#include <algorithm>

#include "engine/render/texture.h"

namespace engine {

bool GlyphAtlas::_place(Page& page, int w, int h, int& x, int& y) {
  int side_w = page.texture->width(), side_h = page.texture->height();
  // The lowest shelf that is tall enough (but not much taller) and has room left.
  for (Shelf& s : page.shelves) {
    if (h <= s.height && h * 4 >= s.height * 3 && s.x + w <= side_w) {
      x = s.x;
      y = s.y;
      s.x += w;
      return true;
    }
  }
  int top = page.shelves.empty() ? 0 : page.shelves.back().y + page.shelves.back().height;
  if (top + h > side_h || w > side_w) return false;
  page.shelves.push_back({top, h, w});
  x = 0;
  y = top;
  return true;
}

GlyphAtlas::Slot GlyphAtlas::add(int width, int height, const uint8_t* coverage, int pitch) {
  int w = width + 2 * PADDING, h = height + 2 * PADDING;
  int x = 0, y = 0, page_index = -1;
  for (int i = 0; i < page_count() && page_index < 0; ++i)
    if (_place(_pages[i], w, h, x, y)) page_index = i;
  if (page_index < 0) {
    Page p;
    TextureOptions options;
    options.mipmaps = false;  // text is drawn at the size it was rasterised for
    p.texture = Texture::create(Image(std::max(PAGE_SIDE, w), std::max(PAGE_SIDE, h), Color(1, 1, 1, 0)), options);
    _pages.push_back(std::move(p));
    page_index = page_count() - 1;
    _place(_pages.back(), w, h, x, y);
  }
  // The glyph with its border, white with the coverage as alpha.
  Image patch(w, h, Color(1, 1, 1, 0));
  uint8_t* px = patch.data();
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col)
      px[((PADDING + row) * w + PADDING + col) * 4 + 3] = coverage[row * pitch + col];
  _pages[page_index].texture->update(x, y, patch);
  return {page_index, Rect2(x + PADDING, y + PADDING, width, height)};
}

std::shared_ptr<Texture> GlyphAtlas::texture(int page_index) {
  if (page_index < 0 || page_index >= page_count()) return nullptr;
  return _pages[page_index].texture;
}

const Image& GlyphAtlas::page_image(int page) const { return _pages[page].texture->image(); }

}  // namespace engine
