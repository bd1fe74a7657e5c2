// The one global random generator (xoshiro256**), seeded once; the same seed gives the same run
// on every platform because the distributions are our own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

/// The game's single source of randomness.
class Random {
 public:
  /// Seeds the generator with a fixed number.
  static void seed(uint64_t seed);
  /// Seeds the generator from the system's random source, or with the fixed seed if one is set.
  static void randomize();
  /// Makes every later randomize() use this seed (the harness's --seed).
  static void set_fixed_seed(uint64_t seed);
  /// The seed in use.
  static uint64_t current_seed();
  /// The next raw 64-bit number.
  static uint64_t next_u64();
  /// A uniform real in [0, 1).
  static double randf();
  /// A uniform real between a and b.
  static double randf_range(double a, double b);
  /// A uniform whole number from a to b, both included (order of a and b does not matter).
  static int64_t randi_range(int64_t a, int64_t b);
  /// Shuffles a list in place (Fisher-Yates).
  template <class T>
  static void shuffle(std::vector<T>& v) {
    for (size_t i = v.size(); i > 1; --i) {
      size_t j = static_cast<size_t>(randi_range(0, static_cast<int64_t>(i) - 1));
      std::swap(v[i - 1], v[j]);
    }
  }
};

}  // namespace engine
