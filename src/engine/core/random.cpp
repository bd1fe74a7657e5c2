// Random: xoshiro256** seeded through splitmix64.
#include "engine/core/random.h"

#include <chrono>
#include <random>

#include "engine/core/trace.h"

namespace engine {

namespace {
// Expands one 64-bit seed into four shared state words and derives reals and whole numbers from
// the same stream. Each draw goes through next_u64 and advances that state, so adding, dropping or
// reordering draws changes what later callers get for a given seed. A static object seeds with a
// constant at start-up, so the sequence repeats until seed or randomize is called.
uint64_t g_state[4];
uint64_t g_seed = 0;
bool g_fixed = false;
uint64_t g_fixed_seed = 0;

uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

struct AutoSeed {
  AutoSeed() { Random::seed(0x5EEDull); }
} g_auto_seed;
}  // namespace

void Random::seed(uint64_t seed) {
  g_seed = seed;
  uint64_t x = seed;
  for (auto& s : g_state) s = splitmix64(x);
}

void Random::set_fixed_seed(uint64_t s) {
  g_fixed = true;
  g_fixed_seed = s;
}

void Random::randomize() {
  if (g_fixed) {
    // A fixed seed returns before the trace event, so only random seeds are logged here.
    seed(g_fixed_seed);
    return;
  }
  std::random_device rd;
  uint64_t s = (static_cast<uint64_t>(rd()) << 32) ^ rd();
  s ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  seed(s);
  Trace::event("seed", {{"seed", s}});  // so the run can be replayed with --seed
}

uint64_t Random::current_seed() { return g_seed; }

uint64_t Random::next_u64() {
  uint64_t result = rotl(g_state[1] * 5, 7) * 9;
  uint64_t t = g_state[1] << 17;
  g_state[2] ^= g_state[0];
  g_state[3] ^= g_state[1];
  g_state[1] ^= g_state[2];
  g_state[0] ^= g_state[3];
  g_state[2] ^= t;
  g_state[3] = rotl(g_state[3], 45);
  return result;
}

// The shift keeps 53 bits, as many as a double holds exactly; the largest result is (2^53 - 1) /
// 2^53, just below 1.
double Random::randf() { return static_cast<double>(next_u64() >> 11) * 0x1.0p-53; }

double Random::randf_range(double a, double b) { return a + (b - a) * randf(); }

int64_t Random::randi_range(int64_t a, int64_t b) {
  if (a > b) std::swap(a, b);
  uint64_t span = static_cast<uint64_t>(b - a) + 1;
  if (span == 0) return static_cast<int64_t>(next_u64());  // the whole 64-bit range
  // Rejection keeps every value equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  // For 1 to 6 the span is 6 and the limit 2^64 - 4, a multiple of 6, so only the top four raw
  // values are redrawn.
  do r = next_u64();
  while (r >= limit);
  return a + static_cast<int64_t>(r % span);
}

}  // namespace engine
