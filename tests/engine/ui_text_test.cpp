// Text in the widget toolkit: UTF-8 and upper case, fonts (spacing, kerning, outlines, the glyph
// atlas, system fonts), labels with word wrapping, and the size markup of rich-text labels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/screen_layer.h"
#include "engine/ui/box_container.h"
#include "engine/ui/font.h"
#include "engine/ui/font_face.h"
#include "engine/render/texture.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/text_ahead.h"
#include "engine/ui/utf8.h"

using namespace engine;

namespace {
constexpr const char* FONT_FILE = "assets/fonts/Bangers-Regular.ttf";

std::shared_ptr<Font> font() {
  auto f = Font::load(FONT_FILE);
  EXPECT_NE(f, nullptr) << "the interface font is missing: run tools/setup.sh";
  return f;
}

std::string line_text(const TextLine& line) {
  std::u32string s;
  for (const PlacedGlyph& g : line.glyphs) s.push_back(g.cp);
  return utf8_encode(s);
}
}  // namespace

TEST(UiUtf8, DecodesEncodesAndReplacesBrokenBytes) {
  const std::string text = "Grüße, Bär! €";
  std::u32string cps = utf8_decode(text);
  EXPECT_EQ(cps, U"Grüße, Bär! €");
  EXPECT_EQ(utf8_encode(cps), text);
  EXPECT_EQ(utf8_decode("a\xC3"), U"a\uFFFD");      // cut off in the middle of a letter
  EXPECT_EQ(utf8_decode("\x80z"), U"\uFFFDz");      // a stray continuation byte
  EXPECT_EQ(utf8_encode(U"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(UiUtf8, UpperCaseOfLettersWithCapitals) {
  struct Case {
    char32_t in, out;
  };
  for (Case c : {Case{U'a', U'A'}, {U'z', U'Z'}, {U'ä', U'Ä'}, {U'ö', U'Ö'}, {U'ü', U'Ü'}, {U'é', U'É'},
                 {U'ÿ', U'Ÿ'}, {U'ł', U'Ł'}, {U'ž', U'Ž'}, {U'α', U'Α'}, {U'я', U'Я'}}) {
    EXPECT_EQ(to_upper(c.in), c.out) << static_cast<uint32_t>(c.in);
    EXPECT_TRUE(has_upper_form(c.in));
  }
  for (char32_t same : {U'A', U'Ä', U'1', U' ', U'[', U'!', U'\n', U'÷', U'€'}) {
    EXPECT_EQ(to_upper(same), same);
    EXPECT_FALSE(has_upper_form(same)) << static_cast<uint32_t>(same);
  }
  EXPECT_TRUE(has_upper_form(U'ß'));
  EXPECT_EQ(to_upper(std::u32string_view(U"Straße")), U"STRASSE");  // the capital form is two letters
}

TEST(UiFont, MissingFileIsNullWithAWarning) {
  std::vector<std::string> warnings;
  set_log_sink([&](std::string_view level, std::string_view text) {
    if (level == "warning") warnings.emplace_back(text);
  });
  EXPECT_EQ(Font::load("assets/fonts/NoSuchFont.ttf"), nullptr);
  set_log_sink(nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("NoSuchFont"), std::string::npos);
}

TEST(UiFont, ExtraSpacingFollowsEveryGlyphAndSharesTheFace) {
  auto base = font();
  auto spaced = base->with_spacing(6);
  EXPECT_EQ(&spaced->face(), &base->face());
  EXPECT_EQ(spaced->extra_spacing(), 6);
  const std::u32string word = U"Wimmel";
  EXPECT_DOUBLE_EQ(spaced->width(word, 48), base->width(word, 48) + 6.0 * word.size());
  std::vector<PlacedGlyph> a, b;
  base->layout(word, 48, 0.0, &a);
  spaced->layout(word, 48, 0.0, &b);
  for (size_t i = 0; i < word.size(); ++i) EXPECT_DOUBLE_EQ(b[i].x - a[i].x, 6.0 * i);
  EXPECT_GT(base->ascent(128), base->ascent(48));
  EXPECT_EQ(base->height(48), base->ascent(48) + base->descent(48));
}

TEST(UiFont, KerningMovesPairsOnlyWhenTheFontHasIt) {
  auto f = font();
  FontFace& face = f->face();
  // The pen position of the second letter is the first one's advance plus the pair's kerning.
  for (std::u32string pair : {U"AV", U"To", U"LT", U"WA"}) {
    std::vector<PlacedGlyph> g;
    f->layout(pair, 64, 0.0, &g);
    EXPECT_DOUBLE_EQ(g[1].x, face.glyph(pair[0], 64).advance + face.kerning(pair[0], pair[1], 64));
  }
}

TEST(UiFont, LayoutTakesTheGlyphsAdvancesWithoutRasterisingThem) {
  auto f = font();
  FontFace& face = f->face();
  // Sizes that no other test rasterises: each advance is worked out from the outline first.
  const std::u32string text = U"Wimmel Äpfel, 42!";
  for (int size : {23, 77, 131}) {
    const size_t before = face.rasterised_count();
    std::vector<PlacedGlyph> placed;
    const double end = f->layout(text, size, 0.0, &placed);
    EXPECT_EQ(face.rasterised_count(), before) << "size " << size;
    // The same pen positions as from the rasterised glyphs' advances.
    double x = 0.0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (i > 0) x += face.kerning(text[i - 1], text[i], size);
      EXPECT_DOUBLE_EQ(placed[i].x, x) << "size " << size << ", glyph " << i;
      x += face.glyph(text[i], size).advance;
    }
    EXPECT_DOUBLE_EQ(end, x);
  }
  // Labels measure their text at build; the glyphs are made when they are drawn, at the size
  // they show.
  const size_t before = face.rasterised_count();
  Label label;
  label.set_font(f);
  label.set_font_size(97);
  label.set_text("Spieler");
  label.set_outline_size(14);
  RichTextLabel rich;
  rich.set_font(f);
  rich.set_font_size(97);
  rich.set_text("S[font_size=79]PIELER[/font_size]");
  rich.set_outline_size(14);
  EXPECT_GT(label.minimum_size().x, 0.0);
  EXPECT_GT(rich.minimum_size().x, 0.0);
  EXPECT_EQ(face.rasterised_count(), before);
}

TEST(UiFont, OutlinesAreWiderThanTheirGlyphsAndUmlautsHaveGlyphs) {
  auto f = font();
  FontFace& face = f->face();
  for (char32_t c : {U'Ä', U'Ö', U'Ü', U'ä', U'ö', U'ü', U'ß'}) EXPECT_TRUE(face.has_glyph(c));
  const Glyph fill = face.glyph(U'Ü', 128);
  const Glyph outline = face.glyph(U'Ü', 128, 20);
  ASSERT_GE(fill.page, 0);
  ASSERT_GE(outline.page, 0);
  // A width of 20 shows 5 pixels beyond the letter on every side (rounded to whole pixels).
  EXPECT_NEAR(outline.rect.size.x - fill.rect.size.x, 10.0, 2.0);
  EXPECT_NEAR(outline.rect.size.y - fill.rect.size.y, 10.0, 2.0);
  EXPECT_NEAR(outline.offset.x, fill.offset.x - 5.0, 1.5);
  EXPECT_DOUBLE_EQ(outline.advance, fill.advance);
  EXPECT_LT(face.glyph(U' ', 48).page, 0);  // a space has no pixels, only an advance
  EXPECT_GT(face.glyph(U' ', 48).advance, 0.0);
}

TEST(UiFont, ScaledTextIsRasterisedNearTheSizeItShows) {
  EXPECT_EQ(Font::raster_size(128, 1.0), 128);
  EXPECT_EQ(Font::raster_size(128, 1.04), 128);  // a pulse keeps the glyphs
  EXPECT_EQ(Font::raster_size(128, 0.95), 128);  // and so does a press
  const int on_small_window = Font::raster_size(128, 1280.0 / 1920.0);
  EXPECT_EQ(on_small_window, 90);                // 128 × 1.125^-3
  EXPECT_EQ(Font::raster_size(128, 1280.0 / 1920.0 * 1.04), on_small_window);
  EXPECT_EQ(Font::raster_size(24, 2.0), 49);     // 24 × 1.125^6
  EXPECT_EQ(Font::raster_size(24, 0.0), 24);
}

TEST(UiFont, AtlasKeepsATransparentBorderAroundEveryGlyph) {
  GlyphAtlas atlas;
  std::vector<uint8_t> solid(40 * 30, 255);
  std::vector<GlyphAtlas::Slot> slots;
  for (int i = 0; i < 200; ++i) slots.push_back(atlas.add(40, 30, solid.data(), 40));
  EXPECT_GE(atlas.page_count(), 1);
  for (const GlyphAtlas::Slot& s : slots) {
    auto at = [&](int x, int y) { return atlas.coverage_at(s.page, x, y); };
    int x0 = static_cast<int>(s.rect.position.x), y0 = static_cast<int>(s.rect.position.y);
    EXPECT_EQ(at(x0, y0), 255);
    // The ring just outside the glyph stays clear: filtering never reaches a neighbour.
    for (int x = x0 - 1; x <= x0 + 40; ++x) {
      EXPECT_EQ(at(x, y0 - 1), 0);
      EXPECT_EQ(at(x, y0 + 30), 0);
    }
    for (int y = y0; y < y0 + 30; ++y) {
      EXPECT_EQ(at(x0 - 1, y), 0);
      EXPECT_EQ(at(x0 + 40, y), 0);
    }
  }
  // A glyph larger than a page gets a page of its own.
  std::vector<uint8_t> huge(1100 * 10, 255);
  GlyphAtlas::Slot big = atlas.add(1100, 10, huge.data(), 1100);
  EXPECT_GE(atlas.texture(big.page)->pixel_width(), 1100 + 2 * GlyphAtlas::PADDING);
  // Pages hand out one texture until glyphs are added again.
  auto t1 = atlas.texture(0);
  EXPECT_EQ(atlas.texture(0), t1);
  atlas.add(5, 5, solid.data(), 40);
  EXPECT_NE(atlas.texture(slots.back().page), nullptr);
}

TEST(UiFont, SystemFontTakesTheFirstInstalledFamily) {
  std::string dejavu = Font::find_system_font({"No Such Family 123", "DejaVu Sans"});
  if (dejavu.empty()) GTEST_SKIP() << "no system fonts on this machine";
  EXPECT_NE(dejavu.find("DejaVu"), std::string::npos);
  // Nothing of the list installed: the system's default font, never nothing.
  EXPECT_FALSE(Font::find_system_font({"No Such Family 123"}).empty());
  auto f = Font::system({"No Such Family 123", "DejaVu Sans"});
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->face().family(), "DejaVu Sans");
  EXPECT_EQ(Font::system({}, "assets/fonts/NoSuchFont.ttf") != nullptr, !Font::find_system_font({}).empty());
}

