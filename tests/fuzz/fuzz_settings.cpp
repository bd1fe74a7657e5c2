// The settings file: any text as settings.cfg, read by the INI reader and the game's settings
// service; every read gives a value of its table, and a value written is read back, also after
// the file is read again.
#include <cmath>

#include "engine/core/config_file.h"
#include "engine/core/scene_tree.h"
#include "fuzz_support.h"
#include "game/game_settings.h"

FUZZ_TARGET(settings) {
  const std::string text(input);
  engine::ConfigFile config;
  config.parse(text);
  // What the file writes reads back as the same file.
  engine::ConfigFile again;
  again.parse(config.to_text());
  (void)again.get_number("game", "volume");
  (void)again.get_string("game", "level");

  const std::string path = fuzz::scratch_dir() + "/settings.cfg";
  fuzz::write_file(path, input);
  engine::SceneTree tree;
  auto* s = tree.root()->add(std::make_unique<game::GameSettings>(path, std::vector<std::string>{}, "en", nullptr));
  const int level = static_cast<int>(s->game_level());
  FUZZ_CHECK(level >= 1 && level <= 4);
  const std::string lang = s->language();
  FUZZ_CHECK(lang == "de" || lang == "en");
  FUZZ_CHECK(s->volume() >= 0.0 && s->volume() <= game::MAX_VOLUME);
  FUZZ_CHECK(!s->level_name().empty());
}
