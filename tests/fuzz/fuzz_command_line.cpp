// The command line: one argument per input line through the harness options and the game's own
// options ("--lang=", "--players="), with what each promises about its result.
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/platform/options.h"
#include "fuzz_support.h"
#include "game/game_settings.h"

FUZZ_TARGET(command_line) {
  std::vector<std::string> args = fuzz::lines(input);
  engine::HarnessOptions o = engine::parse_harness_options(args);
  if (o.headless) FUZZ_CHECK(o.fixed_fps > 0.0);
  for (const auto& [file, seconds] : o.screenshots) FUZZ_CHECK(!(seconds < 0.0));
  (void)engine::harness_help();

  engine::SceneTree tree;
  auto* settings = tree.root()->add(std::make_unique<game::GameSettings>(
      fuzz::scratch_dir() + "/settings.cfg", args, "en", nullptr));
  const std::string lang = settings->language();
  FUZZ_CHECK(lang == "de" || lang == "en");
  // The last "--players=" wins, its names taken as given.
  std::string last;
  bool any = false;
  for (const std::string& a : args)
    if (a.rfind("--players=", 0) == 0) {
      last = a.substr(10);
      any = true;
    }
  if (!any) {
    FUZZ_CHECK(settings->players.empty());
  } else {
    last = last.substr(0, last.find('='));
    std::string joined;
    for (size_t i = 0; i < settings->players.size(); ++i) joined += (i ? "," : "") + settings->players[i];
    FUZZ_CHECK(joined == last);
  }
  // A save writes the option as given; the next start reads the same language.
  settings->set_volume(0.25);
  game::GameSettings again(settings->settings_path(), {}, "en", nullptr);
  FUZZ_CHECK(again.language() == lang);
}