TEST(UiLabel, WrapsAtWordsAndBreaksOnlyAWordThatIsTooWide) {
  auto f = font();
  const std::u32string text = U"Fünf flinke Füchse über Bäche, Äcker und Öfen";
  const double w = f->width(U"Fünf flinke", 32) + 1.0;
  std::vector<TextLine> lines = Label::wrap(*f, text, 32, w);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(line_text(lines[0]), "Fünf flinke");
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].width, w);
    EXPECT_DOUBLE_EQ(lines[i].glyphs.front().x, 0.0);  // each line starts at its own left edge
    std::string t = line_text(lines[i]);
    joined += (i ? " " : "") + t;
    // Each line is as full as it can be: the next word would not have fitted.
    if (i + 1 < lines.size()) {
      std::string next = line_text(lines[i + 1]);
      EXPECT_GT(f->width(utf8_decode(t + " " + next.substr(0, next.find(' '))), 32), w) << t;
    }
  }
  EXPECT_EQ(joined, utf8_encode(text));  // no word was cut

  // A word longer than the line is cut where it no longer fits, and only that word.
  double narrow = f->width(U"Donau", 32);
  lines = Label::wrap(*f, U"ab Donaudampfschiff cd", 32, narrow);
  std::vector<std::string> texts;
  for (const TextLine& l : lines) texts.push_back(line_text(l));
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts.front(), "ab");
  EXPECT_EQ(texts.back(), "cd");
  std::string word;
  for (size_t i = 1; i + 1 < texts.size(); ++i) word += texts[i];
  EXPECT_EQ(word, "Donaudampfschiff");
  for (const TextLine& l : lines) EXPECT_LE(l.width, narrow + 0.01);
}

