// FontFace: FreeType faces, glyph rasterising, outlines through the stroker, kerning.
#include "engine/ui/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/render/resource_paths.h"

namespace engine {

namespace {
// The one FreeType library of the program, made on first use.
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) log_error("FreeType could not start");
    return l;
  }();
  return lib;
}

// Faces by path, kept for the whole run (fonts are cached, like textures).
std::map<std::string, std::shared_ptr<FontFace>>& faces() {
  static std::map<std::string, std::shared_ptr<FontFace>> table;
  return table;
}

// Light hinting keeps the letter shapes and snaps only vertically, which suits display fonts.
constexpr FT_Int32 LOAD_FLAGS = FT_LOAD_TARGET_LIGHT;
}  // namespace

struct FontFace::Impl {
  std::vector<FT_Byte> bytes;  // FreeType reads the file from here for as long as the face lives
  FT_Face face = nullptr;
  FT_Stroker stroker = nullptr;
};

FontFace::FontFace(std::string path, std::unique_ptr<Impl> impl)
    : _path(std::move(path)), _impl(std::move(impl)) {
  if (_impl->face->family_name) _family = _impl->face->family_name;
}

FontFace::~FontFace() {
  if (_impl->stroker) FT_Stroker_Done(_impl->stroker);
  if (_impl->face) FT_Done_Face(_impl->face);
}

std::shared_ptr<FontFace> FontFace::open(const std::string& path) {
  auto& table = faces();
  if (auto it = table.find(path); it != table.end()) return it->second;
  std::ifstream in(ResourcePaths::resolve(path), std::ios::binary);
  if (!in || !library()) {
    log_warning("Font not found: " + path);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (FT_New_Memory_Face(library(), impl->bytes.data(), static_cast<FT_Long>(impl->bytes.size()), 0,
                         &impl->face) != 0) {
    log_warning("Font cannot be read: " + path);
    return nullptr;
  }
  FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
  FT_Stroker_New(library(), &impl->stroker);
  std::shared_ptr<FontFace> face(new FontFace(path, std::move(impl)));
  table[path] = face;
  return face;
}

bool FontFace::_set_size(int size) {
  if (size <= 0) return false;
  if (size == _current_size) return true;
  if (FT_Set_Pixel_Sizes(_impl->face, 0, static_cast<FT_UInt>(size)) != 0) return false;
  _current_size = size;
  return true;
}

int FontFace::ascent(int size) {
  auto it = _metrics.find(size);
  if (it == _metrics.end()) {
    std::pair<int, int> m{0, 0};
    if (_set_size(size)) {
      const FT_Size_Metrics& sm = _impl->face->size->metrics;
      m = {static_cast<int>((sm.ascender + 32) >> 6), static_cast<int>((-sm.descender + 32) >> 6)};
    }
    it = _metrics.emplace(size, m).first;
  }
  return it->second.first;
}

int FontFace::descent(int size) {
  ascent(size);
  return _metrics[size].second;
}

bool FontFace::has_glyph(char32_t cp) const { return FT_Get_Char_Index(_impl->face, cp) != 0; }

double FontFace::kerning(char32_t left, char32_t right, int size) {
  if (!FT_HAS_KERNING(_impl->face) || !_set_size(size)) return 0.0;
  FT_Vector delta{0, 0};
  FT_Get_Kerning(_impl->face, FT_Get_Char_Index(_impl->face, left),
                 FT_Get_Char_Index(_impl->face, right), FT_KERNING_DEFAULT, &delta);
  return delta.x / 64.0;
}

namespace {
// Code points take 21 bits; sizes and outlines in pixels stay far below 2^16.
uint64_t glyph_key(char32_t cp, int size, int outline) {
  return static_cast<uint64_t>(cp) << 32 | (static_cast<uint64_t>(static_cast<uint16_t>(size)) << 16) |
         static_cast<uint16_t>(outline);
}
}  // namespace

const Glyph& FontFace::glyph(char32_t cp, int size, int outline) {
  const uint64_t key = glyph_key(cp, size, outline);
  auto it = _glyphs.find(key);
  if (it == _glyphs.end()) it = _glyphs.emplace(key, _rasterise(cp, size, outline)).first;
  return it->second;
}

double FontFace::advance(char32_t cp, int size) {
  auto key = std::make_pair(cp, size);
  if (auto it = _advances.find(key); it != _advances.end()) return it->second;
  // A glyph rasterised already knows it; otherwise the outline is loaded (and hinted, as for
  // rasterising) without making an image of it.
  double a = 0.0;
  if (auto g = _glyphs.find(glyph_key(cp, size, 0)); g != _glyphs.end()) {
    a = g->second.advance;
  } else {
    FT_Face face = _impl->face;
    if (_set_size(size) && FT_Load_Glyph(face, FT_Get_Char_Index(face, cp), LOAD_FLAGS) == 0)
      a = face->glyph->advance.x / 64.0;
  }
  _advances.emplace(key, a);
  return a;
}

Glyph FontFace::_rasterise(char32_t cp, int size, int outline) {
  Glyph g;
  FT_Face face = _impl->face;
  if (!_set_size(size) || FT_Load_Glyph(face, FT_Get_Char_Index(face, cp), LOAD_FLAGS) != 0) return g;
  g.advance = face->glyph->advance.x / 64.0;
  FT_Glyph image = nullptr;
  if (FT_Get_Glyph(face->glyph, &image) != 0) return g;
  if (outline > 0 && image->format == FT_GLYPH_FORMAT_OUTLINE) {
    // An outline of width w is a stroke w/2 wide centred on the letter's edge, so a band of w/4
    // shows around the letter: with the widths the game uses that is about 4 % of the font size.
    FT_Stroker_Set(_impl->stroker, static_cast<FT_Fixed>(outline) * 16, FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Glyph_StrokeBorder(&image, _impl->stroker, false, true);
  }
  if (FT_Glyph_To_Bitmap(&image, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
    auto* bitmap_glyph = reinterpret_cast<FT_BitmapGlyph>(image);
    const FT_Bitmap& bm = bitmap_glyph->bitmap;
    if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      GlyphAtlas::Slot slot = _atlas.add(static_cast<int>(bm.width), static_cast<int>(bm.rows),
                                         bm.buffer, bm.pitch);
      g.page = slot.page;
      g.rect = slot.rect;
      g.offset = Vec2(bitmap_glyph->left, -bitmap_glyph->top);
    }
  }
  FT_Done_Glyph(image);
  return g;
}

}  // namespace engine
