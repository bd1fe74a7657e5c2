// Image work on the CPU: Lanczos resizing, the aspect rule, recolouring, blending, the visible
// rectangle, gradients and PNG files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/render/image.h"

using namespace engine;

namespace {
// Runs image operations on small pictures built in memory and compares the resulting pixels with
// values worked out by hand. Resizing returns a new image, while multiply and blend change the one
// they are called on. Exact results are compared as packed 8-bit RGBA, with red in the highest
// byte, and filtered or interpolated ones as fractions with a tolerance. The PNG test alone goes
// through a file, which it removes again.
Image checkerboard(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.set_pixel(x, y, (x + y) % 2 ? Color(1, 1, 1) : Color(0, 0, 0));
  return img;
}
}  // namespace

TEST(ImageResize, AConstantImageStaysExactlyConstant) {
  struct Case {
    int w, h, to_w, to_h;
  };
  // Shrinking, stretching, both at once, an unchanged size, a single source pixel and a very
  // uneven shrink. Filter weights that did not add up to one would shift the colour in some of
  // them.
  const Case cases[] = {{10, 10, 3, 7}, {7, 5, 20, 13}, {64, 64, 64, 64}, {1, 1, 9, 4}, {300, 40, 17, 2}};
  const Color c = Color::from_rgba8(51, 153, 204, 128);
  for (const Case& k : cases) {
    Image out = Image(k.w, k.h, c).resized(k.to_w, k.to_h);
    ASSERT_EQ(out.width(), k.to_w);
    ASSERT_EQ(out.height(), k.to_h);
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x)
        ASSERT_EQ(out.pixel_rgba8(x, y), 0x3399cc80u) << k.w << "x" << k.h << " -> " << k.to_w << "x" << k.to_h
                                                      << " at " << x << "," << y;
  }
}

TEST(ImageResize, ShrinkingAveragesInsteadOfAliasing) {
  // Sampling a one-pixel checkerboard without widening the kernel would give pure black or white.
  Image out = checkerboard(64, 64).resized(8, 8);
  // An output pixel stands for 8 by 8 source pixels, half of them white, hence 0.5.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_NEAR(out.pixel(x, y).r, 0.5, 0.04) << x << "," << y;
}

TEST(ImageResize, TransparentSurroundingsDoNotDarkenEdges) {
  // An opaque orange disc-like square on transparent black, as rasterised vector art comes.
  Image img(16, 16, Color(0, 0, 0, 0));
  for (int y = 4; y < 12; ++y)
    for (int x = 4; x < 12; ++x) img.set_pixel(x, y, Color(1.0, 0.6, 0.2));
  // Averaging colour without weighing it by alpha would mix in the black of the invisible pixels:
  // an edge pixel half covered would come out with red 0.5 instead of 1.0.
  for (const Image& out : {img.resized(7, 7), img.resized(40, 40)})
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x) {
        Color p = out.pixel(x, y);
        // At almost no alpha the colour can't be recovered precisely, and it hardly shows.
        if (p.a < 0.05) continue;
        EXPECT_NEAR(p.r, 1.0, 0.02) << x << "," << y;
        EXPECT_NEAR(p.g, 0.6, 0.03) << x << "," << y;
      }
}

TEST(ImageResize, ToHeightKeepsTheAspectRoundingHalvesAway) {
  struct Case {
    int w, h, to_h, expect_w;
  };
  // The exact widths are 150, 7.5, 1.5, 324.3 and 0.7. Cutting off the fraction would give 7 and 1
  // for the halves and no width at all for the last.
  const Case cases[] = {{300, 100, 50, 150}, {5, 2, 3, 8}, {3, 2, 1, 2}, {1000, 333, 108, 324}, {7, 100, 10, 1}};
  for (const Case& k : cases) {
    Image out = Image(k.w, k.h, Color(1, 1, 1)).resized_to_height(k.to_h);
    EXPECT_EQ(out.width(), k.expect_w) << k.w << "x" << k.h << " to height " << k.to_h;
    EXPECT_EQ(out.height(), k.to_h);
  }
  EXPECT_TRUE(Image().resized_to_height(10).empty());
}

TEST(ImageColour, MultiplyScalesAllFourChannels) {
  Image img(2, 1, Color::from_rgba8(200, 100, 50, 255));
  img.multiply(Color(0.5, 1.0, 0.0, 0.5));
  EXPECT_EQ(img.pixel_rgba8(1, 0), 0x64640080u);  // 100, 100, 0, 128
}

