// Textures and their cache on an offscreen GL context: a file's pixels let go after the upload and
// read again (also for a new context), the logical size at half detail, the half-size filter,
// trimming the cache, and decoding ahead on worker threads.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/texture_atlas.h"
#include "engine/render/texture_cache.h"
#include "offscreen_gl.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Side of the square render target in pixels. drawn_centre reads pixel (16, 16) of it.
constexpr int SIZE = 32;

// A 12 × 8 picture: transparent, with an opaque red block at (3, 2) of 6 × 4 pixels.
Image red_block() {
  // The block covers x 3 to 8 and y 2 to 5, so it contains the middle pixel (6, 4). That is why
  // drawn_centre gives red for this picture, while its transparent border keeps is_opaque false
  // and makes used_rect smaller than the image.
  Image img(12, 8);
  for (int y = 2; y < 6; ++y)
    for (int x = 3; x < 9; ++x) img.set_pixel(x, y, Color(1, 0, 0, 1));
  return img;
}

// Colours compared as eight hex digits show their channels in a failure message, where a plain
// integer would be printed in decimal.
std::string hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", v);
  return buf;
}

bool same_pixels(const Image& a, const Image& b) {
  // Sizes are compared first, so the loops below read inside both images.
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel_rgba8(x, y) != b.pixel_rgba8(x, y)) return false;
  return true;
}
}  // namespace