TEST(UiLabel, MinimumSizeFollowsTextAndWrapping) {
  auto f = font();
  Label label;
  label.set_font(f);
  label.set_font_size(40);
  label.set_text("Erste\nZweite Zeile");
  EXPECT_EQ(label.lines().size(), 2u);
  EXPECT_DOUBLE_EQ(label.minimum_size().y, 2.0 * f->height(40));
  EXPECT_DOUBLE_EQ(label.minimum_size().x, std::ceil(f->width(U"Zweite Zeile", 40)));
  EXPECT_GE(label.size().x, label.minimum_size().x);  // outside a container it grows with its text

  // Wrapped, it can be narrow and takes as many lines as its width needs.
  VBoxContainer box;
  auto* wrapped = box.add(std::make_unique<Label>());
  wrapped->set_font(f);
  wrapped->set_font_size(40);
  wrapped->set_autowrap(true);
  wrapped->set_text("eins zwei drei vier fünf sechs sieben acht");
  box.set_size({f->width(U"eins zwei", 40) + 2, 10});
  EXPECT_GE(wrapped->lines().size(), 4u);
  EXPECT_DOUBLE_EQ(wrapped->size().y, wrapped->lines().size() * f->height(40));
  EXPECT_DOUBLE_EQ(box.minimum_size().y, wrapped->size().y);
}

