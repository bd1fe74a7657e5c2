// Throwable: every object that flies or drops under physics (the yarn ball and the other thrown
// objects, the seasonal objects, the palms' coconuts, the intro's ball). It is built from a
// prefab, held, dropped or launched, keeps clear of its thrower and of buildings it starts in,
// and at its first hit bursts, sounds, shakes the camera and may pass the turn on.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/math.h"
#include "engine/core/task.h"
#include "engine/physics/rigid_body_2d.h"
#include "game/assets.h"

namespace engine {
class Sprite;
}

namespace game {

/// A thrown or dropped object with one image and a collision circle.
class Throwable : public engine::RigidBody2D {
 public:
  /// The step with which forces and torques from the data become velocity changes.
  static constexpr double UNITY_FIXED_DT = 0.02;
  /// Physics steps after which a throwable still stuck in a building has hit it.
  static constexpr int STUCK_FRAMES = 6;
  /// The prefab whose drawn size every throwable of the group "Player" matches.
  static constexpr const char* SIZE_REFERENCE = "YarnBall";
  /// Least vertical speed (px/s) at which a bouncy throwable still bounces.
  static constexpr double BOUNCE_THRESHOLD = 1.0 * Assets::PPU;
  /// Collision layers: the world, the animals and the throwables.
  static constexpr uint32_t WORLD_LAYER = 1;
  static constexpr uint32_t PLAYER_LAYER = 2;
  static constexpr uint32_t THROWABLE_LAYER = 4;
  /// Draw order of a held or dropped throwable.
  static constexpr int HELD_Z = 600;

  /// Builds a throwable from a prefab of `group` ("Player" or "Level"); a non-empty `image`
  /// replaces the prefab's picture. Not frozen yet: add it, then hold or launch it.
  static std::unique_ptr<Throwable> create(const std::string& prefab_name,
                                           const std::string& group = "Player",
                                           const std::string& image = "");

  /// Multiplies the image's scale, the circle's radius and its centre offset by `factor`.
  void scale_body(double factor);
  /// Tints the image (replacing the tint from the data).
  void set_color(engine::Color color);
  /// Frozen as a static body, without collisions, drawn in front of the figures.
  void hold();
  /// Lets a hanging coconut fall through its palm.
  void drop(engine::PhysicsBody2D* palm);
  /// Sets the throwable flying: `angle_deg` 0 is straight up, positive to the right; negative
  /// `torque` turns it clockwise on screen; `gravity` is the gravity scale in flight.
  void launch(engine::PhysicsBody2D* thrower, double angle_deg, double force, double torque,
              double gravity = 0.3);

  /// At its first hit it hides and passes the turn on (thrown objects of a match).
  bool explode = false;
  /// Its hits burst, sound and shake the camera (cleared for coconuts).
  bool enable_effects = true;
  /// Colour of its bursts.
  engine::Color explosion_color{1.0, 0.0, 0.0, 1.0};
  /// Radius of its collision circle in pixels.
  double radius_px = 0.5 * Assets::PPU;
  /// Whether it is a coconut (never shakes coconuts loose itself).
  bool is_coconut = false;

  /// Whether its first hit has happened.
  bool has_hit() const { return _first_hit; }
  /// Its image.
  engine::Sprite* sprite() const { return _sprite; }
  /// The centre of its collision circle relative to its origin, in pixels.
  engine::Vec2 circle_offset() const { return _circle_offset; }
  /// The world bodies it started in and still overlaps.
  size_t stuck_count() const { return _stuck_in.size(); }
  /// The visible area of an image key as measured so far (0 when not measured).
  static double drawn_area(const std::string& key);

  void _physics_process(double dt) override;

 private:
  Throwable();
  void _build(const std::string& prefab_name, const std::string& group, const std::string& image);
  std::string _add_image(const std::string& folder, const std::string& prefab_name,
                         const std::string& image, engine::Vec2 scale, const Json& sprite_data);
  void _fit_size(const std::string& key);
  std::vector<engine::PhysicsBody2D*> _overlapping() const;
  void _update_bounce();
  void _check_thrower_cleared();
  void _check_stuck();
  void _update_fly_sound();
  void _on_body_entered(engine::PhysicsBody2D* body);
  void _hit(engine::PhysicsBody2D* body);
  void _shake_coconut_loose(engine::PhysicsBody2D* body);
  void _react_to(engine::PhysicsBody2D* body);
  engine::Task _turn_change();
  engine::Task _later_freeze(double seconds);

  static double _visible_area(const std::string& key, const engine::Sprite* sprite);
  static std::map<std::string, double>& _drawn_area();

  bool _first_hit = false;
  engine::Sprite* _sprite = nullptr;
  int _shape = -1;
  engine::Vec2 _circle_offset;
  engine::Handle<engine::PhysicsBody2D> _ignore_body;
  std::vector<engine::Handle<engine::PhysicsBody2D>> _stuck_in;
  int _stuck_frames = 0;
  int _ccd_off_frames = 0;
  double _bounce = -1.0;
};

/// The coconuts that a palm carries, front first (the palm's metadata entry "coconuts").
using CoconutList = std::vector<engine::Handle<Throwable>>;

}  // namespace game
