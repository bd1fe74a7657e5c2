// Sun: building the parts from the prefab data, the hit area, and the face's frame animation.
#include "game/sun.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/area_2d.h"
#include "engine/render/sprite.h"
#include "game/assets.h"

namespace game {

using engine::Vec2;

namespace {
// The layer of thrown objects: the only bodies the sun reacts to.
constexpr uint32_t THROWABLE_LAYER = 4;
// The hit circle in the prefab's own units (scaled by ROOT_SCALE like the parts).
constexpr double HIT_RADIUS = 3.25;
constexpr Vec2 HIT_CENTER{0.13, 5.356};
// Seconds per turn of the rays.
constexpr double RAYS_PERIOD = 20.0;
// How far the face sinks at the bottom of its bob, in the prefab's units.
constexpr double FACE_BOB = 0.125;
// The share of its height that the disk loses at the bottom of the bob.
constexpr double DISK_SQUASH = 0.0375;
// How much the eyes grow while surprised.
constexpr double EYE_POP = 0.2;

Vec2 units_to_px(Vec2 u) { return {u.x * Assets::PPU, -u.y * Assets::PPU}; }

// The draw order of an object's sprite component, truncated to a whole number (0 when absent).
int sprite_order(const Json& obj) {
  const Json& order = Assets::member(Assets::member(Assets::member(obj, "components"), "sprite"), "order");
  return order.is_number() ? static_cast<int>(std::trunc(order.get<double>())) : 0;
}

int part_index(std::string_view object) {
  for (size_t i = 0; i < Sun::SUN_PARTS.size(); ++i)
    if (Sun::SUN_PARTS[i].object == object) return static_cast<int>(i);
  return -1;
}
}  // namespace

Sun::Sun() : Node2D("Sun") { set_z_index(2); }

std::unique_ptr<Sun> Sun::create(bool cool) {
  std::unique_ptr<Sun> sun(new Sun());
  sun->_add_parts(cool);
  sun->_add_hit_area();
  return sun;
}

void Sun::_add_parts(bool cool) {
  Assets* assets = Assets::instance();
  if (!assets) return;
  // The shared data stays untouched: sort pointers to its records, lowest order first.
  const Json& prefab = assets->prefab("Level", "Sun");
  std::vector<const Json*> objects;
  for (const Json& obj : prefab) objects.push_back(&obj);
  std::stable_sort(objects.begin(), objects.end(),
                   [](const Json* a, const Json* b) { return sprite_order(*a) < sprite_order(*b); });
  for (const Json* obj : objects) {
    const Json& name_value = Assets::member(*obj, "name");
    if (!name_value.is_string()) continue;
    std::string name = name_value.get<std::string>();
    int index = part_index(name);
    if (index < 0 || (cool && name == "Augen") || (!cool && name == "Sunglasses")) continue;
    const Part& part = SUN_PARTS[index];
    auto sprite = assets->sprite(IMAGE_FOLDER, std::string(part.image));
    if (sprite->texture()) {
      double s = part.width * ROOT_SCALE / sprite->texture()->width();
      sprite->set_scale({s, s});
    }
    sprite->set_position(units_to_px(ROOT_POS) + Assets::to_px(Assets::member(*obj, "pos")) * ROOT_SCALE);
    sprite->set_name(name);
    if (name == "Mund O") sprite->hide();
    // The rays' tips move by less than a pixel a frame: drawn at the angles a whole pixel apart,
    // they change the picture every other frame or so, and only within their circle.
    if (name == "Strahlen") {
      sprite->set_snaps_to_pixels(true);
      sprite->set_round(true);
    }
    sprite->set_meta("base_pos", sprite->position());
    sprite->set_meta("base_scale", sprite->scale());
    _parts[index] = add(std::move(sprite));
  }
}

void Sun::_add_hit_area() {
  auto area = std::make_unique<engine::Area2D>("HitArea");
  area->set_collision_layer(0);
  area->set_collision_mask(THROWABLE_LAYER);
  area->add_shape(engine::Shape2D::circle(HIT_RADIUS * ROOT_SCALE * Assets::PPU,
                                          units_to_px(ROOT_POS + HIT_CENTER * ROOT_SCALE)));
  area->body_entered.connect(this, [this](engine::PhysicsBody2D* b) { _on_hit_area_body_entered(b); });
  area->body_exited.connect(this, [this](engine::PhysicsBody2D* b) { _on_hit_area_body_exited(b); });
  add(std::move(area));
}

engine::Sprite* Sun::part(std::string_view object) const {
  int index = part_index(object);
  return index < 0 ? nullptr : _parts[index];
}

void Sun::_on_hit_area_body_entered(engine::PhysicsBody2D*) {
  _hits += 1;
  hit();
}

void Sun::_on_hit_area_body_exited(engine::PhysicsBody2D*) { _hits = std::max(0, _hits - 1); }

void Sun::hit() {
  if (_o_face >= 0.0) return;
  _o_face = 0.0;
  _show_face(true);
}

void Sun::_show_face(bool surprised) {
  if (engine::Sprite* mouth = part("Mund")) mouth->set_visible(!surprised);
  if (engine::Sprite* mouth_o = part("Mund O")) mouth_o->set_visible(surprised);
}

void Sun::animate(double t, double dt) {
  if (_o_face >= 0.0) {
    _o_face += dt;
    if (_o_face >= SUN_O_FACE_TIME) {
      if (_hits > 0) {
        // A throw still inside keeps the mouth open; the eyes pulse back from their pop.
        _o_face = SUN_O_FACE_TIME - EYE_POP_TIME;
      } else {
        _o_face = -1.0;
        _show_face(false);
      }
    }
  }
  if (engine::Sprite* rays = part("Strahlen"))
    rays->set_rotation(-engine::TAU * std::fmod(t, RAYS_PERIOD) / RAYS_PERIOD);
  double bob = 0.5 - 0.5 * std::cos(engine::TAU * std::fmod(t, 1.0));
  for (std::string_view name : SUN_FACE)
    if (engine::Sprite* p = part(name))
      p->set_position(p->meta_or("base_pos", Vec2{}) + Vec2{0.0, FACE_BOB * ROOT_SCALE * Assets::PPU * bob});
  if (engine::Sprite* disk = part("Sonne")) {
    Vec2 base = disk->meta_or("base_scale", Vec2{1.0, 1.0});
    disk->set_scale({base.x, base.y * (1.0 - DISK_SQUASH * bob)});
  }
  if (engine::Sprite* eyes = part("Augen")) {
    double k = 1.0;
    if (_o_face >= 0.0)
      k += EYE_POP * std::clamp(std::min(_o_face, SUN_O_FACE_TIME - _o_face) / EYE_POP_TIME, 0.0, 1.0);
    eyes->set_scale(eyes->meta_or("base_scale", Vec2{1.0, 1.0}) * k);
  }
}

}  // namespace game