class TextureOnGl : public OffscreenGl<SIZE> {
 protected:
  void SetUp() override {
    OffscreenGl::SetUp();
    // A fatal assertion inside the base SetUp returns from that function alone, so without this
    // check the set-up would carry on without a context.
    if (HasFatalFailure()) return;
    // The process id keeps test processes that run at the same time out of each other's files.
    dir = fs::path(testing::TempDir()) / ("wimmel_tex_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    png = (dir / "Block.png").string();
    ASSERT_TRUE(red_block().save_png(png));
  }
  void TearDown() override {
    // The detail setting is static and outlives the test. Setting it back here also covers a test
    // that left early through a failed ASSERT.
    TextureCache::set_detail(TextureDetail::FULL);
    fs::remove_all(dir);
  }
  // The colour at the centre of the target after drawing the texture stretched over it (over
  // a texture of one colour first, when given one).
  uint32_t drawn_centre(const std::shared_ptr<Texture>& tex, Renderer& renderer,
                        const std::shared_ptr<Texture>& under = nullptr) {
    // Target and tree are new for each call, so between two calls only the renderer and the
    // textures carry anything over.
    RenderTarget target(SIZE, SIZE);
    SceneTree tree;
    if (under) {
      auto back = std::make_unique<Sprite>();
      back->set_texture(under);
      back->set_centered(false);
      // The scale comes from the logical size: a 12 × 8 texture gets 32/12 and 32/8 and fills the
      // target. A texture stored at half its pixels fills it just the same, since width() does not
      // shrink with them.
      back->set_scale({double(SIZE) / under->width(), double(SIZE) / under->height()});
      tree.root()->add_child(std::move(back));
    }
    auto sprite = std::make_unique<Sprite>();
    sprite->set_texture(tex);
    sprite->set_centered(false);
    sprite->set_scale({double(SIZE) / tex->width(), double(SIZE) / tex->height()});
    // Added after the backdrop, so it is drawn over it.
    tree.root()->add_child(std::move(sprite));
    renderer.render_to(tree.root(), target);
    return target.read().pixel_rgba8(SIZE / 2, SIZE / 2);
  }

  fs::path dir;
  std::string png;
};

TEST_F(TextureOnGl, AFilesPixelsGoAfterTheUploadAndComeBackFromTheFile) {
  auto renderer = std::make_unique<Renderer>();
  // Made from data read from a file, the texture knows where its pixels can be had again, which is
  // what allows it to drop them.
  auto tex = Texture::create(TextureData::read(png));
  ASSERT_TRUE(tex->holds_pixels());
  EXPECT_EQ(tex->file(), png);
  EXPECT_EQ(drawn_centre(tex, *renderer), 0xff0000ffu);

  EXPECT_FALSE(tex->holds_pixels());
  EXPECT_TRUE(tex->image().empty());
  // What the texture knows of its pixels stays as it was worked out before they went.
  EXPECT_EQ(tex->size(), Vec2(12, 8));
  EXPECT_FALSE(tex->is_opaque());
  EXPECT_EQ(tex->used_rect(), Rect2(3, 2, 6, 4));
  EXPECT_EQ(tex->centre_color(3.0), Color(1, 0, 0, 1));
  // With 0.0 the answer is transparent black, although the middle pixel itself is red.
  EXPECT_EQ(tex->centre_color(0.0), Color(0, 0, 0, 0));
  std::shared_ptr<const Image> again = tex->pixels();
  EXPECT_TRUE(same_pixels(*again, red_block())) << "read again with straight alpha, not premultiplied";
  EXPECT_FALSE(tex->holds_pixels()) << "pixels read for a caller are not kept";

  // A new context (the renderer made again) uploads once more from the file.
  renderer = std::make_unique<Renderer>();
  // The pixels left after the first upload, so this draw depends on the file still being in place.
  EXPECT_EQ(drawn_centre(tex, *renderer), 0xff0000ffu);
  EXPECT_FALSE(tex->holds_pixels());
}

TEST_F(TextureOnGl, PixelsMadeInMemoryStayAfterTheUpload) {
  Renderer renderer;
  // Made from an Image, the texture has no file to go back to. Dropping its pixels would lose the
  // picture at the next new context.
  auto tex = Texture::create(red_block());
  EXPECT_EQ(drawn_centre(tex, renderer), 0xff0000ffu);
  EXPECT_TRUE(tex->holds_pixels());
  EXPECT_TRUE(same_pixels(tex->image(), red_block())) << "kept straight, premultiplied only for the GPU";
  EXPECT_EQ(tex->file(), "");
}

TEST_F(TextureOnGl, ACoverageTextureDrawsAsItsWhitePixelsAndKeepsThePatchesItsOwnerMakesAgain) {
  // The owner's coverage, one byte a texel; the texture makes its white pixels from it.
  auto owned = std::make_shared<std::vector<uint8_t>>(16, 255);
  auto white = [](const std::vector<uint8_t>& cov) {
    Image img(4, 4, Color(1, 1, 1, 0));
    // Four bytes a texel with alpha last: texel (2, 2) is i = 10 and its alpha is byte 43.
    for (size_t i = 0; i < cov.size(); ++i) img.data()[i * 4 + 3] = cov[i];
    return img;
  };
  // Without mip levels and filtering the target's centre shows one texel as it is, (2, 2), not a
  // blend across the edge of the quarter changed below.
  const TextureOptions coverage{.mipmaps = false, .filter = false, .coverage = true};
  int made = 0;
  // `made` is captured by reference to count how often the texture asks for its pixels, `owned` by
  // value to share the vector's ownership.
  auto tex = Texture::create(white(*owned), coverage, [&, owned] {
    ++made;
    return white(*owned);
  });
  // Over red, beside the same pixels as an ordinary texture: every texel drawn as it would be.
  auto red = Texture::create(Image(1, 1, Color(1, 0, 0)));
  auto plain_centre = [&](Renderer& r) {
    // The expected colour is drawn, not written down, so the blending and its rounding are the
    // same on both sides of the comparison.
    return drawn_centre(Texture::create(white(*owned), {.mipmaps = false, .filter = false}), r, red);
  };
  auto renderer = std::make_unique<Renderer>();
  EXPECT_EQ(hex(drawn_centre(tex, *renderer)), hex(0xffffffffu));
  EXPECT_FALSE(tex->holds_pixels());

  // Half coverage on the lower right quarter, where the centre texel lies.
  Image half(2, 2, Color(1, 1, 1, 128 / 255.0));
  for (int y = 2; y < 4; ++y)
    for (int x = 2; x < 4; ++x) (*owned)[y * 4 + x] = 128;
  // The owner's bytes are changed before the call: the patch serves the present upload, the bytes
  // serve the next one.
  tex->update_made_again(2, 2, half);
  EXPECT_EQ(made, 0) << "the patch alone goes to the driver";
  EXPECT_FALSE(tex->holds_pixels());
  uint32_t want = plain_centre(*renderer);
  // Were the reference plain red or plain white, the comparison after these checks could pass with
  // the patch ignored or drawn opaque.
  EXPECT_NE(hex(want), hex(0xff0000ffu));
  EXPECT_NE(hex(want), hex(0xffffffffu));
  EXPECT_EQ(hex(drawn_centre(tex, *renderer, red)), hex(want));

  // A new context makes the pixels again, patch and all.
  renderer = std::make_unique<Renderer>();
  EXPECT_EQ(hex(drawn_centre(tex, *renderer, red)), hex(want));
  // One new context, one call of the callback. The first upload used the pixels handed to create.
  EXPECT_EQ(made, 1);
}

TEST_F(TextureOnGl, HalfDetailKeepsTheLogicalSizeAndTheDrawnPicture) {
  // Box.svg (96 × 96, imported at 192 × 192) is drawn the same at either detail.
  Renderer renderer;
  // Textures left by earlier tests are let go, so the first get loads the file at full detail.
  TextureCache::trim();
  const char* path = "tests/fixtures/render/Box.svg";
  auto full = TextureCache::get(path);
  ASSERT_NE(full, nullptr);
  uint32_t full_centre = drawn_centre(full, renderer);
  Vec2 full_size = full->size();
  Rect2 full_used = full->used_rect();
  // The trim lets go of textures nobody else holds, so this reference must go first. Were the full
  // texture still cached, the get after the change of detail would find that one.
  full.reset();
  ASSERT_EQ(TextureCache::trim(), 1u);

  TextureCache::set_detail(TextureDetail::HALF);
  auto half = TextureCache::get(path);
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(half->size(), full_size);
  // Halving rounds up: 192 gives 96, and an odd side of 7 would give 4.
  EXPECT_EQ(half->pixel_width(), (half->width() + 1) / 2);
  EXPECT_EQ(half->pixel_height(), (half->height() + 1) / 2);
  // Measuring the halved pixels could move the edges of the used area by a pixel, and with them
  // whatever is laid out by it.
  EXPECT_EQ(half->used_rect(), full_used) << "measured on the full raster";
  Sprite a;
  a.set_texture(half);
  EXPECT_EQ(a.rect().size, full_size) << "sprites keep their geometry";
  EXPECT_EQ(drawn_centre(half, renderer), full_centre);
  // Read again, the file gives the same half-size pixels that were uploaded.
  EXPECT_EQ(half->pixels()->width(), half->pixel_width());
  // TearDown sets the detail back but leaves the cache as it is, so the half-size texture has to
  // be let go here.
  half.reset();
  TextureCache::trim();
}

// A checkerboard of single opaque red and blue pixels.
Image checkerboard(int w, int h) {
  // Any 2 × 2 block holds two red and two blue pixels, so the first halving already gives an even
  // purple, which every further level keeps.
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.set_pixel(x, y, (x + y) % 2 ? Color(0, 0, 1, 1) : Color(1, 0, 0, 1));
  return img;
}

bool near_rgba(uint32_t got, uint32_t want, int tolerance) {
  // Channels are compared one at a time because a packed difference means nothing: 0x7f0080ff and
  // 0x800080ff are one step of red apart, yet far apart as integers.
  for (int shift = 0; shift < 32; shift += 8) {
    // The bytes are made signed, since an unsigned difference would wrap around when `a` is the
    // smaller one.
    int a = static_cast<int>((got >> shift) & 0xff), b = static_cast<int>((want >> shift) & 0xff);
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

TEST_F(TextureOnGl, MipLevelsShowTheMeanOfTheirBlocksAtEverySize) {
  // Drawn far smaller than its pixels, a texture is sampled from its mip levels: a missing level
  // samples black, a badly made one shows red or blue where the mean (purple) belongs. Odd sides
  // and a 1-wide level on the way down are among the cases.
  Renderer renderer;
  // 256 pixels on a target of 32 put 8 texels on each pixel. 250 × 130 halves to 125 × 65, both
  // odd, and 512 × 2 reaches a height of 1 after one halving while its width goes on shrinking.
  for (Vec2 size : {Vec2(256, 256), Vec2(250, 130), Vec2(512, 2)}) {
    auto tex = Texture::create(checkerboard(static_cast<int>(size.x), static_cast<int>(size.y)));
    EXPECT_TRUE(near_rgba(drawn_centre(tex, renderer), 0x800080ffu, 4))
        << size.x << " x " << size.y << ": " << std::hex << drawn_centre(tex, renderer);
  }
}

TEST_F(TextureOnGl, AnUploadAheadGoesInPiecesAndEndsWhenTheTextureIsFirstDrawn) {
  Renderer renderer;
  // Large enough that one call cannot finish it, or the state in the middle of an upload could not
  // be seen.
  Image big(256, 256, Color(0, 1, 0, 1));  // about four pieces for its first level alone
  ASSERT_TRUE(big.save_png((dir / "Big.png").string()));
  auto tex = Texture::create(TextureData::read((dir / "Big.png").string()));
  // A budget of 0.0 still sends one piece per call. Other textures may be waiting ahead of this
  // one, so the loop runs until its turn comes, and the limit of 1000 keeps a failure from hanging
  // the test.
  for (int i = 0; i < 1000 && !tex->uploading(); ++i) Texture::upload_ahead(0.0);
  ASSERT_TRUE(tex->uploading()) << "each call sends a piece of the oldest texture waiting";
  EXPECT_EQ(tex->serial(), 0u) << "not drawable yet";
  // The rest of the upload still needs them.
  EXPECT_TRUE(tex->holds_pixels());

  // Changed while under way, the patch survives the rest of the upload.
  Image patch(256, 128, Color(1, 0, 0, 1));
  // The patch covers rows 128 to 255, the lower half. The change also takes the texture out of the
  // uploading state, so no later piece can put the old green over it.
  tex->update(0, 128, patch);
  EXPECT_FALSE(tex->uploading());
  // drawn_centre reads a single point, while this needs one in each half. At 8 texels a pixel,
  // target row 8 shows texel row 68, still green, and row 24 shows row 196, red from the patch.
  RenderTarget target(SIZE, SIZE);
  SceneTree tree;
  auto sprite = std::make_unique<Sprite>();
  sprite->set_texture(tex);
  sprite->set_centered(false);
  sprite->set_scale({double(SIZE) / 256, double(SIZE) / 256});
  tree.root()->add_child(std::move(sprite));
  renderer.render_to(tree.root(), target);
  Image shot = target.read();
  EXPECT_EQ(shot.pixel_rgba8(SIZE / 2, SIZE / 4), 0x00ff00ffu);
  EXPECT_EQ(shot.pixel_rgba8(SIZE / 2, 3 * SIZE / 4), 0xff0000ffu);
  EXPECT_NE(tex->serial(), 0u);
}

TEST_F(TextureOnGl, UploadsAheadFinishATextureWithoutADraw) {
  Renderer renderer;
  auto tex = Texture::create(TextureData::read(png));
  ASSERT_TRUE(tex->holds_pixels());
  // upload_ahead returns 0 when nothing is left to send. The loop's step is its body, so the count
  // rises only while there is more to do.
  for (int i = 0; i < 1000 && Texture::upload_ahead(0.0) > 0;) ++i;
  EXPECT_FALSE(tex->uploading());
  EXPECT_NE(tex->serial(), 0u);
  EXPECT_FALSE(tex->holds_pixels()) << "a file's pixels go once the driver has them";
  // Answered although the pixels are gone, so it must have been worked out before they went.
  EXPECT_EQ(tex->centre_color(3.0), Color(1, 0, 0, 1));
  EXPECT_EQ(drawn_centre(tex, renderer), 0xff0000ffu);
}

TEST_F(TextureOnGl, FilesInFoldersWithoutMipLevelsLoadWithoutThemAndTheRestWithThem) {
  Renderer renderer;
  // The file lies two folders down, which shows that a listed folder stands for everything below
  // it.
  fs::create_directories(dir / "flat" / "deeper");
  const std::string flat = (dir / "flat" / "deeper" / "Block.png").string();
  // A plain comparison of leading characters would take flatter.png for something inside flat. The
  // match has to end at a folder's border.
  const std::string near_miss = (dir / "flatter.png").string();  // a name that starts alike
  ASSERT_TRUE(red_block().save_png(flat));
  ASSERT_TRUE(red_block().save_png(near_miss));
  TextureCache::trim();
  TextureCache::set_without_mip_levels({(dir / "flat").string()});
  // The extra "." checks that the path is tidied before it is held against the list.
  auto without = TextureCache::get((dir / "flat" / "." / "deeper" / "Block.png").string());
  auto with = TextureCache::get(png), alike = TextureCache::get(near_miss);
  // The list is static too. It is emptied before the ASSERT, which could otherwise leave the test
  // with the list still set. The textures keep the options they were loaded with.
  TextureCache::set_without_mip_levels({});
  ASSERT_TRUE(without && with && alike);
  EXPECT_FALSE(without->options().mipmaps);
  EXPECT_TRUE(with->options().mipmaps);
  EXPECT_TRUE(alike->options().mipmaps);
  EXPECT_EQ(drawn_centre(without, renderer), 0xff0000ffu);
  // All three references must go before the trim, which passes over textures still held elsewhere.
  without.reset();
  with.reset();
  alike.reset();
  TextureCache::trim();
}

TEST_F(TextureOnGl, HalvedFilesLoadAtHalfTheirPixelsAlsoWhenDecodedAheadAsTheyWere) {
  Renderer renderer;
  const std::string striped = (dir / "Striped.png").string();
  Image img(64, 32, Color(1, 0, 0, 1));
  // Even columns turn blue and odd ones stay red, so each 2 × 2 block averages to purple.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; x += 2) img.set_pixel(x, y, Color(0, 0, 1, 1));
  ASSERT_TRUE(img.save_png(striped));
  TextureCache::trim();
  // The order matters: the files are queued before the list is set, so the get itself has to halve
  // pixels that were decoded whole.
  TextureCache::prefetch({striped, png});  // both decoded ahead as they are
  TextureCache::set_halved({striped});
  auto halved = TextureCache::get(striped), whole = TextureCache::get(png);
  TextureCache::set_halved({});
  ASSERT_TRUE(halved && whole);
  // Logical size and pixel size part here: 64 × 32 to whoever lays it out, 32 × 16 in memory.
  EXPECT_EQ(halved->width(), 64) << "it measures as its file does";
  EXPECT_EQ(halved->pixel_width(), 32);
  EXPECT_EQ(halved->pixel_height(), 16);
  EXPECT_EQ(whole->pixel_width(), whole->width());
  EXPECT_TRUE(near_rgba(drawn_centre(halved, renderer), 0x800080ffu, 4)) << "each pixel the mean of a stripe pair";
  EXPECT_EQ(halved->pixels()->width(), 32) << "read again from the file at its own size";
  halved.reset();
  whole.reset();
  TextureCache::trim();
  // The halved texture was trimmed just before. While cached it would have been returned again,
  // whatever the list says now.
  EXPECT_EQ(TextureCache::get(striped)->pixel_width(), 64) << "off the list, it loads whole again";
  TextureCache::trim();
}

TEST(AtlasLayout, RectanglesLieApartOnTheGridAndInsideTheAtlas) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> sizes;
  };
  // A single rectangle, a mix of sizes with equal ones and a 1 × 1, two long strips that force
  // both sides to grow, and enough equal pieces to fill many rows.
  const Case cases[] = {
      {"one", {{10, 10}}},
      {"a figure's parts", {{54, 101}, {43, 47}, {43, 47}, {47, 57}, {96, 108}, {142, 146}, {74, 46}, {28, 13}, {1, 1}}},
      {"one wider than the first guess", {{900, 4}, {4, 4}, {4, 900}}},
      {"many of one size", std::vector<std::pair<int, int>>(300, {30, 30})},
  };
  const int gap = AtlasLayout::GAP;
  for (const Case& c : cases) {
    AtlasLayout l = AtlasLayout::of(c.sizes);
    // Positions come back in the order of the sizes given, which the loop below relies on when it
    // pairs at[i] with sizes[i].
    ASSERT_EQ(l.at.size(), c.sizes.size()) << c.what;
    EXPECT_EQ(l.width % gap, 0) << c.what;
    EXPECT_EQ(l.height % gap, 0) << c.what;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      auto [x, y] = l.at[i];
      auto [w, h] = c.sizes[i];
      EXPECT_EQ(x % gap, 0) << c.what << " #" << i;
      EXPECT_EQ(y % gap, 0) << c.what << " #" << i;
      // The gap is kept towards the atlas's border as well: a 10 × 10 rectangle needs a side of at
      // least 10 plus two gaps.
      EXPECT_TRUE(x >= gap && y >= gap && x + w + gap <= l.width && y + h + gap <= l.height) << c.what << " #" << i;
      // Going up to i alone checks each pair once and leaves out a rectangle against itself.
      for (size_t j = 0; j < i; ++j) {  // a gap's width apart, whatever the mip level's block
        auto [x2, y2] = l.at[j];
        auto [w2, h2] = c.sizes[j];
        // Two rectangles are apart as soon as one axis separates them by a gap, so any one of the
        // four conditions will do.
        bool apart = x + w + gap <= x2 || x2 + w2 + gap <= x || y + h + gap <= y2 || y2 + h2 + gap <= y;
        EXPECT_TRUE(apart) << c.what << " #" << i << " and #" << j;
      }
    }
  }
  // A width of 0 is how the layout says that it has no atlas to offer, here for a rectangle that
  // would fit without its gaps and below for an empty list.
  EXPECT_EQ(AtlasLayout::of({{AtlasLayout::MAX_SIDE, 8}}).width, 0) << "too wide with its gaps";
  EXPECT_EQ(AtlasLayout::of({}).width, 0);
}

