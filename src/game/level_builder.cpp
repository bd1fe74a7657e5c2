// LevelBuilder: proportions, spawn slots, the building draws, placement, shapes and draw orders.
#include "game/level_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/static_body_2d.h"
#include "engine/render/sprite.h"
#include "game/assets.h"
#include "game/game_settings.h"
#include "game/throwable.h"

namespace game {

namespace {
// Lays out a row of buildings from left to right for one viewport and works out where each chosen
// animal starts on the roofs. The prefab data supplies sizes, height ranges and shapes; the saved
// level picks which prefabs take part. Each step leans on the building before it, through
// _previous for the name and _previous_roof for the height, so the buildings must be placed in
// index order. Random draws choose the slots, the main building's place, the prefabs and the
// heights. GameSettings and Assets must exist before a build.
constexpr uint32_t WORLD_LAYER = 1;
constexpr int MAX_HEIGHT_DRAWS = 20;
constexpr double MIN_ROOF_STEP = 0.6;
constexpr double MAX_ROOF_STEP = 3.0;

// Each coordinate falls back on its own, so a point with only x still takes the fallback's y.
engine::Vec2 point(const Json& j, engine::Vec2 fallback = {}) {
  return {Assets::number_or(j, "x", fallback.x), Assets::number_or(j, "y", fallback.y)};
}
}  // namespace

// The height must not be 0. Screens narrower than the standard ratio shrink the buildings but keep
// the minimum count; wider ones keep scale 1 and get more buildings, with the fraction cut off.
LevelBuilder::Proportions LevelBuilder::proportions(engine::Vec2 viewport) {
  double ratio = viewport.x / viewport.y;
  Proportions p;
  p.view_width = VIEW_HEIGHT_PX * ratio;
  p.scaling_factor = std::min(1.0, ratio / STANDARD_SCREEN_RATIO);
  p.building_count = static_cast<int>(
      std::max<double>(MIN_BUILDING_COUNT, MIN_BUILDING_COUNT * ratio / STANDARD_SCREEN_RATIO));
  return p;
}

// Spreads n animals from building 1 to count - 2, leaving both end buildings free. For n = 4 and
// count = 13 the points 1, 4.33, 7.67 and 11 round to 1, 4, 8 and 11. The shuffle decides which
// animal gets which slot.
std::vector<int> LevelBuilder::spawn_slots(int n, int count) {
  std::vector<int> order(static_cast<size_t>(std::max(0, n)));
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  engine::Random::shuffle(order);
  std::vector<int> slots(order.size(), 0);
  for (int k = 0; k < n; ++k) {
    // The max keeps a single animal from dividing by zero; it gets slot 1. The small random shift
    // matters only near a half: 4.5 becomes 4 or 5.
    double at = 1.0 + k * static_cast<double>(count - 3) / std::max(1, n - 1) +
                engine::Random::randf_range(-0.1, 0.1);
    slots[static_cast<size_t>(order[static_cast<size_t>(k)])] = static_cast<int>(std::round(at));
  }
  return slots;
}

LevelBuilder::LevelPrefabs LevelBuilder::_level_prefabs() const {
  LevelPrefabs out;
  const Json& level = Assets::member(Assets::instance()->data(), "Level");
  if (!level.is_object()) return out;
  int wanted = static_cast<int>(GameSettings::instance()->game_level());
  for (auto it = level.begin(); it != level.end(); ++it) {
    if (!it->is_array() || it->empty()) continue;
    const Json& building = Assets::member(Assets::member(it->front(), "components"), "Building");
    if (!building.is_object()) continue;
    // A missing level reads as 0, which game_level() never returns, so such a prefab is left out.
    if (static_cast<int>(Assets::number_or(building, "level", 0.0)) != wanted) continue;
    if (static_cast<int>(Assets::number_or(building, "type", 1.0)) == static_cast<int>(BuildingType::MAIN))
      out.main = it.key();
    else
      out.buildings.push_back(it.key());
  }
  return out;
}

void LevelBuilder::build(engine::Vec2 viewport) {
  player_positions.clear();
  Proportions p = proportions(viewport);
  scaling_factor = p.scaling_factor;
  _count = p.building_count;
  _width = p.view_width;
  // An empty name and a roof of 0.0 mark that there is no building to the left yet.
  _previous.clear();
  _previous_roof = 0.0;

  LevelPrefabs prefabs = _level_prefabs();
  // Returning here leaves player_positions empty, as cleared above.
  if (prefabs.buildings.empty()) {
    engine::log_error("No buildings for level " + GameSettings::instance()->level_name());
    return;
  }
  int n = GameSettings::instance()->player_count();
  std::vector<int> slots = spawn_slots(n, _count);
  // The middle building or one of its two neighbours.
  int main_index = _count / 2 + static_cast<int>(engine::Random::randi_range(-1, 1));
  std::vector<engine::Vec2> spawns(slots.size());
  for (int i = 0; i < _count; ++i) {
    std::string name = _draw_prefab(prefabs, i, main_index);
    engine::StaticBody2D* body = _place(name, i, main_index);
    // _place has just set _previous_roof to this building's roof, so this must run before the next
    // one is placed. World y points down, so a roof at 2 units gives a start at -3 times PPU.
    for (size_t a = 0; a < slots.size(); ++a)
      if (slots[a] == i) spawns[a] = {body->position().x, -(_previous_roof + 1.0) * Assets::PPU};
  }
  player_positions = std::move(spawns);
}

std::string LevelBuilder::_draw_prefab(const LevelPrefabs& prefabs, int index, int main_index) {
  std::string name;
  if (index == main_index && !prefabs.main.empty()) {
    name = prefabs.main;
  } else if (prefabs.buildings.size() == 1) {
    // With one prefab the redraw loop below would never end. With two or more the names are
    // distinct keys, so a different one always turns up.
    name = prefabs.buildings.front();
  } else {
    int last = static_cast<int>(prefabs.buildings.size()) - 1;
    do name = prefabs.buildings[static_cast<size_t>(engine::Random::randi_range(0, last))];
    while (name == _previous);
  }
  _previous = name;
  return name;
}

engine::StaticBody2D* LevelBuilder::_place(const std::string& prefab, int i, int main_index) {
  const Assets& assets = *Assets::instance();
  const Json& root = assets.prefab_root("Level", prefab);
  const Json& comps = Assets::member(root, "components");
  const Json& building = Assets::member(comps, "Building");
  engine::Vec2 s_p = point(Assets::member(root, "scale"), {1.0, 1.0});
  const Json& asset = Assets::member(Assets::member(Assets::member(comps, "sprite"), "sprite"), "asset");
  std::string image = asset.is_string() ? Assets::base_name(asset.get<std::string>()) : "";
  bool centre_pivot = image == CENTER_PIVOT;

  // Sizes, place and height (units, y up; h before the scaling factor).
  engine::Vec2 image_px = image.empty() ? engine::Vec2{} : assets.image_size("level", image);
  double h = image_px.y / Assets::PPU * std::abs(s_p.y);
  double H = h * scaling_factor;
  double d = _width / _count;
  // x is already in world pixels, unlike y. The main building takes two steps of room. For width
  // 2000, count 10 and main index 5, d is 200: buildings 4, 5 and 6 stand at -200, 100 and 400,
  // and the outer ones at -1000 and 1000.
  double x = i * d + (i == main_index ? d / 2 : 0.0) + (i > main_index ? d : 0.0) - _width / 2;
  GameLevel level = GameSettings::instance()->game_level();
  double base = (level == GameLevel::CITY_DAY || level == GameLevel::CITY_NIGHT) ? -6.0 : -3.0;
  double lo = Assets::number_or(building, "minHeight", 0.0), hi = Assets::number_or(building, "maxHeight", 0.0);
  double y = 0.0, roof = 0.0;
  // r is the share of the building that rises above base. With base -6, H 5 and r 0.4, y is -9 and
  // the roof -4. The next roof should then differ by 0.6 to 3.0 units, so that neighbours are
  // neither level nor too far apart. After 20 draws the last one is kept; the first and the main
  // building take their first draw.
  for (int draws = 0; draws < MAX_HEIGHT_DRAWS; ++draws) {
    double r = engine::Random::randf_range(lo, hi);
    y = base - H * (1.0 - r);
    roof = y + H;
    double step = std::abs(roof - _previous_roof);
    bool in_band = step >= MIN_ROOF_STEP && step <= MAX_ROOF_STEP;
    if (i == main_index || _previous_roof == 0.0 || in_band) break;
  }
  _previous_roof = roof;

  // Buildings left of the middle are mirrored. Only x carries the sign, so sizes below use its
  // absolute value while offsets keep it.
  double flip = i < _count / 2 ? -1.0 : 1.0;
  engine::Vec2 s = engine::Vec2{s_p.x * flip, s_p.y} * scaling_factor;

  auto body = std::make_unique<engine::StaticBody2D>(prefab);
  body->set_position({x, -y * Assets::PPU});
  body->set_collision_layer(WORLD_LAYER);
  body->set_collision_mask(0);
  bool main = static_cast<int>(Assets::number_or(building, "type", 1.0)) == static_cast<int>(BuildingType::MAIN);
  // Lower roofs draw in front. At scale 1 a roof at -4 gives 30 + 20 = 50 and one at -2 gives 40;
  // a main building lies 20 behind an ordinary one of the same height.
  body->set_z_index((main ? 10 : 30) + static_cast<int>(std::trunc(-5.0 * scaling_factor * (y + h))));
  if (!image.empty()) {
    auto sprite = assets.sprite("level", image);
    engine::Vec2 drawn{image_px.x * std::abs(s.x), image_px.y * std::abs(s.y)};
    engine::Vec2 sc = sprite->scale();
    sprite->set_scale({sc.x * s.x, sc.y * std::abs(s.y)});  // a negative x mirrors the picture
    // The body's position is the building's foot, so the picture moves up by half its height. The
    // centre-pivot image stays centred on the body.
    if (!centre_pivot) sprite->set_position({0.0, -drawn.y / 2});
    body->add_child(std::move(sprite));
  }
  _add_shapes(body.get(), comps, s);
  engine::StaticBody2D* placed = add(std::move(body));
  if (prefab == CENTER_PIVOT) _add_coconuts(placed, s);
  return placed;
}

void LevelBuilder::_add_shapes(engine::StaticBody2D* body, const Json& comps, engine::Vec2 s) const {
  constexpr double PPU = Assets::PPU;
  const Json& box = Assets::member(comps, "box");
  if (box.is_object()) {
    engine::Vec2 size = point(Assets::member(box, "size"));
    engine::Vec2 off = point(Assets::member(box, "offset"));
    // The size must stay positive, but the offset is mirrored with the picture: with s.x = -1 an
    // offset of x 1 lands at -PPU. The minus on y turns the data's upward axis into the world's
    // downward one.
    body->add_shape(engine::Shape2D::rectangle({size.x * std::abs(s.x) * PPU, size.y * std::abs(s.y) * PPU},
                                               {off.x * s.x * PPU, -off.y * s.y * PPU}));
  }
  const Json& paths = Assets::member(Assets::member(comps, "polygon"), "paths");
  if (!paths.is_array()) return;
  for (const Json& path : paths) {
    if (!path.is_array() || path.size() < 3) continue;
    std::vector<engine::Vec2> pts;
    for (const Json& pt : path) {
      if (!pt.is_array() || pt.size() < 2 || !pt[0].is_number() || !pt[1].is_number()) continue;
      pts.push_back({pt[0].get<double>() * s.x * PPU, -pt[1].get<double>() * s.y * PPU});
    }
    // Malformed points were dropped above, so the count is tested again; a polygon needs three.
    if (pts.size() >= 3) body->add_shape(engine::Shape2D::polygon(std::move(pts)));
  }
}

void LevelBuilder::_add_coconuts(engine::StaticBody2D* palm, engine::Vec2 s) {
  CoconutList coconuts;
  for (const engine::Vec2& c : COCONUTS) {
    std::unique_ptr<Throwable> made = Throwable::create("Coconut", "Level");
    made->scale_body(std::abs(s.y));  // grows with the palm, never mirrored by its scale
    made->explode = false;
    made->enable_effects = false;
    // The coconuts become children of this builder, not of the palm, so the palm's position is
    // added by hand. The x offset follows the palm's mirroring.
    made->set_position(palm->position() + engine::Vec2(c.x * s.x, -c.y * s.y) * Assets::PPU);
    Throwable* coconut = add(std::move(made));
    coconut->hold();
    coconut->set_z_index(palm->z_index() + 1);  // just in front of its palm, behind the animals
    coconuts.emplace_back(coconut);
  }
  // The palm carries the list of its coconuts, so code that holds the palm can reach them.
  palm->set_meta("coconuts", std::move(coconuts));
}

}  // namespace game
