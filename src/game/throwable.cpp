// Throwable: building from a prefab with the size fit, holding, dropping and launching, the
// per-step care (collision detection, bounce, thrower, stuck bodies, flight sound), the first
// hit and what follows it.
#include "game/throwable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/core/trace.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/assets.h"
#include "game/audio_manager.h"
#include "game/effects.h"
#include "game/game_settings.h"
#include "game/level_builder.h"
#include "game/player.h"
#include "game/satellite.h"
#include "game/skybox.h"

namespace game {

using engine::Vec2;

namespace {
constexpr double PPU = Assets::PPU;
constexpr double MIN_MASS = 0.01;
constexpr double DEFAULT_RADIUS = 0.5;
constexpr double DEFAULT_ANGULAR_DAMPING = 0.05;
constexpr int MAX_CONTACTS = 4;
constexpr size_t MAX_STUCK_BODIES = 8;
// Keeps the division in launch() finite for very small or light throwables.
constexpr double MIN_INERTIA = 0.0001;
constexpr double MAX_SPIN = 15.0;            // radians per second, either way
constexpr double CLEAR_DISTANCE = 60.0;      // beyond the radius, for throwers without a figure
constexpr double MIN_FLY_SPEED = 2.0;        // px/s of vertical speed that makes the whoosh
constexpr double HIT_GRAVITY = 0.6;
constexpr double HIT_DAMPING = 0.7;
constexpr double SHAKE_SECONDS = 0.15;
constexpr double SHAKE_MAGNITUDE = 0.4 * PPU;
constexpr double TURN_PASS_DELAY = 1.0;
constexpr double REMOVE_DELAY = 1.0;
constexpr double FREEZE_DELAY = 6.0;
constexpr double INTRO_FREEZE_DELAY = 10.0;
constexpr double INTRO_BURST_SIZE = 3.0;

// Without a settings object this counts as not being in the intro.
bool in_intro() {
  GameSettings* s = GameSettings::instance();
  return s && s->game_scene == GameScene::INTRO;
}

void play(const char* sound) {
  if (AudioManager* a = AudioManager::instance()) a->play_sound(sound);
}

// What a first hit met, for the trace.
std::string kind_of(const engine::PhysicsBody2D* body) {
  if (dynamic_cast<const Player*>(body)) return "player";
  if (dynamic_cast<const Satellite*>(body)) return "satellite";
  if (body->name() == "Boundary") return "boundary";
  if (dynamic_cast<const LevelBuilder*>(body->parent())) return "building";
  return "other";
}

// The point of a rectangle nearest to p.
Vec2 nearest_point(const engine::Rect2& r, Vec2 p) {
  // A point inside the rectangle comes back unchanged, at distance 0, so a throwable whose centre
  // is still over the figure cannot count as cleared.
  return {std::clamp(p.x, r.position.x, r.end().x), std::clamp(p.y, r.position.y, r.end().y)};
}
}  // namespace

Throwable::Throwable() : RigidBody2D("Throwable") {}

std::map<std::string, double>& Throwable::_drawn_area() {
  static std::map<std::string, double> areas;  // lasts for the whole run
  return areas;
}

// Gives 0 for a picture that has not been measured yet, and does not measure it.
double Throwable::drawn_area(const std::string& key) {
  auto it = _drawn_area().find(key);
  return it == _drawn_area().end() ? 0.0 : it->second;
}

std::unique_ptr<Throwable> Throwable::create(const std::string& prefab_name, const std::string& group,
                                             const std::string& image) {
  std::unique_ptr<Throwable> t(new Throwable());
  t->_build(prefab_name, group, image);
  return t;
}

void Throwable::_build(const std::string& prefab_name, const std::string& group, const std::string& image) {
  // Stands in when there are no assets. Every lookup below then takes its default, so a plain
  // throwable still results. It is static because root keeps a reference to it.
  static const Json empty = Json::object();
  const Assets* assets = Assets::instance();
  const Json& root = assets ? assets->prefab_root(group, prefab_name) : empty;
  const Json& comps = Assets::member(root, "components");
  set_name(prefab_name);
  is_coconut = prefab_name == "Coconut";

  const Json& scale = Assets::member(root, "scale");
  double sx = Assets::number_or(scale, "x", 1.0);
  // A missing y factor follows x, so a scale given by x alone stays even.
  double sy = Assets::number_or(scale, "y", sx);
  // A circle cannot be stretched per axis, so the larger size wins and a mirror sign is dropped:
  // factors -2 and 1 give 2. The offset further down keeps both factors with their signs.
  double s = std::max(std::abs(sx), std::abs(sy));

  const Json& rb = Assets::member(comps, "rigidbody");
  // launch() divides by the mass, so it must not be zero.
  set_mass(std::max(Assets::number_or(rb, "mass", 1.0), MIN_MASS));
  set_gravity_scale(Assets::number_or(rb, "gravity", 1.0));
  set_linear_damping(Assets::number_or(rb, "drag", 0.0));
  set_angular_damping(Assets::number_or(rb, "angularDrag", DEFAULT_ANGULAR_DAMPING));
  set_max_contacts_reported(MAX_CONTACTS);
  set_continuous_cd(true);
  set_collision_layer(THROWABLE_LAYER);
  set_collision_mask(WORLD_LAYER | PLAYER_LAYER);  // throwables never touch each other
  explosion_color = Assets::to_color(Assets::member(Assets::member(comps, "Throwable"), "explosionColor"),
                                     engine::Color(1.0, 0.0, 0.0, 1.0));

  const std::string folder = group == "Level" ? "level" : "player";
  std::string key = _add_image(folder, prefab_name, image, {sx, sy}, Assets::member(comps, "sprite"));

  const Json& circle = Assets::member(comps, "circle");
  radius_px = Assets::number_or(circle, "radius", DEFAULT_RADIUS) * s * PPU;
  _circle_offset = Assets::to_px(Assets::member(circle, "offset")) * Vec2(sx, sy);
  _shape = add_shape(engine::Shape2D::circle(radius_px, _circle_offset));

  // Needs the sprite added above. It changes the picture only; the collision circle keeps the
  // prefab's size.
  if (group == "Player") _fit_size(key);
  body_entered.connect(this, [this](engine::PhysicsBody2D* body) { _on_body_entered(body); });
}

std::string Throwable::_add_image(const std::string& folder, const std::string& prefab_name,
                                  const std::string& image, Vec2 scale, const Json& sprite_data) {
  const Assets* assets = Assets::instance();
  std::unique_ptr<engine::Sprite> sprite =
      assets ? assets->sprite(folder, prefab_name) : std::make_unique<engine::Sprite>(prefab_name);
  sprite->set_scale(sprite->scale() * scale);
  sprite->set_modulate(Assets::to_color(Assets::member(sprite_data, "color")));
  std::string key = prefab_name;
  // The seasonal picture is drawn as tall as the prefab's own, neither mirrored nor tinted. One
  // that is missing (or has no height) leaves the prefab's own picture in place.
  Vec2 seasonal = !image.empty() && assets ? assets->image_size(folder, image) : Vec2{};
  if (seasonal.y > 0.0) {
    Vec2 own = assets->image_size(folder, prefab_name);
    // With an own picture 200 pixels high and a y scale of 0.5, h is 100. A seasonal picture 400
    // pixels high is then multiplied by 0.25.
    double h = (own.y > 0.0 ? own.y : seasonal.y) * std::abs(scale.y);
    // Replaces the sprite prepared above, and with it the scale and tint set there.
    sprite = assets->sprite(folder, image);
    sprite->set_scale(sprite->scale() * (h / seasonal.y));
    set_name(image);
    // The areas are remembered by picture, so a seasonal picture needs a key of its own and must
    // not reuse the prefab's.
    key = image;
  }
  _sprite = add(std::move(sprite));
  return key;
}

// Measures each key once, at the scale its sprite has at that moment, which is before _fit_size
// changes it. Without a texture the result is 0 and nothing is stored, so a later call tries
// again.
double Throwable::_visible_area(const std::string& key, const engine::Sprite* sprite) {
  auto& areas = _drawn_area();
  auto it = areas.find(key);
  if (it != areas.end()) return it->second;
  if (!sprite || !sprite->texture()) return 0.0;
  // Worked out when the file was read, so a texture that let go of its pixels still knows it.
  engine::Rect2 used = sprite->texture()->used_rect();
  double area = used.size.x * std::abs(sprite->scale().x) * used.size.y * std::abs(sprite->scale().y);
  areas[key] = area;
  return area;
}

void Throwable::_fit_size(const std::string& key) {
  double own = _visible_area(key, _sprite);
  // An unmeasured or fully empty picture keeps its scale; this also avoids dividing by zero below.
  if (own <= 0.0) return;
  auto& areas = _drawn_area();
  // Building the reference measures it; it is never added anywhere.
  if (!areas.count(SIZE_REFERENCE)) create(SIZE_REFERENCE, "Player");
  auto ref = areas.find(SIZE_REFERENCE);
  double target = ref != areas.end() ? ref->second : own;
  // Area grows with the square of the scale, hence the root: a target of 10000 for an own area of
  // 2500 gives a factor of 2.
  _sprite->set_scale(_sprite->scale() * std::sqrt(target / own));
}

// Changes the picture and the collision circle together, unlike _fit_size. The shape is replaced
// because the circle is built from the radius and offset.
void Throwable::scale_body(double factor) {
  if (_sprite) _sprite->set_scale(_sprite->scale() * factor);
  radius_px *= factor;
  _circle_offset *= factor;
  set_shape(_shape, engine::Shape2D::circle(radius_px, _circle_offset));
}

void Throwable::set_color(engine::Color color) {
  if (_sprite) _sprite->set_modulate(color);
}

// While frozen, the throwable makes no flight sound and _hit does not count a first hit. drop()
// and launch() both undo the freeze and enable the shape again.
void Throwable::hold() {
  set_freeze(true);
  set_shape_disabled(_shape, true);
  set_z_index(HELD_Z);
}

void Throwable::drop(engine::PhysicsBody2D* palm) {
  // The coconut starts against its palm and would hit it at once. The palm is not stored in
  // _ignore_body, so _check_thrower_cleared does not lift this exception.
  if (palm) add_collision_exception_with(palm);
  set_shape_disabled(_shape, false);
  set_freeze(false);
  set_gravity_scale(0.3);
  set_z_index(HELD_Z);
}

void Throwable::launch(engine::PhysicsBody2D* thrower, double angle_deg, double force, double torque,
                       double gravity) {
  _ignore_body = thrower;
  if (thrower) add_collision_exception_with(thrower);
  // Bodies already overlapping at the start are ignored for now. _check_stuck lifts each exception
  // once the throwable is out, or counts a hit if it stays inside too long.
  _stuck_in.clear();
  _stuck_frames = 0;
  for (engine::PhysicsBody2D* b : _overlapping()) {
    _stuck_in.emplace_back(b);
    add_collision_exception_with(b);
  }
  // The first step after the launch moves the throwable without sweeping, so it cannot catch
  // on what it starts next to.
  set_continuous_cd(false);
  // _physics_process counts this down before its other work: the first step leaves 1, the second
  // reaches 0 and turns sweeping on again.
  _ccd_off_frames = 2;
  set_shape_disabled(_shape, false);
  set_freeze(false);
  set_gravity_scale(gravity);

  // The force acts for one fixed step, so a heavier throwable starts more slowly; PPU turns units
  // into pixels.
  double dv = force / mass() * UNITY_FIXED_DT * PPU;
  double a = engine::deg_to_rad(angle_deg);
  // An angle of 0 points straight up and 90 to the right: sin 90 = 1 and cos 90 = 0 give (1, 0).
  // The minus is there because y grows downwards.
  set_linear_velocity(Vec2(std::sin(a), -std::cos(a)) * dv);
  double r = radius_px / PPU;
  // The inertia of a solid disk: a mass of 1 and a radius of 0.5 units give 0.125.
  double inertia = 0.5 * mass() * r * r;
  double spin = -engine::deg_to_rad(torque * UNITY_FIXED_DT / std::max(inertia, MIN_INERTIA));
  set_angular_velocity(std::clamp(spin, -MAX_SPIN, MAX_SPIN));
}

std::vector<engine::PhysicsBody2D*> Throwable::_overlapping() const {
  engine::PhysicsWorld* world = physics_world();
  // Outside the tree there is nothing to query and the list is empty, so a launch from there
  // records no stuck bodies.
  if (!world || !is_inside_tree()) return {};
  Vec2 centre = global_transform().xform(_circle_offset);
  // Asks for the world layer only, so players do not appear here; the thrower is handled apart
  // through _ignore_body.
  return world->intersect_circle(centre, radius_px, WORLD_LAYER, MAX_STUCK_BODIES);
}

void Throwable::_physics_process(double) {
  if (_ccd_off_frames > 0 && --_ccd_off_frames == 0) set_continuous_cd(true);
  _update_bounce();
  _check_thrower_cleared();
  _check_stuck();
  _update_fly_sound();
}

void Throwable::_update_bounce() {
  engine::PhysicsMaterial m = physics_material();
  // Leaves a material without bounce alone. Both values are tested because this method itself sets
  // the material to 0 at low speed, and the stored bounce must still be able to return.
  if (m.bounce <= 0.0 && _bounce <= 0.0) return;
  // -1 marks a bounce not yet read. It has to be stored before the first change to the material,
  // or the original value would be lost.
  if (_bounce == -1.0) _bounce = m.bounce;
  // A slow throwable comes to rest instead of hopping.
  double want = std::abs(linear_velocity().y) >= BOUNCE_THRESHOLD ? _bounce : 0.0;
  if (m.bounce != want) {
    m.bounce = want;
    set_physics_material(m);
  }
}

void Throwable::_check_thrower_cleared() {
  engine::PhysicsBody2D* thrower = _ignore_body.get();
  // The handle gives null after the exception is lifted, when there was no thrower, or when the
  // thrower no longer exists.
  if (!thrower) return;
  Vec2 centre = global_transform().xform(_circle_offset);
  bool cleared;
  if (const auto* player = dynamic_cast<const Player*>(thrower)) {
    engine::Rect2 rect = player->get_image_rect();
    // The figures are slimmer than their bodies' circles: out of the picture but still inside
    // the circle, the exception would end inside a contact and the thrower would hit itself.
    Vec2 body = player->global_transform().xform(player->circle_offset());
    // Both distances must be cleared, the one to the picture and the one to the body's circle.
    cleared = centre.distance_to(nearest_point(rect, centre)) > radius_px &&
              centre.distance_to(body) > radius_px + player->radius_px();
  } else {
    cleared = centre.distance_to(thrower->global_position()) > CLEAR_DISTANCE + radius_px;
  }
  if (!cleared) return;
  remove_collision_exception_with(thrower);
  _ignore_body = nullptr;
}

void Throwable::_check_stuck() {
  if (_stuck_in.empty()) return;
  std::vector<engine::PhysicsBody2D*> now = _overlapping();
  // An entry goes when its body no longer exists or no longer overlaps; in the second case the
  // body becomes solid again. Bodies still overlapping stay for the next step.
  std::erase_if(_stuck_in, [&](const engine::Handle<engine::PhysicsBody2D>& h) {
    engine::PhysicsBody2D* b = h.get();
    if (!b) return true;
    if (std::find(now.begin(), now.end(), b) != now.end()) return false;
    remove_collision_exception_with(b);
    return true;
  });
  ++_stuck_frames;
  if (_stuck_in.empty() || _stuck_frames < STUCK_FRAMES) return;
  // Still inside after the grace steps: that building has been hit.
  engine::PhysicsBody2D* first = _stuck_in.front().get();
  for (auto& h : _stuck_in)
    if (engine::PhysicsBody2D* b = h.get()) remove_collision_exception_with(b);
  _stuck_in.clear();
  _hit(first);
}

void Throwable::_update_fly_sound() {
  if (is_frozen() || _first_hit) return;
  double vy = linear_velocity().y;
  if (std::abs(vy) <= MIN_FLY_SPEED) return;
  AudioManager* audio = AudioManager::instance();
  if (!audio) return;
  double y = global_position().y;
  // Height raises the pitch: 5 units above the origin, y / PPU is -5 and the pitch is 1.45. The
  // volume reaches its cap of 0.2 at 3 units per second.
  audio->change_sound_pitch_and_volume("Fly", 1.2 - y / PPU / 20.0,
                                       std::clamp(std::abs(vy) / PPU / 15.0, 0.01, 0.2));
}

void Throwable::_on_body_entered(engine::PhysicsBody2D* body) {
  if (body) _hit(body);
}

void Throwable::_shake_coconut_loose(engine::PhysicsBody2D* body) {
  if (is_coconut) return;
  CoconutList* coconuts = body->meta_ptr<CoconutList>("coconuts");
  if (!coconuts) return;
  // Entries whose coconut is gone are thrown away until a live one is found. It alone drops, so
  // one contact loosens at most one coconut.
  while (!coconuts->empty()) {
    engine::Handle<Throwable> next = coconuts->front();
    coconuts->erase(coconuts->begin());
    if (Throwable* coconut = next.get()) {
      coconut->drop(body);
      return;
    }
  }
}

void Throwable::_hit(engine::PhysicsBody2D* body) {
  if (!body) return;
  // Comes before the first-hit test, so later contacts of a throwable that has already hit
  // something can still loosen coconuts.
  _shake_coconut_loose(body);
  if (_first_hit || is_frozen()) return;
  // Set before anything else happens, so that further contacts cannot repeat the reactions or pass
  // the turn twice.
  _first_hit = true;
  if (AudioManager* a = AudioManager::instance()) a->stop_sound("Fly");
  std::string what = kind_of(body);
  engine::Trace::event("hit", {{"what", what}, {"name", body->name()}, {"throwable", name()}});
  // The node is only hidden and made untouchable here; _turn_change needs it alive until the turn
  // has passed.
  if (explode) {
    if (_sprite) _sprite->hide();
    set_shape_disabled(_shape, true);
    start(_turn_change());
  }
  _react_to(body);
  // Replaces the gravity given by launch() or drop() for the rest of the throwable's life.
  set_gravity_scale(HIT_GRAVITY);
  set_linear_damping(HIT_DAMPING);
  if (enable_effects) Effects::shake_camera(tree(), SHAKE_SECONDS, SHAKE_MAGNITUDE);
  start(_later_freeze(in_intro() ? INTRO_FREEZE_DELAY : FREEZE_DELAY));
}

void Throwable::_react_to(engine::PhysicsBody2D* body) {
  if (dynamic_cast<Player*>(body)) {
    // The animal dies by its own contact handling; the big burst shows even without effects.
    Effects::burst(parent(), position(), explosion_color, in_intro() ? INTRO_BURST_SIZE : 1.0, true);
    play("Boing");
  } else if (auto* satellite = dynamic_cast<Satellite*>(body)) {
    // The satellite goes down and the moon wakes whether or not effects are enabled; only the
    // sound depends on them.
    satellite->knock_out();
    if (enable_effects) play("Boing");
    if (tree())
      if (auto* sky = dynamic_cast<Skybox*>(tree()->first_in_group("skybox"))) sky->awake_moon();
  } else if (enable_effects) {
    Effects::burst(parent(), position(), explosion_color, 1.0, false);
    play("Hit");
  }
}

engine::Task Throwable::_turn_change() {
  co_await engine::wait(TURN_PASS_DELAY);
  // Outside a match there is no turn to pass, but the throwable is still removed, two seconds
  // after the hit in all.
  if (MatchFlow* match = MatchFlow::of(tree())) match->next_player();
  co_await engine::wait(REMOVE_DELAY);
  queue_free();
}

engine::Task Throwable::_later_freeze(double seconds) {
  co_await engine::wait(seconds);
  // Rolled out: from now on it is a fixed obstacle where it lies.
  set_freeze(true);
}

}  // namespace game