TEST(ImageColour, BlendingPutsTheTopImageOverTheBottom) {
  struct Case {
    const char* what;
    Color bottom, top;
    uint32_t expect;
  };
  // In the last case 0.5 is stored as 128/255, so the joint alpha is 1 - (127/255)^2, or 192 of
  // 255. Red's share of it is 0.668 (170, aa) and blue's 0.332 (85, 55).
  const Case cases[] = {
      {"opaque covers", Color(0, 0, 1), Color(1, 0, 0), 0xff0000ffu},
      {"half white over black", Color(0, 0, 0), Color(1, 1, 1, 0.5), 0x808080ffu},
      {"transparent keeps", Color(0, 1, 0), Color(1, 0, 0, 0), 0x00ff00ffu},
      {"over nothing keeps its colour", Color(0, 0, 0, 0), Color(1, 0.5, 0, 0.5), 0xff800080u},
      {"half over half", Color(0, 0, 1, 0.5), Color(1, 0, 0, 0.5), 0xaa0055c0u},
  };
  for (const Case& k : cases) {
    Image bottom(1, 1, k.bottom);
    bottom.blend(Image(1, 1, k.top));
    EXPECT_EQ(bottom.pixel_rgba8(0, 0), k.expect) << k.what;
  }
}

TEST(ImageColour, BlendingAtAnOffsetStaysInside) {
  Image plate(4, 4, Color(0, 0, 1));
  // The red square would span x 2 to 4 and y -1 to 1; clipped to the plate it covers x 2 to 3 and
  // y 0 to 1.
  plate.blend(Image(3, 3, Color(1, 0, 0)), 2, -1);
  EXPECT_EQ(plate.pixel_rgba8(1, 0), 0x0000ffffu);
  EXPECT_EQ(plate.pixel_rgba8(2, 0), 0xff0000ffu);
  EXPECT_EQ(plate.pixel_rgba8(3, 1), 0xff0000ffu);
  EXPECT_EQ(plate.pixel_rgba8(3, 2), 0x0000ffffu);
}

TEST(ImageBounds, UsedRectHoldsEveryVisiblePixel) {
  Image img(10, 8);
  img.set_pixel(3, 2, Color(1, 0, 0, 0.1));
  img.set_pixel(7, 5, Color(0, 1, 0));
  img.set_pixel(9, 7, Color(1, 1, 1, 0));  // colour without alpha is invisible
  // The visible corners are (3, 2) and (7, 5), both included, so the size is 7 - 3 + 1 by 5 - 2 +
  // 1. An alpha of 0.1 already counts as visible.
  EXPECT_EQ(img.used_rect(), Rect2(3, 2, 5, 4));
  EXPECT_EQ(Image(4, 4).used_rect(), Rect2());
  EXPECT_EQ(Image(4, 3, Color(1, 1, 1)).used_rect(), Rect2(0, 0, 4, 3));
}

TEST(ImageGradient, RadialStopsAlongTheRadius) {
  Image puff = Image::radial_gradient(64, 64, {32, 32}, 32,
                                      {{0.0, Color(1, 1, 1, 1)}, {0.7, Color(1, 1, 1, 0.85)}, {1.0, Color(1, 1, 1, 0)}});
  EXPECT_NEAR(puff.pixel(32, 32).a, 1.0, 0.01);          // centre
  EXPECT_NEAR(puff.pixel(32 + 22, 32).a, 0.85, 0.02);   // 0.7 of the radius
  // Measured at the pixel's centre, 27.5 from the middle: the 0.7 stop lies at 22.4 and the last
  // 9.6 further out, which gives about 0.40.
  EXPECT_NEAR(puff.pixel(32 + 27, 32).a, 0.85 * (1 - (27.5 - 22.4) / 9.6), 0.02);  // linear beyond
  EXPECT_EQ(puff.pixel(0, 0).a, 0.0);                    // beyond the radius
  EXPECT_EQ(puff.pixel(32, 32).r, 1.0);
}

TEST(ImageFile, PngRoundTripKeepsEveryByte) {
  Image img(5, 3);
  // Alpha runs from 255 down to 95, so a file that dropped it or stored colours multiplied by it
  // would not match.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) img.set_pixel(x, y, Color::from_rgba8(x * 50, y * 100, 7, 255 - x * 40));
  std::string path = testing::TempDir() + "render_roundtrip.png";
  ASSERT_TRUE(img.save_png(path));
  Image back = Image::load(path);
  ASSERT_EQ(back.width(), 5);
  ASSERT_EQ(back.height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back.pixel_rgba8(x, y), img.pixel_rgba8(x, y));
  std::remove(path.c_str());
  // A missing file gives an empty image, and an empty image is refused by save_png.
  EXPECT_TRUE(Image::load(path).empty());
  EXPECT_FALSE(Image().save_png(path));
}
