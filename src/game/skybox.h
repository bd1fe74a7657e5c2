// Skybox: the backdrop behind every scene, built once from a level's skybox prefab: the sky and
// scenery images (background rasters dithered), five drifting clouds, twinkling stars, sliding
// sea waves, and the sun, or the moon with its satellites. Afterwards it only animates.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node_2d.h"
#include "game/assets.h"
#include "game/game_settings.h"

namespace engine {
class Material;
class Sprite;
}  // namespace engine

namespace game {

class Moon;
class Sun;

/// The backdrop of one scene; it joins the group "skybox".
class Skybox : public engine::Node2D {
 public:
  /// Which scene the skybox is made for; it decides which prefab objects are left out.
  enum class Mode { INTRO, MENU, GAME };

  /// A cloud: its image in the folder "skybox", scale factor, height (units) and speed (units/s).
  struct CloudDef {
    const char* image;
    double scale;
    double height;
    double speed;
  };
  /// A satellite's loop: from and to (units, y up) and seconds per pass.
  struct SatellitePath {
    engine::Vec2 from;
    engine::Vec2 to;
    double duration;
  };

  /// How far the cloud strip reaches beyond each edge of the view, in pixels.
  static constexpr double CLOUD_MARGIN = 300.0;
  /// Seconds each wave is shown before the other takes over.
  static constexpr double WAVE_TIME = 5.0;
  /// Where a wave starts (units) and how far it slides left while shown (units).
  static constexpr double WAVE_X = -15.36;
  static constexpr double WAVE_SHIFT = 30.72;
  /// The skybox's absolute draw order; its children are relative to it.
  static constexpr int SKYBOX_Z = -1000;
  /// Draw orders relative to the skybox.
  static constexpr int CLOUD_Z = 5;
  /// The waves' absolute draw order: in front of the players.
  static constexpr int WAVE_Z = 900;
  /// The five clouds.
  static constexpr std::array<CloudDef, 5> CLOUDS{{{"Cloud2", 1.5, 6.5, 0.26},
                                                   {"Cloud2", 1.25, 5.0, 0.21},
                                                   {"Cloud1", 1.5, 6.0, 0.2},
                                                   {"Cloud1", 1.0, 5.5, 0.36},
                                                   {"Cloud1", 1.25, 6.3, 0.33}}};
  /// The two satellites of the night sky in the game.
  static constexpr std::array<SatellitePath, 2> SATELLITES{{{{14.0, 14.0}, {-14.0, 14.0}, 25.0},
                                                            {{-14.0, 11.0}, {14.0, 11.0}, 20.0}}};
  /// The night clouds' tint.
  static constexpr engine::Color NIGHT_CLOUD_TINT{0.55, 0.6, 0.8, 0.8};

  /// Builds the complete skybox of `level` for a view centred on x = 0 and `view_width_px`
  /// wide; the caller adds it to its scene at the origin.
  static std::unique_ptr<Skybox> create(GameLevel level, double view_width_px, Mode mode = Mode::GAME);
  /// The one dither material that every background image of every skybox shares.
  static const std::shared_ptr<engine::Material>& dither();

  /// Wakes the moon (no effect without a moon or while it is awake).
  void awake_moon();

  /// The width of the view the skybox was laid out for, in pixels.
  double view_width() const { return _view_width; }
  /// The skybox's clock: seconds of frames in which it ran.
  double clock() const { return _t; }
  /// The sun, or null on the night sky.
  Sun* sun() const { return _sun; }
  /// The moon, or null on the day and island skies.
  Moon* moon() const { return _moon; }
  /// The clouds, the waves and the stars.
  const std::vector<engine::Sprite*>& clouds() const { return _clouds; }
  const std::vector<engine::Sprite*>& waves() const { return _waves; }
  const std::vector<engine::Sprite*>& stars() const { return _stars; }

  void _process(double dt) override;

 private:
  explicit Skybox(double view_width);
  void _build(GameLevel level, Mode mode);
  void _build_backdrop(const std::string& prefab_name, Mode mode);
  void _add_backdrop_sprite(const Json& prefab, const std::string& prefab_name, const Json& obj);
  void _build_clouds(GameLevel level);
  void _build_sun(bool cool);
  void _build_moon();
  void _build_moon_hit_area();
  void _build_satellites();
  void _animate_stars();
  void _animate_clouds(double dt);
  void _animate_waves();

  static std::string _folder_for(const std::string& asset);
  static const Json* _find(const Json& prefab, const std::string& name);
  static const Json* _parent_of(const Json& prefab, const std::string& prefab_name, const Json& obj);
  static engine::Vec2 _world_pos(const Json& prefab, const std::string& prefab_name, const Json& obj);
  static engine::Vec2 _world_scale(const Json& prefab, const std::string& prefab_name, const Json& obj);

  double _view_width;
  double _t = 0.0;
  std::vector<engine::Sprite*> _clouds;
  std::vector<engine::Sprite*> _waves;
  std::vector<engine::Sprite*> _stars;
  Sun* _sun = nullptr;
  Moon* _moon = nullptr;
};

}  // namespace game
