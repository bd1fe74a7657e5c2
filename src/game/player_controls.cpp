// PlayerControls: aiming, the arrow, charging, the release rule and the automatic turn.
#include "game/player_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "engine/platform/options.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "game/assets.h"
#include "game/audio_manager.h"
#include "game/player.h"

namespace game {

namespace {
// Carries one turn from aiming to throwing. unlock_and_reset opens the turn with no power and a
// new arrow; after that _process does the work each frame, turning the arrow, growing the charge
// and calling the host's fire once a recorded release is old enough. Keys, stick, mouse drag and
// the automatic turn all set the aim through set_angle, and key presses and the automatic turn
// share fire_start and fire_end. Three flags gate this: _enabled stops frame work and pointer
// input, _locked refuses new input, and _charging marks a charge that goes on even while locked.
constexpr int ARROW_Z = 650;
constexpr engine::Color ARROW_TINT{1.0, 0.1, 0.1, 0.75};
constexpr double SHAKE_FROM_POWER = 600.0;
constexpr double GRAB_FACTOR = 1.1;

bool autoplay() {
  const auto& args = engine::program_args();
  return std::find(args.begin(), args.end(), "--autoplay") != args.end();
}

// Divides as a double to keep the milliseconds, which the 0.03 s release delay needs.
double now_seconds() { return static_cast<double>(engine::Clock::ticks_msec()) / 1000.0; }
}  // namespace

PlayerControls::PlayerControls() : Node("PlayerControls") {
  set_process_mode(engine::ProcessMode::PAUSABLE);
}

void PlayerControls::set_power(double p) { _power = std::clamp(p, 0.0, MAX_POWER); }

void PlayerControls::set_angle(double a) { _angle = std::clamp(a, -90.0, 90.0); }

void PlayerControls::unlock_and_reset() {
  _locked = false;
  _release_time = -1.0;
  set_power(0.0);
  Player* p = game ? game->get_active_player() : nullptr;
  set_angle(p ? p->throwing_angle : 0.0);
  _make_arrow();
  _turn_arrow();
  if (autoplay()) start(_automatic_turn());
}

void PlayerControls::_make_arrow() {
  _remove_arrow();
  if (!world || !game) return;
  auto arrow = std::make_unique<engine::Node2D>("Arrow");
  arrow->set_z_index(ARROW_Z);
  arrow->set_modulate(ARROW_TINT);
  const Assets* assets = Assets::instance();
  if (assets) {
    auto image = assets->sprite("menu", "ArrowAim");
    engine::Vec2 nominal = assets->image_size("menu", "ArrowAim");
    // Scales the image so that its width becomes the arrow length: a 640 pixel image at size
    // factor 1 gets 320 / 640 = 0.5. The lower bound of 1 prevents a division by zero when the
    // size is unknown.
    double factor = ARROW_LENGTH_PX * game->scaling_factor() / std::max(1.0, nominal.x);
    engine::Vec2 s = image->scale() * factor;
    image->set_scale(s);
    // The pivot is the middle of the image's left edge: the arrow points along its own +x.
    image->set_centered(false);
    if (auto& tex = image->texture()) image->set_offset({0.0, -tex->height() / 2.0});
    arrow->add_child(std::move(image));
  }
  Player* p = game->get_active_player();
  if (p) arrow->set_position(p->get_throwable_position());
  _arrow = world->add(std::move(arrow));
}

void PlayerControls::_remove_arrow() {
  if (engine::Node2D* a = _arrow.get()) a->queue_free();
  // Clearing the handle at once makes the other methods see no arrow, whenever the node itself is
  // freed.
  _arrow = nullptr;
}

void PlayerControls::_turn_arrow() {
  engine::Node2D* a = _arrow.get();
  if (!a) return;
  double shake = 0.0;
  if (_power > SHAKE_FROM_POWER) {
    // The trembling grows with the square of the power, from about 0.72 degrees either way at 600
    // to about 2 at 999. It goes into the drawn rotation only; _angle, and so the throw, stays
    // steady.
    double s = _power * _power / 500000.0;
    shake = engine::Random::randf_range(-s, s);
  }
  // The image points right at rotation 0 while aim 0 means up, hence the 90 degrees: an aim of 30
  // is drawn at -60.
  a->set_rotation_degrees(_angle - 90.0 - shake);
}

void PlayerControls::disable_controls() {
  _enabled = false;
  ++_enable_generation;  // a pending enable from before no longer counts
}

void PlayerControls::enable_controls() {
  // Each call takes a new number, and the delayed callback acts only if its number is still the
  // latest. After enable (1), disable (2), enable (3), the first callback finds 3 instead of 1 and
  // does nothing, so the controls thaw only with the last one.
  int generation = ++_enable_generation;
  tree()->create_delay(ENABLE_DELAY, engine::DelayMode::PAUSABLE, this, [this, generation] {
    if (generation == _enable_generation) _enabled = true;
  });
}

void PlayerControls::fire_start() {
  if (_locked || !_enabled || _charging) return;
  // A release time left over from before would let _process end the new charge at once.
  _release_time = -1.0;
  _charging = true;
  if (AudioManager* audio = AudioManager::instance()) audio->play_sound("Buzz");
}

void PlayerControls::fire_end() {
  if (!_charging) return;
  _release_time = now_seconds();
}

void PlayerControls::cancel_aim() {
  _locked = true;
  _dragging = false;
  if (_charging) {
    _charging = false;
    if (AudioManager* audio = AudioManager::instance()) audio->stop_sound("Buzz");
  }
  _release_time = -1.0;
  _remove_arrow();
}

void PlayerControls::_process(double dt) {
  if (!_enabled) return;
  engine::Input& in = engine::Input::get();
  if (!_locked && _arrow.get()) set_angle(_angle + in.get_axis("aim_left", "aim_right") * dt * AIM_SPEED);
  _turn_arrow();
  if (in.is_action_just_pressed("fire") && !in.is_alt_pressed()) fire_start();
  if (in.is_action_just_released("fire")) fire_end();
  if (_charging) {
    // Growth speeds up as the power rises: at 60 frames per second the first frame gives 1.002,
    // while a frame at 500 adds about 2. Full power takes about nine seconds, and set_power then
    // holds it at 999.
    set_power((_power + 60.0 * dt) * 1.002);
    if (AudioManager* audio = AudioManager::instance())
      audio->change_sound_pitch_and_volume("Buzz", 1.0, (_power * _power - 500000.0) / 1000000.0);
    if (_release_time >= 0.0 && now_seconds() - _release_time > RELEASE_DELAY) {
      // Cleared before fire is called, so one charge throws once. The power is left standing
      // because the host reads it during fire.
      _charging = false;
      if (AudioManager* audio = AudioManager::instance()) audio->stop_sound("Buzz");
      if (game) game->fire(_angle);
      _remove_arrow();
    }
  }
  values_changed.emit(_angle, _power);
}

engine::Vec2 PlayerControls::_pointer_in_world(engine::Vec2 window_pos) const {
  engine::Vec2 p = window_pos;
  if (engine::Renderer* r = engine::Renderer::get()) p = r->window_to_world(window_pos);
  return world ? world->to_local(p) : p;
}

double PlayerControls::pointer_angle(engine::Vec2 p) const {
  engine::Node2D* a = _arrow.get();
  engine::Vec2 pivot = a ? a->position() : engine::Vec2{};
  engine::Vec2 d = p - pivot;
  // The swapped arguments measure from straight up instead of from the right: a point 100 right of
  // the pivot and 100 above it gives atan2(100, 100), 45 degrees.
  return engine::rad_to_deg(std::atan2(d.x, -d.y));
}

void PlayerControls::_unhandled_input(engine::InputEvent& ev) {
  if (!_enabled || _locked || !_arrow.get() || !game) return;
  if (ev.type == engine::InputEventType::MOUSE_BUTTON && ev.button == engine::MouseButton::LEFT) {
    if (ev.pressed) {
      engine::Vec2 p = _pointer_in_world(ev.position);
      double reach = ARROW_LENGTH_PX * game->scaling_factor() * GRAB_FACTOR;
      if (p.distance_to(_arrow->position()) < reach) {
        _dragging = true;
        // Keeps the gap between pointer and aim so the arrow doesn't jump when grabbed: pressed at
        // 40 with the aim at 30, the gap is 10, and dragging to 50 aims at 40.
        _drag_offset = pointer_angle(p) - _angle;
      }
    } else {
      _dragging = false;
    }
  } else if (ev.type == engine::InputEventType::MOUSE_MOTION && _dragging) {
    set_angle(pointer_angle(_pointer_in_world(ev.position)) - _drag_offset);
  }
}

engine::Task PlayerControls::_automatic_turn() {
  co_await engine::wait(0.8);
  Player* p = game ? game->get_active_player() : nullptr;
  // Animals right of the middle aim left and the others aim right, towards the far side.
  bool right_of_middle = p && p->position().x > 0.0;
  set_angle(right_of_middle ? engine::Random::randf_range(-60.0, -25.0)
                            : engine::Random::randf_range(25.0, 60.0));
  fire_start();
  // At 60 frames per second this charges to a power of roughly 217 to 411.
  co_await engine::wait(engine::Random::randf_range(3.0, 5.0));
  fire_end();
}

}  // namespace game
