// The renderer's cost per frame: 20,000 sprites of a few textures, drawn into an offscreen
// framebuffer (the tree walk, ordering, vertex building and the draw calls).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/window.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

using namespace engine;

namespace {
// Builds `count` sprites spread over a 1280 × 720 view, turned, scaled and tinted, under a
// handful of groups with their own draw orders, showing one of four textures each.
void build_scene(Node* root, int count, bool mixed_orders) {
  std::shared_ptr<Texture> textures[4];
  for (int i = 0; i < 4; ++i) textures[i] = Texture::create(Image(32 + 8 * i, 32, Color(1, 0.5 + 0.1 * i, 0.2)));
  Node2D* groups[8];
  for (int g = 0; g < 8; ++g) {
    auto group = std::make_unique<Node2D>();
    group->set_z_index(mixed_orders ? (g * 37) % 11 : 0);
    groups[g] = root->add(std::move(group));
  }
  Random::seed(11);
  for (int i = 0; i < count; ++i) {
    auto s = std::make_unique<Sprite>();
    s->set_texture(textures[i % 4]);
    s->set_position({Random::randf_range(0, 1280), Random::randf_range(0, 720)});
    s->set_rotation(Random::randf_range(0, TAU));
    s->set_scale({Random::randf_range(-1, 1), Random::randf_range(0.5, 1)});
    s->set_modulate(Color(1, 1, 1, 0.8));
    if (mixed_orders) s->set_z_index(static_cast<int>(Random::randi_range(-3, 3)));
    groups[i % 8]->add(std::move(s));
  }
}

// Runs `frame` on 20,000 sprites in an offscreen framebuffer of a headless GL context.
template <class Frame>
void with_sprites(benchmark::State& state, Frame frame) {
  Window window;
  Window::Options o;
  o.headless = true;
  if (!window.open(o) || !window.has_gl()) {
    state.SkipWithError("no GL ES context");
    return;
  }
  Renderer renderer;
  RenderTarget target(1280, 720);
  SceneTree tree;
  build_scene(tree.root(), static_cast<int>(state.range(0)), state.range(1) != 0);
  target.bind();
  renderer.render(tree.root(), target.size());  // uploads the textures and compiles the shader
  for (auto _ : state) frame(renderer, tree.root(), target.size());
  state.counters["draw_calls"] = renderer.draw_calls();
  state.counters["quads"] = renderer.quads();
  RenderTarget::unbind();
}

// The renderer's own work each frame: walking the tree, ordering, building the vertices.
void prepare_frame(benchmark::State& state) {
  with_sprites(state, [](Renderer& r, Node* root, Vec2 size) { r.prepare(root, size); });
}

// The whole frame, with the driver's work on the main thread. Under Mesa's llvmpipe the
// rasteriser runs on the CPU and its fill time (20,000 overlapping sprites) dominates.
void render_frame(benchmark::State& state) {
  with_sprites(state, [](Renderer& r, Node* root, Vec2 size) { r.render(root, size); });
}
}  // namespace

BENCHMARK(prepare_frame)->ArgNames({"sprites", "mixed_orders"})->Args({20000, 0})->Args({20000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(render_frame)->ArgNames({"sprites", "mixed_orders"})->Args({20000, 0})->Args({20000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
