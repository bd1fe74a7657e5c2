// Font: a font face with an amount of extra space after every glyph; it measures, lays out and
// draws lines of text (outline first, then the fill) at any pixel size.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Canvas;
class FontFace;
struct Glyph;

/// A glyph of a laid-out line: its code point and its pen position (x on the baseline).
struct PlacedGlyph {
  char32_t cp = 0;
  double x = 0.0;
};

/// A font that labels draw with; variants with other letter spacing share the face.
class Font {
 public:
  /// The factor between neighbouring raster sizes of scaled text.
  static constexpr double RASTER_STEP = 1.125;

  /// The font of a file (the face is opened once per path); null, with a warning, when the file
  /// cannot be read.
  static std::shared_ptr<Font> load(const std::string& path);
  /// The first installed family of the list (fontconfig on the desktop); the system's default
  /// font when none is installed; the font file `fallback` where the platform has no fonts of
  /// its own (in a web page).
  static std::shared_ptr<Font> system(const std::vector<std::string>& families,
                                      const std::string& fallback = "");
  /// The font file that `system` would pick, or the empty text when there is none.
  static std::string find_system_font(const std::vector<std::string>& families);

  /// A font of the same face with `pixels` of extra space after every glyph.
  std::shared_ptr<Font> with_spacing(int pixels) const;
  /// The extra space after every glyph, in pixels.
  int extra_spacing() const { return _spacing; }
  /// The face (shared with the other variants).
  FontFace& face() const { return *_face; }

  /// Pixels above the baseline.
  int ascent(int size) const;
  /// Pixels below the baseline.
  int descent(int size) const;
  /// The height of a line: ascent and descent.
  int height(int size) const { return ascent(size) + descent(size); }
  /// Lays out one line (no line breaks in it): appends the glyphs to `out` (when given) starting
  /// at pen position `x`, and returns the pen position after the last glyph's spacing.
  double layout(std::u32string_view line, int size, double x = 0.0,
                std::vector<PlacedGlyph>* out = nullptr) const;
  /// The pixel size that text of `size` is rasterised at when drawn `screen_scale` times as
  /// large: the scale is rounded to whole steps of RASTER_STEP (1.0 within half a step).
  static int raster_size(int size, double screen_scale);
  /// The width of one line of text.
  double width(std::u32string_view line, int size) const { return layout(line, size); }
  /// Rasterises the glyphs (and their outlines of width `outline`, when > 0) ahead of drawing,
  /// so that a frame updates each atlas page once.
  void prepare(const std::vector<PlacedGlyph>& glyphs, int size, int outline) const;
  /// Rasterises what `draw` will need for these glyphs shown at `screen_scale` screen pixels per
  /// layout pixel (the glyphs at their raster size, and their outlines when `outline` > 0).
  void prepare_shown(const std::vector<PlacedGlyph>& glyphs, int size, int outline, double screen_scale) const;
  /// Draws laid-out glyphs with their baseline starting at `origin`; `outline` > 0 draws their
  /// outlines of that width instead of the glyphs. Glyphs are rasterised near the size they
  /// show on screen and start on whole screen pixels unless the text is turned, so text stays
  /// crisp on scaled layers.
  void draw(Canvas& canvas, const std::vector<PlacedGlyph>& glyphs, Vec2 origin, int size,
            Color color, int outline = 0) const;

 private:
  Font(std::shared_ptr<FontFace> face, int spacing) : _face(std::move(face)), _spacing(spacing) {}
  // Rasterises the glyphs (and their outlines, when `outline` > 0); with `found`, it holds what
  // is drawn for each: the outline, or the glyph without one. A glyph stays where it is in the
  // face's table while others are added.
  void _rasterise(const std::vector<PlacedGlyph>& glyphs, int size, int outline,
                  std::vector<const Glyph*>* found) const;

  std::shared_ptr<FontFace> _face;
  int _spacing = 0;
};

}  // namespace engine
