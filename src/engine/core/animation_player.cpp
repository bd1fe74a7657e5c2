// AnimationPlayer: sampling keyframe tracks, playing clips and reporting their events.
#include "engine/core/animation_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node_2d.h"

namespace engine {

namespace {
// Summed frame steps fall a hair short of round numbers; an end this close counts as reached.
constexpr double END_EPSILON = 1e-9;
// A frame longer than this many cycles of a repeating clip reports the events of these only.
constexpr int MAX_CYCLES_PER_STEP = 16;

// The value between key a (at time ta) and key b (at tb) at time t, linear in time.
template <class V>
V between(const V& a, double ta, const V& b, double tb, double t) {
  if (tb - ta <= 0.0) return b;
  return lerp(a, b, std::clamp((t - ta) / (tb - ta), 0.0, 1.0));
}

template <class Key>
auto sample_keys(const std::vector<Key>& keys, double t, double length, bool loop)
    -> decltype(Key{}.value) {
  if (keys.empty()) return {};
  const Key& first = keys.front();
  const Key& last = keys.back();
  if (t >= first.time && t < last.time) {
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](double v, const Key& k) { return v < k.time; });
    const Key& a = *(next - 1);
    return between(a.value, a.time, next->value, next->time, t);
  }
  if (!loop || keys.size() == 1) return t < first.time ? first.value : last.value;
  // Repeating: after the last key the value heads for the first key of the next cycle, and
  // before the first key it is still on its way there from the last key of the cycle before.
  double u = t < first.time ? t + length : t;
  return between(last.value, last.time, first.value, first.time + length, u);
}

template <class Key>
void sort_keys(std::vector<Key>& keys) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}
}  // namespace

Vec2 Animation::sample(const PositionTrack& track, double time) const {
  return sample_keys(track.keys, time, length, loop);
}

double Animation::sample(const RotationTrack& track, double time) const {
  return sample_keys(track.keys, time, length, loop);
}

void AnimationPlayer::add_animation(const std::string& name, Animation clip) {
  for (auto& t : clip.position_tracks) sort_keys(t.keys);
  for (auto& t : clip.rotation_tracks) sort_keys(t.keys);
  sort_keys(clip.events);
  if (_current && _current == animation(name)) stop();  // its tracks are about to change
  _clips[name] = std::move(clip);
}

const Animation* AnimationPlayer::animation(const std::string& name) const {
  auto it = _clips.find(name);
  return it == _clips.end() ? nullptr : &it->second;
}

void AnimationPlayer::play(const std::string& name) {
  const Animation* clip = animation(name);
  if (!clip) {
    log_warning("AnimationPlayer " + this->name() + ": no clip named \"" + name + "\"");
    return;
  }
  ++_generation;
  _current = clip;
  _current_name = name;
  _position = 0.0;
  _playing = true;
  _resolve_targets();
  _apply(0.0);
}

void AnimationPlayer::stop() {
  ++_generation;
  _playing = false;
}

const std::string& AnimationPlayer::current_animation() const {
  static const std::string none;
  return _playing ? _current_name : none;
}

void AnimationPlayer::advance(double dt) {
  if (!_playing || !_current || dt < 0.0) return;
  const Animation& clip = *_current;
  double from = _position;
  if (!clip.loop || clip.length <= 0.0) {
    bool ended = from + dt >= clip.length - END_EPSILON;
    double to = ended ? clip.length : from + dt;
    _position = to;
    _apply(to);
    if (!_report_events(from, to, ended) || !ended) return;
    _playing = false;
    std::string name = _current_name;  // a handler may play another clip
    animation_finished.emit(name);
    return;
  }
  double to = from + dt;
  _position = std::fmod(to, clip.length);
  _apply(_position);
  for (int cycle = 0; cycle < MAX_CYCLES_PER_STEP; ++cycle) {
    if (!_report_events(from, std::min(to, clip.length), false)) return;
    if (to < clip.length) break;
    to -= clip.length;
    from = 0.0;
  }
}

void AnimationPlayer::_resolve_targets() {
  _position_targets.clear();
  _rotation_targets.clear();
  Node* root = parent();
  auto find = [root](const std::string& path) -> Handle<Node2D> {
    if (!root) return {};
    return Handle<Node2D>(dynamic_cast<Node2D*>(path.empty() ? root : root->get_node(path)));
  };
  for (const auto& t : _current->position_tracks) _position_targets.push_back(find(t.path));
  for (const auto& t : _current->rotation_tracks) _rotation_targets.push_back(find(t.path));
}

void AnimationPlayer::_apply(double time) {
  const Animation& clip = *_current;
  for (size_t i = 0; i < clip.position_tracks.size(); ++i) {
    const auto& track = clip.position_tracks[i];
    if (Node2D* n = _position_targets[i].get(); n && !track.keys.empty())
      n->set_position(clip.sample(track, time));
  }
  for (size_t i = 0; i < clip.rotation_tracks.size(); ++i) {
    const auto& track = clip.rotation_tracks[i];
    if (Node2D* n = _rotation_targets[i].get(); n && !track.keys.empty())
      n->set_rotation(clip.sample(track, time));
  }
}

bool AnimationPlayer::_report_events(double from, double to, bool include_end) {
  unsigned generation = _generation;
  auto self = lifetime().watch();
  for (const EventKey& key : _current->events) {
    bool passed = key.time >= from && (key.time < to || (include_end && key.time <= to));
    if (!passed) continue;
    std::string name = key.name;  // the clip may be replaced while the handlers run
    animation_event.emit(name);
    if (self.expired() || generation != _generation) return false;
  }
  return true;
}

}  // namespace engine
