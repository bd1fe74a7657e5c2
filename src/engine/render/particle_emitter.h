// ParticleEmitter: a one-shot burst of particles simulated on the frame clock. It sends out one
// batch of particles at once, moves, turns, scales and colours them over their lives, and
// reports `finished` when the last one has died. It stops while its owner is paused.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/signal.h"
#include "engine/render/draw_node.h"
#include "engine/render/texture.h"

namespace engine {

/// A point of a scale curve: at age fraction `x` (0 at birth, 1 at death) the factor `y`.
struct CurvePoint {
  double x = 0.0;
  double y = 1.0;
};

/// A point of a colour ramp: at age fraction `t` the colour `color`.
struct ColorPoint {
  double t = 0.0;
  Color color;
};

/// What an emitter sends out. Lengths in pixels, angles in degrees, times in seconds.
struct ParticleSettings {
  /// Particles in the one batch.
  int amount = 8;
  /// Middle direction of the particles' flight (y down: (0, -1) is straight up).
  Vec2 direction{1.0, 0.0};
  /// Degrees to either side of `direction`; 180 sends particles every way.
  double spread = 45.0;
  /// Initial speed range, pixels per second.
  double speed_min = 0.0, speed_max = 0.0;
  /// Per-particle deceleration range, pixels per second squared (speed never drops below 0).
  double damping_min = 0.0, damping_max = 0.0;
  /// Constant acceleration, pixels per second squared.
  Vec2 gravity;
  /// Longest life; each particle lives lifetime × (1 − randomness × u), u uniform in [0, 1].
  double lifetime = 1.0;
  double lifetime_randomness = 0.0;
  /// Radius of the birth circle (angle and distance uniform); none: born at the emitter.
  std::optional<double> emission_radius;
  /// Scale range, times the scale curve at the particle's age.
  double scale_min = 1.0, scale_max = 1.0;
  /// Scale curve with flat tangents at its points (empty: factor 1).
  std::vector<CurvePoint> scale_curve;
  /// Colour over life, linear between points; it multiplies the texture (empty: white).
  std::vector<ColorPoint> color_ramp;
  /// Start angle range in degrees (clockwise on screen).
  double angle_min = 0.0, angle_max = 0.0;
  /// Turns each particle's vertical axis along its direction of motion.
  bool align_to_velocity = false;
  /// The particle image; null draws a white square one pixel wide (before scaling).
  std::shared_ptr<Texture> texture;
};

/// A one-shot, fully explosive particle emitter.
class ParticleEmitter : public DrawNode {
 public:
  explicit ParticleEmitter(std::string name = "ParticleEmitter") : DrawNode(std::move(name)) {}

  /// The settings; change them before emitting.
  ParticleSettings& settings() { return _settings; }
  const ParticleSettings& settings() const { return _settings; }
  void set_settings(ParticleSettings settings) { _settings = std::move(settings); }

  /// Sends out the batch (once; later calls do nothing).
  void emit();
  /// Whether the batch has been sent out.
  bool has_emitted() const { return _emitted; }
  /// Whether every particle of the batch has died.
  bool is_finished() const { return _finished; }
  /// Particles alive now.
  size_t alive_count() const;

  /// Emitted once, when the last particle has died.
  Signal<> finished;

  /// The factor of a flat-tangent curve at x (the end values beyond its ends).
  static double sample_curve(const std::vector<CurvePoint>& curve, double x);
  /// The colour of a ramp at t (the end colours beyond its ends).
  static Color sample_ramp(const std::vector<ColorPoint>& ramp, double t);

  /// A particle's state, in the emitter's space (for tests and tools).
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    double damping = 0.0;
    double life = 1.0;
    double age = 0.0;
    double base_scale = 1.0;
    double angle = 0.0;  // radians
    bool alive = false;
  };
  /// The batch's particles, dead ones included.
  const std::vector<Particle>& particles() const { return _particles; }

  /// Ages, moves and retires the particles (not while the owner is paused).
  void _process(double dt) override;
  /// Draws every live particle as one quad of the texture (or of a white pixel).
  void draw(Canvas& canvas) override;

 private:
  Particle _spawn() const;

  ParticleSettings _settings;
  std::vector<Particle> _particles;
  bool _emitted = false;
  bool _finished = false;
};

}  // namespace engine
