// The particles' cost per frame: one emitter's update at the sizes the game uses, the winner's
// volley of 30 fireworks and the big burst of a hit animal, each over its whole life.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench_game.h"
#include "engine/core/node_2d.h"
#include "engine/render/particle_emitter.h"
#include "game/effects.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double DT = bench::BenchGame::DT;

// One emitter's update with `amount` particles that outlive the measurement.
void particle_update(benchmark::State& state) {
  engine::ParticleEmitter emitter;
  engine::ParticleSettings& s = emitter.settings();
  s.amount = static_cast<int>(state.range(0));
  s.spread = 180.0;
  s.speed_min = 100.0;
  s.speed_max = 300.0;
  s.damping_min = 50.0;
  s.damping_max = 80.0;
  s.gravity = {0.0, 98.0};
  s.lifetime = 1e6;
  s.scale_curve = {{0.0, 0.2}, {0.3, 1.0}, {1.0, 0.0}};
  s.color_ramp = {{0.0, {1, 1, 1, 1}}, {1.0, {1, 0.5, 0.2, 0}}};
  s.align_to_velocity = true;
  emitter.emit();
  for (auto _ : state) emitter._process(DT);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// A small burst (15), a firework (70), the volley of 30 fireworks (2100).
BENCHMARK(particle_update)->ArgName("particles")->Arg(15)->Arg(70)->Arg(2100);

// Frames of `make`'s effects from their start until they have freed themselves, timed frame by
// frame (the building of the effects and their first frame, in which delayed ones appear, are
// not counted).
template <class Make>
void effect_frames(benchmark::State& state, Make make) {
  bench::BenchGame game;
  engine::Node2D* world = game.tree().root()->add(std::make_unique<engine::Node2D>("World"));
  auto restart = [&] {
    make(world);
    game.tree().process_frame(DT);
  };
  restart();
  int frames = 0;
  for (auto _ : state) {
    if (world->children().empty()) restart();  // the last one has freed itself: again
    auto start = Clock::now();
    game.tree().process_frame(DT);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    ++frames;
  }
  state.counters["frames"] = frames;
}

// The winner's volley: 30 fireworks at once (the game spreads them over ten seconds).
void firework_volley_frame(benchmark::State& state) {
  effect_frames(state, [](engine::Node2D* world) {
    for (int i = 0; i < 30; ++i)
      game::Effects::firework(world, {-900.0 + 60.0 * i, -300.0 + 10.0 * (i % 7)}, {1, 0.85, 0.2}, 0.0, 1.0);
  });
}
BENCHMARK(firework_volley_frame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The big burst of a hit animal (96 particles in eleven emitters).
void big_burst_frame(benchmark::State& state) {
  effect_frames(state, [](engine::Node2D* world) { game::Effects::burst(world, {0, 0}, {0.3, 0.6, 1}, 1.0, true); });
}
BENCHMARK(big_burst_frame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
