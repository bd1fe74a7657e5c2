// Harness option parsing.
#include "engine/platform/options.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
// program_args hands out a reference to this list, so a later set_program_args changes what its
// holders see.
std::vector<std::string> g_args;

bool starts_with(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

bool to_double(const std::string& s, double& out) {
  // Empty text needs its own test: strtod would stop at once on the terminator, and the check
  // below would accept it.
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The whole text must be a number: "60fps" stops at the f and fails. By then out already holds
  // 60, so callers must reset their field after a failure.
  return *end == '\0';
}
}  // namespace

HarnessOptions parse_harness_options(const std::vector<std::string>& args) {
  HarnessOptions o;
  // An argument that matches no branch is passed over without an error. A good repeated value
  // replaces the earlier one, while screenshots and errors add up.
  for (const std::string& a : args) {
    // The value is all that follows the first equals sign, so "--trace=a=b" gives "a=b". Without
    // the sign, substr starts at the end and gives an empty string.
    std::string v = a.substr(a.find('=') == std::string::npos ? a.size() : a.find('=') + 1);
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (starts_with(a, "--seed=")) {
      char* end = nullptr;
      unsigned long long n = std::strtoull(v.c_str(), &end, 10);
      // A malformed number leaves seed as it was, so an absent seed stays distinct from a seed of
      // 0.
      if (v.empty() || *end != '\0') o.errors.push_back("--seed needs a whole number: " + a);
      else o.seed = n;
    } else if (starts_with(a, "--fixed-fps=")) {
      if (!to_double(v, o.fixed_fps) || o.fixed_fps <= 0) {
        o.errors.push_back("--fixed-fps needs a positive number: " + a);
        // to_double may have stored a rejected number here, so the field goes back to 0, the real
        // clock.
        o.fixed_fps = 0;
      }
    } else if (starts_with(a, "--quit-after=")) {
      if (!to_double(v, o.quit_after) || o.quit_after < 0) {
        o.errors.push_back("--quit-after needs seconds: " + a);
        // Any negative value means no time limit, so a rejected one must not stay behind as a real
        // limit.
        o.quit_after = -1;
      }
    } else if (starts_with(a, "--trace=")) {
      o.trace_path = v;
    } else if (starts_with(a, "--input=")) {
      o.input_path = v;
    } else if (starts_with(a, "--bench-frames=")) {
      if (v.empty()) o.errors.push_back("--bench-frames needs a file: " + a);
      o.bench_frames_path = v;
    } else if (a == "--bench-startup") {
      o.bench_startup = true;
    } else if (a == "--bench-memory") {
      o.bench_memory = true;
    } else if (a == "--draw-whole-frames") {
      o.draw_whole_frames = true;
    } else if (starts_with(a, "--window=")) {
      int w = 0, h = 0;
      char tail = 0;
      // The extra %c catches trailing text: "1280x720" converts two items and passes, "1280x720p"
      // converts three and is refused. Each side must lie between 1 and 16384.
      if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0 || w > 16384 || h > 16384)
        o.errors.push_back("--window needs WIDTHxHEIGHT: " + a);
      else
        o.window_width = w, o.window_height = h;
    } else if (starts_with(a, "--demo=")) {
      o.demo = v;
    } else if (starts_with(a, "--screenshot=")) {
      size_t at = v.rfind('@');
      double t = 0;
      if (at == std::string::npos || at == 0 || !to_double(v.substr(at + 1), t) || t < 0)
        o.errors.push_back("--screenshot needs FILE@SECONDS: " + a);
      else
        o.screenshots.emplace_back(v.substr(0, at), t);
    }
  }
  // This waits until all arguments are read, so the order of --headless and --fixed-fps does not
  // matter. A rejected rate also ends up as 60 in a headless run.
  if (o.headless && o.fixed_fps <= 0) o.fixed_fps = 60.0;
  return o;
}

std::string harness_help() {
  return "  --headless                 no window and no sound device; virtual clock at 60 fps\n"
         "  --seed=N                   fixes the random generator (same seed, same run)\n"
         "  --fixed-fps=N              virtual clock at N frames per second, as fast as possible\n"
         "  --quit-after=SECONDS       quits after this much game time\n"
         "  --screenshot=FILE@SECONDS  saves the frame at that game time as PNG (repeatable)\n"
         "  --trace=FILE               writes one JSON line per game event\n"
         "  --input=FILE               feeds timed input events from a file\n"
         "  --window=WxH               opens the window (or the offscreen surface) at this size\n"
         "  --demo=NAME                shows an engine demo scene instead of the game\n"
         "  --bench-frames=FILE        writes each frame's times to FILE (headless: draws them all)\n"
         "  --bench-startup            prints the time to the first frame (headless: draws them all)\n"
         "  --draw-whole-frames        draws every frame whole, nothing kept from the frame before\n"
         "  --bench-memory             prints the resident memory each second of game time and at the end\n"
         "  --help                     lists the options\n"
         "  --version                  prints the version\n";
}

const std::vector<std::string>& program_args() { return g_args; }

void set_program_args(std::vector<std::string> args) { g_args = std::move(args); }

}  // namespace engine
