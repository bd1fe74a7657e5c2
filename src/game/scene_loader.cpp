// SceneLoader: the fade layer, the busy rule, the switch and the fade in.
#include "game/scene_loader.h"

#include <fstream>
#include <sstream>

#include "engine/core/scene_tree.h"
#include "engine/core/trace.h"
#include "engine/core/tween.h"
#include "engine/input/input_event.h"
#include "engine/render/color_rect.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_layer.h"
#include "engine/render/texture_cache.h"
#include "game/assets.h"
#include "game/audio_manager.h"
#include "game/character_rig.h"
#include "game/rig_files.h"

namespace game {

namespace {
SceneLoader* g_instance = nullptr;

std::map<std::string, SceneLoader::Factory>& factories() {
  static std::map<std::string, SceneLoader::Factory> f;
  return f;
}

// The scene table by GameScene value.
struct SceneEntry {
  GameScene scene;
  const char* file;
  const char* trace_name;
};
constexpr SceneEntry SCENES[] = {
    {GameScene::INTRO, "scenes/intro", "intro"},
    {GameScene::MENU, "scenes/menu", "menu"},
    {GameScene::GAME, "scenes/game", "game"},
};

const SceneEntry* entry(GameScene scene) {
  for (const auto& e : SCENES)
    if (e.scene == scene) return &e;
  return nullptr;
}

// Sounds that end with the scene they belong to.
constexpr const char* SOUNDS_STOPPED_AT_SWITCH[] = {"Fly", "Firework", "Buzz"};

// Where a match's level draws its pictures from: name prefixes in "level", "background" and
// "skybox".
struct LevelImages {
  GameLevel level;
  std::vector<const char*> buildings;
  const char* sky;
  std::vector<const char*> sky_parts;
};
const std::vector<LevelImages>& level_images() {
  static const std::vector<LevelImages> t = {
      {GameLevel::CITY_DAY, {"Day"}, "Day", {"Cloud", "sun/"}},
      {GameLevel::CITY_NIGHT, {"Night"}, "Night", {"moon/", "MoonGlow", "Star", "Satellite", "Cloud"}},
      {GameLevel::TROPIC_ISLAND, {"Island", "Palm", "Coconut"}, "Island", {"Cloud", "sun/", "Sailboat", "Wave", "Sand"}},
  };
  return t;
}

// The pictures of a match's display in "menu" (the buttons come from "menu/icon").
constexpr const char* MATCH_DISPLAY_IMAGES[] = {"Arrow", "Power", "PlayerFrame", "Slider", "Star"};

void append(std::vector<std::string>& out, const std::vector<std::string>& more) {
  out.insert(out.end(), more.begin(), more.end());
}
}  // namespace

SceneLoader::SceneLoader() : Node("SceneLoader") {
  g_instance = this;
  set_process_mode(engine::ProcessMode::ALWAYS);
  auto layer = std::make_unique<engine::ScreenLayer>(FADE_LAYER, "Fade");
  auto rect = std::make_unique<engine::ColorRect>("Black");
  rect->set_color({0, 0, 0, 1});
  rect->set_size({4096, 4096});
  _fade = layer->add(std::move(rect));
  _layer = add(std::move(layer));
}

SceneLoader::~SceneLoader() {
  if (g_instance == this) g_instance = nullptr;
  engine::TextureCache::stop_workers();
}

SceneLoader* SceneLoader::instance() { return g_instance; }

void SceneLoader::_enter_tree() {
  if (_handler_added) return;
  _handler_added = true;
  engine::Handle<SceneLoader> self(this);
  // While the screen darkens, clicks and touches never reach the old scene (keys still do).
  tree()->add_early_input_handler([self](engine::InputEvent& ev) {
    SceneLoader* s = self.get();
    if (!s || !s->_stop_pointer || !ev.is_pointer()) return false;
    ev.accept();
    return true;
  });
  _fade_in();
}

void SceneLoader::_process(double) {
  if (engine::Renderer* r = engine::Renderer::get()) {
    engine::Vec2 v = r->viewport_size();
    if (v.x > 0 && v.y > 0) _fade->set_size(engine::ScreenLayer::layer_size(v));
  }
}

std::string SceneLoader::scene_file(GameScene scene) {
  const SceneEntry* e = entry(scene);
  return e ? e->file : "";
}

void SceneLoader::register_controller(const std::string& name, Factory factory) {
  factories()[name] = std::move(factory);
}

std::string SceneLoader::read_scene_file(const std::string& path) {
  std::ifstream f(path);
  std::string line;
  while (std::getline(f, line)) {
    if (line.rfind("root=", 0) == 0) return line.substr(5);
  }
  return "";
}

std::vector<std::string> SceneLoader::level_buildings() {
  std::vector<std::string> out;
  const Assets* assets = Assets::instance();
  GameSettings* settings = GameSettings::instance();
  if (!assets) return out;
  GameLevel level = settings ? settings->game_level() : GameLevel::CITY_DAY;
  for (const LevelImages& l : level_images())
    if (l.level == level)
      for (const char* prefix : l.buildings) append(out, assets->image_files("level", prefix));
  return out;
}

std::vector<std::string> SceneLoader::expected_images(GameScene scene) {
  std::vector<std::string> out;
  const Assets* assets = Assets::instance();
  if (!assets) return out;
  if (scene == GameScene::MENU) {
    // The player selection walks every animal under every sky. The skies are built first and
    // their backdrops are the largest images, so they are decoded first.
    for (const char* folder : {"background", "skybox", "menu", "player"}) append(out, assets->image_files(folder));
  } else if (scene == GameScene::GAME) {
    GameSettings* settings = GameSettings::instance();
    GameLevel level = settings ? settings->game_level() : GameLevel::CITY_DAY;
    append(out, level_buildings());
    for (const LevelImages& l : level_images()) {
      if (l.level != level) continue;
      append(out, assets->image_files("background", l.sky));
      for (const char* prefix : l.sky_parts) append(out, assets->image_files("skybox", prefix));
    }
    append(out, assets->image_files("menu/icon"));
    for (const char* name : MATCH_DISPLAY_IMAGES) append(out, assets->image_files("menu", name));
    if (settings)
      for (const std::string& animal : settings->players) append(out, assets->image_files("player", animal));
    // What the animals throw: the prefabs of the player group that are no animals.
    const Json& group = Assets::member(assets->data(), "Player");
    if (group.is_object())
      for (const auto& [name, records] : group.items())
        if (Assets::member(Assets::member(assets->prefab_root("Player", name), "components"), "Player").is_null())
          append(out, assets->image_files("player", name));
  }
  return out;
}

std::string SceneLoader::_variant(GameScene scene) {
  std::string v = std::to_string(static_cast<int>(scene));
  GameSettings* settings = GameSettings::instance();
  if (scene == GameScene::GAME && settings) {
    v += "/" + std::to_string(static_cast<int>(settings->game_level()));
    for (const std::string& p : settings->players) v += "/" + p;
  }
  return v;
}

std::vector<std::string> SceneLoader::images_ahead(GameScene scene) const {
  auto it = _used_by.find(_variant(scene));
  return it != _used_by.end() ? it->second.paths : expected_images(scene);
}

GameScene SceneLoader::follower(GameScene scene) {
  return scene == GameScene::INTRO ? GameScene::MENU : GameScene::NONE;
}

std::vector<std::string> SceneLoader::packed_animals_of(GameScene scene) {
  if (scene != GameScene::GAME) return {};  // the player selection shows every animal
  return Assets::animal_choice(animals_of(scene));
}

std::vector<std::string> SceneLoader::animals_of(GameScene scene) {
  std::vector<std::string> out;
  if (scene == GameScene::MENU) {
    for (std::string_view type : PLAYER_TYPES) out.emplace_back(type);
  } else if (GameSettings* settings = GameSettings::instance(); settings && scene == GameScene::GAME) {
    out = settings->players;
  }
  return out;
}

void SceneLoader::prepare_atlas(GameScene scene) {
  // A match of other animals than the figures' atlas holds makes an atlas of its own: its
  // animals' parts are decoded again, although loaded now.
  Assets* assets = Assets::instance();
  if (!assets) return;
  const std::vector<std::string> animals = packed_animals_of(scene);
  _halve_parts(*assets, scene, animals);
  if (animals != assets->packed_animals()) engine::TextureCache::prefetch_again(assets->packed_files_of(animals));
}

void SceneLoader::_halve_parts(const Assets& assets, GameScene scene, const std::vector<std::string>& animals) {
  // A match's camera shows the whole skyline: its figures are drawn at half their parts' size
  // or less (a winner's bow at about a half), so its atlas holds them halved once more, a
  // quarter of the pixels. The intro and the player selection draw them larger.
  engine::TextureCache::set_halved(scene == GameScene::GAME ? assets.part_files_of(animals) : std::vector<std::string>{});
}

void SceneLoader::prepare_ahead(GameScene scene) {
  prepare_atlas(scene);
  engine::TextureCache::prefetch(images_ahead(scene));
  RigFiles::read_ahead(RigFiles::files_of(animals_of(scene), CharacterRig::PLAYER_DIR));
}

engine::Task SceneLoader::_prepare_follower(GameScene scene) {
  // After the first frame of the scene that runs now, which has the machine to itself.
  co_await engine::next_frame();
  prepare_ahead(scene);
}

void SceneLoader::_remember_images() {
  if (!_recorded_variant.empty())
    _used_by[_recorded_variant] = {engine::TextureCache::recorded(), _recorded_built};
}

void SceneLoader::_plan_images(GameScene scene) {
  _remember_images();  // a restart takes what the match so far asked for
  auto known = _used_by.find(_variant(scene));
  _ahead = images_ahead(scene);
  // What the scene took while it was built is held by it after its build; what it takes later
  // is kept for it. Without a last run that is a match's (its animals come in after a while);
  // the menu takes all it shows while it is built.
  if (known != _used_by.end())
    _keep.assign(_ahead.begin() + static_cast<std::ptrdiff_t>(known->second.built), _ahead.end());
  else
    _keep = scene == GameScene::GAME ? _ahead : std::vector<std::string>{};
  // A match keeps all of its level's buildings, so that the next layout finds the ones it needs.
  if (scene == GameScene::GAME) {
    std::vector<std::string> buildings = level_buildings();
    _ahead.insert(_ahead.end(), buildings.begin(), buildings.end());
    _keep.insert(_keep.end(), buildings.begin(), buildings.end());
  }
}


double SceneLoader::fade_opacity() const { return _fade->modulate().a; }

void SceneLoader::_fade_to(double opacity) {
  if (engine::Tween* running = _tween.get()) running->kill();
  engine::Tween* t = create_tween();
  _tween = t;
  engine::ColorRect* rect = _fade;
  t->tween_property<double>([rect] { return rect->modulate().a; },
                            [rect](const double& a) { rect->set_modulate({1, 1, 1, a}); },
                            opacity, FADE_SECONDS);
}

void SceneLoader::_fade_in() {
  _fade->set_modulate({1, 1, 1, 1});
  _stop_pointer = false;
  _fade_to(0.0);
}

void SceneLoader::load_scene(GameScene scene, int menu_state) {
  if (_busy) return;
  _busy = true;
  GameSettings* settings = GameSettings::instance();
  if (settings) {
    settings->game_scene = scene;
    if (menu_state >= 0) settings->menu_state = static_cast<MenuState>(menu_state);
  }
  _stop_pointer = true;
  _choose_packed_animals(scene);
  _plan_images(scene);
  // Decoded and parsed on worker threads while the screen darkens, so the build finds them ready.
  engine::TextureCache::prefetch(_ahead);
  RigFiles::read_ahead(RigFiles::files_of(animals_of(scene), CharacterRig::PLAYER_DIR));
  start(_change(scene));
}

engine::Task SceneLoader::_change(GameScene scene) {
  _fade_to(1.0);
  co_await engine::wait(FADE_SECONDS, engine::DelayMode::ALWAYS);
  tree()->set_paused(false);
  if (AudioManager* audio = AudioManager::instance())
    for (const char* s : SOUNDS_STOPPED_AT_SWITCH) audio->stop_sound(s);
  _switch_to(scene);
  _busy = false;
  _fade_in();
  // The textures that the new scene took or will take (its animals come in later) stay; the
  // others go, a frame later, so that freeing them is not part of the frame of the build.
  co_await engine::next_frame();
  if (!_busy) engine::TextureCache::trim(_keep);  // a change begun since trims after its build
}

void SceneLoader::open_first_scene(GameScene scene) {
  _choose_packed_animals(scene);
  _switch_to(scene);
}

void SceneLoader::_choose_packed_animals(GameScene scene) {
  // A match's figures' atlas holds its own animals' parts alone (a third or so of them all).
  // The cache forgets an atlas of another choice now, so that its files are decoded again
  // during the fade; the scene that draws from it holds it until it goes.
  Assets* assets = Assets::instance();
  if (!assets) return;
  std::vector<std::string> animals = packed_animals_of(scene);
  _halve_parts(*assets, scene, animals);
  if (animals == assets->packed_animals()) return;
  engine::TextureCache::drop(assets->packed_files());
  assets->set_packed_animals(std::move(animals));
}

void SceneLoader::_switch_to(GameScene scene) {
  if (engine::Node* old = _current.get()) {
    // The old scene goes first, so the new one starts with the stage to itself.
    if (engine::Node* p = old->parent()) p->remove_child(old).reset();
  }
  const SceneEntry* e = entry(scene);
  // The images a scene asked for in its whole run are what the next change to it decodes ahead.
  _remember_images();
  _recorded_variant = _variant(scene);
  engine::TextureCache::start_recording();
  std::unique_ptr<engine::Node> root;
  if (e) {
    auto it = factories().find(read_scene_file(e->file));
    if (it != factories().end()) root = it->second();
  }
  if (!root) root = std::make_unique<engine::Node>(e ? e->trace_name : "Scene");
  engine::Trace::event("scene", {{"name", e ? e->trace_name : "none"}});
  _current = tree()->root()->add_child(std::move(root));
  _recorded_built = engine::TextureCache::recorded().size();
  // The scene that always comes next is made ready while this one runs (the menu's images are
  // decoded during the intro), so that it is built quickly whenever this one ends or is skipped.
  if (GameScene next = follower(scene); next != GameScene::NONE) start(_prepare_follower(next));
}

}  // namespace game
