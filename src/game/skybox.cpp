// Skybox: building the backdrop from the prefab data, and its frame update.
#include "game/skybox.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/physics/area_2d.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "game/assets.h"
#include "game/moon.h"
#include "game/satellite.h"
#include "game/sun.h"

namespace game {

using engine::Sprite;
using engine::Vec2;

namespace {
// A value of any other type, a string for instance, gives the fallback instead of being converted.
double number(const Json& value, double fallback) {
  return value.is_number() ? value.get<double>() : fallback;
}

std::string text(const Json& value) { return value.is_string() ? value.get<std::string>() : ""; }

// A scale point: a missing factor leaves that axis as it is.
Vec2 factors(const Json& point) { return {number(Assets::member(point, "x"), 1.0), number(Assets::member(point, "y"), 1.0)}; }

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Whether a prefab object is left out in this mode: the intro's own scenery is not part of the
// game, and the island's sand strip only belongs under a match's buildings.
bool left_out(const std::string& name, Skybox::Mode mode) {
  // GAME drops by prefix, so a name like "BackgroundIntro2" goes too. INTRO and MENU share the
  // line below, which drops only the exact name "Sand".
  if (mode == Skybox::Mode::GAME) return starts_with(name, "BackgroundIntro");
  return name == "Sand";
}
}  // namespace

Skybox::Skybox(double view_width) : Node2D("Skybox"), _view_width(view_width) {
  set_z_index(SKYBOX_Z);
  // Absolute, so the order of the node that the skybox is added to does not shift it. A cloud at 5
  // ends up at -995.
  set_z_as_relative(false);
}

std::unique_ptr<Skybox> Skybox::create(GameLevel level, double view_width_px, Mode mode) {
  std::unique_ptr<Skybox> sky(new Skybox(view_width_px));
  sky->add_to_group("skybox");
  sky->_build(level, mode);
  return sky;
}

// The lambda runs on the first call only. A load that gives null is kept as well, so later calls
// return null without trying again.
const std::shared_ptr<engine::Material>& Skybox::dither() {
  static const std::shared_ptr<engine::Material> DITHER = [] {
    std::shared_ptr<engine::Material> m = engine::Material::load("shaders/dither");
    if (m) m->set_keeps_opacity(true);  // it moves colours between levels and keeps alpha
    return m;
  }();
  return DITHER;
}

void Skybox::_build(GameLevel level, Mode mode) {
  // The build steps below use Assets::instance() without a check and rely on this return. Without
  // assets the skybox stays an empty node, and its frame update finds nothing to move.
  if (!Assets::instance()) return;
  const char* prefab_name = level == GameLevel::CITY_NIGHT      ? "SkyboxNight"
                            : level == GameLevel::TROPIC_ISLAND ? "SkyboxIsland"
                                                                : "SkyboxDay";
  _build_backdrop(prefab_name, mode);
  _build_clouds(level);
  if (level == GameLevel::CITY_NIGHT) {
    _build_moon();
    _build_moon_hit_area();
    if (mode == Mode::GAME) _build_satellites();
  } else {
    _build_sun(level == GameLevel::TROPIC_ISLAND);
  }
}

void Skybox::_build_backdrop(const std::string& prefab_name, Mode mode) {
  const Json& prefab = Assets::instance()->prefab("Level", prefab_name);
  for (const Json& obj : prefab) {
    const Json& image_ref = Assets::member(Assets::member(Assets::member(obj, "components"), "sprite"), "sprite");
    // Objects without an image, like those left out by mode, get no sprite but still count as
    // parents: the position and scale walks search the whole prefab.
    if (!Assets::member(image_ref, "asset").is_string()) continue;
    if (left_out(text(Assets::member(obj, "name")), mode)) continue;
    _add_backdrop_sprite(prefab, prefab_name, obj);
  }
}

void Skybox::_add_backdrop_sprite(const Json& prefab, const std::string& prefab_name, const Json& obj) {
  const Json& component = Assets::member(Assets::member(obj, "components"), "sprite");
  std::string asset = text(Assets::member(Assets::member(component, "sprite"), "asset"));
  std::string name = text(Assets::member(obj, "name"));
  std::string folder = _folder_for(asset);
  std::unique_ptr<Sprite> sprite = Assets::instance()->sprite(folder, Assets::base_name(asset));
  sprite->set_name(name);
  if (folder == "background") sprite->set_material(dither());
  sprite->set_position(_world_pos(prefab, prefab_name, obj));
  // The prefab's y axis points up and the screen's points down, which reverses the sense of a
  // turn: a rotZ of 30 becomes -30.
  sprite->set_rotation_degrees(-number(Assets::member(obj, "rotZ"), 0.0));
  sprite->set_scale(sprite->scale() * _world_scale(prefab, prefab_name, obj));
  sprite->set_z_index(static_cast<int>(std::trunc(number(Assets::member(component, "order"), 0.0))));
  if (starts_with(name, "Wave")) {
    // A wave hangs from its bottom-left corner, so it slides by its left edge.
    sprite->set_centered(false);
    // An uncentred picture hangs below its position, so it is raised by its full height: 200
    // pixels high gives an offset of -200.
    if (sprite->texture()) sprite->set_offset({0.0, -static_cast<double>(sprite->texture()->height())});
    sprite->set_z_index(WAVE_Z);
    sprite->set_z_as_relative(false);
    sprite->set_meta("first", name == "Wave1");
    // The list does not own the sprite. The pointer must be taken before the move into add()
    // below, after which the node tree owns the same object.
    _waves.push_back(sprite.get());
  }
  if (name == "Star") {
    sprite->set_meta("phase", engine::Random::randf() * engine::TAU);
    sprite->set_meta("period", engine::Random::randf_range(1.5, 4.0));
    // Taken after the parents' scales are applied. The twinkle multiplies this fixed base each
    // frame, so its factors do not pile up.
    sprite->set_meta("base_scale", sprite->scale());
    _stars.push_back(sprite.get());
  }
  add(std::move(sprite));
}

void Skybox::_build_clouds(GameLevel level) {
  std::vector<CloudDef> defs(CLOUDS.begin(), CLOUDS.end());
  engine::Random::shuffle(defs);
  // One slot per cloud spreads them over the whole strip: a 1920 pixel view gives (1920 + 600) / 5
  // = 504 pixels. The first cloud then starts between 20% and 80% of its slot, at x from -1159.2
  // to -856.8.
  double slot = (_view_width + 2.0 * CLOUD_MARGIN) / static_cast<double>(defs.size());
  for (size_t i = 0; i < defs.size(); ++i) {
    const CloudDef& def = defs[i];
    std::unique_ptr<Sprite> cloud = Assets::instance()->sprite("skybox", def.image);
    double size = def.scale * engine::Random::randf_range(0.9, 1.1);
    Vec2 s = cloud->scale() * size;
    // A negative x scale mirrors the picture, for about half of the clouds.
    if (engine::Random::randf() < 0.5) s.x = -s.x;
    cloud->set_scale(s);
    double x = -_view_width / 2.0 - CLOUD_MARGIN +
               slot * (static_cast<double>(i) + engine::Random::randf_range(0.2, 0.8));
    // Negated because screen y grows downwards. A height of 6.5 lands 4.7 to 5.3 units above the
    // origin.
    double y = -(def.height - 1.5 + engine::Random::randf_range(-0.3, 0.3)) * Assets::PPU;
    cloud->set_position({x, y});
    cloud->set_z_index(CLOUD_Z);
    // A cloud drifts by a fraction of a pixel a frame: at whole pixels it changes the picture
    // every few frames instead of every one (a software rasteriser fills each change).
    cloud->set_snaps_to_pixels(true);
    if (level == GameLevel::CITY_NIGHT) cloud->set_modulate(NIGHT_CLOUD_TINT);
    cloud->set_meta("speed", def.speed * engine::Random::randf_range(0.85, 1.15) * Assets::PPU);
    _clouds.push_back(add(std::move(cloud)));
  }
}

void Skybox::_build_sun(bool cool) { _sun = add(Sun::create(cool)); }

void Skybox::_build_moon() { _moon = add(Moon::create()); }

void Skybox::_build_moon_hit_area() {
  // Beside the moon, not on it: the area stays in place while the moon bobs and sways.
  auto area = Moon::create_hit_area();
  area->body_entered.connect(this, [this](engine::PhysicsBody2D*) { awake_moon(); });
  add(std::move(area));
}

// The skybox keeps no pointers to the satellites and does not move them in its own frame update.
void Skybox::_build_satellites() {
  for (const SatellitePath& path : SATELLITES) add(Satellite::create(path.from, path.to, path.duration));
}

void Skybox::awake_moon() {
  // A throwable that hits a satellite also calls this, through the group "skybox", so a sky
  // without a moon must be accepted.
  if (_moon) _moon->awake();
}

void Skybox::_process(double dt) {
  // The clock advances first, because the moon and the sun expect the time after this frame's
  // step.
  _t += dt;
  if (_moon) _moon->animate(_t, dt);
  if (_sun) _sun->animate(_t, dt);
  _animate_stars();
  _animate_clouds(dt);
  _animate_waves();
}

void Skybox::_animate_stars() {
  for (Sprite* star : _stars) {
    // k swings between 0 and 1, which takes the alpha from 0.45 to 1.0 and the size from 0.85 to
    // 1.1 of the base scale.
    double k = 0.5 + 0.5 * std::sin(engine::TAU * _t / star->meta_or("period", 1.0) +
                                    star->meta_or("phase", 0.0));
    star->set_modulate(star->modulate().with_alpha(0.45 + 0.55 * k));
    star->set_scale(star->meta_or("base_scale", Vec2{1.0, 1.0}) * (0.85 + 0.25 * k));
  }
}

void Skybox::_animate_clouds(double dt) {
  double half = _view_width / 2.0 + CLOUD_MARGIN;
  for (Sprite* cloud : _clouds) {
    Vec2 p = cloud->position();
    p.x += cloud->meta_or("speed", 0.0) * dt;
    // Only the right end is checked because the speeds in CLOUDS are all positive. In a 1920 pixel
    // view a cloud passing 1260 returns at -1260, out of sight on both sides.
    if (p.x > half) p.x = -half;
    cloud->set_position(p);
  }
}

void Skybox::_animate_waves() {
  // One cycle shows both waves in turn. At 7.5 seconds the second wave is halfway through its 5
  // seconds, so x is -15.36 - 15.36 = -30.72 units.
  double phase = std::fmod(_t, 2.0 * WAVE_TIME);
  double x = (WAVE_X - WAVE_SHIFT * std::fmod(phase, WAVE_TIME) / WAVE_TIME) * Assets::PPU;
  for (Sprite* wave : _waves) {
    double start = wave->meta_or("first", false) ? 0.0 : WAVE_TIME;
    // The intervals are half open: at a phase of exactly 5 the first wave is already hidden and
    // the second is shown, so the two never overlap.
    wave->set_visible(start <= phase && phase < start + WAVE_TIME);
    wave->set_position({x, wave->position().y});
  }
}

std::string Skybox::_folder_for(const std::string& asset) {
  // This test comes first, so a path that holds both folder names counts as background and gets
  // the dither material.
  if (asset.find("/Background/") != std::string::npos) return "background";
  if (asset.find("/Level/") != std::string::npos) return "level";
  return "skybox";
}

// The first match wins when several objects share a name.
const Json* Skybox::_find(const Json& prefab, const std::string& name) {
  for (const Json& obj : prefab)
    if (text(Assets::member(obj, "name")) == name) return &obj;
  return nullptr;
}

const Json* Skybox::_parent_of(const Json& prefab, const std::string& prefab_name, const Json& obj) {
  const Json& parent = Assets::member(obj, "parent");
  // Null ends the walk up the parents. The prefab's root ends it too, so the root's own position
  // and scale are not applied.
  if (!parent.is_string() || parent.get<std::string>() == prefab_name) return nullptr;
  return _find(prefab, parent.get<std::string>());
}

Vec2 Skybox::_world_pos(const Json& prefab, const std::string& prefab_name, const Json& obj) {
  Vec2 p = Assets::to_px(Assets::member(obj, "pos"));
  // Rotations of the parents are not applied; a chain longer than the prefab is a loop.
  size_t steps = 0;
  // Goes from the inside out, scaling the offset so far before adding the parent's position: (10,
  // 0) under a parent at (100, 50) with scale 2 gives (120, 50).
  for (const Json* cur = _parent_of(prefab, prefab_name, obj); cur && steps < prefab.size();
       cur = _parent_of(prefab, prefab_name, *cur), ++steps)
    p = Assets::to_px(Assets::member(*cur, "pos")) + p * factors(Assets::member(*cur, "scale"));
  return p;
}

Vec2 Skybox::_world_scale(const Json& prefab, const std::string& prefab_name, const Json& obj) {
  // Starts with the object's own scale, which _world_pos leaves out because it does not move the
  // object itself.
  Vec2 s = factors(Assets::member(obj, "scale"));
  size_t steps = 0;
  for (const Json* cur = _parent_of(prefab, prefab_name, obj); cur && steps < prefab.size();
       cur = _parent_of(prefab, prefab_name, *cur), ++steps)
    s = s * factors(Assets::member(*cur, "scale"));
  return s;
}

}  // namespace game
