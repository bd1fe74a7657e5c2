// Time and dates: the monotonic millisecond clock (real, or virtual under the harness), the local
// date and calendar arithmetic.
#pragma once

#include <cstdint>

namespace engine {

/// A calendar date.
struct Date {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

/// The monotonic clock. Under the harness it is virtual and advances with the frames.
class Clock {
 public:
  /// Milliseconds since the program started (monotonic).
  static uint64_t ticks_msec();
  /// Seconds since the program started (monotonic, real or virtual).
  static double seconds();
  /// Seconds of the real clock, whatever the mode.
  static double real_seconds();
  /// Switches to the virtual clock (the harness) and resets it to zero.
  static void use_virtual(bool on);
  /// Whether the clock is virtual.
  static bool is_virtual();
  /// Advances the virtual clock.
  static void advance(double seconds);
  /// Sleeps on the real clock.
  static void sleep(double seconds);
};

/// The system's local date (or the date set by set_date_override).
Date local_date();
/// Makes local_date return this date (tests and the harness); year 0 clears the override.
void set_date_override(Date date);
/// Seconds since 1970-01-01 00:00 UTC of midnight at the start of a calendar date.
int64_t date_to_unix_time(Date date);
/// Whether the program runs inside a web page.
constexpr bool is_web() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return false;
#endif
}

}  // namespace engine
