// The one conversion between the game's pixels (y down) and Box2D's metres. Box2D keeps y down
// as well, so angles and angular velocities pass through unchanged (positive turns clockwise on
// screen). Only the physics module includes this header.
#pragma once

#include <box2d/box2d.h>

#include "engine/core/math.h"
#include "engine/physics/physics_world.h"

namespace engine::physics_units {

/// Pixels in one Box2D metre; 100 keeps the game's objects (10 to 500 px) in Box2D's best range.
constexpr double PIXELS_PER_METRE = PhysicsWorld::PIXELS_PER_METRE;

/// A pixel point or vector as Box2D metres.
inline b2Vec2 to_b2(Vec2 px) {
  return {static_cast<float>(px.x / PIXELS_PER_METRE), static_cast<float>(px.y / PIXELS_PER_METRE)};
}
/// A pixel length as Box2D metres.
inline float to_b2(double px) { return static_cast<float>(px / PIXELS_PER_METRE); }
/// A Box2D point or vector in pixels.
inline Vec2 to_px(b2Vec2 m) { return {m.x * PIXELS_PER_METRE, m.y * PIXELS_PER_METRE}; }

}  // namespace engine::physics_units
