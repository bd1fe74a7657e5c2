// UI icons: a tinted icon is the resized image multiplied by the colour, to the byte; a round icon
// of a half-detail source keeps the height asked for; a source is resized once for all colours.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "game/assets.h"
#include "game/ui.h"

using namespace game;
using engine::Color;

namespace {
// Gives each test a scene tree holding the Assets service, which the last test also asks directly
// for source images. Texture detail and the resize count are reached through static calls and
// outlive the tree, so tests restore the first and read the second relative to a starting value.
class UiIcons : public ::testing::Test {
 protected:
  void SetUp() override { assets = tree.root()->add(std::make_unique<Assets>()); }
  // Runs even after a failed ASSERT has left the test early, so HALF never carries over into the
  // next test.
  void TearDown() override { engine::TextureCache::set_detail(engine::TextureDetail::FULL); }
  engine::SceneTree tree;
  Assets* assets = nullptr;
};
}  // namespace

TEST_F(UiIcons, ATintIsTheImageMultipliedByTheColour) {
  auto plain = UI::scaled_icon("menu", "Star", 61);
  ASSERT_NE(plain, nullptr);
  for (Color c : {UI::ICON_PLATE, UI::ICON_HOVER, Color(0.5, 0.25, 1.0, 0.5), Color(0, 0, 0, 1)}) {
    auto tinted = UI::tinted("menu", "Star", 61, c);
    ASSERT_NE(tinted, nullptr);
    // Multiplying works in place, so it is done on a copy and the plain icon keeps its pixels for
    // the next colour.
    engine::Image expect = plain->image();
    expect.multiply(c);
    const engine::Image& got = tinted->image();
    ASSERT_EQ(got.width(), expect.width());
    // Counting mismatches gives one failure per colour, labelled with its key, instead of one per
    // pixel.
    int differing = 0;
    for (int y = 0; y < got.height(); ++y)
      for (int x = 0; x < got.width(); ++x) differing += got.pixel_rgba8(x, y) != expect.pixel_rgba8(x, y);
    EXPECT_EQ(differing, 0) << UI::color_key(c);
  }
}

TEST_F(UiIcons, IconsOfHalfDetailSourcesHaveTheHeightAskedFor) {
  engine::TextureCache::trim();
  engine::TextureCache::set_detail(engine::TextureDetail::HALF);
  auto icon = UI::round_icon("Back", 97, UI::ICON_NORMAL);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->height(), 97);
  EXPECT_EQ(icon->pixel_height(), 97) << "icons are made in memory at their own size";
  // An opaque centre shows that something was drawn; a blank image would pass both height checks.
  EXPECT_GT(icon->image().pixel(icon->width() / 2, icon->height() / 2).a, 0.9);
  engine::TextureCache::set_detail(engine::TextureDetail::FULL);
  engine::TextureCache::trim();
}

TEST_F(UiIcons, ARoundIconInAnotherColourReusesTheResizedImagesButNotAcrossDetails) {
  engine::TextureCache::trim();
  // The +2 below holds only if nothing earlier in the process resized "Quit" to 83.
  const size_t before = UI::icon_resize_count();
  ASSERT_NE(UI::round_icon("Quit", 83, UI::ICON_NORMAL), nullptr);
  EXPECT_EQ(UI::icon_resize_count(), before + 2) << "the plate and the symbol";
  auto hover = UI::round_icon("Quit", 83, UI::ICON_HOVER);
  ASSERT_NE(hover, nullptr);
  EXPECT_EQ(UI::icon_resize_count(), before + 2) << "another colour resizes nothing";

  // The same bytes as the icon composed from freshly resized images.
  auto resized = [&](const char* name) {
    // Resizing here bypasses the UI's counter, which is why the last check expects before + 4, not
    // + 6.
    return assets->image("menu/icon", name).texture->pixels()->resized_to_height(83);
  };
  engine::Image expect = resized("QuitButton");
  // Each layer is tinted before blending; tinting afterwards would colour plate and symbol alike.
  expect.multiply(UI::ICON_PLATE);
  engine::Image mark = resized("QuitOverlay");
  mark.multiply(UI::ICON_HOVER);
  expect.blend(mark, 0, 0);
  const engine::Image& got = hover->image();
  ASSERT_EQ(got.width(), expect.width());
  ASSERT_EQ(got.height(), expect.height());
  int differing = 0;
  for (int y = 0; y < got.height(); ++y)
    for (int x = 0; x < got.width(); ++x) differing += got.pixel_rgba8(x, y) != expect.pixel_rgba8(x, y);
  EXPECT_EQ(differing, 0);

  // Sources of another detail have other pixels: they are resized anew, not taken from before.
  engine::TextureCache::trim();
  engine::TextureCache::set_detail(engine::TextureDetail::HALF);
  // A third colour is needed: icon keys such as "round/Play@108/ffb233ff" hold no detail, so a
  // colour already made could come from the icon cache without any resize.
  ASSERT_NE(UI::round_icon("Quit", 83, UI::ICON_PRESSED), nullptr);
  EXPECT_EQ(UI::icon_resize_count(), before + 4);
  engine::TextureCache::set_detail(engine::TextureDetail::FULL);
  engine::TextureCache::trim();
}
