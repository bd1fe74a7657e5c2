// The shared helpers of the fuzz targets and, in the normal build, the replay program: it runs
// named targets over files (the seeds and every input that once broke a reader), so those
// inputs are checked by every test run, with or without clang.
#include "fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/log.h"

#ifndef SOURCE_DIR
#define SOURCE_DIR "."
#endif

namespace fuzz {

namespace fs = std::filesystem;

void init_once() {
  static bool done = false;
  if (done) return;
  done = true;
  std::error_code ec;
  fs::current_path(SOURCE_DIR, ec);  // the readers open data/, assets/ relative to it
  engine::set_log_sink([](std::string_view, std::string_view) {});
}

std::string scratch_dir() {
  static const fs::path dir = fs::temp_directory_path() / ("wimmel_fuzz_" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  return dir.string();
}

void write_file(const std::string& path, std::string_view content) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::vector<std::string_view> split(std::string_view input, size_t parts) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    size_t at = input.find(SEPARATOR, start);
    // Only a whole line counts: at the start of the input or after a line feed.
    while (at != std::string_view::npos && at > 0 && input[at - 1] != '\n') at = input.find(SEPARATOR, at + 1);
    if (at == std::string_view::npos) break;
    out.push_back(input.substr(start, at - start));
    start = at + SEPARATOR.size();
    if (start < input.size() && input[start] == '\n') ++start;
  }
  out.push_back(input.substr(start));
  while (out.size() < parts) out.emplace_back();
  return out;
}

std::vector<std::string> lines(std::string_view input) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t lf = input.find('\n', start);
    out.emplace_back(input.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start));
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  return out;
}

void fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

namespace {
std::map<std::string, TargetFn>& targets() {
  static std::map<std::string, TargetFn> t;
  return t;
}
}  // namespace

bool register_target(const char* name, TargetFn fn) {
  targets()[name] = fn;
  return true;
}

}  // namespace fuzz

#ifdef WIMMEL_FUZZ_REPLAY
namespace {
std::string read_all(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}
}  // namespace

// Usage: fuzz_replay TARGET FILE_OR_FOLDER...  (every file of a folder, in name order)
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc < 3 || !fuzz::targets().count(argv[1])) {
    std::fprintf(stderr, "usage: %s TARGET FILE_OR_FOLDER...\ntargets:", argv[0]);
    for (const auto& [name, fn] : fuzz::targets()) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  // Paths are taken from where the program was started, before init_once moves.
  std::vector<fs::path> files;
  for (int i = 2; i < argc; ++i) {
    fs::path p = fs::absolute(argv[i]);
    if (fs::is_directory(p)) {
      std::vector<fs::path> in_dir;
      for (const auto& e : fs::directory_iterator(p))
        if (e.is_regular_file()) in_dir.push_back(e.path());
      std::sort(in_dir.begin(), in_dir.end());
      files.insert(files.end(), in_dir.begin(), in_dir.end());
    } else {
      files.push_back(p);
    }
  }
  fuzz::init_once();
  fuzz::TargetFn fn = fuzz::targets()[argv[1]];
  for (const fs::path& f : files) fn(read_all(f));
  std::printf("%s: %zu inputs replayed\n", argv[1], files.size());
  return 0;
}
#endif