TEST_F(TextureOnGl, PackedFilesDrawAndMeasureAsTheirOwnTexturesWould) {
  Renderer renderer;
  TextureCache::trim();
  const std::string green = (dir / "Green.png").string(), missing = (dir / "Missing.png").string();
  ASSERT_TRUE(Image(20, 10, Color(0, 1, 0, 1)).save_png(green));
  auto loaded = TextureCache::get(green);  // loaded before: stays its own texture
  // Green is already a texture and Missing.png cannot be read, which leaves the block alone. An
  // atlas for a single file would save nothing, so the count is 0 and the file loads by itself.
  ASSERT_EQ(TextureCache::pack({png, green, missing}), 0u) << "one file left to pack: none is";
  EXPECT_EQ(TextureCache::get(png)->atlas(), nullptr);
  // Green can join an atlas only once its own texture has left the cache.
  loaded.reset();
  TextureCache::trim();

  const std::string blue = (dir / "Blue.png").string();
  ASSERT_TRUE(Image(30, 30, Color(0, 0, 1, 1)).save_png(blue));
  // The count covers the files that were packed, so the missing one is passed over without
  // spoiling the atlas for the others.
  ASSERT_EQ(TextureCache::pack({png, green, blue, missing}), 3u);
  auto block = TextureCache::get(png), g = TextureCache::get(green), b = TextureCache::get(blue);
  ASSERT_NE(block->atlas(), nullptr);
  EXPECT_EQ(g->atlas(), block->atlas());
  EXPECT_EQ(TextureCache::get(missing), nullptr);

  EXPECT_EQ(drawn_centre(block, renderer), 0xff0000ffu);
  EXPECT_EQ(drawn_centre(g, renderer), 0x00ff00ffu);
  EXPECT_EQ(drawn_centre(b, renderer), 0x0000ffffu);
  EXPECT_EQ(block->serial(), b->serial()) << "one upload for all";
  // Each packed texture still answers for its own file: the block's size and used area are
  // relative to the block, not to its place in the atlas.
  EXPECT_EQ(block->size(), Vec2(12, 8));
  EXPECT_EQ(block->used_rect(), Rect2(3, 2, 6, 4));
  EXPECT_FALSE(block->is_opaque());
  EXPECT_TRUE(b->is_opaque());
  EXPECT_EQ(block->centre_color(3.0), Color(1, 0, 0, 1));
  EXPECT_TRUE(same_pixels(*block->pixels(), red_block())) << "read again from its own file";
  EXPECT_FALSE(block->atlas()->holds_pixels()) << "the atlas lets go after its upload";

  // A new context uploads the atlas again, made from the files.
  Renderer again;
  // The atlas let go of its pixels after the first upload, so they have to be put together again
  // from the files, which must still exist.
  EXPECT_EQ(drawn_centre(g, again), 0x00ff00ffu);
  EXPECT_EQ(drawn_centre(block, again), 0xff0000ffu);

  // A weak pointer watches the atlas without keeping it alive, as a shared one would.
  std::weak_ptr<Texture> atlas = block->atlas();
  block.reset();
  g.reset();
  b.reset();
  // The three files count, the atlas they share does not.
  EXPECT_EQ(TextureCache::trim(), 3u);
  EXPECT_TRUE(atlas.expired()) << "the atlas goes with the last of its files";
}

