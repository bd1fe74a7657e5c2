// Effects: the game's fire-and-forget visual effects (the hit bursts, the winner's fireworks and
// the camera shake) and the three particle textures they share for the whole run.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/particle_emitter.h"

namespace engine {
class Node;
class SceneTree;
class Texture;
}  // namespace engine

namespace game {

/// Bursts, fireworks and camera shakes; never instantiated.
class Effects {
 public:
  Effects() = delete;

  /// One emitter of a burst, in data units and seconds at simulation speed 1.
  struct Layer {
    std::shared_ptr<engine::Texture> tex;        // the particle texture
    int amount = 1;                              // particles in the batch
    double sim = 1.0;                            // simulation speed
    std::array<double, 2> life{1.0, 1.0};        // lifetime range, seconds
    std::array<double, 2> speed{0.0, 0.0};       // initial speed range, units per second
    std::array<double, 2> size{1.0, 1.0};        // drawn width range, units
    engine::Color color;                         // the layer's colour, alpha included
    std::optional<double> radius;                // emission circle, units
    bool spin = false;                           // random start angle
    bool align = false;                          // align to velocity
    std::optional<double> stop;                  // stopping distance as a share of the flight
    std::optional<double> delay;                 // wait before the batch, seconds
    std::vector<engine::CurvePoint> grow;        // the scale curve
    std::vector<std::pair<double, double>> alpha;  // (age fraction, alpha) of the colour ramp
    double darken = 1.0;                         // brightness reached at the end of the life
  };

  /// Draw order of bursts and fireworks, relative to their parent.
  static constexpr int BURST_Z = 700;
  static constexpr int FIREWORK_Z = 50;

  /// Adds a burst to `parent` at `pos` (the parent's pixels): the small puff, or the big
  /// multicoloured burst of a hit player. `size` scales speeds, distances and sizes, not times.
  static void burst(engine::Node* parent, engine::Vec2 pos, engine::Color color, double size = 1.0,
                    bool big = false);
  /// After `delay` seconds (stopping while paused), adds one firework to `parent` at `pos`.
  static void firework(engine::Node* parent, engine::Vec2 pos, engine::Color color, double delay,
                       double size = 1.0);
  /// Shakes the current camera of the view (the tree that shows it) for `duration` seconds by up
  /// to `magnitude` pixels each way; the offset is exactly zero afterwards.
  static void shake_camera(engine::SceneTree* viewport, double duration, double magnitude);

  /// The layer of the small burst.
  static std::vector<Layer> small_burst_layers(engine::Color color);
  /// The eleven layers of the big burst, in drawing order.
  static std::vector<Layer> big_burst_layers(engine::Color color);
  /// The emitter settings that a layer gives at size factor k (the particle maths of a burst).
  static engine::ParticleSettings layer_settings(const Layer& layer, double k);
  /// A shared particle texture by key: "puff", "line" or "star" (made on first use).
  static std::shared_ptr<engine::Texture> texture(const std::string& key);

 private:
  static void _layer(engine::Node* parent, engine::Vec2 pos, double k, const Layer& layer);
  static engine::Image _puff_image();
  static engine::Image _line_image();
};

}  // namespace game
