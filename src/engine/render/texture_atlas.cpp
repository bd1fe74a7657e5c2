// TextureAtlas: shelf packing on a grid that keeps mip levels apart, composing the atlas's pixels
// from the files (again, when the atlas needs them after it let go of them).
#include "engine/render/texture_atlas.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace engine {

namespace {
int round_up(int v, int step) { return (v + step - 1) / step * step; }

// Shelves of rectangles in this width, tallest first; the height they need (0: one is too wide).
int shelve(const std::vector<std::pair<int, int>>& sizes, const std::vector<size_t>& order, int width,
           std::vector<std::pair<int, int>>& at) {
  const int gap = AtlasLayout::GAP;
  int x = gap, y = gap, shelf = 0;
  for (size_t i : order) {
    const int w = round_up(sizes[i].first, gap), h = round_up(sizes[i].second, gap);
    if (w + 2 * gap > width) return 0;
    if (x + w + gap > width) {  // a new shelf
      y += shelf + gap;
      x = gap;
      shelf = 0;
    }
    at[i] = {x, y};
    x += w + gap;
    shelf = std::max(shelf, h);
  }
  return y + shelf + gap;
}
}  // namespace

AtlasLayout AtlasLayout::of(const std::vector<std::pair<int, int>>& sizes) {
  AtlasLayout layout;
  if (sizes.empty()) return layout;
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
  double area = 0.0;
  for (const auto& s : sizes) area += double(round_up(s.first, GAP) + GAP) * (round_up(s.second, GAP) + GAP);
  // The narrowest power of two that is about square and holds the widest rectangle.
  int width = 64;
  while (width < MAX_SIDE && double(width) * width < area) width *= 2;
  std::vector<std::pair<int, int>> at(sizes.size());
  for (; width <= MAX_SIDE; width *= 2) {
    const int height = shelve(sizes, order, width, at);
    if (height > 0 && height <= MAX_SIDE) {
      layout.width = width;
      layout.height = height;
      layout.at = std::move(at);
      return layout;
    }
  }
  return layout;
}

std::vector<std::shared_ptr<Texture>> pack_into_atlas(const std::vector<TextureData>& files, TextureOptions options) {
  std::vector<std::pair<int, int>> sizes;
  for (const TextureData& f : files) sizes.emplace_back(f.pixels.width(), f.pixels.height());
  AtlasLayout layout = AtlasLayout::of(sizes);
  if (layout.width == 0) return {};
  Image pixels(layout.width, layout.height);
  struct Source {
    std::string file;
    int reduction;
    int x, y, w, h;
  };
  std::vector<Source> sources;
  for (size_t i = 0; i < files.size(); ++i) {
    pixels.paste(files[i].pixels, layout.at[i].first, layout.at[i].second);
    sources.push_back({files[i].file, files[i].reduction, layout.at[i].first, layout.at[i].second,
                       files[i].pixels.width(), files[i].pixels.height()});
  }
  // Made again from the files; one that is gone or changed size since stays transparent.
  auto remake = [sources, w = layout.width, h = layout.height] {
    Image again(w, h);
    for (const Source& s : sources) {
      TextureData d = TextureData::read(s.file, s.reduction);
      if (d.pixels.width() == s.w && d.pixels.height() == s.h) again.paste(d.pixels, s.x, s.y);
    }
    return again;
  };
  auto atlas = Texture::create(std::move(pixels), options, std::move(remake));
  std::vector<std::shared_ptr<Texture>> out;
  for (size_t i = 0; i < files.size(); ++i)
    out.push_back(Texture::region(atlas, layout.at[i].first, layout.at[i].second, files[i]));
  return out;
}

}  // namespace engine
