// Paths: the executable's folder and the data root.
#include "engine/platform/paths.h"

#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

std::string executable_dir() {
  std::error_code ec;
#ifdef __linux__
  // The link names the running binary itself, whatever the working directory or the way it was
  // started. With ec passed, a failed read falls through to the empty result instead of throwing.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path().string();
#endif
  return "";
}

std::string find_data_root(const std::string& marker, const std::string& fallback) {
  std::error_code ec;
  std::string exe = executable_dir();
  if (!exe.empty()) {
    fs::path p(exe);
    // Four rounds cover the executable's folder and up to three folders above it.
    for (int up = 0; up < 4 && !p.empty(); ++up) {
      if (fs::exists(p / marker, ec)) return p.string();
      // An installed game keeps its data in <prefix>/share/wimmelpottz beside bin/.
      if (fs::exists(p / "share" / "wimmelpottz" / marker, ec)) return (p / "share" / "wimmelpottz").string();
      // The file system's root is its own parent, so the climb ends there.
      if (!p.has_parent_path() || p.parent_path() == p) break;
      p = p.parent_path();
    }
  }
  // The working directory comes after the executable's folders, so a marker found near the program
  // wins over one found here.
  if (fs::exists(fs::current_path(ec) / marker, ec)) return fs::current_path(ec).string();
  if (!fallback.empty() && fs::exists(fs::path(fallback) / marker, ec)) return fallback;
  return "";
}

bool enter_data_root(const std::string& marker, const std::string& fallback) {
  std::string root = find_data_root(marker, fallback);
  if (root.empty()) return false;
  std::error_code ec;
  // From here on, every relative path in the process resolves against the data root, including any
  // given on the command line.
  fs::current_path(root, ec);
  return !ec;
}

}  // namespace engine
