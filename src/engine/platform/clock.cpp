// Clock and dates on the standard library.
#include "engine/platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace engine {

namespace {
// Set during static initialisation, this is the zero of the real clock. A steady clock does not
// jump when the system time is changed.
const auto g_start = std::chrono::steady_clock::now();
bool g_virtual = false;
double g_virtual_seconds = 0.0;
Date g_override{0, 0, 0};
}  // namespace

double Clock::real_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

double Clock::seconds() { return g_virtual ? g_virtual_seconds : real_seconds(); }

// The small addition keeps rounding errors in summed frame steps from losing a millisecond:
// 49.9999999999 reads as 50, not 49.
uint64_t Clock::ticks_msec() { return static_cast<uint64_t>(seconds() * 1000.0 + 1e-6); }

void Clock::use_virtual(bool on) {
  g_virtual = on;
  // The reset happens in both directions, so each switch to virtual time starts at zero.
  g_virtual_seconds = 0.0;
}

bool Clock::is_virtual() { return g_virtual; }

void Clock::advance(double s) { g_virtual_seconds += s; }

void Clock::sleep(double s) {
  if (s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

Date local_date() {
  if (g_override.year != 0) return g_override;
  std::time_t t = std::time(nullptr);
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &t);
#else
  localtime_r(&t, &tm);
#endif
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

void set_date_override(Date date) { g_override = date; }

int64_t date_to_unix_time(Date d) {
  // Days from the civil calendar (proleptic Gregorian), valid for every year.
  int64_t y = d.year - (d.month <= 2 ? 1 : 0);
  // Division truncates towards zero, so negative years are shifted first to round down to their
  // 400-year era.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  // Months count from March as 0, which puts the leap day at the end of the counted year; January
  // is 10 and February 11.
  int64_t mp = (d.month + 9) % 12;
  int64_t doy = (153 * mp + 2) / 5 + d.day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 gives era 4 and doe 135080, and 584388 + 135080 - 719468 is day 0.
  int64_t days = era * 146097 + doe - 719468;
  return days * 86400;
}

}  // namespace engine
