// CharacterRig: building the figure from its files, its states and its per-frame motions.
#include "game/character_rig.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <filesystem>

#include "engine/core/animation_player.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/assets.h"
#include "game/rig_files.h"

namespace game {

using engine::Vec2;

namespace {
// Every part image hangs from its part under this name; no part may take it.
constexpr const char* IMAGE_NODE = "Image";
// The figure's own clips, by the state they serve.
constexpr const char* CLIP_IDLE = "idle";
constexpr const char* CLIP_WALK = "walk";
constexpr const char* CLIP_THROW = "throw";
constexpr const char* CLIP_DEATH = "death";
// The hand parts, searched in this order.
constexpr std::array<const char*, 3> HAND_PARTS{"Hold", "HandRight", "Hand"};
// Procedural motion: the walk's hop and foot swing, the pull back to rest, the tail's follow.
constexpr double WALK_RATE = 8.0;     // radians of the walk's sine per second
constexpr double WALK_HOP = 25.0;     // rig pixels
constexpr double FOOT_SWING = 0.4;    // radians
constexpr double REST_PULL = 10.0;    // share of the way back to rest per second
constexpr double TAIL_FOLLOW = 6.0;   // share of the way to the swing's target per second
constexpr double DEFAULT_RADIUS = 5.12;  // units, when the prefab has no circle

// A warning that names the file it is about.
void warn(const std::string& path, const std::string& what) {
  engine::log_warning(path + ": " + what);
}

bool is_number_array(const Json& v, size_t count) {
  if (!v.is_array() || v.size() < count) return false;
  for (size_t i = 0; i < count; ++i)
    if (!v[i].is_number()) return false;
  return true;
}

// [x, y] as a point; false when the value has another shape.
bool read_pair(const Json& v, Vec2& out) {
  if (!is_number_array(v, 2)) return false;
  out = {v[0].get<double>(), v[1].get<double>()};
  return true;
}

// A number field of a record: absent gives the fallback, another type warns and gives it too.
double number_field(const Json& rec, const char* key, double fallback, const std::string& path,
                    const std::string& where) {
  auto it = rec.find(key);
  if (it == rec.end()) return fallback;
  if (it->is_number()) return it->get<double>();
  warn(path, where + ": \"" + key + "\" is not a number; using " + std::to_string(fallback));
  return fallback;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const CharacterRig::TailSwing* tail_swing_of(std::string_view type) {
  for (const auto& t : CharacterRig::TAIL_SWING)
    if (t.type == type) return &t;
  return nullptr;
}

bool tail_on_head(std::string_view type) {
  return std::find(CharacterRig::TAIL_ON_HEAD.begin(), CharacterRig::TAIL_ON_HEAD.end(), type) !=
         CharacterRig::TAIL_ON_HEAD.end();
}

// Keys [time, x, y] of a "pos" array (none for another value); `bad` counts malformed keys.
std::vector<engine::PositionKey> position_keys(const Json& keys, int& bad) {
  std::vector<engine::PositionKey> out;
  if (!keys.is_array()) return out;
  for (const Json& k : keys) {
    if (!is_number_array(k, 3)) {
      ++bad;
      continue;
    }
    out.push_back({k[0].get<double>(), {k[1].get<double>(), k[2].get<double>()}});
  }
  return out;
}

// Keys [time, degrees] of a "rot" array, in radians.
std::vector<engine::RotationKey> rotation_keys(const Json& keys, int& bad) {
  std::vector<engine::RotationKey> out;
  if (!keys.is_array()) return out;
  for (const Json& k : keys) {
    if (!is_number_array(k, 2)) {
      ++bad;
      continue;
    }
    out.push_back({k[0].get<double>(), engine::deg_to_rad(k[1].get<double>())});
  }
  return out;
}
}  // namespace

// --- building ---------------------------------------------------------------------------------

std::unique_ptr<CharacterRig> CharacterRig::create(const std::string& player_type,
                                                   const std::string& player_dir) {
  std::unique_ptr<CharacterRig> rig(new CharacterRig());
  rig->_type_name = player_type;
  // Drawn per figure, so figures of one type blink and swing out of step.
  rig->_blink_timer = engine::Random::randf_range(0.5, 4.0);
  rig->_tail_phase = engine::Random::randf_range(0.0, engine::TAU);
  static const Json no_prefab = Json::object();
  Assets* assets = Assets::instance();
  const Json& root = assets ? assets->prefab_root("Player", player_type) : no_prefab;
  if (root.empty()) {
    engine::log_error("No prefab data for " + player_type);
    return rig;
  }
  rig->_build(root, player_dir);
  return rig;
}

void CharacterRig::_build(const Json& prefab_root, const std::string& player_dir) {
  std::string folder = player_dir + _type_name + "/";
  std::error_code ec;
  if (std::filesystem::is_regular_file(folder + "rig.json", ec) &&
      _build_parts(folder + "rig.json")) {
    _is_part_rig = true;
    _body = part("Body");
    if (std::filesystem::is_regular_file(folder + "anims.json", ec))
      _build_clips(folder + "anims.json");
    set_eyes(Eyes::OPEN);
  } else {
    _build_single_image(prefab_root);
    _body = part("Body");
  }
  if (_body) _body_rest = _body->position();
}

bool CharacterRig::_build_parts(const std::string& path) {
  const std::shared_ptr<const Json> file = RigFiles::get(path);  // parsed once for every figure
  const Json& doc = *file;
  const Json& list = Assets::member(doc, "parts");
  if (!list.is_array()) {
    warn(path, doc.is_discarded() ? "not readable as JSON; showing the single image instead"
                                  : "no \"parts\" array; showing the single image instead");
    return false;
  }
  for (size_t i = 0; i < list.size(); ++i) _build_part(path, i, list[i]);
  return true;
}

void CharacterRig::_build_part(const std::string& path, size_t index, const Json& rec) {
  std::string where = "part " + std::to_string(index + 1);
  const Json& name_value = Assets::member(rec, "name");
  if (!name_value.is_string() || name_value.get<std::string>().empty()) {
    warn(path, where + " has no \"name\"; skipped");
    return;
  }
  std::string name = name_value.get<std::string>();
  where += " \"" + name + "\"";
  if (name.find('/') != std::string::npos || name == IMAGE_NODE || part(name)) {
    warn(path, where + ": the name is taken or cannot be used; skipped");
    return;
  }
  Vec2 pos;
  if (rec.contains("pos") && !read_pair(rec["pos"], pos))
    warn(path, where + ": \"pos\" is not [x, y]; using (0, 0)");
  double rot = number_field(rec, "rot", 0.0, path, where);
  double z = std::clamp(number_field(rec, "z", 0.0, path, where), double(INT_MIN), double(INT_MAX));

  auto node = std::make_unique<engine::Node2D>(name);
  node->set_position(pos);
  node->set_rotation(engine::deg_to_rad(rot));
  node->set_z_index(static_cast<int>(std::trunc(z)));
  if (auto image = _part_image(path, where, rec)) node->add_child(std::move(image));
  _hang_part(path, where, rec, std::move(node));
  _rest[name] = pos;
}

std::unique_ptr<engine::Sprite> CharacterRig::_part_image(const std::string& path,
                                                          const std::string& where,
                                                          const Json& rec) const {
  if (!rec.contains("file")) return nullptr;  // a bare joint
  const Json& file = rec["file"];
  if (!file.is_string()) {
    warn(path, where + ": \"file\" is not a text; the part is a bare joint");
    return nullptr;
  }
  Vec2 pivot{0.5, 0.5};
  if (!read_pair(Assets::member(rec, "pivot"), pivot))
    warn(path, where + ": \"pivot\" is missing or not [u, v]; turning about the middle");
  ImageRef ref = Assets::instance()->image("player/" + _type_name,
                                           Assets::base_name(file.get<std::string>()));
  if (!ref.texture) return nullptr;  // the lookup has said so
  // Hung from its top-left corner and shifted so that the pivot lies on the part's origin.
  auto image = std::make_unique<engine::Sprite>(IMAGE_NODE);
  image->set_texture(ref.texture);
  image->set_centered(false);
  image->set_offset(-(pivot * ref.texture->size()));
  image->set_scale({ref.scale * PART_SCALE, ref.scale * PART_SCALE});
  return image;
}

void CharacterRig::_hang_part(const std::string& path, const std::string& where, const Json& rec,
                              std::unique_ptr<engine::Node2D> node) {
  std::string name = node->name();
  engine::Node2D* parent_node = this;
  std::string part_path = name;
  const Json& parent_value = Assets::member(rec, "parent");
  std::string parent_name = parent_value.is_string() ? parent_value.get<std::string>() : "";
  if (!parent_value.is_null() && !parent_value.is_string())
    warn(path, where + ": \"parent\" is not a text; hung on the root");
  if (!parent_name.empty()) {
    if (engine::Node2D* p = part(parent_name)) {
      parent_node = p;
      part_path = _paths.find(parent_name)->second + "/" + name;
    } else {
      warn(path, where + ": parent \"" + parent_name + "\" is not listed before it; hung on the root");
    }
  }
  _parts.emplace_back(name, parent_node->add(std::move(node)));
  _paths[name] = part_path;
}

void CharacterRig::_build_single_image(const Json& prefab_root) {
  Assets& assets = *Assets::instance();
  ImageRef ref = assets.image("player", _type_name);
  double scale = ref.scale * PLACEHOLDER_SCALE;
  const Json& circle = Assets::member(Assets::member(prefab_root, "components"), "circle");
  double radius = Assets::number_or(circle, "radius", DEFAULT_RADIUS);
  double offset_y = Assets::number_or(Assets::member(circle, "offset"), "y", 0.0);
  double bottom = (radius - offset_y) * Assets::PPU;  // the circle's lowest point, y down
  double height = ref.texture ? ref.texture->height() * scale : 0.0;

  auto body = std::make_unique<engine::Sprite>("Body");
  body->set_texture(ref.texture);
  body->set_centered(true);
  body->set_scale({scale, scale});
  body->set_position({0.0, bottom - height / 2.0});
  _parts.emplace_back("Body", add(std::move(body)));
  _paths["Body"] = "Body";

  if (ref.texture) _eye_textures[Eyes::OPEN] = ref;
  const std::pair<Eyes, const char*> variants[] = {{Eyes::CLOSED, "_closed"}, {Eyes::DEAD, "_dead"}};
  for (const auto& [eyes, suffix] : variants) {
    if (!assets.has_image("player", _type_name + suffix)) continue;
    ImageRef v = assets.image("player", _type_name + suffix);
    if (v.texture) _eye_textures[eyes] = v;
  }
}

void CharacterRig::_build_clips(const std::string& path) {
  const std::shared_ptr<const Json> file = RigFiles::get(path);  // parsed once for every figure
  const Json& doc = *file;
  const Json& clips = Assets::member(doc, "clips");
  if (!clips.is_object()) {
    warn(path, doc.is_discarded() ? "not readable as JSON; the figure moves procedurally"
                                  : "no \"clips\" object; the figure moves procedurally");
    return;
  }
  auto anim = std::make_unique<engine::AnimationPlayer>("Anim");
  _anim = add(std::move(anim));
  _anim->animation_event.connect(this, [this](const std::string& n) { _on_anim_event(n); });
  _anim->animation_finished.connect(this, [this](const std::string& n) { _on_anim_finished(n); });
  for (const auto& [name, rec] : clips.items()) _build_clip(path, name, rec);
  _check_clips(path);
  if (_has_clip(CLIP_IDLE)) _anim->play(CLIP_IDLE);
}

bool CharacterRig::_build_clip(const std::string& path, const std::string& name, const Json& rec) {
  std::string where = "clip \"" + name + "\"";
  double length = Assets::number_or(rec, "length", 0.0);
  if (!rec.is_object() || !(length > 0.0)) {
    warn(path, where + ": no positive \"length\"; skipped");
    return false;
  }
  engine::Animation clip;
  clip.length = length;
  const Json& loop = Assets::member(rec, "loop");
  if (loop.is_boolean()) clip.loop = loop.get<bool>();
  else if (!loop.is_null()) warn(path, where + ": \"loop\" is not true or false; playing it once");
  bool once = name == CLIP_THROW || name == CLIP_DEATH;
  if (once && clip.loop) {
    warn(path, where + " must play once; it will");
    clip.loop = false;
  }
  const Json& tracks = Assets::member(rec, "tracks");
  if (tracks.is_object()) _add_tracks(path, name, tracks, clip);
  else if (!tracks.is_null()) warn(path, where + ": \"tracks\" is not an object; it moves nothing");

  const Json& events = Assets::member(rec, "events");
  if (!events.is_null() && !events.is_array()) warn(path, where + ": \"events\" is not an array");
  if (events.is_array()) {
    for (const Json& e : events) {
      if (e.is_array() && e.size() >= 2 && e[0].is_number() && e[1].is_string())
        clip.events.push_back({e[0].get<double>(), e[1].get<std::string>()});
      else
        warn(path, where + ": an event is not [time, name]; skipped");
    }
  }
  // The owners wait for these moments; a clip without its moment could leave them waiting.
  if (once && std::none_of(clip.events.begin(), clip.events.end(),
                           [&](const engine::EventKey& k) { return k.name == name; })) {
    warn(path, where + " has no event \"" + name + "\"; that motion is procedural");
    return false;
  }
  _anim->add_animation(name, std::move(clip));
  return true;
}

void CharacterRig::_add_tracks(const std::string& path, const std::string& clip,
                               const Json& tracks, engine::Animation& out) const {
  bool swing = clip == CLIP_IDLE && tail_swing_of(_type_name) && part("Tail");
  bool follow_head = tail_on_head(_type_name) && tracks.contains("Head") && part("Head");
  for (const auto& [name, track] : tracks.items()) {
    auto where = "clip \"" + clip + "\", track \"" + name + "\"";
    auto found = _paths.find(name);
    if (found == _paths.end()) continue;  // a part this figure does not have
    if (!track.is_object()) {
      warn(path, where + " is not an object; skipped");
      continue;
    }
    int bad = 0;
    const Json& pos = Assets::member(track, "pos");
    const Json& rot = Assets::member(track, "rot");
    if (!pos.is_array() || !rot.is_array())
      warn(path, where + ": \"pos\" or \"rot\" is missing or not an array; it drives nothing");
    engine::Animation::PositionTrack pt{found->second, {}};
    if (follow_head && name == "Tail") {
      // The tail moves by the head's offset from rest, from its own rest position.
      int ignored = 0;  // the head's own track reports its malformed keys
      Vec2 tail_rest = _rest.find("Tail")->second, head_rest = _rest.find("Head")->second;
      pt.keys = position_keys(Assets::member(Assets::member(tracks, "Head"), "pos"), ignored);
      for (auto& k : pt.keys) k.value = tail_rest + (k.value - head_rest);
    } else {
      pt.keys = position_keys(pos, bad);
    }
    out.position_tracks.push_back(std::move(pt));
    if (!(swing && name == "Tail"))  // the swing drives the idle tail's rotation
      out.rotation_tracks.push_back({found->second, rotation_keys(rot, bad)});
    if (bad > 0) warn(path, where + ": " + std::to_string(bad) + " malformed keys skipped");
  }
}

void CharacterRig::_check_clips(const std::string& path) {
  for (const char* clip : {CLIP_IDLE, CLIP_WALK, CLIP_THROW, CLIP_DEATH})
    if (!_has_clip(clip))
      warn(path, std::string("no usable clip \"") + clip + "\"; that motion is procedural");
}

// --- states -----------------------------------------------------------------------------------

bool CharacterRig::_has_clip(const char* clip) const { return _anim && _anim->has_animation(clip); }

void CharacterRig::_play_clip(const char* clip) {
  if (!_anim) return;
  if (!_has_clip(clip)) {
    _anim->stop();  // the state moves procedurally; the last clip must not drive it
    return;
  }
  if (_anim->current_animation() != clip) _anim->play(clip);
}

void CharacterRig::idle() {
  if (_state == State::DEAD) return;
  _state = State::IDLE;
  _play_clip(CLIP_IDLE);
}

void CharacterRig::walk() {
  if (_state == State::DEAD || _state == State::THROW) return;
  _state = State::WALK;
  _play_clip(CLIP_WALK);
}

void CharacterRig::throw_() {
  if (_state == State::DEAD) return;
  _state = State::THROW;
  if (engine::Tween* old = _throw_tween.get()) old->kill();
  if (_anim) _anim->stop();
  if (_has_clip(CLIP_THROW)) {
    _anim->play(CLIP_THROW);
    return;
  }
  _start_procedural_throw();
}

void CharacterRig::_start_procedural_throw() {
  engine::Tween* tween = create_tween();
  _throw_tween = tween;
  engine::Node2D* body = _body;
  auto turn_to = [tween, body](double degrees, double seconds) {
    tween->tween_property<double>([body] { return body->rotation(); },
                                  [body](const double& r) { body->set_rotation(r); },
                                  engine::deg_to_rad(degrees), seconds);
  };
  if (body) turn_to(-12.0, 0.25);
  else tween->tween_interval(0.25);
  tween->tween_callback([this] { throw_released.emit(); });
  if (body) {
    turn_to(8.0, 0.1);
    turn_to(0.0, 0.2);
  }
  tween->tween_callback([this] {
    if (_state == State::THROW) idle();
  });
}

void CharacterRig::dead() {
  if (_state == State::DEAD) return;
  _state = State::DEAD;
  // The death takes over from a throw under way, as the death clip takes over from the throw clip.
  if (engine::Tween* throw_tween = _throw_tween.get()) throw_tween->kill();
  set_eyes(Eyes::DEAD);
  if (_anim) _anim->stop();
  if (_has_clip(CLIP_DEATH)) {
    _anim->play(CLIP_DEATH);
  } else {
    _death_told = true;
    died.emit();
  }
}

void CharacterRig::set_eyes(Eyes eyes) {
  if (!_is_part_rig) {
    auto it = _eye_textures.find(eyes);
    auto* image = dynamic_cast<engine::Sprite*>(_body);
    if (it == _eye_textures.end() || !image) return;
    image->set_texture(it->second.texture);
    image->set_scale(Vec2{1.0, 1.0} * (it->second.scale * PLACEHOLDER_SCALE));
    return;
  }
  auto show = [](engine::Node2D* p, bool on) {
    if (p) p->set_visible(on);
  };
  engine::Node2D* face_tilt = _part_any_case("FaceTilt");
  show(_part_any_case("Eyes"), eyes == Eyes::OPEN);
  show(_part_any_case("EyesClosed"), eyes == Eyes::CLOSED);
  show(_part_any_case("EyesTilt"), eyes == Eyes::DEAD);
  show(face_tilt, eyes == Eyes::DEAD);
  show(_part_any_case("Face"), eyes != Eyes::DEAD || !face_tilt);
}

std::optional<Vec2> CharacterRig::hand_global_position() const {
  for (const char* name : HAND_PARTS)
    if (engine::Node2D* p = part(name)) return p->global_position();
  return std::nullopt;
}

engine::Node2D* CharacterRig::part(std::string_view name) const {
  for (const auto& [n, p] : _parts)
    if (n == name) return p;
  return nullptr;
}

engine::Node2D* CharacterRig::_part_any_case(std::string_view name) const {
  std::string wanted = lower(name);
  for (const auto& [n, p] : _parts)
    if (lower(n) == wanted) return p;
  return nullptr;
}

void CharacterRig::_on_anim_event(const std::string& name) {
  // A moment counts only in its own motion: a stray "death" in the idle clip must not kill a
  // living animal, nor a stray "throw" launch a ball that nobody threw; the death is told once.
  const std::string& clip = _anim->current_animation();
  if (name == "throw" && clip == CLIP_THROW && _state == State::THROW) {
    throw_released.emit();
  } else if (name == "death" && clip == CLIP_DEATH && !_death_told) {
    _death_told = true;
    died.emit();
  }
}

void CharacterRig::_on_anim_finished(const std::string& name) {
  if (name == CLIP_THROW && _state == State::THROW) idle();
}

// --- every frame ------------------------------------------------------------------------------

void CharacterRig::_process(double dt) {
  _t += dt;
  if (!_body) return;
  _blink(dt);
  _swing_tail(dt);
  _move_procedurally(dt);
}

void CharacterRig::_blink(double dt) {
  if (_state == State::DEAD) return;
  if (_blink_left > 0.0) {
    _blink_left -= dt;
    if (_blink_left > 0.0) return;
    set_eyes(Eyes::OPEN);
    if (_blinks_queued > 0) {
      _blinks_queued = 0;
      _blink_timer = engine::Random::randf_range(0.12, 0.25);
    } else {
      _blink_timer = engine::Random::randf_range(2.0, 6.0);
    }
    return;
  }
  _blink_timer -= dt;
  if (_blink_timer > 0.0) return;
  set_eyes(Eyes::CLOSED);
  _blink_left = engine::Random::randf_range(0.08, 0.2);
  if (_blinks_queued == 0 && engine::Random::randf() < 0.2) _blinks_queued = 1;
}

void CharacterRig::_swing_tail(double dt) {
  if (_state != State::IDLE) return;
  const TailSwing* swing = tail_swing_of(_type_name);
  engine::Node2D* tail = swing ? part("Tail") : nullptr;
  if (!tail) return;
  double target = engine::deg_to_rad(swing->amplitude) *
                  std::sin(engine::TAU * _t / swing->period + _tail_phase);
  double diff = std::remainder(target - tail->rotation(), engine::TAU);  // the shorter way
  tail->set_rotation(tail->rotation() + diff * std::min(1.0, TAIL_FOLLOW * dt));
}

void CharacterRig::_move_procedurally(double dt) {
  const char* clip = _state == State::WALK   ? CLIP_WALK
                     : _state == State::DEAD ? CLIP_DEATH
                     : _state == State::IDLE ? CLIP_IDLE
                                             : CLIP_THROW;
  if (_has_clip(clip)) return;  // the clip moves the figure
  switch (_state) {
    case State::WALK: {
      double s = std::sin(WALK_RATE * _t);
      _body->set_position(_body_rest + Vec2{0.0, -std::abs(s) * WALK_HOP});
      if (engine::Node2D* foot = part("FootLeft")) foot->set_rotation(FOOT_SWING * s);
      if (engine::Node2D* foot = part("FootRight")) foot->set_rotation(-FOOT_SWING * s);
      break;
    }
    case State::IDLE:
    case State::DEAD:
      _body->set_position(engine::lerp(_body->position(), _body_rest, std::min(1.0, REST_PULL * dt)));
      break;
    case State::THROW:
      break;
  }
}

}  // namespace game
