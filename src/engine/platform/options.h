// The program's command line: the harness options and the list of all arguments.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Options of the headless harness and the engine.
struct HarnessOptions {
  bool headless = false;
  bool help = false;
  bool version = false;
  std::optional<unsigned long long> seed;
  double fixed_fps = 0.0;    // 0: real clock
  double quit_after = -1.0;  // < 0: run until quit
  std::string trace_path;
  std::string input_path;
  std::vector<std::pair<std::string, double>> screenshots;  // file, game seconds
  std::string demo;
  int window_width = 0;   // --window=WxH: the window's size (0: the project's)
  int window_height = 0;
  std::string bench_frames_path;  // --bench-frames=FILE: each frame's times, one line a frame
  bool bench_startup = false;     // --bench-startup: prints the time to the first frame
  bool draw_whole_frames = false;  // --draw-whole-frames: no layer copies, no redrawing by damage
  bool bench_memory = false;      // --bench-memory: prints the memory each game second and at the end
  std::vector<std::string> errors;  // one message per malformed option
};

/// Reads the harness options; other arguments are left for the game.
HarnessOptions parse_harness_options(const std::vector<std::string>& args);
/// One line per harness option, for --help.
std::string harness_help();

/// The program's arguments without the program name (set once at start).
const std::vector<std::string>& program_args();
/// Stores the program's arguments.
void set_program_args(std::vector<std::string> args);

}  // namespace engine
