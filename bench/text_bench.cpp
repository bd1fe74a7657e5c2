// Text layout: the whole menu laid out again in the other language (every bound label of its
// four pages takes its new text, breaks its lines and the containers place them), and the line
// breaking of a long paragraph at the width of the licence view.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_game.h"
#include "engine/ui/label.h"
#include "engine/ui/utf8.h"
#include "game/game_main.h"
#include "game/game_settings.h"
#include "game/localization.h"
#include "game/scene_loader.h"
#include "game/ui.h"

namespace {

void menu_language_switch(benchmark::State& state) {
  bench::BenchGame game({"--menu-state=3"});
  game::register_scenes();
  game::SceneLoader::instance()->open_first_scene(game::GameScene::MENU);
  game.frames(30);
  game::Localization* loc = game::Localization::instance();
  bool german = false;
  for (auto _ : state) {
    german = !german;
    loc->load_language(german ? "de" : "en");
    game.tree().process_frame(bench::BenchGame::DT);  // the containers settle
  }
}
BENCHMARK(menu_language_switch)->Unit(benchmark::kMicrosecond);

// A paragraph of about 700 characters broken into lines 1400 pixels wide at size 28.
void label_wrap_paragraph(benchmark::State& state) {
  bench::BenchGame game;
  std::string text;
  for (int i = 0; i < 12; ++i)
    text += "Permission is hereby granted to use, copy and share this work with others, ";
  std::u32string paragraph = engine::utf8_decode(text);
  auto font = game::UI::spaced_font(28);
  if (!font) return state.SkipWithError("no font");
  size_t lines = 0;
  for (auto _ : state) lines = engine::Label::wrap(*font, paragraph, 28, 1400.0).size();
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(label_wrap_paragraph)->Unit(benchmark::kMicrosecond);

}  // namespace
