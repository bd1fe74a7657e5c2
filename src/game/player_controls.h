// PlayerControls: one throw per turn from the player's input: the aiming arrow at the active
// animal's hand, turning it by keys, stick or drag, charging while "fire" is held (rising buzz,
// trembling arrow), and asking the match to throw shortly after the release.
#pragma once

#include "engine/core/lifetime.h"
#include "engine/core/node.h"
#include "engine/core/node_2d.h"
#include "engine/core/signal.h"

namespace game {

class Player;

/// What the controls need of the match they serve (the game scene implements it).
class ControlsHost {
 public:
  virtual ~ControlsHost() = default;
  /// The animal whose turn it is (null when none).
  virtual Player* get_active_player() = 0;
  /// Makes the active animal throw at `angle` with the controls' power; locks the controls.
  virtual void fire(double angle) = 0;
  /// The match's size factor.
  virtual double scaling_factor() const = 0;
};

/// The aiming and charging controls of a match.
class PlayerControls : public engine::Node {
 public:
  static constexpr double AIM_SPEED = 15.0;
  static constexpr double ARROW_LENGTH_PX = 320.0;
  static constexpr double MAX_POWER = 999.0;
  static constexpr double RELEASE_DELAY = 0.03;
  static constexpr double ENABLE_DELAY = 0.5;

  PlayerControls();

  /// The match flow (set by the game scene before the controls start).
  ControlsHost* game = nullptr;
  /// The world: the arrow is placed in it and the pointer is read in its coordinates.
  engine::Node2D* world = nullptr;

  /// The charge, 0..999.
  double power() const { return _power; }
  void set_power(double p);
  /// The aim in degrees, 0 straight up, positive to the right, -90..90.
  double angle() const { return _angle; }
  void set_angle(double a);

  /// Starts a turn's aiming: unlock, reset the power, the animal's last angle, a new arrow.
  void unlock_and_reset();
  /// Refuses aiming, dragging and starting a charge (a charge under way goes on).
  void lock_controls() { _locked = true; }
  /// Freezes everything at once.
  void disable_controls();
  /// Thaws 0.5 s of unpaused time later.
  void enable_controls();
  /// Starts charging (refused while locked, disabled or charging).
  void fire_start();
  /// Records the release of a charge (each further release moves it).
  void fire_end();
  /// Ends the turn's aiming at once: locked, no charge, no buzz, no arrow (the animal whose turn
  /// it is has been hit before it threw).
  void cancel_aim();

  /// Whether a charge is under way.
  bool is_charging() const { return _charging; }
  /// Whether the controls are locked.
  bool is_locked() const { return _locked; }
  /// Whether the controls are enabled.
  bool is_enabled() const { return _enabled; }
  /// The arrow of the current turn, or null.
  engine::Node2D* arrow() const { return _arrow.get(); }
  /// Whether the arrow is being dragged.
  bool is_dragging() const { return _dragging; }

  /// The pointer angle of a world point seen from the arrow's pivot (0 up, positive right).
  double pointer_angle(engine::Vec2 world_point) const;

  /// Angle and power, once per frame while enabled.
  engine::Signal<double, double> values_changed;

  void _process(double dt) override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  void _make_arrow();
  void _turn_arrow();
  void _remove_arrow();
  engine::Task _automatic_turn();
  engine::Vec2 _pointer_in_world(engine::Vec2 window_pos) const;

  double _power = 0.0;
  double _angle = 0.0;
  bool _enabled = true;
  bool _locked = true;
  bool _charging = false;
  double _release_time = -1.0;
  engine::Handle<engine::Node2D> _arrow;
  bool _dragging = false;
  double _drag_offset = 0.0;
  int _enable_generation = 0;
};

}  // namespace game
