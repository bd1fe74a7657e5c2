// FontFace: one font file opened with FreeType, with its glyphs rasterised on demand per pixel
// size and outline width into a shared atlas. Fonts that differ only in letter spacing share it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/glyph_atlas.h"

namespace engine {

/// A rasterised glyph: where its image lies and how it sits on the pen position.
struct Glyph {
  /// Atlas page and rectangle; page -1 for glyphs without pixels (spaces).
  int page = -1;
  Rect2 rect;
  /// From the pen position on the baseline to the image's top-left corner.
  Vec2 offset;
  /// Horizontal advance in pixels (without extra spacing).
  double advance = 0.0;
};

/// A font file and its rasterised glyphs.
class FontFace {
 public:
  /// Opens a font file (found like any data file); null, with a warning, when it cannot be read.
  /// The same path gives the same face for the whole run.
  static std::shared_ptr<FontFace> open(const std::string& path);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  /// The path the face was opened from.
  const std::string& path() const { return _path; }
  /// The family name stored in the file.
  const std::string& family() const { return _family; }

  /// Pixels above the baseline at a pixel size.
  int ascent(int size);
  /// Pixels below the baseline at a pixel size.
  int descent(int size);
  /// The glyph of a code point at a pixel size; `outline` > 0 gives the glyph's outline of
  /// that width (a stroke of half that width centred on the glyph's edge), 0 the glyph itself.
  const Glyph& glyph(char32_t cp, int size, int outline = 0);
  /// The horizontal advance of a code point at a pixel size, in pixels (the same as its glyph's),
  /// worked out from the outline alone: laying out text rasterises nothing.
  double advance(char32_t cp, int size);
  /// How many glyph images (of any size and outline) have been rasterised so far.
  size_t rasterised_count() const { return _glyphs.size(); }
  /// The kerning between two code points at a pixel size, in pixels.
  double kerning(char32_t left, char32_t right, int size);
  /// Whether the file has a glyph for the code point.
  bool has_glyph(char32_t cp) const;
  /// The atlas that holds the glyph images.
  GlyphAtlas& atlas() { return _atlas; }

 private:
  struct Impl;
  FontFace(std::string path, std::unique_ptr<Impl> impl);
  bool _set_size(int size);
  Glyph _rasterise(char32_t cp, int size, int outline);

  std::string _path;
  std::string _family;
  std::unique_ptr<Impl> _impl;
  GlyphAtlas _atlas;
  // By code point, size and outline (glyph_key); looked up for every glyph drawn, every frame.
  std::unordered_map<uint64_t, Glyph> _glyphs;
  std::map<std::pair<char32_t, int>, double> _advances;  // by code point and size
  std::map<int, std::pair<int, int>> _metrics;  // size: ascent, descent
  int _current_size = 0;
};

}  // namespace engine