TEST_F(TextureOnGl, PackedFilesAreSampledAsTheCallerAsks) {
  TextureCache::trim();
  const std::string green = (dir / "Green.png").string(), missing = (dir / "Missing.png").string();
  ASSERT_TRUE(Image(20, 10, Color(0, 1, 0, 1)).save_png(green));
  // Passed to pack, these options belong to the atlas as a whole, since its files share one
  // upload.
  const TextureOptions flat{.mipmaps = false};
  ASSERT_EQ(TextureCache::pack({png, green}, flat), 2u);
  ASSERT_NE(TextureCache::get(png)->atlas(), nullptr);
  EXPECT_FALSE(TextureCache::get(png)->atlas()->options().mipmaps);
  // The textures above were temporaries, so nothing but the cache holds them and the files can be
  // packed anew.
  TextureCache::trim();
  ASSERT_EQ(TextureCache::pack({png, missing}, flat), 0u) << "one file: a texture of its own";
  // Nothing was packed, yet the options asked for still reach the file's own texture.
  EXPECT_FALSE(TextureCache::get(png)->options().mipmaps);
  TextureCache::trim();
  ASSERT_EQ(TextureCache::pack({png, green}), 2u);
  EXPECT_TRUE(TextureCache::get(png)->atlas()->options().mipmaps) << "mip levels unless asked";
}

