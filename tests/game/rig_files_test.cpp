// RigFiles: one parse per file for the run, a changed file read again, and reading ahead.
#include "game/rig_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/character_rig.h"

using namespace game;
namespace fs = std::filesystem;

namespace {
class RigFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RigFiles::clear();
    dir = fs::temp_directory_path() / ("wimmel_rigfiles_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    RigFiles::clear();
    fs::remove_all(dir);
  }
  std::string write(const std::string& name, const std::string& text) {
    std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  fs::path dir;
};
}  // namespace

TEST_F(RigFilesTest, EachFileIsParsedOnceAndSharedUntilItChanges) {
  const std::string path = write("rig.json", R"({"parts": [{"name": "Body"}]})");
  const size_t before = RigFiles::parse_count();
  auto first = RigFiles::get(path);
  auto second = RigFiles::get(path);
  EXPECT_EQ(first, second) << "one document for every figure";
  EXPECT_EQ(RigFiles::parse_count(), before + 1);
  EXPECT_EQ((*first)["parts"][0]["name"], "Body");

  // A file written anew (another size) is read again: no stale document.
  write("rig.json", R"({"parts": [{"name": "Head"}, {"name": "Tail"}]})");
  auto changed = RigFiles::get(path);
  EXPECT_NE(changed, first);
  EXPECT_EQ((*changed)["parts"].size(), 2u);
  EXPECT_EQ((*first)["parts"].size(), 1u) << "a figure that holds the old one keeps it whole";

  // Missing files and files that are no JSON are discarded values, as before.
  EXPECT_TRUE(RigFiles::get((dir / "none.json").string())->is_discarded());
  EXPECT_TRUE(RigFiles::get(write("bad.json", "{ parts: ["))->is_discarded());
}

TEST_F(RigFilesTest, FilesReadAheadAreParsedOnceWhoeverAsksFirst) {
  std::vector<std::string> paths;
  for (int i = 0; i < 8; ++i)
    paths.push_back(write("anims" + std::to_string(i) + ".json", R"({"clips": {"idle": {"length": )" + std::to_string(i + 1) + "}}}"));
  const size_t before = RigFiles::parse_count();
  RigFiles::read_ahead(paths);
  RigFiles::read_ahead(paths);  // on their way already: nothing more
  for (const auto& p : paths) EXPECT_TRUE(RigFiles::known(p)) << p;
  // Asked for at once: each is waited for or read here, never twice.
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ((*RigFiles::get(paths[i]))["clips"]["idle"]["length"], i + 1) << paths[i];
  EXPECT_EQ(RigFiles::parse_count(), before + paths.size());
  EXPECT_FALSE(RigFiles::known((dir / "other.json").string()));
}

TEST(RigFileList, NamesTheRigAndClipFilesThatExist) {
  const std::string dir = CharacterRig::PLAYER_DIR;
  std::vector<std::string> files = RigFiles::files_of({"Cat", "NoSuchAnimal"}, dir);
  EXPECT_EQ(files, (std::vector<std::string>{dir + "Cat/rig.json", dir + "Cat/anims.json"}));
}
