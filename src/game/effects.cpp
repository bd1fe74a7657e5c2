// Effects: the burst layer tables, the emitter maths, fireworks, the camera shake and the
// particle textures.
#include "game/effects.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/core/task.h"
#include "engine/render/camera_2d.h"
#include "engine/render/texture.h"
#include "game/assets.h"

namespace game {

using engine::Color;
using engine::CurvePoint;
using engine::Vec2;

namespace {
// Turns tables of layer values into short-lived particle emitters. A burst picks the small or the
// big table, converts each layer to pixels and real seconds, and adds one emitter per layer to the
// caller's node; a firework skips the tables and fills in its settings once its delay is over.
// Either kind of emitter frees itself when it has finished, so callers keep nothing. The textures
// are made on first request and then kept in one shared cache. The camera shake is separate: a
// coroutine that rewrites the current camera's offset frame by frame.
constexpr double PPU = Assets::PPU;
// The share of an undamped flight that a constantly braked particle covers, on average over
// the spread of lifetimes and decelerations: 0.615 + 0.5 × 0.385.
constexpr double STOP_TRAVEL_SHARE = 0.615 + 0.5 * 0.385;

// The particles of a firework.
constexpr int FIREWORK_AMOUNT = 70;
constexpr double FIREWORK_LIFE = 1.8;
constexpr double FIREWORK_GRAVITY = 120.0;
constexpr double FIREWORK_LIGHTEN = 0.4;

std::map<std::string, std::shared_ptr<engine::Texture>>& tex_cache() {
  static std::map<std::string, std::shared_ptr<engine::Texture>> cache;
  return cache;
}

// The values that the first ten layers of the big burst share.
Effects::Layer big_shared() {
  Effects::Layer l;
  l.sim = 0.4;
  l.delay = 0.05;
  l.life = {0.3, 0.6};
  l.speed = {5.0, 5.0};
  l.stop = 0.59;
  l.grow = {{0.0, 0.71}, {0.16, 1.0}, {0.39, 1.0}, {1.0, 0.0}};
  l.alpha = {{0.0, 1.0}, {0.33, 0.9}, {1.0, 0.0}};
  l.darken = 0.75;
  return l;
}

// One row of the big burst's table of puffs and stars.
struct BigRow {
  const char* tex;
  int amount;
  double size_min, size_max;
  bool own_color;  // the burst's own colour instead of `color`
  Color color;
  double darken;
};

constexpr double STAR_MIN = 0.4, STAR_MAX = 0.8, PUFF_MIN = 0.4, PUFF_MAX = 0.7;
const BigRow BIG_ROWS[10] = {
    {"puff", 15, 0.3, 0.5, true, Color(), 0.75},
    {"star", 5, STAR_MIN, STAR_MAX, false, Color(1, 1, 0.1), 0.75},
    {"puff", 2, PUFF_MIN, PUFF_MAX, false, Color(1, 0.2, 0.2), 0.46},
    {"puff", 2, PUFF_MIN, PUFF_MAX, false, Color(0.3, 1, 0.2), 0.46},
    {"puff", 2, PUFF_MIN, PUFF_MAX, false, Color(0.3, 0.8, 1), 0.46},
    {"puff", 2, PUFF_MIN, PUFF_MAX, false, Color(0.88, 0.42, 1), 0.46},
    {"star", 2, STAR_MIN, STAR_MAX, false, Color(0.3, 1, 0.2), 0.46},
    {"star", 2, STAR_MIN, STAR_MAX, false, Color(1, 0.2, 0.2), 0.46},
    {"star", 2, STAR_MIN, STAR_MAX, false, Color(0.2, 0.8, 1), 0.46},
    {"star", 2, STAR_MIN, STAR_MAX, false, Color(0.96, 0.46, 1), 0.46},
};

// Moves the camera about once per frame until the summed frame times reach the duration.
engine::Task shake(engine::Handle<engine::Camera2D> camera, double duration, double magnitude) {
  double elapsed = 0.0;
  while (elapsed < duration && alive(camera)) {
    // The offset is absolute, so two shakes running at once overwrite each other's value instead
    // of adding up.
    camera->set_offset({engine::Random::randf_range(-1.0, 1.0) * magnitude,
                        engine::Random::randf_range(-1.0, 1.0) * magnitude});
    double before = camera->tree() ? camera->tree()->time() : 0.0;
    co_await engine::next_frame();
    if (!alive(camera)) co_return;
    // A camera outside a tree has no clock; adding the whole duration ends the loop instead of
    // letting it run on without progress.
    elapsed += camera->tree() ? camera->tree()->time() - before : duration;
  }
  if (alive(camera)) camera->set_offset({0.0, 0.0});
}
}  // namespace

std::vector<Effects::Layer> Effects::small_burst_layers(Color color) {
  Layer l;
  l.tex = texture("puff");
  l.amount = 15;
  l.sim = 0.6;
  l.life = {0.3, 0.5};
  l.speed = {1.0, 1.0};
  l.size = {0.5, 0.5};
  l.color = color;
  l.radius = 0.1;
  l.spin = true;
  l.grow = {{0.0, 0.62}, {1.0, 0.12}};
  l.alpha = {{0.0, 0.0}, {0.2, 1.0}, {1.0, 0.0}};
  return {l};
}

std::vector<Effects::Layer> Effects::big_burst_layers(Color color) {
  std::vector<Layer> out;
  for (const BigRow& row : BIG_ROWS) {
    Layer l = big_shared();
    l.tex = texture(row.tex);
    l.amount = row.amount;
    l.size = {row.size_min, row.size_max};
    l.color = row.own_color ? color : row.color;
    l.darken = row.darken;
    out.push_back(std::move(l));
  }
  // The streaks share nothing with the puffs and stars.
  Layer streaks;
  streaks.tex = texture("line");
  streaks.amount = 60;
  streaks.sim = 0.4;
  streaks.delay = 0.05;
  streaks.life = {0.3, 0.4};
  streaks.speed = {4.0, 4.0};
  streaks.size = {0.3, 0.3};
  streaks.color = Color(1, 1, 0.1, 0.4);
  streaks.align = true;
  streaks.grow = {{0.0, 0.0}, {1.0, 1.0}};
  streaks.alpha = {{0.0, 1.0}, {0.5, 1.0}, {1.0, 0.04}};
  streaks.darken = 0.8;
  out.push_back(std::move(streaks));
  return out;
}

engine::ParticleSettings Effects::layer_settings(const Layer& l, double k) {
  engine::ParticleSettings s;
  s.amount = l.amount;
  s.texture = l.tex;
  s.lifetime = l.life[1] / l.sim;
  // The share by which the shortest life falls below the longest: 0.3 to 0.5 gives 1 - 0.6 = 0.4.
  // The test keeps a zero life from dividing by zero.
  s.lifetime_randomness = l.life[1] > 0.0 ? 1.0 - l.life[0] / l.life[1] : 0.0;
  s.direction = {0.0, -1.0};
  s.spread = 180.0;
  s.gravity = {};
  s.speed_min = l.speed[0] * l.sim * PPU * k;
  s.speed_max = l.speed[1] * l.sim * PPU * k;
  double v = s.speed_max;
  if (l.stop) {
    double mean_life = (l.life[0] + l.life[1]) / 2.0 / l.sim;
    double travel = v * mean_life * *l.stop * STOP_TRAVEL_SHARE;
    // Braking evenly from v to rest over a distance d takes v² / 2d. For the big burst's puffs, in
    // units: v = 2, mean life 1.125 s, travel 2 × 1.125 × 0.59 × 0.8075 ≈ 1.07, brake ≈ 1.87. Zero
    // travel gives no brake instead of a division by zero.
    double brake = travel > 0.0 ? v * v / (2.0 * travel) : 0.0;
    s.damping_min = brake * 0.9;
    s.damping_max = brake * 1.1;
  }
  if (l.radius && *l.radius > 0.0) s.emission_radius = *l.radius * PPU * k;
  // A scale is the drawn width over the texture's own width, so pictures of different widths come
  // out at the size asked for. Width 1 stands in when there is no texture, as when the star's
  // image is not found.
  double w = l.tex && l.tex->width() > 0 ? l.tex->width() : 1.0;
  s.scale_min = l.size[0] * PPU * k / w;
  s.scale_max = l.size[1] * PPU * k / w;
  s.align_to_velocity = l.align;
  if (l.spin) {
    s.angle_min = 0.0;
    s.angle_max = 360.0;
  }
  s.scale_curve = l.grow;
  for (const auto& [t, a] : l.alpha) {
    // Brightness falls in a straight line with age: at darken 0.46 a stop at 0.33 keeps 1 - 0.54 ×
    // 0.33 ≈ 0.82 of the colour and the last stop 0.46. Alpha is not darkened, only multiplied by
    // the layer's own alpha.
    double g = 1.0 + (l.darken - 1.0) * t;
    s.color_ramp.push_back({t, Color(l.color.r * g, l.color.g * g, l.color.b * g, l.color.a * a)});
  }
  return s;
}

void Effects::_layer(engine::Node* parent, Vec2 pos, double k, const Layer& l) {
  auto e = std::make_unique<engine::ParticleEmitter>("Burst");
  e->set_position(pos);
  e->set_z_index(BURST_Z);
  e->set_z_as_relative(true);
  e->set_settings(layer_settings(l, k));
  engine::ParticleEmitter* emitter = parent->add(std::move(e));
  // Connected before anything is emitted, so the end of the batch cannot be missed and the emitter
  // removes itself.
  emitter->finished.connect(emitter, [emitter] { emitter->queue_free(); });
  double d = l.delay ? *l.delay / l.sim : 0.0;
  engine::SceneTree* tree = emitter->tree();
  if (d > 0.0 && tree) {
    // The emitter owns the wait: one removed with its parent meanwhile is never started.
    tree->create_delay(d, engine::DelayMode::PAUSABLE, emitter, [emitter] { emitter->emit(); });
  } else {
    emitter->emit();
  }
}

void Effects::burst(engine::Node* parent, Vec2 pos, Color color, double size, bool big) {
  if (!parent) return;
  for (const Layer& l : big ? big_burst_layers(color) : small_burst_layers(color))
    _layer(parent, pos, size, l);
}

void Effects::firework(engine::Node* parent, Vec2 pos, Color color, double delay, double size) {
  if (!parent || !parent->tree()) return;
  // The parent may be gone by the time the delay ends, so the callback holds a handle and looks
  // the node up again.
  engine::Handle<engine::Node> owner(parent);
  parent->tree()->create_delay(delay, engine::DelayMode::PAUSABLE, parent, [owner, pos, color, size] {
    engine::Node* p = owner.get();
    if (!p) return;
    engine::ParticleSettings s;
    s.amount = FIREWORK_AMOUNT;
    s.lifetime = FIREWORK_LIFE;
    s.lifetime_randomness = 0.0;
    s.direction = {0.0, -1.0};
    s.spread = 180.0;
    // Gravity and damping stay the same at every size while the speed scales, so a larger firework
    // flies out farther in the same 1.8 s.
    s.gravity = {0.0, FIREWORK_GRAVITY};
    s.speed_min = 220.0 * size;
    s.speed_max = 280.0 * size;
    s.damping_min = 60.0;
    s.damping_max = 90.0;
    s.scale_min = 4.0 * size;
    s.scale_max = 7.0 * size;
    // Each channel moves 40 % of the way to white: 0.3 becomes 0.3 + 0.7 × 0.4 = 0.58.
    Color light(color.r + (1.0 - color.r) * FIREWORK_LIGHTEN, color.g + (1.0 - color.g) * FIREWORK_LIGHTEN,
                color.b + (1.0 - color.b) * FIREWORK_LIGHTEN, color.a);
    s.color_ramp = {{0.0, light}, {0.3, color}, {1.0, color.with_alpha(0.0)}};
    auto e = std::make_unique<engine::ParticleEmitter>("Firework");
    e->set_position(pos);
    e->set_z_index(FIREWORK_Z);
    e->set_settings(std::move(s));
    engine::ParticleEmitter* emitter = p->add(std::move(e));
    emitter->finished.connect(emitter, [emitter] { emitter->queue_free(); });
    emitter->emit();
  });
}

void Effects::shake_camera(engine::SceneTree* viewport, double duration, double magnitude) {
  if (!viewport) return;
  engine::Camera2D* camera = engine::Camera2D::current();
  if (!camera || camera->tree() != viewport) return;
  camera->start(shake(engine::Handle<engine::Camera2D>(camera), duration, magnitude));
}

std::shared_ptr<engine::Texture> Effects::texture(const std::string& key) {
  auto& cache = tex_cache();
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  std::shared_ptr<engine::Texture> tex;
  if (key == "puff") {
    tex = engine::Texture::create(_puff_image());
  } else if (key == "line") {
    tex = engine::Texture::create(_line_image());
  } else if (key == "star") {
    // The menu's star; its drawing scale is not needed, the layer sizes use the texture width.
    if (Assets* assets = Assets::instance()) tex = assets->image("menu", "Star").texture;
    if (!tex) return nullptr;  // tried again once the image can be found
  } else {
    return nullptr;
  }
  cache[key] = tex;
  return tex;
}

engine::Image Effects::_puff_image() {
  const Color white(1, 1, 1, 1);
  return engine::Image::radial_gradient(
      64, 64, {32.0, 32.0}, 32.0,
      {{0.0, white}, {0.7, white.with_alpha(0.85)}, {1.0, white.with_alpha(0.0)}});
}

engine::Image Effects::_line_image() {
  // A capsule: opaque up to two thirds of its half width, fading out towards its rim.
  constexpr int W = 16, H = 160;
  constexpr double HALF = 8.0;
  engine::Image img(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      double dx = (x + 0.5 - HALF) / HALF;
      // The nearest point on the capsule's middle line, which runs from y = 8 to y = 152. Between
      // those ends dy is 0 and only the sideways distance counts; beyond them both directions
      // count, which rounds the ends.
      double cy = std::clamp(y + 0.5, HALF, H - HALF);
      double dy = (y + 0.5 - cy) / HALF;
      double r = std::sqrt(dx * dx + dy * dy);
      // Reaches 1 at r = 2/3 and 0 at r = 1. Along the straight sides the outermost column has r =
      // 7.5 / 8 = 0.9375, so alpha is about 0.19; a corner pixel has r ≈ 1.33 and is clamped to 0.
      img.set_pixel(x, y, Color(1, 1, 1, std::clamp(3.0 * (1.0 - r), 0.0, 1.0)));
    }
  return img;
}

}  // namespace game
