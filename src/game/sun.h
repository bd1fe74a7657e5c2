// Sun: the face in the day and island skies: turning rays, a gently squashing disk, a bobbing
// face, and the surprised look (O-shaped mouth, popping eyes) while throws pass through its hit
// area. The island's cool sun wears sunglasses instead of eyes.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/node_2d.h"

namespace engine {
class PhysicsBody2D;
class Sprite;
}  // namespace engine

namespace game {

/// The sun object of a skybox; the skybox drives it from its frame update.
class Sun : public engine::Node2D {
 public:
  /// One part of the sun: its object name in the prefab data, its image, its width (scaled by
  /// ROOT_SCALE to give the drawn width in pixels).
  struct Part {
    std::string_view object;
    std::string_view image;
    double width;
  };

  /// Where the parts are placed (units, y up) and how much they are scaled.
  static constexpr engine::Vec2 ROOT_POS{0.0, 3.0};
  static constexpr double ROOT_SCALE = 0.25;
  /// The parts by object name; other objects of the prefab are ignored.
  static constexpr std::array<Part, 6> SUN_PARTS{{{"Strahlen", "Rays", 1024.0},
                                                  {"Sonne", "Disk", 649.0},
                                                  {"Augen", "Eyes", 304.0},
                                                  {"Sunglasses", "Sunglasses", 304.0},
                                                  {"Mund", "Mouth", 311.0},
                                                  {"Mund O", "MouthO", 137.0}}};
  /// The parts that bob with the face.
  static constexpr std::array<std::string_view, 4> SUN_FACE{"Augen", "Sunglasses", "Mund", "Mund O"};
  /// How long the surprised face lasts, in seconds.
  static constexpr double SUN_O_FACE_TIME = 2.0;
  /// How long the eyes take to pop out and to shrink back, in seconds.
  static constexpr double EYE_POP_TIME = 0.1667;
  /// The image folder of the parts.
  static constexpr const char* IMAGE_FOLDER = "skybox/sun";

  /// Builds the sun from the prefab "Sun", with sunglasses and no eyes when `cool`.
  static std::unique_ptr<Sun> create(bool cool);

  /// A throw reached the sun: the surprised face starts unless it shows already.
  void hit();
  /// One frame: the surprise timer, then the rays, the bob, the squash and the eyes; `t` is the
  /// skybox's clock after it advanced by `dt`.
  void animate(double t, double dt);

  /// The surprise timer in seconds; -1 while the face is normal.
  double o_face_time() const { return _o_face; }
  /// The number of bodies inside the hit area.
  int hits() const { return _hits; }
  /// The part sprite of an object name, or null when the sun has no such part.
  engine::Sprite* part(std::string_view object) const;

 private:
  Sun();
  void _add_parts(bool cool);
  void _add_hit_area();
  void _show_face(bool surprised);
  void _on_hit_area_body_entered(engine::PhysicsBody2D* body);
  void _on_hit_area_body_exited(engine::PhysicsBody2D* body);

  std::array<engine::Sprite*, SUN_PARTS.size()> _parts{};  // indexed like SUN_PARTS
  int _hits = 0;
  double _o_face = -1.0;
};

}  // namespace game
