// Player: the physical body of one animal. An upright rigid body with a collision circle that
// carries the animal's figure and colours, holds the throwable of its turn in the figure's
// hand, throws it, and dies when a throwable touches it: flung off the screen and removed.
#pragma once

#include <memory>
#include <string>

#include "engine/core/lifetime.h"
#include "engine/core/math.h"
#include "engine/core/task.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/platform/clock.h"
#include "game/holidays.h"

namespace engine {
class SceneTree;
}

namespace game {

class CharacterRig;
class Player;
class Throwable;

/// What animals and thrown objects ask of the match: the scene's node in the group
/// "game_controller" implements it. Without such a node (the intro) the requests are skipped.
class MatchFlow {
 public:
  virtual ~MatchFlow() = default;
  /// Closes the current turn and opens the next one.
  virtual void next_player() = 0;
  /// Takes a hit animal out of the turn order.
  virtual void remove_player(Player* player) = 0;
  /// The first node of the group "game_controller" in `tree` that is a match flow, or null.
  static MatchFlow* of(const engine::SceneTree* tree);
};

/// The body of one animal.
class Player : public engine::RigidBody2D {
 public:
  /// The intro animal's scale, and the scale at which every death spin is computed.
  static constexpr double INTRO_SCALE = 0.2;
  /// The scale that throwables are sized for.
  static constexpr double STANDARD_SCALE = 0.09;
  /// Radius of the collision circle in units when the data has none.
  static constexpr double DEFAULT_RADIUS = 5.12;
  /// Draw order of the body (and so of its figure), relative to its parent.
  static constexpr int BODY_Z = 500;
  /// Seconds from leaving the screen dead to the removal.
  static constexpr double REMOVE_DELAY = 3.0;

  /// Builds the body of an animal type at a scale (0.09 × the screen factor in a match); the
  /// caller places it and adds it to its world, where its throwables go as well.
  static std::unique_ptr<Player> create(const std::string& player_type, double scale_factor);
  /// The seasonal object of a date (empty on ordinary days).
  static SeasonalChoice special_throwable(const engine::Date& date);

  /// The figure walks on the spot.
  void walk();
  /// Makes and holds the throwable of this turn (the seasonal one on holidays); nothing while
  /// one is held.
  void attach_throwable();
  /// Starts a throw with the charged power (0 to 999) at the aim angle in degrees (0 straight
  /// up, positive to the right); the throwable leaves when the figure releases it.
  void throw_(double force, double angle);
  /// Where a throwable is launched from (world pixels), and held when the figure has no hand.
  engine::Vec2 get_throwable_position() const;
  /// The axis-aligned world rectangle of the figure's visible images (or of the circle).
  engine::Rect2 get_image_rect() const;

  /// The animal type (also the body's name and the sound of its throw).
  std::string type_name;
  /// The player card's colours.
  engine::Color background_color;
  engine::Color frame_color;
  /// Tint and burst colour of tinted seasonal throwables.
  engine::Color gift_color;
  /// Prefab (group "Player") of the animal's own throwable.
  std::string throwable_name = "YarnBall";
  /// Aim of the last throw in degrees; the next aim starts from it.
  double throwing_angle = 0.0;
  /// The animal's figure.
  CharacterRig* rig = nullptr;
  /// The scale factor the body was made with.
  double rig_scale = STANDARD_SCALE;

  /// The throwable held now, or null.
  Throwable* held_throwable() const;
  /// Force of the throw under way.
  double throwing_force() const { return _throwing_force; }
  /// Radius of the collision circle in pixels.
  double radius_px() const { return _radius_px; }
  /// Centre of the collision circle relative to the body's origin, in pixels.
  engine::Vec2 circle_offset() const { return _circle_offset; }
  /// The on-screen watch in world pixels (it turns with the body).
  engine::Rect2 watch_rect() const;
  /// Whether the on-screen watch overlapped the screen at the last frame.
  bool is_on_screen() const { return _on_screen; }

 private:
  Player();
  void _build(const std::string& player_type, double scale_factor);
  void _frame_update();
  void _on_rig_throw_released();
  void _on_rig_died();
  void _on_body_entered(engine::PhysicsBody2D* body);
  void _on_watch_screen_exited();
  void _update_screen_watch();
  engine::Task _remove_later();

  engine::Handle<Throwable> _throwable;
  bool _attached = false;
  double _throwing_force = 0.0;
  double _radius_px = DEFAULT_RADIUS * STANDARD_SCALE * 100.0;
  engine::Vec2 _circle_offset;
  bool _on_screen = false;
  bool _removing = false;
};

}  // namespace game