TEST(ImageHalved, EachPixelIsItsBlocksMeanWeightedByAlpha) {
  struct Case {
    const char* what;
    std::vector<Color> block;  // row by row, 2 × 2
    uint32_t expect;
  };
  // In the third case the alphas 255 and 85 add up to 340. Over four pixels that is 85, or 0x55.
  // Red is 255 · 255 / 340 = 191 (0xbf) and blue 255 · 85 / 340 = 64 (0x40). In the first, 255 / 4
  // rounds to 64, the alpha 0x40, while red stays full.
  const Case cases[] = {
      {"one opaque red pixel among transparent black: red, a quarter opaque",
       {Color(1, 0, 0, 1), Color(0, 0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 0)}, 0xff000040u},
      {"transparent white does not lighten opaque black either",
       {Color(0, 0, 0, 1), Color(0, 0, 0, 1), Color(1, 1, 1, 0), Color(1, 1, 1, 0)}, 0x00000080u},
      {"colours weighted by their alpha",
       {Color(1, 0, 0, 1), Color::from_rgba8(0, 0, 255, 85), Color(0, 0, 0, 0), Color(0, 0, 0, 0)},
       0xbf004055u},
      {"opaque colours average", {Color(1, 1, 1, 1), Color(0, 0, 0, 1), Color(1, 1, 1, 1), Color(0, 0, 0, 1)},
       0x808080ffu},
      {"fully transparent stays transparent", {Color(1, 1, 1, 0), Color(1, 0, 0, 0), Color(0, 0, 0, 0), Color(0, 1, 0, 0)},
       0x00000000u},
  };
  for (const Case& c : cases) {
    Image img(2, 2);
    // Row by row: i = 2 is the pixel at (0, 1).
    for (int i = 0; i < 4; ++i) img.set_pixel(i % 2, i / 2, c.block[i]);
    Image half = img.halved();
    ASSERT_EQ(half.width(), 1) << c.what;
    EXPECT_EQ(half.pixel_rgba8(0, 0), c.expect) << c.what << ": " << std::hex << half.pixel_rgba8(0, 0);
  }
}

