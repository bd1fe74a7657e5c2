// AnimationPlayer: keyframe clips that move nodes. A clip holds position and rotation tracks on
// nodes found by path from the player's parent, and an event track whose keys the player
// reports as it passes them. Values change linearly between keys; a repeating clip wraps from
// its last key back to its first.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace engine {

class Node2D;

/// A moment of a position track: seconds and a point in the parent's pixels.
struct PositionKey {
  double time = 0.0;
  Vec2 value;
};

/// A moment of a rotation track: seconds and radians (clockwise on screen).
struct RotationKey {
  double time = 0.0;
  double value = 0.0;
};

/// A moment of the event track: seconds and the name the player reports.
struct EventKey {
  double time = 0.0;
  std::string name;
};

/// One keyframe clip. Keys may be given in any order; the player sorts them by time.
struct Animation {
  /// Keys that set the position of one node.
  struct PositionTrack {
    std::string path;  // from the player's parent: "Body/Head"; "" is the parent itself
    std::vector<PositionKey> keys;
  };
  /// Keys that set the rotation of one node, interpolated as plain numbers.
  struct RotationTrack {
    std::string path;
    std::vector<RotationKey> keys;
  };

  double length = 0.0;  // seconds
  bool loop = false;    // true: repeats; false: plays once and holds its last pose
  std::vector<PositionTrack> position_tracks;
  std::vector<RotationTrack> rotation_tracks;
  std::vector<EventKey> events;

  /// The value of a position track at a time of the clip (no keys: the origin).
  Vec2 sample(const PositionTrack& track, double time) const;
  /// The value of a rotation track at a time of the clip (no keys: 0).
  double sample(const RotationTrack& track, double time) const;
};

/// Plays one clip at a time on the nodes under its parent, advancing on the frame clock.
class AnimationPlayer : public Node {
 public:
  explicit AnimationPlayer(std::string name = "AnimationPlayer") : Node(std::move(name)) {}

  /// Adds a clip under a name (replacing one of the same name); its keys are sorted by time.
  void add_animation(const std::string& name, Animation clip);
  /// Whether a clip of that name exists.
  bool has_animation(const std::string& name) const { return _clips.count(name) != 0; }
  /// The clip of that name, or null.
  const Animation* animation(const std::string& name) const;

  /// Plays a clip from its start and shows its first pose at once; an unknown name logs a
  /// warning and changes nothing.
  void play(const std::string& name);
  /// Stops playing; every node keeps the pose it has.
  void stop();
  /// Whether a clip is playing.
  bool is_playing() const { return _playing; }
  /// The name of the clip that is playing ("" when none is).
  const std::string& current_animation() const;
  /// Seconds into the current clip.
  double position() const { return _position; }

  /// Moves the current clip on by dt seconds: sets the poses, reports the events passed, and
  /// ends a clip that plays once at its length.
  void advance(double dt);

  /// Emitted with an event key's name when the playing clip passes it.
  Signal<const std::string&> animation_event;
  /// Emitted with the clip's name when a clip that plays once reaches its end.
  Signal<const std::string&> animation_finished;

  void _process(double dt) override { advance(dt); }

 private:
  void _resolve_targets();
  void _apply(double time);
  bool _report_events(double from, double to, bool include_end);

  std::map<std::string, Animation> _clips;
  const Animation* _current = nullptr;
  std::string _current_name;
  std::vector<Handle<Node2D>> _position_targets;  // one per track of the current clip
  std::vector<Handle<Node2D>> _rotation_targets;
  double _position = 0.0;
  bool _playing = false;
  unsigned _generation = 0;  // counts play() and stop(), so event handlers may switch clips
};

}  // namespace engine
