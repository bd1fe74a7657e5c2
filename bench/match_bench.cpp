// A whole match of five animals on autoplay, frame by frame after their arrival: the physics
// step alone (the nodes' physics updates and the Box2D world with the skyline, the animals and
// the ball in flight), the whole frame update, the renderer's own work for the frame, and the
// frame drawn to the end by the driver.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_game.h"
#include "game/game_main.h"
#include "game/game_settings.h"
#include "game/scene_loader.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double DT = bench::BenchGame::DT;
// Frames before the measurement: the animals arrive and the first turn opens.
constexpr int ARRIVAL_FRAMES = 6 * 60;
// A minute of the match: turns, throws, hits and removals.
constexpr int MATCH_FRAMES = 60 * 60;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Opens the match scene as the game does, with five animals that play by themselves.
void open_match(bench::BenchGame& game) {
  game::GameSettings::instance()->players = {"Cat", "Dog", "Monkey", "Owl", "Elephant"};
  game::register_scenes();
  game::SceneLoader::instance()->open_first_scene(game::GameScene::GAME);
  game.frames(ARRIVAL_FRAMES);
}

void match_physics_step(benchmark::State& state) {
  bench::BenchGame game({"--autoplay"});
  open_match(game);
  for (auto _ : state) {
    auto start = Clock::now();
    game.tree().physics_step(DT);
    state.SetIterationTime(since(start));
    game.tree().process_frame(DT);
  }
}
BENCHMARK(match_physics_step)->UseManualTime()->Iterations(MATCH_FRAMES)->Unit(benchmark::kMicrosecond);

void match_frame_update(benchmark::State& state) {
  bench::BenchGame game({"--autoplay"});
  open_match(game);
  for (auto _ : state) game.frame();
}
BENCHMARK(match_frame_update)->Iterations(MATCH_FRAMES)->Unit(benchmark::kMicrosecond);

void match_prepare_draw(benchmark::State& state) {
  bench::BenchGame game({"--autoplay"}, true);
  if (!game.has_gl()) return state.SkipWithError("no GL ES context");
  open_match(game);
  game.draw();  // uploads the level's images
  for (auto _ : state) {
    game.frame();
    auto start = Clock::now();
    game.prepare_draw();
    state.SetIterationTime(since(start));
  }
}
BENCHMARK(match_prepare_draw)->UseManualTime()->Iterations(MATCH_FRAMES)->Unit(benchmark::kMicrosecond);

// The frame as the screen gets it, waiting for the driver: under a software rasteriser
// (llvmpipe) its fill time dominates.
void match_draw_finished(benchmark::State& state) {
  bench::BenchGame game({"--autoplay"}, true);
  if (!game.has_gl()) return state.SkipWithError("no GL ES context");
  open_match(game);
  game.draw();
  for (auto _ : state) {
    game.frame();
    auto start = Clock::now();
    game.draw();
    state.SetIterationTime(since(start));
  }
}
BENCHMARK(match_draw_finished)->UseManualTime()->Iterations(10 * 60)->Unit(benchmark::kMillisecond);

}  // namespace
