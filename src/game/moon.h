// Moon: the face in the night sky. Asleep it sways and breathes; woken by a throw it opens its
// eyes and mouth and bobs for a few seconds, then falls asleep again.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/node_2d.h"

namespace engine {
class Area2D;
class Sprite;
}  // namespace engine

namespace game {

/// The moon object of the night skybox; the skybox drives it from its frame update.
class Moon : public engine::Node2D {
 public:
  /// When a part is shown.
  enum class Shown { ALWAYS, AWAKE, ASLEEP };
  /// One part: its name, its image, its width and offset (units, y up) in the moon's own
  /// coordinates, which MOON_SCALE shrinks on screen.
  struct Part {
    std::string_view name;
    std::string_view image;
    double width;
    engine::Vec2 offset;
    Shown shown;
  };

  /// Where the moon stands (units, y up) and its scale.
  static constexpr engine::Vec2 MOON_POS{0.0, 3.5};
  static constexpr double MOON_SCALE = 0.15;
  /// How long the moon stays awake, in seconds.
  static constexpr double MOON_AWAKE_TIME = 6.0;
  /// The parts, back to front.
  static constexpr std::array<Part, 5> MOON_PARTS{{
      {"Moon", "Body", 1024.0, {0.0, 5.12}, Shown::ALWAYS},
      {"MouthOpen", "MouthOpen", 216.0, {0.0, 2.71}, Shown::AWAKE},
      {"MouthSleep", "MouthSleep", 304.0, {0.0, 2.71}, Shown::ASLEEP},
      {"EyesOpen", "EyesOpen", 485.0, {-0.005, 6.5}, Shown::AWAKE},
      {"EyesSleep", "EyesSleep", 484.0, {0.0, 6.5}, Shown::ASLEEP},
  }};
  /// The image folder of the parts.
  static constexpr const char* IMAGE_FOLDER = "skybox/moon";

  /// Builds the sleeping moon.
  static std::unique_ptr<Moon> create();
  /// The sensor "MoonHitArea" over the moon's body, to be placed beside the moon (so that it
  /// stays put while the moon bobs and sways); it sees thrown objects.
  static std::unique_ptr<engine::Area2D> create_hit_area();

  /// Wakes the moon for MOON_AWAKE_TIME; no effect while it is awake.
  void awake();
  /// Whether the moon is awake.
  bool is_awake() const { return _awake >= 0.0; }
  /// The awake timer in seconds; -1 while the moon sleeps.
  double awake_time() const { return _awake; }
  /// One frame; `t` is the skybox's clock after it advanced by `dt`.
  void animate(double t, double dt);
  /// The sleeping moon's vertical scale at `t` seconds into its 4 s breath.
  static double breath(double t);

 private:
  Moon();
  void _show_face(bool awake);

  std::array<engine::Sprite*, MOON_PARTS.size()> _parts{};  // indexed like MOON_PARTS
  double _awake = -1.0;
};

}  // namespace game