TEST(ImageHalved, OddSidesRoundUpAndCutBlocksAverageWhatTheyHave) {
  // Three pixels halve to two, so the last column and row of blocks are cut. The top right block
  // has just (2, 0) and (2, 1): full green at alpha 255 / 2, rounded to 0x80. Counting the absent
  // pixels as transparent would give 0x40.
  Image img(3, 3, Color(0, 0, 1, 1));
  img.set_pixel(2, 2, Color(1, 0, 0, 1));
  img.set_pixel(2, 0, Color(0, 1, 0, 1));
  img.set_pixel(2, 1, Color(0, 1, 0, 0));
  Image half = img.halved();
  ASSERT_EQ(half.width(), 2);
  ASSERT_EQ(half.height(), 2);
  EXPECT_EQ(half.pixel_rgba8(1, 1), 0xff0000ffu) << "a corner block of one pixel";
  EXPECT_EQ(half.pixel_rgba8(1, 0), 0x00ff0080u) << "an edge block of two, one of them transparent";
  EXPECT_EQ(half.pixel_rgba8(0, 0), 0x0000ffffu);
  // An image without pixels halves to another one, with no block to divide by.
  EXPECT_TRUE(Image().halved().empty());
}

TEST(TextureCacheTrim, LetsGoOfTexturesOnlyTheCacheHolds) {
  const std::string kept = "tests/fixtures/render/Star.svg", dropped = "tests/fixtures/render/Bird.svg";
  TextureCache::trim();
  std::shared_ptr<Texture> held = TextureCache::get(kept);
  ASSERT_NE(held, nullptr);
  ASSERT_NE(TextureCache::get(dropped), nullptr);
  // Bird.svg was fetched without keeping the pointer, so the cache is its last holder. Star.svg is
  // still held by the test and stays.
  EXPECT_GE(TextureCache::trim(), 1u);
  EXPECT_TRUE(TextureCache::contains(kept));
  EXPECT_FALSE(TextureCache::contains(dropped));
  EXPECT_EQ(TextureCache::get(kept), held) << "a shared texture is reused, not read again";
  held.reset();
  // The list of paths to keep is matched in tidied form, so the leading ./ makes no difference.
  TextureCache::trim({"./" + kept});
  EXPECT_TRUE(TextureCache::contains(kept)) << "one that is wanted again soon stays";
  TextureCache::trim();
  EXPECT_FALSE(TextureCache::contains(kept));
}

