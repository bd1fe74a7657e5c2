// Seasonal throwables: the Easter computus and the season table.
#include "game/holidays.h"

#include <gtest/gtest.h>

using namespace game;

TEST(Holidays, EasterSundays) {
  struct Case {
    int year, month, day;
  };
  // The rows include both ends of the possible range: 22 March in 1818 and 2285, 25 April in 1943
  // and 2038.
  const Case cases[] = {{2024, 3, 31}, {2025, 4, 20}, {2000, 4, 23}, {2008, 3, 23}, {2038, 4, 25},
                        {1818, 3, 22}, {2285, 3, 22}, {1943, 4, 25}};
  for (const Case& c : cases) {
    EasterDate e = Holidays::easter_sunday(c.year);
    EXPECT_EQ(e.month, c.month) << c.year;
    EXPECT_EQ(e.day, c.day) << c.year;
  }
}

// Easter runs from two days before the Sunday to one day after it. In 2024 the Sunday is 31 March,
// so the span is 29 March to 1 April; in 2038 it is 25 April, so 26 April is the last day.
TEST(Holidays, EasterDaysFromGoodFridayToEasterMonday) {
  EXPECT_FALSE(Holidays::is_easter({2024, 3, 28}));
  for (int d : {29, 30, 31}) EXPECT_TRUE(Holidays::is_easter({2024, 3, d}));
  EXPECT_TRUE(Holidays::is_easter({2024, 4, 1}));  // across the end of the month
  EXPECT_FALSE(Holidays::is_easter({2024, 4, 2}));
  EXPECT_TRUE(Holidays::is_easter({2038, 4, 26}));
  EXPECT_FALSE(Holidays::is_easter({2038, 4, 27}));
}

TEST(Holidays, SeasonTable) {
  struct Case {
    engine::Date date;
    const char* prefab;
    const char* image;
    bool tinted;
  };
  // An empty prefab means that the day has no special throwable. The rows probe the edges of the
  // seasons: 26 December still has a gift box and 27 December has nothing, and 2 April 2024 is the
  // day after Easter Monday. In these rows a tinted choice has no image, and "Star" comes
  // untinted.
  const Case cases[] = {
      {{2026, 12, 31}, "GiftBox", "", true},   {{2026, 12, 24}, "GiftBox", "", true},
      {{2026, 12, 25}, "GiftBox", "Star", false}, {{2026, 12, 26}, "GiftBox", "Star", false},
      {{2026, 12, 6}, "GiftBox", "Star", false},  {{2026, 12, 27}, "", "", false},
      {{2026, 6, 22}, "IceCream", "", false},  {{2026, 7, 10}, "IceCream", "", false},
      {{2025, 2, 12}, "GiftBox", "", true},    {{2031, 2, 12}, "GiftBox", "", true},
      {{2024, 3, 29}, "EasterEgg", "", true},  {{2024, 4, 1}, "EasterEgg", "", true},
      {{2024, 4, 2}, "", "", false},           {{2038, 4, 30}, "Pumpkin", "", false},
      {{2026, 5, 1}, "Pumpkin", "", false},    {{2026, 5, 2}, "", "", false},
      {{2026, 10, 31}, "Pumpkin", "", false},  {{2026, 11, 1}, "Pumpkin", "", false},
  };
  for (const Case& c : cases) {
    SeasonalChoice s = Holidays::special_throwable(c.date);
    EXPECT_EQ(s.prefab, c.prefab) << c.date.month << "/" << c.date.day;
    EXPECT_EQ(s.image, c.image) << c.date.month << "/" << c.date.day;
    EXPECT_EQ(s.tinted, c.tinted) << c.date.month << "/" << c.date.day;
  }
}
