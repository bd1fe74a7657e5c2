// Satellite: its body, its loop across the sky, and the knock-out.
#include "game/satellite.h"

#include <cmath>

#include "engine/render/sprite.h"
#include "game/assets.h"

namespace game {

using engine::Vec2;

namespace {
constexpr uint32_t WORLD_LAYER = 1;
// Draw order relative to the skybox: in front of its sun or moon and clouds.
constexpr int SATELLITE_Z = 10;
constexpr double MASS = 10.0;
// A knocked-out satellite drifts down slowly and keeps turning for a long time.
constexpr double GRAVITY_SCALE = 0.2;
constexpr double LINEAR_DAMPING = 0.5;
constexpr double ANGULAR_DAMPING = 0.05;
// The torque of the knock-out, as the data would give it.
constexpr double KNOCK_OUT_TORQUE = 90.0;

Vec2 units_to_px(Vec2 u) { return {u.x * Assets::PPU, -u.y * Assets::PPU}; }
}  // namespace

Satellite::Satellite() : RigidBody2D("Satellite") {}

std::unique_ptr<Satellite> Satellite::create(Vec2 from, Vec2 to, double duration) {
  std::unique_ptr<Satellite> sat(new Satellite());
  sat->_from = units_to_px(from);
  sat->_to = units_to_px(to);
  sat->_duration = duration > 0.0 ? duration : DEFAULT_DURATION;
  sat->set_position(sat->_from);

  // It keeps to its path by being placed, and other bodies still hit it.
  sat->set_process_mode(engine::ProcessMode::PAUSABLE);
  sat->set_freeze_mode(engine::FreezeMode::KINEMATIC);
  sat->set_freeze(true);
  sat->set_collision_layer(WORLD_LAYER);
  sat->set_collision_mask(0);
  sat->set_mass(MASS);
  sat->set_gravity_scale(GRAVITY_SCALE);
  sat->set_linear_damping(LINEAR_DAMPING);
  sat->set_angular_damping(ANGULAR_DAMPING);
  sat->set_z_index(SATELLITE_Z);

  if (Assets* assets = Assets::instance()) {
    auto sprite = assets->sprite("skybox", "Satellite");
    if (sprite->texture()) {
      double s = SVG_HEIGHT_UNITS * SCALE * Assets::PPU / sprite->texture()->height();
      sprite->set_scale({s, s});
    }
    sat->add(std::move(sprite));
  }
  sat->add_shape(engine::Shape2D::rectangle(COLLIDER * (SCALE * Assets::PPU)));
  return sat;
}

void Satellite::_physics_process(double dt) {
  if (_hit) return;
  _t = std::fmod(_t + dt, _duration);
  set_position(_from + (_to - _from) * (_t / _duration));
}

void Satellite::knock_out() {
  if (_hit) return;
  _hit = true;
  set_z_index(KNOCKED_OUT_Z);
  set_z_as_relative(false);
  // Asked for inside the physics step that reported the hit, these land at the step's end.
  set_collision_layer(0);
  set_freeze(false);
  // The spin of the data's torque on a rectangle of this size and mass (in units).
  double w = COLLIDER.x * SCALE, h = COLLIDER.y * SCALE;
  double inertia = MASS * (w * w + h * h) / 12.0;
  set_angular_velocity(KNOCK_OUT_TORQUE * UNITY_FIXED_DT / inertia);
  if (tree()) start(_remove_later());
}

engine::Task Satellite::_remove_later() {
  co_await engine::wait(REMOVE_AFTER);
  queue_free();
}

}  // namespace game
