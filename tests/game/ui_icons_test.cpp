// UI icons: a tinted icon is the resized image multiplied by the colour, to the byte; a round icon
// of a half-detail source keeps the height asked for.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "game/assets.h"
#include "game/ui.h"

using namespace game;
using engine::Color;

namespace {
class UiIcons : public ::testing::Test {
 protected:
  void SetUp() override { assets = tree.root()->add(std::make_unique<Assets>()); }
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
    engine::Image expect = plain->image();
    expect.multiply(c);
    const engine::Image& got = tinted->image();
    ASSERT_EQ(got.width(), expect.width());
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
  EXPECT_GT(icon->image().pixel(icon->width() / 2, icon->height() / 2).a, 0.9);
  engine::TextureCache::set_detail(engine::TextureDetail::FULL);
  engine::TextureCache::trim();
}
