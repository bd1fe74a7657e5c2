// The player card: its parts and their geometry at two sizes, its colours and name for an animal
// (also when the card is given to another animal and after a language change), and the figure
// that stands clipped in its panel.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/screen_layer.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/gui.h"
#include "engine/ui/panel.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/texture_rect.h"
#include "game/assets.h"
#include "game/localization.h"
#include "game/ui.h"

using namespace game;
using engine::Color;
using engine::Rect2;
using engine::Vec2;

namespace {
// Each test gets a fresh tree with assets, German as the language and a screen layer for its
// cards. The Gui is one object shared by the whole process, so it is reset before and after each
// test; TearDown runs while the tree member still exists. The tree owns the nodes behind loc and
// layer.
class UiCard : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Gui::get().reset();
    engine::Gui::install(tree);
    tree.root()->add_child(std::make_unique<Assets>());
    engine::Catalogue catalogue;
    catalogue.add_po("de", "msgid \"Cat\"\nmsgstr \"Katze\"\n\nmsgid \"Dog\"\nmsgstr \"Hund\"\n\n"
                           "msgid \"IceBear\"\nmsgstr \"Eisbär\"\n");
    catalogue.add_po("en", "msgid \"Cat\"\nmsgstr \"Cat\"\n\nmsgid \"Dog\"\nmsgstr \"Dog\"\n\n"
                           "msgid \"IceBear\"\nmsgstr \"Polar Bear\"\n");
    loc = tree.root()->add(std::make_unique<Localization>(std::move(catalogue), "de"));
    layer = tree.root()->add(std::make_unique<engine::ScreenLayer>(10));
  }
  void TearDown() override { engine::Gui::get().reset(); }

  engine::SceneTree tree;
  Localization* loc = nullptr;
  engine::ScreenLayer* layer = nullptr;
};

// Reads the opacity of the panel's tint. The card must already have been through
// build_player_card, and its panel must carry a flat style.
double bg_alpha(engine::Control* card) {
  auto* bg = card->get_node_as<engine::Panel>("Background");
  return std::dynamic_pointer_cast<engine::StyleBoxFlat>(bg->style())->bg_color().a;
}
}  // namespace

