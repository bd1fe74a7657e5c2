// PhysicsMaterial: the surface of a body's shapes.
#pragma once

namespace engine {

/// Friction and bounce of a body's shapes. Box2D mixes two surfaces as the square root of the
/// frictions' product and the larger bounce.
struct PhysicsMaterial {
  double friction = 1.0;  // 0: ice
  double bounce = 0.0;    // 0: no bounce, 1: fully elastic
  constexpr bool operator==(const PhysicsMaterial&) const = default;
};

}  // namespace engine
