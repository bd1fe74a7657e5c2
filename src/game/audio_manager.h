// AudioManager: the global sound service. It plays the game's short sounds by name and its music
// as endless playlists chosen by scene and level, and at start caps the frame rate and seeds the
// random generator for the whole run.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/node.h"
#include "game/assets.h"
#include "game/game_settings.h"

namespace engine {
class App;
class AudioDevice;
class AudioPlayer;
class MainLoop;
class Tween;
}  // namespace engine

namespace game {

/// The sound and music service (a node that runs on while the game is paused).
class AudioManager : public engine::Node {
 public:
  /// A sound the game plays by name, with its own player.
  struct SoundEntry {
    std::string name;                             ///< the name the game plays it by
    std::unique_ptr<engine::AudioPlayer> player;  ///< its own player
    double volume = 1.0;                          ///< linear, from the data: the initial level
    double pitch = 1.0;                           ///< from the data: the initial pitch
  };
  /// A music track with its own streamed player and where it may play.
  struct MusicEntry {
    std::string clip;                             ///< the file name without extension
    std::unique_ptr<engine::AudioPlayer> player;  ///< its own streamed player (none until fetched)
    std::vector<std::string> scenes;              ///< scene names that may play it
    std::vector<std::string> levels;              ///< level names (the game scene only)
    std::string path;                             ///< the file
    bool fetching = false;                        ///< being fetched (Setup::fetch)
    bool unavailable = false;                     ///< its fetch failed: the playlists skip it
  };
  /// Brings a missing file into place and then calls `done` (true: the file is there now).
  using Fetch = std::function<void(const std::string& path, std::function<void(bool)> done)>;

  /// What the service starts from (create() fills it from GameSettings, Assets and the App).
  struct Setup {
    Json audio;                                 ///< the prefab data's "Audio" group
    double music_volume = MAX_VOLUME;           ///< GameSettings.volume
    std::string sound_dir = Assets::SOUND_DIR;  ///< folder of the sound files
    std::string music_dir = Assets::MUSIC_DIR;  ///< folder of the music files
    bool headless = false;                      ///< no sound output: the players only keep time
    /// Fetches music files that are missing at start when a playlist first picks them (the web
    /// build leaves the music out of its download and fetches each piece from its server); with
    /// none, missing music is left out with a warning.
    Fetch fetch;
    engine::MainLoop* loop = nullptr;           ///< the loop whose frame rate is capped
  };

  /// Scene names by GameScene value.
  static constexpr std::array<std::string_view, 4> SCENE_NAMES{"None", "Intro", "Menu", "Game"};
  /// The frame rate cap for the whole run.
  static constexpr double MAX_FPS = 60.0;
  /// The level that a fade treats as silence.
  static constexpr double SILENT_DB = -60.0;
  /// Length of a fade-out.
  static constexpr double FADE_OUT_SECONDS = 1.0;
  /// Length of a fade-in.
  static constexpr double FADE_IN_SECONDS = 0.5;
  /// How long before its end a track begins to fade out (and the least time it plays first).
  static constexpr double FADE_LEAD_SECONDS = 2.0;
  /// From the start of one track's fade-out to the start of the next track.
  static constexpr double TRACK_GAP_SECONDS = 3.0;
  /// How often a playlist looks whether the track it waits for has been fetched.
  static constexpr double FETCH_POLL_SECONDS = 0.1;

  /// Starts the service: frame cap, random seed, music volume, then the sound and music players
  /// from the data (missing files are logged and left out).
  explicit AudioManager(Setup setup);
  ~AudioManager() override;

  /// The running service (null before it is created).
  static AudioManager* instance();
  /// Makes the service for the running program: the "Audio" group of Assets' prefab data, the
  /// volume of GameSettings, silent under --headless.
  static std::unique_ptr<AudioManager> create(engine::App& app);
  /// The "Audio" group of the prefab data (an empty object when it is missing).
  static Json audio_group(const Json& data);

  /// Starts a sound from its beginning unless it is playing already.
  void play_sound(const std::string& sound_name);
  /// Stops a sound at once.
  void stop_sound(const std::string& sound_name);
  /// Starts the sound if it is not playing, then sets its pitch (0.1 to 5.0) and its linear
  /// volume (0 to 1); both stay for later plays.
  void change_sound_pitch_and_volume(const std::string& sound_name, double pitch, double volume);
  /// Sets the music volume (0 to MAX_VOLUME) on every music player at once.
  void change_music_volume(double volume);
  /// Ends the running playlist and stops the current track without a fade.
  void stop_music();
  /// Starts the playlist of a scene and level (nothing changes when both are the last ones).
  void play_music(GameScene scene, GameLevel level);

  /// A sound entry by name, or null.
  const SoundEntry* sound(const std::string& name) const;
  /// The music entries in data order.
  const std::vector<std::unique_ptr<MusicEntry>>& music() const { return _music; }
  /// The track faded in last, or null.
  const MusicEntry* current_music() const { return _current_music; }
  /// The music volume (linear).
  double music_volume() const { return _music_volume; }
  /// The playlist run counter.
  int music_run() const { return _music_run; }
  /// The sound output all players belong to.
  engine::AudioDevice& device() { return *_device; }

  /// Advances the sound layer's clock by the frame time.
  void _process(double dt) override;

 private:
  void _load_sounds(const Json& list, const std::string& dir);
  void _load_music(const Json& list, const std::string& dir);
  std::vector<MusicEntry*> _candidates(GameScene scene, GameLevel level) const;
  engine::Task _playlist(std::vector<MusicEntry*> candidates, int run);
  bool _attach_player(MusicEntry& entry);
  void _fetch_music(MusicEntry& entry);
  void _fade_out(engine::AudioPlayer& player);
  void _fade_in(engine::AudioPlayer& player);
  engine::Tween* _new_fade(engine::AudioPlayer& player);

  std::unique_ptr<engine::AudioDevice> _device;  // declared first: outlives every player
  std::unordered_map<std::string, SoundEntry> _sounds;
  std::vector<std::unique_ptr<MusicEntry>> _music;
  MusicEntry* _current_music = nullptr;
  int _current_scene = -1;
  int _current_level = -1;
  int _music_run = 0;
  double _music_volume = MAX_VOLUME;
  // The running fade of each music player: a new fade on a player replaces the old one.
  std::unordered_map<const engine::AudioPlayer*, engine::Handle<engine::Tween>> _fades;
  Fetch _fetch;
  // Fetches that end after the service tell by this that it is gone.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace game
