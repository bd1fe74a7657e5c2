// ThrowDemo: a scripted match scene (--demo=throw, or --demo=throw:island for the palms): three
// animals on the roofs of a skyline; the leftmost throws at the middle one (on the island at a
// palm, which drops a coconut), the rightmost throws at the leftmost, and the last one standing
// gets its fireworks. It stands in for the match flow, so the throws pass the turn through the
// group "game_controller" just as in a match.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/task.h"
#include "game/game_settings.h"
#include "game/player.h"

namespace engine {
class App;
class Node2D;
class PhysicsBody2D;
class PhysicsWorld;
}  // namespace engine

namespace game {

class LevelBuilder;

/// The throw demo scene and its stand-in match flow.
class ThrowDemo : public engine::Node, public MatchFlow {
 public:
  /// What the demo shows, read from the --demo value.
  struct Settings {
    GameLevel level = GameLevel::CITY_DAY;
    bool at_palm = false;  // the first throw goes at a palm
  };
  /// An aim that hits a point along a free arc.
  struct Aim {
    double angle = 0.0;  // degrees, 0 up, positive to the right
    double power = 0.0;  // 0 to 999
    bool found = false;
  };

  /// Whether a --demo value asks for this demo ("throw" or "throw:...").
  static bool wants(const std::string& demo);
  /// Reads "throw:island"-style values; unknown words are warned about and skipped.
  static Settings parse(const std::string& demo);
  /// Makes the services that are missing (settings in a scratch file) and adds the scene.
  static void open(engine::App& app);
  /// The angle and charge that send a throwable of `mass` and `radius` px from `from` to `to`
  /// along an arc that no building blocks (`ignore` may be in the way: it is the target).
  static Aim aim(const engine::PhysicsWorld* world, engine::Vec2 from, engine::Vec2 to, double mass,
                 double radius, const engine::PhysicsBody2D* ignore = nullptr);

  /// A throw has had its first hit: the next animal throws, or the winner is celebrated.
  void next_player() override;
  /// A hit animal leaves the order.
  void remove_player(Player* player) override;

 private:
  explicit ThrowDemo(const Settings& settings) : Node("ThrowDemo"), _settings(settings) {}
  void _build(engine::Vec2 viewport);
  void _add_boundaries();
  engine::Task _first_turn();
  engine::Task _turn(engine::Handle<Player> thrower, engine::Vec2 target,
                     engine::Handle<engine::PhysicsBody2D> ignore);
  void _celebrate(Player* winner);
  std::vector<Player*> _standing() const;
  engine::PhysicsBody2D* _palm_near(engine::Vec2 x) const;

  Settings _settings;
  engine::Node2D* _world = nullptr;
  LevelBuilder* _level = nullptr;
  double _view_width = 0.0;
  std::vector<engine::Handle<Player>> _players;
  int _turns = 0;
};

}  // namespace game
