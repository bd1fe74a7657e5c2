// RigDemo: the gallery of animal figures (--demo=gallery). All fourteen animals in four rows,
// idle, mid-walk, at the moment of the throw's release (with the ball at the hand) and dead,
// once at match size in the world on a sky, and once at card size on their card colours on a
// screen layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/task.h"

namespace engine {
class App;
class Node2D;
}  // namespace engine

namespace game {

class CharacterRig;

/// The figures' demo scene.
class RigDemo : public engine::Node {
 public:
  /// Whether a --demo value asks for this demo.
  static bool wants(const std::string& demo);
  /// Makes the content service unless it exists, and adds the demo scene.
  static void open(engine::App& app);

 private:
  /// What a row of figures shows.
  enum class Pose { IDLE, WALK, THROW, DEAD };

  RigDemo() : Node("RigDemo") {}
  void _build(engine::Vec2 viewport);
  void _build_match_block(engine::Vec2 viewport);
  void _build_card_block(engine::Vec2 viewport);
  CharacterRig* _add_figure(engine::Node2D* parent, const std::string& type, engine::Vec2 at,
                            double scale, Pose pose);
  void _freeze_at_release(CharacterRig* rig, double scale);
  engine::Task _set_off();

  std::vector<engine::Handle<CharacterRig>> _throwers;  // the rows that start moving later
  std::vector<engine::Handle<CharacterRig>> _walkers;
};

}  // namespace game
