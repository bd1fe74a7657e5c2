// Conversions between linear gain and levels in decibels, as every player's level is given.
#pragma once

#include <cmath>
#include <limits>

namespace engine {

/// Converts a linear gain to decibels: 1.0 is 0 dB, 0.5 about -6.02 dB, 0 or less is -infinity.
inline double linear_to_db(double linear) {
  if (linear <= 0.0) return -std::numeric_limits<double>::infinity();
  return 20.0 * std::log10(linear);
}

/// Converts a level in decibels to a linear gain (-infinity gives 0).
inline double db_to_linear(double db) {
  if (std::isinf(db) && db < 0.0) return 0.0;
  return std::pow(10.0, db / 20.0);
}

}  // namespace engine
