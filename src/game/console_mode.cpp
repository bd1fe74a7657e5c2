// ConsoleMode: when the console takes over, its arguments, the real-time pace and the lines it
// prints for the match events.
#include "game/console_mode.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/trace.h"
#include "engine/platform/app.h"
#include "engine/platform/clock.h"
#include "engine/platform/options.h"
#include "game/game_controller.h"
#include "game/game_settings.h"
#include "game/localization.h"

namespace game {

namespace {
using Json = nlohmann::ordered_json;

// Searching backwards from position 0 can only match at the very start, so a prefix further along
// in the string does not count.
bool starts_with(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

bool has_arg(const std::vector<std::string>& args, std::string_view wanted) {
  for (const std::string& a : args)
    if (a == wanted) return true;
  return false;
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// A variable that is set but empty counts as not set, so `DISPLAY=""` still leads to console play.
bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
#endif

// A missing key or a value of another type gives "", so an event with incomplete fields still
// yields a line. Callers treat "" as "not given".
std::string text_field(const Json& fields, const char* key) {
  auto it = fields.find(key);
  return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
}

double number_field(const Json& fields, const char* key) {
  auto it = fields.find(key);
  return it != fields.end() && it->is_number() ? it->get<double>() : 0.0;
}

// What the game calls an animal or a level, in the language of the run.
std::string display_name(const std::string& key) {
  // Without a Localization instance the raw key is shown, for example "Level_" plus the level's
  // name.
  Localization* l = Localization::instance();
  return l ? l->get_text(key) : key;
}

// "YarnBall" reads "yarn ball", "EasterEgg" "easter egg".
std::string object_words(const std::string& name) {
  std::string out;
  for (char c : name) {
    // The check on `out` keeps a leading capital from producing a leading space. Every later
    // capital starts a new word, so a run of capitals is spelled out letter by letter.
    if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) out += ' ';
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out.empty() ? "ball" : out;
}

// An aim of 0 degrees points straight up, positive angles lean to the right.
std::string aim_words(double angle) {
  // The sign is dropped for rounding and comes back as the side: -12.6 reads "13° to the left".
  // Rounding happens before the zero test, so -0.4 reads "straight up" and not "0° to the left".
  long degrees = std::lround(std::fabs(angle));
  if (degrees == 0) return "straight up";
  return std::to_string(degrees) + "\u00b0 to the " + (angle < 0.0 ? "left" : "right");
}

// Holds each frame back until the real clock reaches the frame's game time, so a match plays at
// the speed a person watches it. A machine that falls behind is not made to catch up in a rush.
void pace_to_real_clock(engine::App& app) {
  // `base` is the real time at which game time 0 would have fallen, and it is kept between frames
  // by the mutable lambda. The negative start value marks it as not yet set, so the first frame
  // never waits. With base 100, a frame of game time 2.0 is due at 102.0; if it is 101.99, the
  // frame sleeps 0.01 s. Lags up to 0.25 s are made up by shorter waits. At 103.0 the lag is 1 s,
  // so base moves to 101 and the pace continues from there.
  app.loop().add_after_frame([base = -1.0](double game_time) mutable {
    double now = engine::Clock::real_seconds();
    if (base < 0.0) base = now - game_time;
    double wait = base + game_time - now;
    if (wait > 0.0) engine::Clock::sleep(wait);
    else if (wait < -0.25) base -= wait;
  });
}
}  // namespace

bool ConsoleMode::wanted(const std::vector<std::string>& args) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (env_set("DISPLAY") || env_set("WAYLAND_DISPLAY") || env_set("SDL_VIDEODRIVER")) return false;
  for (const char* own_way : {"--headless", "--help", "-h", "--version"})
    if (has_arg(args, own_way)) return false;
  return true;
#else
  (void)args;
  return false;
#endif
}

std::vector<std::string> ConsoleMode::arguments(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  // Scene choices are removed before the defaults are added, so `--scene=game` ends up as the only
  // scene argument. {"--scene=menu", "--headless"} becomes {"--headless", "--autoplay",
  // "--scene=game"}; has_arg keeps a flag that was already given from appearing twice.
  for (const std::string& a : args)
    if (!starts_with(a, "--demo=") && !starts_with(a, "--scene=")) out.push_back(a);
  for (const char* a : {"--headless", "--autoplay", "--scene=game"})
    if (!has_arg(out, a)) out.emplace_back(a);
  return out;
}

void ConsoleMode::install(engine::App& app) {
  app.tree().root()->add_child(std::make_unique<ConsoleMode>());
  bool full_speed = false;
  for (const std::string& a : engine::program_args()) full_speed = full_speed || starts_with(a, "--fixed-fps=");
  if (!full_speed) pace_to_real_clock(app);
}

ConsoleMode::ConsoleMode() : Node("ConsoleMode") {
  set_process_mode(engine::ProcessMode::ALWAYS);
  // The listener captures `this`, so it must not outlive the node; the destructor removes it.
  // Events without a line of their own come back from describe() as "" and print nothing.
  engine::Trace::set_listener([this](double t, std::string_view name, const Json& fields) {
    std::string line = describe(t, name, fields);
    if (!line.empty()) engine::print_line(line);
  });
}

ConsoleMode::~ConsoleMode() { engine::Trace::set_listener(nullptr); }

// Hits on animals are printed here and not when their event arrives. All three fields are cleared
// together, so a knock-out can only absorb a hit reported since the previous call.
void ConsoleMode::_process(double) {
  if (!_held_hit.empty()) engine::print_line(_held_hit);
  _held_hit.clear();
  _held_hit_animal.clear();
  _knocked_out.clear();
}

std::string ConsoleMode::describe(double t, std::string_view name, const Json& fields) {
  if (name == "scene") {
    // Only the scene named "game" begins a match. Count, start time and throws are reset here
    // because the later lines of the match depend on them; the heading itself waits for the first
    // turn.
    if (text_field(fields, "name") != "game") return "";
    ++_matches;
    _heading_due = true;
    _match_start = t;
    _throws = 0;
    return "";
  }
  if (name == "quit") {
    if (_matches == 0) return "";
    return "Stopped after " + std::to_string(_matches) + (_matches == 1 ? " match." : " matches.");
  }
  if (name == "turn") return _on_turn(t, fields);
  if (name == "throw") return _on_throw(t, fields);
  if (name == "hit") return _on_hit(t, fields);
  if (name == "death") return _on_death(t, fields);
  if (name == "win") {
    std::string winner = text_field(fields, "player");
    if (winner.empty()) return _at(t, "The match is over.");
    return _at(t, display_name(winner) + " wins the match after " + std::to_string(_throws) +
                      (_throws == 1 ? " throw!" : " throws!"));
  }
  if (name == "draw") return _at(t, "Nobody is left standing: no winner this time.");
  return "";
}

std::string ConsoleMode::_match_heading() const {
  std::string line = "Match " + std::to_string(_matches);
  if (GameSettings* settings = GameSettings::instance()) {
    line += " in " + display_name("Level_" + settings->level_name()) + ":";
    for (size_t i = 0; i < settings->players.size(); ++i)
      line += (i ? ", " : " ") + display_name(settings->players[i]);
  }
  return line;
}

std::string ConsoleMode::_at(double t, const std::string& text) const {
  // Whole seconds are rounded down, and a time before the match start is shown as 0:00. For
  // example, 125.7 s into the match reads 2:05.
  long seconds = static_cast<long>(std::floor(std::max(0.0, t - _match_start)));
  char clock[32];
  std::snprintf(clock, sizeof clock, "  %3ld:%02ld  ", seconds / 60, seconds % 60);
  return clock + text;
}

std::string ConsoleMode::_on_turn(double t, const Json& fields) {
  std::string heading = _heading_due ? _match_heading() : "";
  // Cleared before the early return below, so the heading is printed once per match even when the
  // turn itself is not told.
  _heading_due = false;
  // The last animal standing gets a turn only to be declared the winner: the win line says it.
  auto* game = tree() ? dynamic_cast<GameController*>(tree()->first_in_group("game_controller")) : nullptr;
  // Without a tree or a controller in the group, `game` is null and the turn is told as usual.
  if (game && game->active_players().size() == 1) return heading;
  std::string turn = _at(t, display_name(text_field(fields, "player")) + "'s turn");
  return heading.empty() ? turn : heading + "\n" + turn;
}

std::string ConsoleMode::_on_throw(double t, const Json& fields) {
  ++_throws;
  // The power is cut to a whole number, not rounded like the angle: 72.9 reads 72.
  long power = static_cast<long>(number_field(fields, "power"));
  return _at(t, display_name(text_field(fields, "player")) + " throws " +
                    aim_words(number_field(fields, "angle")) + " with power " + std::to_string(power));
}

std::string ConsoleMode::_on_hit(double t, const Json& fields) {
  std::string what = text_field(fields, "what");
  std::string target = text_field(fields, "name");
  std::string object = "the " + object_words(text_field(fields, "throwable"));
  if (what == "player") {
    // A knock-out in the same frame (before or after this event) tells the hit itself, so the
    // line waits for the end of the frame.
    if (target != _knocked_out) _held_hit = _at(t, object + " hits " + display_name(target));
    // Remembered even when no line is held, so that _on_death can tell whether the held hit
    // belongs to the animal that died.
    _held_hit_animal = target;
    return "";
  }
  if (what == "building") return _at(t, object + " hits a building (" + target + ")");
  if (what == "boundary") return _at(t, object + " flies out of the arena");
  if (what == "satellite") return _at(t, object + " knocks a satellite out of the sky");
  // Whatever else was hit is told by its own name, split into words like the throwable's.
  return _at(t, object + " hits the " + object_words(target));
}

std::string ConsoleMode::_on_death(double t, const Json& fields) {
  std::string type = text_field(fields, "player");
  // Covers the order hit, then death: the waiting line is dropped because the knock-out line
  // already names the throwable and the animal. A held hit on a different animal stays. Setting
  // `_knocked_out` covers the opposite order, where _on_hit then holds nothing back.
  if (type == _held_hit_animal) _held_hit.clear();
  _knocked_out = type;
  std::string animal = display_name(type);
  return _at(t, "the " + object_words(text_field(fields, "by")) + " hits " + animal + ": " + animal +
                    " is out!");
}

}  // namespace game
