// The widget kit's text: the table of font sizes (spacing, outlines, small sizes), the spaced
// font cache, the three kinds of label, small caps and bound labels across language changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "game/localization.h"
#include "game/ui.h"

using namespace game;

namespace {
// Builds both languages in memory, so the tests need no translation files. Each msgid has an entry
// in "de" and in "en", and a switch in either direction finds a text; the blank line ends one
// entry before the next.
engine::Catalogue catalogue() {
  engine::Catalogue c;
  c.add_po("de", "msgid \"Menu_Back\"\nmsgstr \"Zurück\"\n\nmsgid \"Menu_Player\"\nmsgstr \"Spielen\"\n");
  c.add_po("en", "msgid \"Menu_Back\"\nmsgstr \"Back\"\n\nmsgid \"Menu_Player\"\nmsgstr \"Play\"\n");
  return c;
}
}  // namespace

TEST(UiLabels, SizeTableOfSpacingOutlinesAndSmallSizes) {
  struct Row {
    int size, spacing, label_outline, menu_outline, small;
  };
  // The rows agree with simple rules. Spacing is size / 32 rounded, but at least 4: 143 gives 4.47
  // and stays at 4, 144 gives 4.5 and becomes 5. The label outline is size / 6 and the menu
  // outline size / 7, both cut to whole numbers and at least 4, so 20 gives 4 for both. The small
  // size is 0.8 of the size, rounded rather than cut: 46 gives 36.8, hence 37.
  const std::vector<Row> table{
      {40, 4, 6, 5, 32},    {44, 4, 7, 6, 35},    {46, 4, 7, 6, 37},    {48, 4, 8, 6, 38},
      {52, 4, 8, 7, 42},    {64, 4, 10, 9, 51},   {69, 4, 11, 9, 55},   {72, 4, 12, 10, 58},
      {110, 4, 18, 15, 88}, {120, 4, 20, 17, 96}, {128, 4, 21, 18, 102}, {200, 6, 33, 28, 160},
      // The edges of the spacing steps, and the smallest outline.
      {143, 4, 23, 20, 114}, {144, 5, 24, 20, 115}, {175, 5, 29, 25, 140}, {176, 6, 29, 25, 141},
      {20, 4, 4, 4, 16},
  };
  for (const Row& r : table) {
    SCOPED_TRACE(r.size);
    EXPECT_EQ(UI::letter_spacing(r.size), r.spacing);
    EXPECT_EQ(UI::label_outline(r.size), r.label_outline);
    EXPECT_EQ(UI::menu_outline(r.size), r.menu_outline);
    EXPECT_EQ(UI::small_size(r.size), r.small);
  }
}

TEST(UiLabels, SpacedFontsAreSharedPerSpacing) {
  auto f48 = UI::spaced_font(48);
  ASSERT_NE(f48, nullptr);
  // The cache goes by spacing and not by size: 48 and 143 both have spacing 4, so the very same
  // font object must come back.
  EXPECT_EQ(UI::spaced_font(143), f48);
  EXPECT_EQ(f48->extra_spacing(), 4);
  auto f144 = UI::spaced_font(144);
  EXPECT_NE(f144, f48);
  EXPECT_EQ(f144->extra_spacing(), 5);
  EXPECT_EQ(UI::spaced_font(200), UI::spaced_font(190));
  // By now the calls above have asked for spacings 4, 5 and 6. The sizes in the loop need 4 or 6,
  // so the count must stay as it is.
  size_t variants = UI::spaced_font_count();
  for (int size : {40, 44, 46, 52, 64, 72, 110, 128, 200}) UI::spaced_font(size);
  EXPECT_EQ(UI::spaced_font_count(), variants);  // the game's sizes need no new variants
}

