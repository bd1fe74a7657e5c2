// Moon: its parts, its hit area, waking, and the sway, breath and bob of each frame.
#include "game/moon.h"

#include <cmath>
#include <string>

#include "engine/physics/area_2d.h"
#include "engine/render/sprite.h"
#include "game/assets.h"

namespace game {

using engine::Vec2;

namespace {
// The layer of thrown objects: the only bodies the moon reacts to.
constexpr uint32_t THROWABLE_LAYER = 4;
// The hit circle covers the body's disk (radius 512 in the moon's coordinates), a little inside
// its rim so that a throw has to reach the face.
constexpr double HIT_RADIUS = 512.0 * Moon::MOON_SCALE * 0.95;
// The sleeping sway: degrees each way and seconds per swing.
constexpr double SWAY_DEGREES = 5.0;
constexpr double SWAY_PERIOD = 8.0;
// The awake bob: units up and down and seconds per bob.
constexpr double BOB_UNITS = 0.1;
constexpr double BOB_PERIOD = 2.0;
// One breath: seconds and vertical scale at each key, eased between keys.
struct BreathKey {
  double time;
  double scale;
};
constexpr BreathKey BREATH[] = {{0.0, 0.15}, {1.75, 0.16}, {2.5833, 0.145}, {4.0, 0.15}};
constexpr double BREATH_PERIOD = 4.0;

Vec2 units_to_px(Vec2 u) { return {u.x * Assets::PPU, -u.y * Assets::PPU}; }
}  // namespace

Moon::Moon() : Node2D("Moon") {
  set_z_index(2);
  set_position(units_to_px(MOON_POS));
  set_scale({MOON_SCALE, MOON_SCALE});
}

std::unique_ptr<Moon> Moon::create() {
  std::unique_ptr<Moon> moon(new Moon());
  Assets* assets = Assets::instance();
  if (!assets) return moon;
  for (size_t i = 0; i < MOON_PARTS.size(); ++i) {
    const Part& part = MOON_PARTS[i];
    auto sprite = assets->sprite(IMAGE_FOLDER, std::string(part.image));
    if (sprite->texture()) {
      double s = part.width / sprite->texture()->width();
      sprite->set_scale({s, s});
    }
    sprite->set_position(units_to_px(part.offset));
    sprite->set_visible(part.shown != Shown::AWAKE);
    sprite->set_name(std::string(part.name));
    moon->_parts[i] = moon->add(std::move(sprite));
  }
  return moon;
}

std::unique_ptr<engine::Area2D> Moon::create_hit_area() {
  auto area = std::make_unique<engine::Area2D>("MoonHitArea");
  area->set_collision_layer(0);
  area->set_collision_mask(THROWABLE_LAYER);
  Vec2 center = units_to_px({MOON_POS.x, MOON_POS.y + MOON_PARTS[0].offset.y * MOON_SCALE});
  area->add_shape(engine::Shape2D::circle(HIT_RADIUS, center));
  return area;
}

void Moon::awake() {
  if (is_awake()) return;
  _awake = 0.0;
  _show_face(true);
}

void Moon::_show_face(bool awake) {
  for (size_t i = 0; i < MOON_PARTS.size(); ++i) {
    if (!_parts[i] || MOON_PARTS[i].shown == Shown::ALWAYS) continue;
    _parts[i]->set_visible((MOON_PARTS[i].shown == Shown::AWAKE) == awake);
  }
}

void Moon::animate(double t, double dt) {
  if (is_awake()) {
    _awake += dt;
    if (_awake >= MOON_AWAKE_TIME) {
      _awake = -1.0;
      _show_face(false);
    } else {
      // Awake it stands upright at its full size and only bobs.
      set_rotation(0.0);
      set_scale({MOON_SCALE, MOON_SCALE});
      double lift = BOB_UNITS * std::sin(engine::TAU * _awake / BOB_PERIOD);
      set_position(units_to_px({MOON_POS.x, MOON_POS.y + lift}));
      return;
    }
  }
  set_position(units_to_px(MOON_POS));
  set_rotation(engine::deg_to_rad(-SWAY_DEGREES * std::sin(engine::TAU * t / SWAY_PERIOD)));
  set_scale({MOON_SCALE, breath(std::fmod(t, BREATH_PERIOD))});
}

double Moon::breath(double t) {
  for (size_t i = 1; i < std::size(BREATH); ++i) {
    const BreathKey& a = BREATH[i - 1];
    const BreathKey& b = BREATH[i];
    if (t > b.time) continue;
    double w = (t - a.time) / (b.time - a.time);
    return a.scale + (b.scale - a.scale) * (3.0 * w * w - 2.0 * w * w * w);
  }
  return BREATH[std::size(BREATH) - 1].scale;
}

}  // namespace game
