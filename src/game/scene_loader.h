// SceneLoader: every change of scene goes through a fade to black on screen layer 100; the first
// scene fades in from black at start. The next scene's images are decoded ahead during the fade
// (the menu's already while the intro runs), and the textures that no scene holds any more are
// let go once the new one is built.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/node.h"
#include "engine/core/task.h"
#include "game/game_settings.h"

namespace engine {
class ColorRect;
class ScreenLayer;
class Tween;
}  // namespace engine

namespace game {

class Assets;

/// The scene-change service.
class SceneLoader : public engine::Node {
 public:
  /// Makes a scene's root controller.
  using Factory = std::function<std::unique_ptr<engine::Node>()>;

  static constexpr double FADE_SECONDS = 0.5;
  static constexpr int FADE_LAYER = 100;

  SceneLoader();
  ~SceneLoader() override;

  /// The running service (null before it is created).
  static SceneLoader* instance();

  /// The scene file of a scene ("scenes/intro", "scenes/menu", "scenes/game"), or "".
  static std::string scene_file(GameScene scene);
  /// Makes `name` (as a scene file names it) build a scene's root.
  static void register_controller(const std::string& name, Factory factory);
  /// The controller name that a scene file gives ("" when the file is missing or names none).
  static std::string read_scene_file(const std::string& path);
  /// The images that a scene is expected to load while it runs, worked out from the content
  /// (the settings' level and animals for a match): what is decoded ahead of a first visit.
  static std::vector<std::string> expected_images(GameScene scene);
  /// The images of the settings' level's buildings (a match picks some of them for each layout).
  static std::vector<std::string> level_buildings();
  /// The images to decode ahead of a change to `scene`: those that its last run with the same
  /// settings asked for, or else `expected_images`.
  std::vector<std::string> images_ahead(GameScene scene) const;

  /// The scene that always comes after `scene` (the menu after the intro), or NONE.
  static GameScene follower(GameScene scene);
  /// The animals whose figures `scene` builds (every one in the menu, the settings' in a match).
  static std::vector<std::string> animals_of(GameScene scene);
  /// The animals whose parts the figures' atlas holds in a scene, as `Assets::animal_choice`
  /// gives them (empty: every animal).
  static std::vector<std::string> packed_animals_of(GameScene scene);
  /// Starts the slow part of building `scene` on worker threads: its images are decoded and
  /// its figures' rig files parsed, so that its build finds them ready (nothing on the web).
  void prepare_ahead(GameScene scene);
  /// Starts decoding the parts of the figures' atlas that `scene` would make anew (its animals
  /// are not those of the atlas loaded now), on worker threads; nothing when they are.
  void prepare_atlas(GameScene scene);

  /// Starts a change to `scene`; `menu_state` >= 0 names the menu page. Ignored while busy.
  void load_scene(GameScene scene, int menu_state = -1);
  /// Shows `scene` at once, without a fade (the first scene at start).
  void open_first_scene(GameScene scene);
  /// Whether a change is under way.
  bool busy() const { return _busy; }
  /// The root of the scene that runs now (null before the first).
  engine::Node* current_scene() const { return _current.get(); }
  /// The fade's opacity, 0..1.
  double fade_opacity() const;
  /// Whether the fade stops pointer input now.
  bool stops_pointer() const { return _stop_pointer; }

  void _enter_tree() override;
  void _process(double dt) override;

 private:
  engine::Task _change(GameScene scene);
  engine::Task _prepare_follower(GameScene scene);
  // Which figures' parts load halved once more: a match's animals' (see prepare_atlas).
  static void _halve_parts(const Assets& assets, GameScene scene, const std::vector<std::string>& animals);
  void _choose_packed_animals(GameScene scene);  // the animals of the figures' atlas
  void _switch_to(GameScene scene);
  void _fade_in();
  void _fade_to(double opacity);
  static std::string _variant(GameScene scene);

  engine::ScreenLayer* _layer = nullptr;
  engine::ColorRect* _fade = nullptr;
  engine::Handle<engine::Node> _current;
  engine::Handle<engine::Tween> _tween;
  bool _busy = false;
  bool _stop_pointer = false;
  bool _handler_added = false;
  // The images a scene asked for in its last run, in order; the first `built` of them while it
  // was built.
  struct SceneImages {
    std::vector<std::string> paths;
    size_t built = 0;
  };
  void _remember_images();
  void _plan_images(GameScene scene);

  std::map<std::string, SceneImages> _used_by;  // by scene and the settings that shape it
  std::string _recorded_variant;                // the scene whose images are being recorded
  size_t _recorded_built = 0;
  std::vector<std::string> _ahead;  // the images of the scene being changed to
  std::vector<std::string> _keep;   // those of them that it takes only after its build
};

}  // namespace game
