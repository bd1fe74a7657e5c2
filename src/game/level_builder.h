// LevelBuilder: lays out the skyline of one match (buildings of the level at random heights, the
// main building near the middle, the left half mirrored, collision shapes from the data) and
// hands out the animals' spawn points.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node_2d.h"
#include "game/assets.h"

namespace engine {
class StaticBody2D;
}

namespace game {

/// Builds the buildings of the current level as its children.
class LevelBuilder : public engine::Node2D {
 public:
  /// The kinds of building; only MAIN is treated differently.
  enum class BuildingType { MAIN = 0, BIG = 1, SMALL = 2, DECORATION = 3 };

  static constexpr double STANDARD_SCREEN_RATIO = 1920.0 / 1080.0;
  static constexpr int MIN_BUILDING_COUNT = 11;
  static constexpr double VIEW_HEIGHT_PX = 1200.0;
  static constexpr const char* CENTER_PIVOT = "Palm3";
  /// Where the palm's two coconuts hang, in units from its origin (y up), before its scale.
  static constexpr engine::Vec2 COCONUTS[2] = {{-0.4, 1.17}, {0.64, 1.24}};

  explicit LevelBuilder(std::string name = "Level") : Node2D(std::move(name)) {}

  /// Lays out the whole level for a viewport of this size in screen pixels (call once, after
  /// the builder has been added to the world).
  void build(engine::Vec2 viewport_size);

  /// The size factor of the match for views narrower than 16:9 (1.0 otherwise).
  double scaling_factor = 1.0;
  /// The spawn point of each animal (world pixels), indexed like GameSettings::players.
  std::vector<engine::Vec2> player_positions;

  /// The numbers of step 1 for a view: building count, view width and size factor.
  struct Proportions {
    int building_count;
    double view_width;
    double scaling_factor;
  };
  /// Building count, view width in pixels and size factor for a viewport.
  static Proportions proportions(engine::Vec2 viewport_size);
  /// The building index of each animal (by animal index), drawing from the random generator.
  static std::vector<int> spawn_slots(int player_count, int building_count);

 private:
  struct LevelPrefabs {
    std::string main;
    std::vector<std::string> buildings;
  };
  LevelPrefabs _level_prefabs() const;
  std::string _draw_prefab(const LevelPrefabs& prefabs, int index, int main_index);
  engine::StaticBody2D* _place(const std::string& prefab, int index, int main_index);
  void _add_shapes(engine::StaticBody2D* body, const Json& components, engine::Vec2 s) const;
  /// Hangs the palm's coconuts (the throwables are made where throwables are made).
  void _add_coconuts(engine::StaticBody2D* palm, engine::Vec2 s);

  int _count = 0;
  double _width = 0.0;
  std::string _previous;
  double _previous_roof = 0.0;
};

}  // namespace game
