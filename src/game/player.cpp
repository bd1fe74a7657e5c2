// Player: building the body from its prefab, holding and throwing, the hit, the death fling,
// the on-screen watch and the removal after death.
#include "game/player.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "engine/core/scene_tree.h"
#include "engine/core/trace.h"
#include "engine/render/camera_2d.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "game/assets.h"
#include "game/audio_manager.h"
#include "game/character_rig.h"
#include "game/project_settings.h"
#include "game/throwable.h"

namespace game {

using engine::Rect2;
using engine::Vec2;

namespace {
constexpr double PPU = Assets::PPU;
constexpr uint32_t PLAYER_LAYER = 2;
constexpr uint32_t WORLD_AND_THROWABLES = 1 | 4;
constexpr int MAX_CONTACTS = 4;
constexpr double DEFAULT_MASS = 50.0;
constexpr double DEFAULT_DRAG = 1.0;
constexpr double HELD_BALL_RADIUS = 15.0;  // px at the standard scale
constexpr double HOLD_DROP_UNITS = 3.0;    // the hold point lies this far below the origin
constexpr double LAUNCH_GRAVITY = 0.3;
constexpr engine::Color STAR_BURST{1.0, 0.82, 0.12, 1.0};
// The death fling.
constexpr double DEATH_LINEAR_DAMPING = 0.5;
constexpr double DEATH_ANGULAR_DAMPING = 0.1;
constexpr double DEATH_MASS = 2.0;
constexpr double DEATH_KICK = 700.0;
constexpr double DEATH_TORQUE = 360.0;

// The bounding box of a rectangle after a transform.
Rect2 transformed_bounds(const engine::Transform2D& xf, const Rect2& r) {
  const Vec2 corners[4] = {r.position, {r.end().x, r.position.y}, r.end(), {r.position.x, r.end().y}};
  Vec2 lo{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  Vec2 hi = lo * -1.0;
  for (Vec2 c : corners) {
    Vec2 p = xf.xform(c);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo, hi - lo};
}

Rect2 merge(const Rect2& a, const Rect2& b) {
  Vec2 lo{std::min(a.position.x, b.position.x), std::min(a.position.y, b.position.y)};
  Vec2 hi{std::max(a.end().x, b.end().x), std::max(a.end().y, b.end().y)};
  return {lo, hi - lo};
}

// The world rectangle that the screen shows now.
Rect2 visible_world_rect(const engine::SceneTree* tree) {
  Vec2 viewport{static_cast<double>(WINDOW_WIDTH), static_cast<double>(WINDOW_HEIGHT)};
  if (engine::Renderer* r = engine::Renderer::get())
    if (r->viewport_size().x > 0.0 && r->viewport_size().y > 0.0) viewport = r->viewport_size();
  engine::Camera2D* cam = engine::Camera2D::current();
  if (!cam || cam->tree() != tree || cam->zoom() <= 0.0) return {{0.0, 0.0}, viewport};
  Vec2 size = viewport / cam->zoom();
  return {cam->view_center() - size * 0.5, size};
}

// Runs the body's per-frame work after the figure and its clips have moved in this frame, so a
// held throwable sits exactly in the paw that is drawn.
class AfterFigure : public engine::Node {
 public:
  explicit AfterFigure(std::function<void()> fn) : Node("AfterFigure"), _fn(std::move(fn)) {}
  void _process(double) override { _fn(); }

 private:
  std::function<void()> _fn;
};

// Collects the drawn rectangles of the visible, textured images below a node.
void add_image_rects(const engine::Node* node, bool& any, Rect2& out) {
  for (const auto& child : node->children()) {
    if (const auto* s = dynamic_cast<const engine::Sprite*>(child.get())) {
      if (s->texture() && s->is_visible_in_tree()) {
        Rect2 r = transformed_bounds(s->global_transform(), s->rect());
        out = any ? merge(out, r) : r;
        any = true;
      }
    }
    add_image_rects(child.get(), any, out);
  }
}
}  // namespace

MatchFlow* MatchFlow::of(const engine::SceneTree* tree) {
  if (!tree) return nullptr;
  for (engine::Node* n : tree->nodes_in_group("game_controller"))
    if (auto* flow = dynamic_cast<MatchFlow*>(n)) return flow;
  return nullptr;
}

Player::Player() : RigidBody2D("Player") {}

std::unique_ptr<Player> Player::create(const std::string& player_type, double scale_factor) {
  std::unique_ptr<Player> p(new Player());
  p->_build(player_type, scale_factor);
  return p;
}

SeasonalChoice Player::special_throwable(const engine::Date& date) {
  return Holidays::special_throwable(date);
}

void Player::_build(const std::string& player_type, double scale_factor) {
  static const Json empty = Json::object();
  type_name = player_type;
  set_name(player_type);
  rig_scale = scale_factor;

  const Assets* assets = Assets::instance();
  const Json& root = assets ? assets->prefab_root("Player", player_type) : empty;
  const Json& comps = Assets::member(root, "components");
  const Json& card = Assets::member(comps, "Player");
  background_color = Assets::to_color(Assets::member(card, "backgroundColor"));
  frame_color = Assets::to_color(Assets::member(card, "frameColor"));
  gift_color = Assets::to_color(Assets::member(card, "giftColor"));
  const Json& own = Assets::member(card, "throwablePrefab");
  const Json& asset = Assets::member(own, "asset");
  if (asset.is_string()) throwable_name = Assets::base_name(asset.get<std::string>());

  const Json& rb = Assets::member(comps, "rigidbody");
  set_mass(Assets::number_or(rb, "mass", DEFAULT_MASS));
  set_gravity_scale(Assets::number_or(rb, "gravity", 1.0));
  set_linear_damping(Assets::number_or(rb, "drag", DEFAULT_DRAG));
  set_lock_rotation(true);
  set_max_contacts_reported(MAX_CONTACTS);
  set_collision_layer(PLAYER_LAYER);
  set_collision_mask(WORLD_AND_THROWABLES);
  set_z_index(BODY_Z);

  const Json& circle = Assets::member(comps, "circle");
  if (circle.is_object()) {
    _radius_px = Assets::number_or(circle, "radius", DEFAULT_RADIUS) * scale_factor * PPU;
    _circle_offset = Assets::to_px(Assets::member(circle, "offset")) * scale_factor;
  } else {
    _radius_px = DEFAULT_RADIUS * scale_factor * PPU;
    _circle_offset = {};
  }
  add_shape(engine::Shape2D::circle(_radius_px, _circle_offset));

  std::unique_ptr<CharacterRig> figure = CharacterRig::create(player_type);
  figure->set_scale({scale_factor, scale_factor});
  figure->throw_released.connect(this, [this] { _on_rig_throw_released(); });
  figure->died.connect(this, [this] { _on_rig_died(); });
  rig = add(std::move(figure));
  add_child(std::make_unique<AfterFigure>([this] { _frame_update(); }));

  body_entered.connect(this, [this](engine::PhysicsBody2D* body) { _on_body_entered(body); });
}

Throwable* Player::held_throwable() const { return _attached ? _throwable.get() : nullptr; }

void Player::walk() {
  if (rig) rig->walk();
}

void Player::attach_throwable() {
  if (_attached && alive(_throwable)) return;
  engine::Node* world = parent();
  if (!world) return;
  SeasonalChoice choice = special_throwable(engine::local_date());
  std::string prefab = choice.prefab.empty() ? throwable_name : choice.prefab;
  std::unique_ptr<Throwable> made = Throwable::create(prefab, "Player", choice.image);
  made->scale_body(rig_scale / STANDARD_SCALE);
  if (choice.image == "Star") made->explosion_color = STAR_BURST;
  if (choice.tinted) {
    made->explosion_color = gift_color;
    made->set_color(gift_color);
  }
  made->explode = true;
  Throwable* t = world->add(std::move(made));
  t->hold();
  _throwable = t;
  t->set_global_position(get_throwable_position());
  _attached = true;
}

void Player::throw_(double force, double angle) {
  _throwing_force = 5.0 + std::sqrt(std::max(0.0, force)) * 4.5;
  throwing_angle = angle;
  engine::Trace::event("throw", {{"player", type_name}, {"angle", angle}, {"power", force}});
  if (rig) rig->throw_();
}

Vec2 Player::get_throwable_position() const {
  Vec2 at = global_position();
  Vec2 p{at.x, at.y + HOLD_DROP_UNITS * rig_scale * PPU};
  const Throwable* held = _throwable.get();
  double r = held ? held->radius_px : HELD_BALL_RADIUS * rig_scale / STANDARD_SCALE;
  // A ball resting a little above the lowest point of the body's circle.
  double lowest = at.y + _circle_offset.y + _radius_px - r - std::max(4.0, 0.5 * r);
  return {p.x, std::min(p.y, lowest)};
}

Rect2 Player::get_image_rect() const {
  bool any = false;
  Rect2 out;
  if (rig) add_image_rects(rig, any, out);
  if (any) return out;
  Vec2 at = global_position();
  return {at - Vec2(_radius_px, _radius_px), Vec2(2.0 * _radius_px, 2.0 * _radius_px)};
}

Rect2 Player::watch_rect() const {
  Rect2 local{-_radius_px, -3.0 * _radius_px, 2.0 * _radius_px, 4.0 * _radius_px};
  return transformed_bounds(global_transform(), local);
}

void Player::_frame_update() {
  if (_attached) {
    if (Throwable* t = _throwable.get()) {
      std::optional<Vec2> hand = rig ? rig->hand_global_position() : std::nullopt;
      t->set_global_position(hand ? *hand : get_throwable_position());
    }
  }
  _update_screen_watch();
}

void Player::_update_screen_watch() {
  bool on = watch_rect().intersects(visible_world_rect(tree()));
  bool left = _on_screen && !on;
  _on_screen = on;
  if (left) _on_watch_screen_exited();
}

void Player::_on_rig_throw_released() {
  Throwable* t = _throwable.get();
  if (!_attached || !t) return;
  _attached = false;
  if (AudioManager* audio = AudioManager::instance()) audio->play_sound(type_name);
  // It leaves from the hold point, not from the hand.
  t->set_global_position(get_throwable_position());
  double base = throwing_angle < 0.0 ? 100.0 : -100.0;
  double torque = (base - throwing_angle) * 3.0;
  t->launch(this, throwing_angle, _throwing_force, torque, LAUNCH_GRAVITY);
  _throwable = nullptr;
}

void Player::_on_body_entered(engine::PhysicsBody2D* body) {
  if (!dynamic_cast<Throwable*>(body) || !rig || rig->state() == CharacterRig::State::DEAD) return;
  engine::Trace::event("death", {{"player", type_name}, {"by", body->name()}});
  rig->dead();
  if (MatchFlow* match = MatchFlow::of(tree())) match->remove_player(this);
}

void Player::_on_rig_died() {
  // From now on the body passes through everything (at the end of the step when in one).
  set_collision_layer(0);
  set_collision_mask(0);
  set_lock_rotation(false);
  set_linear_damping(DEATH_LINEAR_DAMPING);
  set_angular_damping(DEATH_ANGULAR_DAMPING);
  set_mass(DEATH_MASS);
  Vec2 v = linear_velocity();
  v.y -= DEATH_KICK / DEATH_MASS * Throwable::UNITY_FIXED_DT * PPU;
  set_linear_velocity(v);
  // The spin is that of the intro's figure, whatever scale this body has.
  double r = _radius_px / rig_scale * INTRO_SCALE / PPU;
  set_angular_velocity(angular_velocity() -
                       DEATH_TORQUE * Throwable::UNITY_FIXED_DT / (0.5 * DEATH_MASS * r * r));
  // A throwable still in the paw falls from it (a dead figure never throws), so its hit passes
  // the turn on as any other.
  if (Throwable* t = held_throwable()) {
    _attached = false;
    _throwable = nullptr;
    t->launch(this, 0.0, 0.0, 0.0, LAUNCH_GRAVITY);
  }
}

void Player::_on_watch_screen_exited() {
  if (_removing || !rig || rig->state() != CharacterRig::State::DEAD) return;
  _removing = true;
  start(_remove_later());
}

engine::Task Player::_remove_later() {
  co_await engine::wait(REMOVE_DELAY);
  engine::Trace::event("player_removed", {{"player", type_name}});
  queue_free();
}

}  // namespace game