TEST(TextureCachePrefetch, AFileToKeepWaitsDecodedForItsGet) {
  const std::string path = "tests/fixtures/render/YarnBall.svg";
  TextureCache::trim();
  // The counter runs on for the whole process, so the tests compare two readings of it.
  uint64_t before = TextureData::decoded();
  TextureCache::prefetch({path});
  // The list protects files decoded ahead as well as finished textures. Without it the trim would
  // throw the waiting file away.
  TextureCache::trim({path});
  EXPECT_TRUE(TextureCache::prefetched(path));
  EXPECT_NE(TextureCache::get(path), nullptr);
  // One decode in all: the get takes what the prefetch made and does not read the file a second
  // time.
  EXPECT_EQ(TextureData::decoded() - before, 1u);
  TextureCache::trim();
}

TEST(TextureCachePrefetch, AFileDecodedAheadIsDecodedOnceAndGivesOneTexture) {
  const std::vector<std::string> paths = {"tests/fixtures/render/Bird.svg", "tests/fixtures/render/Star.svg",
                                          "tests/fixtures/render/Box.svg", "tests/fixtures/render/YarnBall.svg"};
  // A few rounds, so that some gets find their file still queued, some decoding, some done.
  for (int round = 0; round < 5; ++round) {
    TextureCache::trim();
    for (const auto& p : paths) ASSERT_FALSE(TextureCache::contains(p));
    uint64_t before = TextureData::decoded();
    TextureCache::prefetch(paths);
    TextureCache::prefetch(paths);  // asked twice: still one decode each
    for (const auto& p : paths) EXPECT_TRUE(TextureCache::prefetched(p)) << p;
    std::vector<std::shared_ptr<Texture>> got;
    // Fetched in reverse, so the file queued last is wanted first, when it has had the least time
    // to be decoded.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) got.push_back(TextureCache::get(*it));
    EXPECT_EQ(TextureData::decoded() - before, paths.size()) << "round " << round;
    for (size_t i = 0; i < paths.size(); ++i) {
      // `got` runs backwards through the paths: with four of them, got[0] belongs to paths[3].
      const std::string& p = paths[paths.size() - 1 - i];
      ASSERT_NE(got[i], nullptr) << p;
      // The get uses up the waiting data, so the file now counts as a texture and no longer as
      // prefetched.
      EXPECT_FALSE(TextureCache::prefetched(p));
      EXPECT_EQ(TextureCache::get(p), got[i]) << p;
      // file() names the raster that was read, so the same pixels are decoded here directly as the
      // reference. Nothing is drawn in this test, so the texture still holds its own to compare.
      TextureData ref = TextureData::read(got[i]->file());
      EXPECT_EQ(got[i]->size(), Vec2(ref.width, ref.height)) << p;
      EXPECT_TRUE(same_pixels(got[i]->image(), ref.pixels)) << p;
    }
  }
  TextureCache::trim();
}

