// GlyphAtlas: shelf packing and lazy texture updates.
#include "engine/ui/glyph_atlas.h"

#include <algorithm>

#include "engine/render/texture.h"

namespace engine {

// Reserves a w by h area on one page. On success x and y hold its top-left corner; on failure both
// they and the shelves stay untouched, so add can go on to try the next page.
bool GlyphAtlas::_place(Page& page, int w, int h, int& x, int& y) {
  int side_w = page.texture->width(), side_h = page.texture->height();
  // The lowest shelf that is tall enough (but not much taller) and has room left.
  for (Shelf& s : page.shelves) {
    // A shelf 20 pixels high takes heights from 15 (15 * 4 = 20 * 3) to 20, which limits the
    // height wasted above or below a low glyph.
    if (h <= s.height && h * 4 >= s.height * 3 && s.x + w <= side_w) {
      x = s.x;
      y = s.y;
      s.x += w;
      return true;
    }
  }
  // Shelves are stacked without gaps, so the bottom of the last one is where free space starts. A
  // new shelf keeps the height of its first glyph for good.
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
    p.coverage = std::make_shared<Coverage>();
    Coverage& c = *p.coverage;
    c.width = std::max(PAGE_SIDE, w);
    c.height = std::max(PAGE_SIDE, h);
    c.bytes.assign(static_cast<size_t>(c.width) * c.height, 0);
    TextureOptions options;
    options.mipmaps = false;  // text is drawn at the size it was rasterised for
    options.coverage = true;
    // The callback holds the coverage weakly, so it does not keep the bytes alive once the page
    // has let go of them; it then returns an empty image.
    std::weak_ptr<Coverage> kept = p.coverage;
    p.texture = Texture::create(Image(c.width, c.height, Color(1, 1, 1, 0)), options, [kept]() {
      std::shared_ptr<Coverage> from = kept.lock();
      if (!from) return Image();
      Image img(from->width, from->height, Color(1, 1, 1, 0));
      uint8_t* px = img.data();
      for (size_t i = 0; i < from->bytes.size(); ++i) px[i * 4 + 3] = from->bytes[i];
      return img;
    });
    _pages.push_back(std::move(p));
    page_index = page_count() - 1;
    // This finds room, because the new page has no shelves yet and was made at least w by h.
    _place(_pages.back(), w, h, x, y);
  }
  // The glyph with its border, white with the coverage as alpha.
  Coverage& c = *_pages[page_index].coverage;
  Image patch(w, h, Color(1, 1, 1, 0));
  uint8_t* px = patch.data();
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      const uint8_t a = coverage[row * pitch + col];
      px[((PADDING + row) * w + PADDING + col) * 4 + 3] = a;
      // The same value goes into the kept coverage, so a texture made again from it matches the
      // patch. The border bytes are never written and stay 0.
      c.bytes[static_cast<size_t>(y + PADDING + row) * c.width + x + PADDING + col] = a;
    }
  _pages[page_index].texture->update_made_again(x, y, patch);
  // The slot leaves out the border: a 10 by 12 glyph reserves 14 by 16 at (x, y), but its
  // rectangle starts at (x + 2, y + 2).
  return {page_index, Rect2(x + PADDING, y + PADDING, width, height)};
}

std::shared_ptr<Texture> GlyphAtlas::texture(int page_index) {
  if (page_index < 0 || page_index >= page_count()) return nullptr;
  return _pages[page_index].texture;
}

// Pixels outside the page read as 0, but the page index is not checked here, so it must be below
// page_count().
int GlyphAtlas::coverage_at(int page, int x, int y) const {
  const Coverage& c = *_pages[page].coverage;
  if (x < 0 || y < 0 || x >= c.width || y >= c.height) return 0;
  return c.bytes[static_cast<size_t>(y) * c.width + x];
}

}  // namespace engine
