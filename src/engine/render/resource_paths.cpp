// ResourcePaths: the search order for data files and the mapping of SVGs to imported rasters.
#include "engine/render/resource_paths.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/platform/paths.h"

#ifndef WIMMEL_SOURCE_DIR
#define WIMMEL_SOURCE_DIR "."
#endif
#ifndef WIMMEL_IMPORT_DIR
#define WIMMEL_IMPORT_DIR "imported"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {
bool file_exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// Strips "./" and, for paths inside the source tree, the tree's own prefix.
std::string source_relative(const std::string& path) {
  std::string p = path;
  while (p.rfind("./", 0) == 0) p.erase(0, 2);
  std::string root = std::string(WIMMEL_SOURCE_DIR) + "/";
  if (p.rfind(root, 0) == 0) p.erase(0, root.size());
  return p;
}
}  // namespace

std::string ResourcePaths::resolve(const std::string& relative) {
  if (relative.empty() || relative[0] == '/' || file_exists(relative)) return relative;
  std::vector<fs::path> roots;
  std::string exe = executable_dir();
  if (!exe.empty()) {
    roots.push_back(fs::path(exe));
    roots.push_back(fs::path(exe) / "..");
    roots.push_back(fs::path(exe) / ".." / "..");  // build/<preset>/ inside the source tree
  }
  roots.push_back(WIMMEL_SOURCE_DIR);
  for (const fs::path& r : roots) {
    fs::path candidate = r / relative;
    if (file_exists(candidate)) return candidate.lexically_normal().string();
  }
  return relative;
}

std::string ResourcePaths::import_dir() {
  static const std::string dir = [] {
    std::string exe = executable_dir();
    // Beside the program (a build tree), then in the data root (an installed game, which is
    // the working directory), and only then the tree the program was built in.
    if (!exe.empty() && file_exists(fs::path(exe) / "imported")) return (fs::path(exe) / "imported").string();
    if (file_exists("imported")) return std::string("imported");
    if (file_exists(WIMMEL_IMPORT_DIR)) return std::string(WIMMEL_IMPORT_DIR);
    return std::string("imported");
  }();
  return dir;
}

std::string ResourcePaths::imported_path(const std::string& svg_path) {
  std::string rel = source_relative(svg_path);
  if (rel.rfind("assets/", 0) == 0) rel.erase(0, 7);
  fs::path p = fs::path(import_dir()) / rel;
  p.replace_extension(".png");
  return p.string();
}

}  // namespace engine
