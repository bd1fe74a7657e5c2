// ConsoleMode: the game on a machine with no display to open a window on (a server, a
// container). Self-playing matches run headless at the pace of the real clock, and every turn,
// throw, hit, knock-out and winner is told as a line on standard output until the program is
// interrupted.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"

namespace engine {
class App;
}

namespace game {

/// The console printer: follows the game's trace events and tells them as plain lines.
class ConsoleMode : public engine::Node {
 public:
  /// The line printed once before console play starts.
  static constexpr const char* NOTICE =
      "No display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset): playing "
      "self-playing matches in the console instead; Ctrl+C stops.";

  /// Whether the program has to play in the console: on Linux with neither DISPLAY nor
  /// WAYLAND_DISPLAY set, unless the run is --headless, only asks for --help or --version, or
  /// names its video driver itself (SDL_VIDEODRIVER).
  static bool wanted(const std::vector<std::string>& args);
  /// The arguments of console play: the given ones without demo scenes, plus --headless,
  /// --autoplay and --scene=game.
  static std::vector<std::string> arguments(const std::vector<std::string>& args);
  /// Adds the printer to the tree and, unless --fixed-fps asks for full speed, holds each frame
  /// back until the real clock has caught up with the game's.
  static void install(engine::App& app);

  ConsoleMode();
  ~ConsoleMode() override;

  /// The line that tells one trace event ("" for events that are not told).
  std::string describe(double t, std::string_view name, const nlohmann::ordered_json& fields);
  /// Prints a held-back hit that no knock-out has told.
  void _process(double dt) override;

 private:
  /// The heading of a match: its number, level and animals.
  std::string _match_heading() const;
  /// A line of the current match: its clock (minutes:seconds since it began), then `text`.
  std::string _at(double t, const std::string& text) const;
  std::string _on_turn(double t, const nlohmann::ordered_json& fields);
  std::string _on_throw(double t, const nlohmann::ordered_json& fields);
  std::string _on_hit(double t, const nlohmann::ordered_json& fields);
  std::string _on_death(double t, const nlohmann::ordered_json& fields);

  int _matches = 0;              // matches begun so far
  bool _heading_due = false;     // a match began and its heading is not printed yet
  double _match_start = 0.0;     // game time at which the current match began
  int _throws = 0;               // throws in the current match
  std::string _held_hit;         // a hit on an animal, printed at the end of the frame
  std::string _held_hit_animal;  // ... unless this animal's knock-out tells it
  std::string _knocked_out;      // the animal knocked out in this frame
};

}  // namespace game