TEST_F(UiCard, PartsAndGeometryAtTheMenuSize) {
  auto* card = layer->add(std::make_unique<engine::Button>("Cat"));
  UI::build_player_card(card, UI::CARD_SIZE);
  EXPECT_EQ(card->size(), Vec2(200, 262));
  EXPECT_EQ(card->minimum_size(), Vec2(200, 262));
  // An assertion rather than an expectation, since the lines below index the children and can't go
  // on with fewer than three.
  ASSERT_EQ(card->child_count(), 3u);
  EXPECT_EQ(card->child(0)->name(), "Background");
  EXPECT_EQ(card->child(1)->name(), "Frame");
  EXPECT_EQ(card->child(2)->name(), "NameBox");

  auto* bg = card->get_node_as<engine::Panel>("Background");
  // The panel is inset by 14 on all sides: 200 - 28 = 172 wide and 262 - 28 = 234 high.
  EXPECT_EQ(bg->rect(), Rect2(14, 14, 172, 234));
  EXPECT_TRUE(bg->clip_contents());
  EXPECT_EQ(std::dynamic_pointer_cast<engine::StyleBoxFlat>(bg->style())->corner_radius(), 26);
  auto* frame = card->get_node_as<engine::TextureRect>("Frame");
  EXPECT_EQ(frame->rect(), Rect2(0, 0, 200, 262));
  EXPECT_NE(frame->texture(), nullptr);
  EXPECT_EQ(frame->stretch_mode(), engine::StretchMode::SCALE);
  auto* box = card->get_node_as<engine::CenterContainer>("NameBox");
  // The box starts 82 above the card's lower edge (262 - 82 = 180) and ends at 236, still inside
  // the panel, which ends at 248.
  EXPECT_EQ(box->rect(), Rect2(0, 180, 200, 56));
  EXPECT_EQ(box->z_index(), 100);
  EXPECT_TRUE(box->z_as_relative());
  auto* name = card->get_node_as<engine::RichTextLabel>("NameBox/Name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->font_size(), 46);
  EXPECT_EQ(name->text(), "");
  for (engine::Control* part : {static_cast<engine::Control*>(bg), static_cast<engine::Control*>(frame),
                                static_cast<engine::Control*>(box), static_cast<engine::Control*>(name)})
    EXPECT_EQ(part->mouse_filter(), engine::MouseFilter::IGNORE);  // clicks reach the card
  EXPECT_DOUBLE_EQ(UI::card_rig_scale(card), 0.1);
  // Measured from the panel's corner and not the card's, as the figure becomes the panel's child:
  // 86 is half of 172, and 105.3 is 0.45 of 234.
  Vec2 at = UI::card_rig_position(card);
  EXPECT_DOUBLE_EQ(at.x, 86);
  EXPECT_DOUBLE_EQ(at.y, 105.3);
}

TEST_F(UiCard, TheMatchDisplaySize) {
  // A plain Control serves as the card here where the test above used a Button; the builder
  // accepts both.
  auto* card = layer->add(std::make_unique<engine::Control>("Card"));
  UI::build_player_card(card, UI::CARD_SIZE * 1.14);
  EXPECT_NEAR(card->size().x, 228, 1e-9);
  EXPECT_NEAR(card->size().y, 298.68, 1e-9);
  auto* bg = card->get_node_as<engine::Panel>("Background");
  // Whole-number values are cut after scaling and not rounded: 26 * 1.14 = 29.64 gives 29, and the
  // name's 46 * 1.14 = 52.44 gives 52. Lengths keep their fractions, so they are compared with a
  // tolerance.
  EXPECT_EQ(std::dynamic_pointer_cast<engine::StyleBoxFlat>(bg->style())->corner_radius(), 29);
  EXPECT_EQ(card->get_node_as<engine::RichTextLabel>("NameBox/Name")->font_size(), 52);
  EXPECT_NEAR(UI::card_rig_scale(card), 0.114, 1e-12);
  EXPECT_NEAR(card->get_node_as<engine::Control>("NameBox")->position().y, 298.68 - 82 * 1.14, 1e-9);
}

TEST_F(UiCard, ColoursAndNameFollowTheAnimalAndTheLanguage) {
  auto* card = layer->add(std::make_unique<engine::Control>("Card"));
  UI::build_player_card(card, UI::CARD_SIZE);
  const Color cat_frame(0.98, 0.6, 0.15), dog_frame(0.4, 0.25, 0.1);
  UI::set_player_card(card, "Cat", cat_frame, Color(1.0, 0.95, 0.86, 1.0));
  EXPECT_DOUBLE_EQ(bg_alpha(card), UI::CARD_BG_ALPHA);  // alpha 1 still gives 0.9
  // Fetched once and used to the end of the test: giving the card to another animal must refill
  // this same label, not replace it.
  auto* name = card->get_node_as<engine::RichTextLabel>("NameBox/Name");
  EXPECT_EQ(name->text(), "K[font_size=37]ATZE[/font_size]");
  EXPECT_EQ(name->default_color(), cat_frame);
  EXPECT_EQ(card->get_node_as<engine::TextureRect>("Frame")->modulate(), cat_frame);

  // The alpha of 0.3 is ignored just as the 1.0 was; the tint takes its colour from the caller but
  // its opacity from the constant.
  UI::set_player_card(card, "Dog", dog_frame, Color(0.9, 0.85, 0.8, 0.3));
  EXPECT_EQ(name->text(), "H[font_size=37]UND[/font_size]");
  EXPECT_EQ(name->default_color(), dog_frame);
  EXPECT_DOUBLE_EQ(bg_alpha(card), UI::CARD_BG_ALPHA);
  // No new set_player_card call follows, so the label must update by itself, and with the key it
  // was given last.
  loc->load_language("en");
  EXPECT_EQ(name->text(), "D[font_size=37]OG[/font_size]");  // still the dog, in small caps
}

// A name too long for the card ("Polar Bear") is drawn smaller, inside the panel, at both card
// sizes; short names keep the card's size, also after the language changes.
TEST_F(UiCard, ALongNameShrinksToFitBetweenTheFrameSides) {
  for (double factor : {1.0, 1.14}) {
    SCOPED_TRACE(factor);
    // Needed in both passes, because the first one ends in German.
    loc->load_language("en");
    // The card of the first pass stays on the layer, so the lookups below start from this pointer
    // and not from the layer.
    auto* card = layer->add(std::make_unique<engine::Control>("Card"));
    UI::build_player_card(card, UI::CARD_SIZE * factor);
    auto* name = card->get_node_as<engine::RichTextLabel>("NameBox/Name");
    // The cast cuts the fraction just as the builder does, giving 46 for the first pass and 52 for
    // the second.
    const int full = static_cast<int>(UI::CARD_NAME_SIZE * factor);
    const double panel = card->get_node_as<engine::Control>("Background")->size().x;
    UI::set_player_card(card, "IceBear", Color(0.1, 0.3, 0.6), Color(1, 1, 1));
    EXPECT_LT(name->font_size(), full);
    // The lower limit is in whole numbers, multiplied before dividing: 46 * 3 / 4 = 34 and 52 * 3
    // / 4 = 39. Together with the width check below it keeps the name from being shrunk further
    // than it needs.
    EXPECT_GE(name->font_size(), full * 3 / 4);
    EXPECT_GT(name->minimum_size().x, panel * 0.8);  // measured with the real font
    EXPECT_LE(name->minimum_size().x, panel);
    // The text itself must leave a margin of 8, scaled with the card: at most 164 of the 172 at
    // the menu size.
    EXPECT_LE(UI::small_caps_width("Polar Bear", name->font_size()), panel - 8 * factor);
    // The size must grow back without the card being set again, so the fit has to start from the
    // full size after a language change and not from the last reduced one.
    loc->load_language("de");  // "Eisbär" fits at the card's size
    EXPECT_EQ(name->font_size(), full);
    UI::set_player_card(card, "Cat", Color(0.98, 0.6, 0.15), Color(1, 1, 1));
    EXPECT_EQ(name->font_size(), full);
    EXPECT_EQ(name->text(), UI::small_caps("Katze", full));
  }
}

TEST_F(UiCard, TheFigureStandsInThePanelAndIsClippedByIt) {
  auto* card = layer->add(std::make_unique<engine::Control>("Card"));
  UI::build_player_card(card, UI::CARD_SIZE * 1.14);
  // The card takes over the node; the pointer returned is for looking at it.
  auto* figure = UI::put_card_figure(card, std::make_unique<engine::Node2D>("Rig"));
  ASSERT_NE(figure, nullptr);
  auto* bg = card->get_node_as<engine::Panel>("Background");
  EXPECT_EQ(figure->parent(), bg);
  EXPECT_NEAR(figure->scale().x, 0.114, 1e-12);
  EXPECT_EQ(figure->position(), UI::card_rig_position(card));
  ASSERT_TRUE(bg->clip_children().has_value());
  // The clip is in the panel's own coordinates, so it starts at zero and not at the panel's inset
  // within the card.
  EXPECT_EQ(*bg->clip_children(), Rect2(Vec2(), bg->size()));
  // The frame and name lie over the figure whatever order its own parts use (-4 to 2), and all
  // of its parts over the panel's tinted background (the tail is not seen through it).
  EXPECT_GT(card->get_node_as<engine::Control>("Frame")->z_index(), figure->z_index() + 2);
  // Both comparisons are strict. With the panel at 0 the figure needs at least 5, so that its
  // lowest part is at 1, and the frame then needs at least 8 to clear the highest part at 7.
  EXPECT_GT(figure->z_index() - 4, bg->z_index());
}