TEST(UiLabels, SmallCapsRunsAndEscapes) {
  struct Case {
    std::string text;
    int size;
    std::string markup;
  };
  // A run of lower-case letters is raised and wrapped in one tag at the small size; a capital,
  // digit, space, underscore or line break ends the run. Letters outside ASCII count too, and "ß"
  // grows to "SS". An opening bracket becomes [lb] so that it can't start a tag, while a closing
  // one stays as it is.
  const std::vector<Case> cases{
      {"Abc 1", 128, "A[font_size=102]BC[/font_size] 1"},
      {"PLAY 2!", 128, "PLAY 2!"},                                 // nothing lower-case: unchanged
      {"a [b]", 48, "[font_size=38]A[/font_size] [lb][font_size=38]B[/font_size]]"},
      {"ab cd", 48, "[font_size=38]AB[/font_size] [font_size=38]CD[/font_size]"},
      {"Zurück", 128, "Z[font_size=102]URÜCK[/font_size]"},
      {"Wählt eure Tiere", 200,
       "W[font_size=160]ÄHLT[/font_size] [font_size=160]EURE[/font_size] T[font_size=160]IERE[/font_size]"},
      {"Straße", 46, "S[font_size=37]TRASSE[/font_size]"},
      {"Zum\nMenü", 110, "Z[font_size=88]UM[/font_size]\nM[font_size=88]ENÜ[/font_size]"},
      {"[[", 64, "[lb][lb]"},
      {"", 128, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UI::small_caps(c.text, c.size), c.markup) << c.text;
  // The label draws the escape as a bracket, not as markup.
  auto runs = engine::RichTextLabel::parse(UI::small_caps("a [b]", 48), 48);
  std::u32string shown;
  for (const auto& r : runs) shown += r.text;
  EXPECT_EQ(shown, U"A [B]");
}

TEST(UiLabels, ThreeKindsOfLabel) {
  // With false as the last argument the text is taken literally and not as a key to translate.
  auto plain = UI::label("Fixed", 48, false);
  EXPECT_EQ(plain->text(), "Fixed");
  EXPECT_EQ(plain->font_size(), 48);
  EXPECT_EQ(plain->outline_size(), 8);
  EXPECT_EQ(plain->font_color(), UI::TEXT_COLOR);
  EXPECT_EQ(plain->outline_color(), UI::OUTLINE_COLOR);
  EXPECT_EQ(plain->horizontal_alignment(), engine::HAlign::CENTER);
  EXPECT_EQ(plain->vertical_alignment(), engine::VAlign::CENTER);
  EXPECT_EQ(plain->mouse_filter(), engine::MouseFilter::IGNORE);
  EXPECT_EQ(plain->font(), UI::spaced_font(48));

  auto menu = UI::menu_label("Menu_Back", 48);
  EXPECT_EQ(menu->outline_size(), 6);
  EXPECT_EQ(UI::menu_label("Menu_Back", 20)->outline_size(), 4);
  EXPECT_EQ(menu->font_color(), UI::MENU_TEXT);
  EXPECT_EQ(menu->outline_color(), UI::MENU_OUTLINE);

  // Unbound, so the key itself is spelled in small caps. The outline expected below is the menu
  // one, 128 / 7 = 18, and not the 21 of a plain label.
  auto caps = UI::caps_label("Menu_Back", 128, false);
  EXPECT_EQ(caps->text(), "M[font_size=102]ENU[/font_size]_B[font_size=102]ACK[/font_size]");
  EXPECT_EQ(caps->outline_size(), 18);
  EXPECT_EQ(caps->default_color(), UI::MENU_TEXT);
  EXPECT_EQ(caps->mouse_filter(), engine::MouseFilter::IGNORE);
  EXPECT_FALSE(caps->clip_contents());
  EXPECT_EQ(caps->minimum_size(), caps->content_size());

  auto empty = UI::label("", 44, false);  // filled in later by its caller
  EXPECT_EQ(empty->text(), "");
  EXPECT_FALSE(empty->has_meta("localize_key"));
  empty->set_text("42");
  EXPECT_EQ(empty->text(), "42");
}

TEST(UiLabels, BoundLabelsFollowTheLanguageInSmallCaps) {
  engine::SceneTree tree;
  // The tree owns the nodes, and the pointers returned stay valid while it lives. The labels join
  // after the Localization and must show German at once, without a frame being run.
  auto* loc = tree.root()->add(std::make_unique<Localization>(catalogue(), "de"));
  auto* caps = tree.root()->add(UI::caps_label("Menu_Back", 110));
  auto* plain = tree.root()->add(UI::label("Menu_Player"));
  EXPECT_EQ(caps->text(), "Z[font_size=88]URÜCK[/font_size]");
  EXPECT_EQ(caps->meta_or<std::string>("localize_key", ""), "Menu_Back");
  EXPECT_EQ(plain->text(), "Spielen");
  // Copied before the switch, because the label's own size changes with its text.
  double german_width = caps->size().x;
  loc->load_language("en");
  EXPECT_EQ(caps->text(), "B[font_size=88]ACK[/font_size]");  // the same small size
  EXPECT_EQ(plain->text(), "Play");
  EXPECT_LT(caps->size().x, german_width);  // it sizes itself to the new text
}