TEST(TextureCachePrefetch, DecodedFilesNobodyAskedForGoAtTheTrim) {
  const std::string path = "tests/fixtures/render/YarnBall.svg";
  TextureCache::trim();
  TextureCache::prefetch({path});
  TextureCache::stop_workers();  // whatever was queued stays queued: nothing runs behind the test
  TextureCache::trim();
  EXPECT_FALSE(TextureCache::prefetched(path));
  EXPECT_FALSE(TextureCache::contains(path));
  // With the workers stopped and the queued entry gone, the get has to do the reading itself.
  EXPECT_NE(TextureCache::get(path), nullptr) << "asked for later, it is read then";
  TextureCache::trim();
}

TEST(TextureCacheDetail, HalfOnlyForDoubleRastersOnDisplaysUpTo1200PixelsTall) {
  struct Case {
    double scale;
    int display;
    TextureDetail expect;
  };
  // The limit includes 1200 itself, and 1201 is already too tall. At scale 1.0 there are no spare
  // pixels to give up, and a display height of 0 falls back to full detail.
  for (const Case& c : {Case{2.0, 720, TextureDetail::HALF}, Case{2.0, 1200, TextureDetail::HALF},
                        Case{2.0, 1201, TextureDetail::FULL}, Case{2.0, 2160, TextureDetail::FULL},
                        Case{1.0, 720, TextureDetail::FULL}, Case{3.0, 1080, TextureDetail::HALF},
                        Case{2.0, 0, TextureDetail::FULL}})
    EXPECT_EQ(TextureCache::detail_for(c.scale, c.display), c.expect) << c.scale << " " << c.display;
}
