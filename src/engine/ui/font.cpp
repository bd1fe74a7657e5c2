// Font: layout with kerning and extra spacing, drawing from the glyph atlas, system fonts.
#include "engine/ui/font.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "engine/ui/font_face.h"

namespace engine {

namespace {
#ifndef __EMSCRIPTEN__
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The file of the best match for a pattern, and the family that fontconfig gave it.
std::pair<std::string, std::string> match(const std::string& family) {
  FcPattern* pattern = family.empty() ? FcPatternCreate()
                                      : FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  std::pair<std::string, std::string> out;
  if (found) {
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) out.first = reinterpret_cast<char*>(file);
    if (FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch) out.second = reinterpret_cast<char*>(name);
    FcPatternDestroy(found);
  }
  FcPatternDestroy(pattern);
  return out;
}

bool is_generic(const std::string& family) {
  std::string f = lower(family);
  return f == "sans-serif" || f == "serif" || f == "monospace" || f == "sans" || f == "cursive";
}
#endif
}  // namespace

std::shared_ptr<Font> Font::load(const std::string& path) {
  std::shared_ptr<FontFace> face = FontFace::open(path);
  if (!face) return nullptr;
  return std::shared_ptr<Font>(new Font(std::move(face), 0));
}

std::string Font::find_system_font(const std::vector<std::string>& families) {
#ifdef __EMSCRIPTEN__
  (void)families;
  return "";
#else
  if (!FcInit()) return "";
  // fontconfig always answers with something: a named family counts only when it is the one
  // that was asked for; a generic family ("sans-serif") takes whatever stands for it.
  for (const std::string& family : families) {
    auto [file, got] = match(family);
    if (!file.empty() && (is_generic(family) || lower(got) == lower(family))) return file;
  }
  return match("").first;
#endif
}

std::shared_ptr<Font> Font::system(const std::vector<std::string>& families,
                                   const std::string& fallback) {
  std::string file = find_system_font(families);
  if (file.empty()) file = fallback;
  return file.empty() ? nullptr : load(file);
}

std::shared_ptr<Font> Font::with_spacing(int pixels) const {
  return std::shared_ptr<Font>(new Font(_face, pixels));
}

int Font::ascent(int size) const { return _face->ascent(size); }
int Font::descent(int size) const { return _face->descent(size); }

double Font::layout(std::u32string_view line, int size, double x, std::vector<PlacedGlyph>* out) const {
  char32_t previous = 0;
  for (char32_t cp : line) {
    if (previous) x += _face->kerning(previous, cp, size);
    if (out) out->push_back({cp, x});
    x += _face->advance(cp, size) + _spacing;
    previous = cp;
  }
  return x;
}

void Font::_rasterise(const std::vector<PlacedGlyph>& glyphs, int size, int outline,
                      std::vector<const Glyph*>* found) const {
  if (found) found->clear();
  for (const PlacedGlyph& pg : glyphs) {
    const Glyph* g = &_face->glyph(pg.cp, size);
    if (outline > 0) g = &_face->glyph(pg.cp, size, outline);
    if (found) found->push_back(g);
  }
}

void Font::prepare(const std::vector<PlacedGlyph>& glyphs, int size, int outline) const {
  _rasterise(glyphs, size, outline, nullptr);
}

namespace {
// The outline's width at a glyph's raster size (at least a pixel when there is one).
int outline_at(int outline, int raster, int size) {
  return outline > 0 ? std::max(1, static_cast<int>(std::lround(outline * double(raster) / size))) : 0;
}
}  // namespace

void Font::prepare_shown(const std::vector<PlacedGlyph>& glyphs, int size, int outline, double screen_scale) const {
  const int raster = raster_size(size, screen_scale);
  prepare(glyphs, raster, outline_at(outline, raster, size));
}

int Font::raster_size(int size, double screen_scale) {
  // Text shown larger or smaller (scaled screen layers) is rasterised near the size it shows.
  // The scale is rounded to steps of 12.5 %, so that a pulsing or pressed button keeps its
  // glyphs and the atlas holds few sizes.
  if (screen_scale <= 0.0 || size <= 0) return size;
  double step = std::round(std::log(screen_scale) / std::log(RASTER_STEP));
  if (step == 0.0) return size;
  return std::max(1, static_cast<int>(std::lround(size * std::pow(RASTER_STEP, step))));
}

void Font::draw(Canvas& canvas, const std::vector<PlacedGlyph>& glyphs, Vec2 origin, int size,
                Color color, int outline) const {
  const Transform2D& xf = canvas.transform();
  const int raster = raster_size(size, xf.x.length());
  const int raster_outline = outline_at(outline, raster, size);
  const double k = static_cast<double>(size) / raster;  // the layout's pixels per raster pixel
  // Turned text cannot meet the screen's pixels; otherwise each glyph starts on a whole one.
  const bool snap = xf.x.y == 0.0 && xf.y.x == 0.0;
  const Transform2D to_local = snap ? xf.affine_inverse() : Transform2D();
  GlyphAtlas& atlas = _face->atlas();
  // Every glyph is rasterised before the first is drawn, and looked up once.
  static thread_local std::vector<const Glyph*> found;
  _rasterise(glyphs, raster, raster_outline, &found);
  int page = -1;
  Texture* tex = nullptr;
  Vec2 ts;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = *found[i];
    if (g.page < 0) continue;
    Vec2 p = origin + Vec2(glyphs[i].x, 0.0) + g.offset * k;
    if (snap) {
      Vec2 screen = xf.xform(p);
      p = to_local.xform(Vec2(std::round(screen.x), std::round(screen.y)));
    }
    if (g.page != page) {
      page = g.page;
      tex = atlas.texture(page).get();
      ts = tex->size();
    }
    Rect2 uv(g.rect.position.x / ts.x, g.rect.position.y / ts.y, g.rect.size.x / ts.x,
             g.rect.size.y / ts.y);
    canvas.draw_texture_rect(*tex, Rect2(p, g.rect.size * k), uv, color);
  }
}

}  // namespace engine
