// Satellite: a body that crosses the night sky on an endless straight loop, high above the
// view, until a throw knocks it out: then it tumbles slowly down in front of everything and is
// removed a while later.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/core/task.h"
#include "engine/physics/rigid_body_2d.h"

namespace game {

/// A satellite of the night sky.
class Satellite : public engine::RigidBody2D {
 public:
  /// The size of the satellite against its image.
  static constexpr double SCALE = 3.0;
  /// The image's height in units at scale 1.
  static constexpr double SVG_HEIGHT_UNITS = 1.0817;
  /// The collision rectangle in units at scale 1.
  static constexpr engine::Vec2 COLLIDER{0.3866, 0.7027};
  /// Seconds for one pass unless given.
  static constexpr double DEFAULT_DURATION = 20.0;
  /// Seconds from the knock-out to the removal (not counting pauses).
  static constexpr double REMOVE_AFTER = 20.0;
  /// The absolute draw order of a knocked-out satellite: in front of everything.
  static constexpr int KNOCKED_OUT_Z = 2000;
  /// The fixed step that the data's forces and torques were tuned for (as for thrown objects).
  static constexpr double UNITY_FIXED_DT = 0.02;

  /// A satellite named "Satellite" whose path runs from `from` to `to` (units, y up) in
  /// `duration` seconds, starting at `from`.
  static std::unique_ptr<Satellite> create(engine::Vec2 from, engine::Vec2 to,
                                           double duration = DEFAULT_DURATION);

  /// Knocks the satellite off its path: it spins and falls, and is removed REMOVE_AFTER later.
  void knock_out();
  /// Whether it has been knocked out.
  bool is_hit() const { return _hit; }

  void _physics_process(double dt) override;

 private:
  Satellite();
  engine::Task _remove_later();

  engine::Vec2 _from;
  engine::Vec2 _to;
  double _duration = DEFAULT_DURATION;
  double _t = 0.0;
  bool _hit = false;
};

}  // namespace game
