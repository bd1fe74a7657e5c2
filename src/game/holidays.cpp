// Holidays: the Easter computus and the season table.
#include "game/holidays.h"

#include <array>
#include <cmath>

namespace game {

namespace {
// Maps a calendar date to the day's seasonal throwable by walking small tables of fixed days, with
// the movable Easter days worked out from the year in between. It keeps no state, so the same date
// gives the same choice.
struct Day {
  int month;
  int day;
};

struct SeasonRow {
  std::array<Day, 4> days;  // unused slots have month 0
  SeasonalChoice choice;
};

// Tested in order; Easter days sit between rows 4 and 6 (see special_throwable).
const std::array<SeasonRow, 4> FIXED_ROWS_BEFORE_EASTER{{
    {{{{12, 24}, {12, 31}, {0, 0}, {0, 0}}}, {"GiftBox", "", true}},
    {{{{12, 6}, {12, 25}, {12, 26}, {0, 0}}}, {"GiftBox", "Star", false}},
    {{{{6, 22}, {7, 10}, {0, 0}, {0, 0}}}, {"IceCream", "", false}},
    {{{{2, 12}, {0, 0}, {0, 0}, {0, 0}}}, {"GiftBox", "", true}},
}};
const SeasonalChoice EASTER_CHOICE{"EasterEgg", "", true};
const SeasonRow PUMPKIN_ROW{{{{4, 30}, {5, 1}, {10, 31}, {11, 1}}}, {"Pumpkin", "", false}};

bool matches(const SeasonRow& row, const engine::Date& d) {
  // An unused slot has month 0, which no real date has, so it cannot match.
  for (const Day& day : row.days)
    if (day.month == d.month && day.day == d.day) return true;
  return false;
}
}  // namespace

// Integer divisions here must truncate. For 2024: a = 10, h = 4, l = 5, m = 0, so n = 123, which
// gives month 3 and day 30 + 1 = 31 March.
EasterDate Holidays::easter_sunday(int year) {
  int a = year % 19, b = year / 100, c = year % 100;
  int d = b / 4, e = b % 4;
  int f = (b + 8) / 25, g = (b - f + 1) / 3;
  int h = (19 * a + b - d - g + 15) % 30;
  int i = c / 4, k = c % 4;
  int l = (32 + 2 * e + 2 * i - h - k) % 7;
  int m = (a + 11 * h + 22 * l) / 451;
  int n = h + l - 7 * m + 114;
  return {n / 31, n % 31 + 1};
}

bool Holidays::is_easter(const engine::Date& date) {
  EasterDate e = easter_sunday(date.year);
  int64_t easter = engine::date_to_unix_time({date.year, e.month, e.day});
  int64_t day = engine::date_to_unix_time(date);
  long n = std::lround(static_cast<double>(day - easter) / 86400.0);
  // Counted in days from Easter Sunday: for 2024, 29 March is -2 and 1 April is 1.
  return n >= -2 && n <= 1;
}

SeasonalChoice Holidays::special_throwable(const engine::Date& date) {
  for (const SeasonRow& row : FIXED_ROWS_BEFORE_EASTER)
    if (matches(row, date)) return row.choice;
  // Easter days run from 20 March at the earliest to 26 April at the latest, so they never meet a
  // fixed day of the tables.
  if (is_easter(date)) return EASTER_CHOICE;
  if (matches(PUMPKIN_ROW, date)) return PUMPKIN_ROW.choice;
  return {};
}

}  // namespace game
