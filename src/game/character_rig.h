// CharacterRig: the drawn, animated figure of one animal. It builds itself from the animal's
// rig and clip files (or stands the animal's single image on its collision circle), plays its
// idle, walk, throw and death motions, blinks, swings its tail, and tells its owner when the
// throwable leaves the hand and when the animal has died.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/node_2d.h"
#include "engine/core/signal.h"
#include "game/assets.h"

namespace engine {
class AnimationPlayer;
struct Animation;
class Sprite;
class Tween;
}  // namespace engine

namespace game {

/// The figure of one animal: a tree of part images that its owner places and scales.
class CharacterRig : public engine::Node2D {
 public:
  /// What the figure is doing.
  enum class State { IDLE, WALK, THROW, DEAD };
  /// What the eyes show.
  enum class Eyes { OPEN, CLOSED, DEAD };

  /// An animal whose tail swings while idle: period in seconds, amplitude in degrees.
  struct TailSwing {
    std::string_view type;
    double period;
    double amplitude;
  };

  /// Folder of the animals' rig and clip files: PLAYER_DIR + type + "/rig.json".
  static constexpr const char* PLAYER_DIR = "assets/images/player/";
  /// Enlargement of every part image beyond its nominal size.
  static constexpr double PART_SCALE = 4.0;
  /// Enlargement of the single image.
  static constexpr double PLACEHOLDER_SCALE = 3.3;
  /// The animals whose tail swings while idle.
  static constexpr std::array<TailSwing, 3> TAIL_SWING{
      {{"Cat", 3.1, 10.0}, {"Tiger", 3.7, 9.0}, {"Dino", 2.7, 5.0}}};
  /// The animals whose tail repeats the head's position keys.
  static constexpr std::array<std::string_view, 1> TAIL_ON_HEAD{"Dog"};

  /// Builds the figure "Rig" of an animal type; `player_dir` replaces PLAYER_DIR (tests).
  static std::unique_ptr<CharacterRig> create(const std::string& player_type,
                                              const std::string& player_dir = PLAYER_DIR);

  /// Stands idle (not when dead).
  void idle();
  /// Walks on the spot (not when dead or throwing); a repeated call does not restart the walk.
  void walk();
  /// Starts the throw motion from its beginning (not when dead); emits throw_released at the
  /// release and goes idle at its end. (Named with an underscore: `throw` is a C++ keyword.)
  void throw_();
  /// Dies, the first time only: dead eyes and the death motion, which emits died.
  void dead();
  /// Shows an eye state.
  void set_eyes(Eyes eyes);
  /// World position of the first of the parts "Hold", "HandRight", "Hand", or none.
  std::optional<engine::Vec2> hand_global_position() const;

  /// The current state.
  State state() const { return _state; }
  /// The animal type.
  const std::string& type_name() const { return _type_name; }
  /// Part name to part, in build order ("Body" alone, the image itself, for a single image).
  const std::vector<std::pair<std::string, engine::Node2D*>>& parts() const { return _parts; }
  /// The part of exactly this name, or null.
  engine::Node2D* part(std::string_view name) const;
  /// Whether the figure was built from a rig file.
  bool is_part_rig() const { return _is_part_rig; }

  /// The throw motion has reached the moment the throwable leaves the hand.
  engine::Signal<> throw_released;
  /// The death motion has reached the moment of death.
  engine::Signal<> died;

  void _process(double dt) override;

 private:
  CharacterRig() : Node2D("Rig") {}

  void _build(const Json& prefab_root, const std::string& player_dir);
  bool _build_parts(const std::string& path);
  void _build_part(const std::string& path, size_t index, const Json& record);
  std::unique_ptr<engine::Sprite> _part_image(const std::string& path, const std::string& where,
                                              const Json& record) const;
  void _hang_part(const std::string& path, const std::string& where, const Json& record,
                  std::unique_ptr<engine::Node2D> node);
  void _build_single_image(const Json& prefab_root);
  void _build_clips(const std::string& path);
  bool _build_clip(const std::string& path, const std::string& name, const Json& record);
  void _add_tracks(const std::string& path, const std::string& clip, const Json& tracks,
                   engine::Animation& out) const;
  void _check_clips(const std::string& path);
  bool _has_clip(const char* clip) const;
  void _play_clip(const char* clip);
  void _start_procedural_throw();
  void _blink(double dt);
  void _swing_tail(double dt);
  void _move_procedurally(double dt);
  engine::Node2D* _part_any_case(std::string_view name) const;
  void _on_anim_event(const std::string& name);
  void _on_anim_finished(const std::string& name);

  std::string _type_name;
  State _state = State::IDLE;
  std::vector<std::pair<std::string, engine::Node2D*>> _parts;
  std::map<std::string, std::string, std::less<>> _paths;
  std::map<std::string, engine::Vec2, std::less<>> _rest;  // "pos" of each part in the rig file
  bool _is_part_rig = false;
  double _t = 0.0;
  engine::Vec2 _body_rest;
  engine::Node2D* _body = nullptr;
  engine::AnimationPlayer* _anim = nullptr;
  std::map<Eyes, ImageRef> _eye_textures;
  double _blink_timer = 0.0;
  double _blink_left = 0.0;
  int _blinks_queued = 0;
  double _tail_phase = 0.0;
  engine::Handle<engine::Tween> _throw_tween;
  bool _death_told = false;  // died has been emitted
};

}  // namespace game
