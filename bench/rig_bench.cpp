// The animal figures' cost per frame: the fourteen figures of the player selection walking (their
// clips, tails, blinking and procedural motions), and what the renderer does with them.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_game.h"
#include "engine/core/node_2d.h"
#include "game/character_rig.h"

namespace {

// Fourteen walking figures in two rows of seven, at about card size.
engine::Node2D* add_walking_figures(bench::BenchGame& game) {
  auto* row = game.tree().root()->add(std::make_unique<engine::Node2D>("Figures"));
  for (size_t i = 0; i < bench::ANIMALS.size(); ++i) {
    auto rig = game::CharacterRig::create(bench::ANIMALS[i]);
    rig->set_position({90.0 + 160.0 * static_cast<double>(i % 7), 250.0 + 300.0 * static_cast<double>(i / 7)});
    rig->set_scale({0.25, 0.25});
    rig->walk();
    row->add_child(std::move(rig));
  }
  return row;
}

// The frame update of the fourteen figures (and the services' own small share).
void rig_frame_14_walking(benchmark::State& state) {
  bench::BenchGame game;
  add_walking_figures(game);
  game.frames(60);  // past the first keys
  for (auto _ : state) game.tree().process_frame(bench::BenchGame::DT);
}
BENCHMARK(rig_frame_14_walking)->Unit(benchmark::kMicrosecond);

// The renderer's share for the fourteen figures: the walk over their parts and the vertices.
void rig_prepare_14_walking(benchmark::State& state) {
  bench::BenchGame game({}, true);
  if (!game.has_gl()) return state.SkipWithError("no GL ES context");
  add_walking_figures(game);
  game.frames(60);
  game.draw();  // uploads the part images
  for (auto _ : state) game.prepare_draw();
}
BENCHMARK(rig_prepare_14_walking)->Unit(benchmark::kMicrosecond);

}  // namespace