TEST(UiRichText, ParsesExactlyTheSizeMarkup) {
  struct Case {
    std::string markup;
    std::vector<TextRun> runs;
  };
  const std::vector<Case> cases{
      {"A[font_size=102]BC[/font_size] 1", {{U"A", 128}, {U"BC", 102}, {U" 1", 128}}},
      {"[lb]x]", {{U"[x]", 128}}},
      {"[b]bold[/b]", {{U"[b]bold[/b]", 128}}},                       // other tags are text
      {"[font_size=]x[/font_size]", {{U"[font_size=]x[/font_size]", 128}}},
      {"a[/font_size]b", {{U"a[/font_size]b", 128}}},                 // a close without an open
      {"[font_size=40]a[font_size=20]b[/font_size]c[/font_size]d",
       {{U"a", 40}, {U"b", 20}, {U"c", 40}, {U"d", 128}}},
      {"Ü[font_size=80]BER\nMÄ[/font_size]", {{U"Ü", 128}, {U"BER\nMÄ", 80}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(RichTextLabel::parse(c.markup, 128), c.runs) << c.markup;
}

TEST(UiRichText, SizesToItsContentOnOneBaseline) {
  auto f = font();
  RichTextLabel label;
  label.set_font(f);
  label.set_font_size(128);
  label.set_text("A[font_size=102]BC[/font_size]");
  Vec2 size = label.content_size();
  EXPECT_DOUBLE_EQ(size.x, std::ceil(f->width(U"A", 128) + f->width(U"BC", 102)));
  EXPECT_DOUBLE_EQ(size.y, f->height(128));  // the small run sits on the large run's baseline
  EXPECT_EQ(label.minimum_size(), size);
  label.set_text("A[font_size=102]BC[/font_size]\nD");
  EXPECT_DOUBLE_EQ(label.content_size().y, 2.0 * f->height(128));
  label.set_text("");
  EXPECT_EQ(label.content_size(), Vec2());
  EXPECT_FALSE(label.clip_contents());
}

TEST(UiTextAhead, MakesHiddenLabelsGlyphsAtTheSizeTheyShowOneLabelAtLeastPerRun) {
  auto f = font();
  FontFace& face = f->face();
  const Vec2 base = ScreenLayer::base_size();
  ScreenLayer::set_base_size({1920, 1080});  // a 1280 x 720 screen shows the layers at 2/3
  TextAhead::clear();
  ScreenLayer layer;
  auto* box = layer.add(std::make_unique<VBoxContainer>());
  auto label = [&](const std::string& text) {
    auto* l = box->add(std::make_unique<Label>());
    l->set_font(f);
    l->set_font_size(113);
    l->set_outline_size(17);
    l->set_text(text);
    l->set_visible(false);
    return l;
  };
  label("Jubel");
  auto* rich = box->add(std::make_unique<RichTextLabel>());
  rich->set_font(f);
  rich->set_font_size(113);
  rich->set_text("Q[font_size=91]UIZ[/font_size]");
  Label* gone = label("Verschwunden");
  TextAhead::add(&layer);
  EXPECT_EQ(TextAhead::waiting(), 3u);
  box->remove_child(gone);  // freed before its turn: passed over

  const size_t before = face.rasterised_count();
  EXPECT_EQ(TextAhead::run(0.0, {1280, 720}), 2u) << "one label in a run without time";
  const int raster = Font::raster_size(113, 2.0 / 3.0);
  const int outline = std::max(1, static_cast<int>(std::lround(17.0 * raster / 113)));
  const size_t made = face.rasterised_count();
  EXPECT_EQ(made, before + 10) << "five letters at a size no other test uses, and their outlines";
  for (char32_t c : std::u32string(U"Jubel")) {
    face.glyph(c, raster);
    face.glyph(c, raster, outline);
  }
  EXPECT_EQ(face.rasterised_count(), made) << "drawing at 2/3 finds them made";

  EXPECT_EQ(TextAhead::run(1.0, {1280, 720}), 0u);
  const size_t after = face.rasterised_count();
  face.glyph(U'Q', raster);
  face.glyph(U'Z', Font::raster_size(91, 2.0 / 3.0));
  EXPECT_EQ(face.rasterised_count(), after);
  EXPECT_EQ(TextAhead::waiting(), 0u);
  ScreenLayer::set_base_size(base);
}
