// GameController: the root of the game scene. It sets a match up, brings the animals in, runs
// the turn cycle, takes hit animals out, declares the winner with fireworks, and handles pause,
// resume, restart and the way back to the menu.
#pragma once

#include <array>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/task.h"
#include "game/player.h"
#include "game/player_controls.h"

namespace engine {
class Camera2D;
class Node2D;
class StaticBody2D;
}  // namespace engine

namespace game {

class MatchDisplay;

/// The match: the scene root that everything of a match hangs from.
class GameController : public engine::Node, public MatchFlow, public ControlsHost {
 public:
  /// The colours of the fireworks.
  static constexpr std::array<engine::Color, 6> FIREWORK_COLORS{{{1, 0.3, 0.3},
                                                                 {1, 0.85, 0.2},
                                                                 {0.3, 0.9, 0.4},
                                                                 {0.3, 0.6, 1},
                                                                 {0.9, 0.4, 1},
                                                                 {1, 0.6, 0.2}}};
  /// Animals of a match entered without player selection.
  static constexpr std::array<const char*, 5> DEFAULT_PLAYERS{"Hippo", "Tiger", "Zebra", "Moose",
                                                              "IceBear"};
  static constexpr double TURN_CLOSED_SECONDS = 2.0;
  static constexpr double CARD_TO_AIM_SECONDS = 1.0;
  static constexpr double END_MENU_SECONDS = 4.0;
  static constexpr double AUTOPLAY_RESTART_SECONDS = 3.0;
  static constexpr double VOLLEY_SECONDS = 8.0;
  static constexpr int VOLLEY_SIZE = 30;

  GameController();
  ~GameController() override;

  /// Closes the current turn and opens the next one (nothing once the match is over).
  void next_player() override;
  /// Takes a hit animal out of the turn order.
  void remove_player(Player* player) override;
  /// The animal whose turn it is (null when none).
  Player* get_active_player() override;
  /// Makes the active animal throw with the controls' power (ignored while no turn is open).
  void fire(double angle) override;
  /// The match's size factor.
  double scaling_factor() const override { return _scaling_factor; }

  /// Pauses the match (refused with fewer than two animals or after the win).
  void pause_game();
  /// Resumes a paused match.
  void resume_game();
  /// Starts the match again with the same animals and level.
  void restart_game();
  /// Leaves for the menu, which opens on the page shown last.
  void quit_game();

  /// The animals still in the match, in turn order.
  std::vector<Player*> active_players() const;
  /// Position of the animal whose turn it is (-1 before the first turn).
  int turn_index() const { return _turn_index; }
  /// Whether the current turn accepts a throw.
  bool is_turn_open() const { return _turn_open; }
  /// Whether the match has ended.
  bool is_match_over() const { return _match_over; }
  /// The world, the controls and the display.
  engine::Node2D* world() const { return _world; }
  PlayerControls* controls() const { return _controls; }
  MatchDisplay* display() const { return _display; }
  /// The arena boundaries for a view `view_width` pixels wide: body position, rectangle size
  /// and rectangle centre of the left, right and floor boundary.
  struct Boundary {
    engine::Vec2 position, size, centre;
  };
  static std::array<Boundary, 3> boundaries(double view_width);

  void _ready() override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  void _set_up();
  void _add_boundaries(double view_width);
  engine::Task _arrival(std::vector<engine::Vec2> spawns);
  engine::Task _turn_change();
  engine::Task _open_aiming(engine::Handle<Player> player);
  engine::Task _end_of_match();
  engine::Task _no_winner();
  void _fire_volley();
  void _prune();

  engine::Camera2D* _camera = nullptr;
  engine::Node2D* _world = nullptr;
  PlayerControls* _controls = nullptr;
  MatchDisplay* _display = nullptr;
  std::vector<engine::Handle<Player>> _active;
  int _turn_index = -1;
  bool _turn_open = false;
  bool _match_over = false;
  bool _all_arrived = false;
  bool _thrown = false;
  double _scaling_factor = 1.0;
  engine::Handle<Player> _turn_player;
};

}  // namespace game
