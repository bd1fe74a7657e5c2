// AudioManager: start-up, the six operations, the playlist and the fades.
#include "game/audio_manager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/decibels.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/core/trace.h"
#include "engine/core/tween.h"
#include "engine/platform/app.h"

namespace game {

namespace {
using json = Json;

AudioManager* g_instance = nullptr;

constexpr double MIN_PITCH = 0.1;
constexpr double MAX_PITCH = 5.0;

bool flag_or(const json& record, const char* key, bool fallback) {
  auto it = record.find(key);
  return it != record.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string text_or(const json& record, const char* key) {
  auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<std::string> texts(const json& record, const char* key) {
  std::vector<std::string> out;
  auto it = record.find(key);
  if (it == record.end() || !it->is_array()) return out;
  for (const json& v : *it)
    if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

// A list of records from the "Audio" group; a missing group or list reads as empty.
const json& records(const json& group, const char* key) {
  static const json EMPTY = json::array();
  if (!group.is_object()) return EMPTY;
  auto it = group.find(key);
  return it != group.end() && it->is_array() ? *it : EMPTY;
}

bool contains(const std::vector<std::string>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

#ifdef __EMSCRIPTEN__
// The page's server has the files that its download left out at the same paths: a fetch puts
// one into the page's file system. Requests for a file that is on its way wait for that fetch.
std::multimap<std::string, std::function<void(bool)>>& web_waiting() {
  static std::multimap<std::string, std::function<void(bool)>> waiting;
  return waiting;
}

void web_fetch_ended(const std::string& path, bool ok) {
  auto [from, to] = web_waiting().equal_range(path);
  std::vector<std::function<void(bool)>> done;
  for (auto it = from; it != to; ++it) done.push_back(std::move(it->second));
  web_waiting().erase(from, to);
  for (auto& d : done) d(ok);
}

void web_fetch(const std::string& path, std::function<void(bool)> done) {
  bool on_its_way = web_waiting().count(path) > 0;
  web_waiting().emplace(path, std::move(done));
  if (on_its_way) return;
  emscripten_async_wget_data(
      path.c_str(), new std::string(path),
      [](void* arg, void* data, int size) {
        std::unique_ptr<std::string> file(static_cast<std::string*>(arg));
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(*file).parent_path(), ec);
        std::ofstream out(*file, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), size);
        out.close();
        web_fetch_ended(*file, static_cast<bool>(out));
      },
      [](void* arg) {
        std::unique_ptr<std::string> file(static_cast<std::string*>(arg));
        web_fetch_ended(*file, false);
      });
}
#endif
}  // namespace

AudioManager::AudioManager(Setup setup) : Node("AudioManager") {
  g_instance = this;
  // Fades and playlist waits go on in the pause menu.
  set_process_mode(engine::ProcessMode::ALWAYS);
  if (setup.loop) setup.loop->set_max_fps(MAX_FPS);
  engine::Random::randomize();
  _music_volume = setup.music_volume;
  _device = std::make_unique<engine::AudioDevice>(setup.headless);
  _fetch = std::move(setup.fetch);
  _load_sounds(records(setup.audio, "sounds"), setup.sound_dir);
  _load_music(records(setup.audio, "music"), setup.music_dir);
}

AudioManager::~AudioManager() {
  _alive.reset();
  if (g_instance == this) g_instance = nullptr;
}

AudioManager* AudioManager::instance() { return g_instance; }

std::unique_ptr<AudioManager> AudioManager::create(engine::App& app) {
  Setup setup;
  if (Assets* assets = Assets::instance()) setup.audio = audio_group(assets->data());
  if (GameSettings* settings = GameSettings::instance()) setup.music_volume = settings->volume();
  setup.headless = app.options().headless;
  setup.loop = &app.loop();
#ifdef __EMSCRIPTEN__
  setup.fetch = web_fetch;
#endif
  return std::make_unique<AudioManager>(std::move(setup));
}

json AudioManager::audio_group(const json& data) {
  if (!data.is_object()) return json::object();
  auto it = data.find("Audio");
  return it != data.end() && it->is_object() ? *it : json::object();
}

void AudioManager::_load_sounds(const json& list, const std::string& dir) {
  for (const json& record : list) {
    if (!record.is_object()) continue;
    std::string path = dir + text_or(record, "clip") + ".ogg";
    // Every load is a stream object of its own, so the loop flag stays this sound's.
    std::shared_ptr<engine::AudioStream> stream = engine::AudioStream::load(path);
    if (!stream) {
      engine::log_warning("Sound missing: " + path);
      continue;
    }
    stream->set_loop(flag_or(record, "loop", false));
    SoundEntry entry;
    entry.name = text_or(record, "name");
    entry.volume = Assets::number_or(record, "volume", 1.0);
    entry.pitch = Assets::number_or(record, "pitch", 1.0);
    entry.player = _device->create_player(std::move(stream), false);
    entry.player->set_volume_db(engine::linear_to_db(entry.volume));
    entry.player->set_pitch_scale(entry.pitch);
    _sounds.insert_or_assign(entry.name, std::move(entry));  // a later entry of a name wins
  }
}

void AudioManager::_load_music(const json& list, const std::string& dir) {
  for (const json& record : list) {
    if (!record.is_object()) continue;
    auto entry = std::make_unique<MusicEntry>();
    entry->clip = text_or(record, "clip");
    entry->scenes = texts(record, "scenes");
    entry->levels = texts(record, "levels");
    entry->path = dir + entry->clip + ".ogg";
    if (!_attach_player(*entry) && !_fetch) {
      engine::log_warning("Music missing: " + entry->path);
      continue;
    }
    _music.push_back(std::move(entry));
  }
}

bool AudioManager::_attach_player(MusicEntry& entry) {
  // Read from its file while it plays: only one track plays at a time, and they are long.
  std::shared_ptr<engine::AudioStream> stream = engine::AudioStream::open(entry.path);
  if (!stream) return false;
  entry.player = _device->create_player(std::move(stream), true);
  entry.player->set_volume_db(engine::linear_to_db(_music_volume));
  return true;
}

void AudioManager::_fetch_music(MusicEntry& entry) {
  if (entry.fetching || entry.player || entry.unavailable) return;
  entry.fetching = true;
  std::weak_ptr<bool> alive = _alive;
  MusicEntry* e = &entry;  // entries are never removed
  _fetch(entry.path, [this, alive, e](bool ok) {
    if (alive.expired()) return;
    e->fetching = false;
    if (ok && _attach_player(*e)) return;
    e->unavailable = true;
    engine::log_warning("Music missing: " + e->path);
  });
}

void AudioManager::_process(double dt) { _device->update(dt); }

const AudioManager::SoundEntry* AudioManager::sound(const std::string& name) const {
  auto it = _sounds.find(name);
  return it == _sounds.end() ? nullptr : &it->second;
}

void AudioManager::play_sound(const std::string& sound_name) {
  auto it = _sounds.find(sound_name);
  if (it == _sounds.end()) {
    engine::print_line("Sound " + sound_name + " not found");
    return;
  }
  engine::AudioPlayer& player = *it->second.player;
  if (player.is_playing()) return;
  player.play();
  engine::Trace::event("sound", {{"name", sound_name}});
}

void AudioManager::stop_sound(const std::string& sound_name) {
  auto it = _sounds.find(sound_name);
  if (it == _sounds.end()) return;
  engine::AudioPlayer& player = *it->second.player;
  if (!player.is_playing()) return;
  player.stop();
  engine::Trace::event("sound_stop", {{"name", sound_name}});
}

void AudioManager::change_sound_pitch_and_volume(const std::string& sound_name, double pitch,
                                                 double volume) {
  auto it = _sounds.find(sound_name);
  if (it == _sounds.end()) return;
  engine::AudioPlayer& player = *it->second.player;
  if (!player.is_playing()) {
    player.play();
    engine::Trace::event("sound", {{"name", sound_name}});
  }
  player.set_pitch_scale(std::clamp(pitch, MIN_PITCH, MAX_PITCH));
  player.set_volume_db(engine::linear_to_db(std::clamp(volume, 0.0, 1.0)));
}

void AudioManager::change_music_volume(double volume) {
  _music_volume = std::clamp(volume, 0.0, MAX_VOLUME);
  for (auto& m : _music)
    if (m->player) m->player->set_volume_db(engine::linear_to_db(_music_volume));
}

void AudioManager::stop_music() {
  ++_music_run;
  if (!_current_music || !_current_music->player) return;
  engine::AudioPlayer& player = *_current_music->player;
  if (engine::Tween* fade = _fades[&player].get()) fade->kill();
  player.stop();
}

void AudioManager::play_music(GameScene scene, GameLevel level) {
  int s = static_cast<int>(scene);
  int l = static_cast<int>(level);
  if (s == _current_scene && l == _current_level) return;  // the running playlist goes on
  _current_scene = s;
  _current_level = l;
  int run = ++_music_run;
  if (_current_music && _current_music->player && scene != GameScene::INTRO)
    _fade_out(*_current_music->player);
  start(_playlist(_candidates(scene, level), run));
}

std::vector<AudioManager::MusicEntry*> AudioManager::_candidates(GameScene scene,
                                                                 GameLevel level) const {
  std::vector<MusicEntry*> out;
  auto s = static_cast<size_t>(scene);
  auto l = static_cast<size_t>(level);
  if (s >= SCENE_NAMES.size()) return out;
  for (const auto& m : _music) {
    if (!contains(m->scenes, SCENE_NAMES[s])) continue;
    // Only the game scene picks its music by level.
    if (scene == GameScene::GAME && (l >= LEVEL_NAMES.size() || !contains(m->levels, LEVEL_NAMES[l])))
      continue;
    out.push_back(m.get());
  }
  return out;
}

engine::Task AudioManager::_playlist(std::vector<MusicEntry*> candidates, int run) {
  if (candidates.empty()) co_return;
  bool first = true;
  while (_music_run == run) {
    auto last = static_cast<int64_t>(candidates.size()) - 1;
    MusicEntry* pick = candidates[engine::Random::randi_range(0, last)];
    // A track never follows itself unless it is the only one.
    while (candidates.size() > 1 && pick == _current_music)
      pick = candidates[engine::Random::randi_range(0, last)];
    if (!pick->player) {
      // Not here yet: fetched while the last track plays on (and kept for the next time).
      _fetch_music(*pick);
      while (pick->fetching) {
        co_await engine::wait(FETCH_POLL_SECONDS, engine::DelayMode::ALWAYS);
        if (_music_run != run) co_return;
      }
      if (!pick->player) {
        candidates.erase(std::find(candidates.begin(), candidates.end(), pick));
        if (candidates.empty()) co_return;
        continue;
      }
    }
    if (_current_music && _current_music->player) _fade_out(*_current_music->player);
    if (!first) {
      co_await engine::wait(TRACK_GAP_SECONDS, engine::DelayMode::ALWAYS);
      if (_music_run != run) co_return;
    }
    first = false;
    _current_music = pick;
    _fade_in(*pick->player);
    engine::Trace::event("music", {{"clip", pick->clip}});
    if (_current_scene == static_cast<int>(GameScene::INTRO)) co_return;  // one track, once
    double length = pick->player->stream_length();
    co_await engine::wait(std::max(length - FADE_LEAD_SECONDS, FADE_LEAD_SECONDS),
                          engine::DelayMode::ALWAYS);
  }
}

engine::Tween* AudioManager::_new_fade(engine::AudioPlayer& player) {
  engine::Handle<engine::Tween>& slot = _fades[&player];
  if (engine::Tween* old = slot.get()) old->kill();
  engine::Tween* tween = create_tween();
  slot = tween;
  return tween;
}

void AudioManager::_fade_out(engine::AudioPlayer& player) {
  if (!player.is_playing()) return;
  double from = std::max(player.volume_db(), SILENT_DB);  // a silent player fades from -60 dB
  engine::Tween* tween = _new_fade(player);
  engine::AudioPlayer* p = &player;
  tween->tween_method<double>([p](const double& db) { p->set_volume_db(db); }, from, SILENT_DB,
                              FADE_OUT_SECONDS);
  tween->tween_callback([this, p] {
    p->stop();
    p->set_volume_db(engine::linear_to_db(_music_volume));
  });
}

void AudioManager::_fade_in(engine::AudioPlayer& player) {
  double target = engine::linear_to_db(_music_volume);
  engine::Tween* tween = _new_fade(player);
  player.set_volume_db(SILENT_DB);
  player.play();
  engine::AudioPlayer* p = &player;
  tween->tween_method<double>([p](const double& db) { p->set_volume_db(db); }, SILENT_DB,
                              std::max(target, SILENT_DB), FADE_IN_SECONDS);
  // A music volume of 0 ends in true silence rather than at -60 dB.
  tween->tween_callback([p, target] { p->set_volume_db(target); });
}

}  // namespace game
