// Texture loading: one object per path, SVGs through the imported rasters, and where data and
// rasters are found.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/resource_paths.h"
#include "engine/render/texture_cache.h"

using namespace engine;

namespace {
// Collects log lines for the duration of a test.
struct LogCapture {
  std::vector<std::string> lines;
  // The sink captures `this`, so the object has to stay where it was built, and the destructor
  // must take the sink out before `lines` is gone.
  LogCapture() {
    set_log_sink([this](std::string_view level, std::string_view text) {
      lines.push_back(std::string(level) + ": " + std::string(text));
    });
  }
  ~LogCapture() { set_log_sink(nullptr); }
};
}  // namespace

TEST(TextureCache, OnePathGivesOneTextureObject) {
  auto a = TextureCache::get("tests/fixtures/render/Box.svg");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(TextureCache::get("tests/fixtures/render/Box.svg"), a);
  // Both spellings lead to the same file, so the cache has to bring a path into one form before it
  // looks it up.
  EXPECT_EQ(TextureCache::get("./tests/fixtures/render/../render/Box.svg"), a);
  EXPECT_NE(TextureCache::get("tests/fixtures/render/Star.svg"), a);
}

TEST(TextureCache, AnSvgLoadsAsItsRasterAtTwiceItsNominalSize) {
  // The fixtures' nominal sizes are their width and height attributes.
  struct Case {
    const char* path;
    int w, h;
  };
  for (const Case& c : {Case{"tests/fixtures/render/Bird.svg", 160, 140}, Case{"tests/fixtures/render/Star.svg", 64, 64}}) {
    auto tex = TextureCache::get(c.path);
    ASSERT_NE(tex, nullptr) << c.path;
    // Bird.svg, nominally 160 × 140, has to arrive as 320 × 280 pixels.
    EXPECT_EQ(tex->width(), 2 * c.w) << c.path;
    EXPECT_EQ(tex->height(), 2 * c.h) << c.path;
  }
}

TEST(TextureCache, AMissingFileWarnsAndIsTriedAgain) {
  LogCapture log;
  EXPECT_EQ(TextureCache::get("tests/fixtures/render/Nothing.png"), nullptr);
  EXPECT_EQ(TextureCache::get("tests/fixtures/render/Nothing.svg"), nullptr);
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[0].find("Nothing.png"), std::string::npos);
  EXPECT_NE(log.lines[1].find("Nothing.svg"), std::string::npos);
  // A failed load leaves no entry behind, so a later get looks for the file again instead of
  // repeating the failure.
  EXPECT_FALSE(TextureCache::contains("tests/fixtures/render/Nothing.png"));
}

TEST(ResourcePaths, ImportedRastersMirrorTheImageFolders) {
  std::string dir = ResourcePaths::import_dir();
  // Under assets/ the leading folder is dropped, whether the path is plain, starts with ./ or is
  // absolute inside the source tree. A path outside assets/, such as the fixture below, keeps its
  // folders in full.
  EXPECT_EQ(ResourcePaths::imported_path("assets/images/skybox/sun/Rays.svg"), dir + "/images/skybox/sun/Rays.png");
  EXPECT_EQ(ResourcePaths::imported_path("./assets/images/level/Palm3.svg"), dir + "/images/level/Palm3.png");
  EXPECT_EQ(ResourcePaths::imported_path(std::string(SOURCE_DIR) + "/assets/images/menu/Star.svg"),
            dir + "/images/menu/Star.png");
  EXPECT_EQ(ResourcePaths::imported_path("tests/fixtures/render/Bird.svg"), dir + "/tests/fixtures/render/Bird.png");
}

TEST(ResourcePaths, DataIsFoundFromElsewhereThanTheSourceTree) {
  std::string here = std::filesystem::current_path().string();
  std::filesystem::current_path(testing::TempDir());
  std::string found = ResourcePaths::resolve("shaders/dither.frag");
  // The working directory belongs to the whole process and other tests open relative paths, so it
  // is put back before anything is checked.
  std::filesystem::current_path(here);
  EXPECT_TRUE(std::filesystem::exists(found)) << found;
  // A path found nowhere comes back unchanged, not empty.
  EXPECT_EQ(ResourcePaths::resolve("no/such/file.txt"), "no/such/file.txt");
}
