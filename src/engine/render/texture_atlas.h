// TextureAtlas: several decoded image files packed into one texture, so that quads showing any of
// them draw in one call, and each file's own texture as a rectangle of it.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

/// Where rectangles go in an atlas: shelves of them, tallest first.
struct AtlasLayout {
  /// Space kept free around every rectangle, and the step its corners lie on, in pixels. Mip
  /// levels average blocks of 2^k pixels on that grid, so that down to 1/8 of the size (level
  /// 3; the figures are drawn at 1/5 to 1/2) no rectangle's pixels bleed into another's. Every
  /// animal's parts take 2048 x 632 pixels so (with a gap of 16, 2048 x 784).
  static constexpr int GAP = 8;
  /// The largest side of an atlas.
  static constexpr int MAX_SIDE = 4096;

  int width = 0;
  int height = 0;
  /// The top-left corner of each rectangle, in the order given.
  std::vector<std::pair<int, int>> at;

  /// A layout for rectangles of these sizes (width, height); empty (width 0) when they do not fit
  /// into MAX_SIDE × MAX_SIDE.
  static AtlasLayout of(const std::vector<std::pair<int, int>>& sizes);
};

/// Packs decoded files into one atlas texture and returns each file's texture, a rectangle of it,
/// in the order given (the atlas makes its pixels again from the files when it needs them).
/// Returns nothing when they do not fit. The atlas is sampled as `options` say.
std::vector<std::shared_ptr<Texture>> pack_into_atlas(const std::vector<TextureData>& files,
                                                      TextureOptions options = {});

}  // namespace engine
