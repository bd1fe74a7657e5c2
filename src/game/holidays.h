// Holidays: Easter Sunday and the Easter days, and the seasonal choice of throwable by date.
#pragma once

#include <optional>
#include <string>

#include "engine/platform/clock.h"

namespace game {

/// A month and day.
struct EasterDate {
  int month = 0;
  int day = 0;
};

/// The seasonal object that replaces every animal's own throwable on a given day.
struct SeasonalChoice {
  std::string prefab;  // empty: no seasonal object
  std::string image;   // empty: the prefab's own image
  bool tinted = false; // tinted and bursting in the animal's gift colour

  /// Whether the day has a seasonal object.
  bool empty() const { return prefab.empty(); }
};

/// Calendar helpers; never instantiated.
class Holidays {
 public:
  Holidays() = delete;
  /// Easter Sunday of a year (Gregorian calendar, anonymous algorithm).
  static EasterDate easter_sunday(int year);
  /// Whether the date lies between Good Friday and Easter Monday, both included.
  static bool is_easter(const engine::Date& date);
  /// The seasonal choice for a date (the first matching row of the season table).
  static SeasonalChoice special_throwable(const engine::Date& date);
};

}  // namespace game
