// AudioManager on a fake frame clock with silent output: start-up from the data, the sound
// operations, the music volume, and the playlist's timing across scenes, levels and pauses.
#include "game/audio_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/core/trace.h"
#include "game/assets.h"

using namespace game;
using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {
constexpr double FRAME = 1.0 / 60.0;
constexpr double NEG_INF = -std::numeric_limits<double>::infinity();
const double HALF_DB = 20.0 * std::log10(0.5);  // MAX_VOLUME as a level: about -6.02 dB

// Tracks: CityDay has one of 8 s, CityNight (and the intro) one of 3 s, the menu two (5 s and
// 12 s), TropicIsland only the 12 s one, SnowLand none.
json test_data() {
  return json::parse(R"({
    "sounds": [
      {"name": "Tone", "clip": "tone_1s"},
      {"name": "Buzz", "clip": "tone_1s", "loop": true, "volume": 0.5, "pitch": 1.5},
      {"name": "Blip", "clip": "tone_1s"},
      {"name": "Blip", "clip": "blip", "volume": 0.25},
      {"name": "Ghost", "clip": "no_such_sound"}
    ],
    "music": [
      {"clip": "track_8s", "scenes": ["Game"], "levels": ["CityDay"]},
      {"clip": "track_3s", "scenes": ["Game", "Intro"], "levels": ["CityNight"]},
      {"clip": "no_such_track", "scenes": ["Menu"]},
      {"clip": "track_5s", "scenes": ["Menu"]},
      {"clip": "track_12s", "scenes": ["Menu", "Game"], "levels": ["TropicIsland"]}
    ]
  })");
}

// Collects warnings and printed lines while a test runs.
struct LogCapture {
  std::vector<std::string> warnings, printed;
  LogCapture() {
    engine::set_log_sink([this](std::string_view level, std::string_view text) {
      (level == "print" ? printed : warnings).emplace_back(text);
    });
  }
  ~LogCapture() { engine::set_log_sink(nullptr); }
};

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { make(test_data()); }
  void TearDown() override { engine::Trace::close(); }

  void make(json data, double volume = MAX_VOLUME) {
    if (audio) tree.root()->remove_child(audio);
    AudioManager::Setup setup;
    setup.audio = std::move(data);
    setup.music_volume = volume;
    setup.sound_dir = setup.music_dir = "tests/fixtures/audio/";
    setup.headless = true;
    audio = tree.root()->add(std::make_unique<AudioManager>(std::move(setup)));
    engine::Random::seed(7);  // the start seeds from a random source; tests replay one order
  }
  // Runs frames until the tree's clock reaches `seconds`.
  void run_until(double seconds) {
    while (tree.time() < seconds - 1e-9) tree.process_frame(FRAME);
  }
  void run_for(double seconds) { run_until(tree.time() + seconds); }

  engine::AudioPlayer& sound(const std::string& name) { return *audio->sound(name)->player; }
  engine::AudioPlayer& track(const std::string& clip) {
    for (const auto& m : audio->music())
      if (m->clip == clip) return *m->player;
    ADD_FAILURE() << "no track " << clip;
    return *audio->music().front()->player;
  }
  std::string current() const {
    return audio->current_music() ? audio->current_music()->clip : std::string("none");
  }
  // The clips of the "music" trace events written so far.
  std::vector<std::string> traced(const std::string& path, const std::string& event,
                                  const char* key) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      json j = json::parse(line);
      if (j["event"] == event) out.push_back(j[key].get<std::string>());
    }
    return out;
  }
  std::string trace_path() {
    return (fs::temp_directory_path() /
            ("wimmel_audio_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl"))
        .string();
  }

  LogCapture log;  // the fixture data names missing files on purpose
  engine::SceneTree tree;
  AudioManager* audio = nullptr;
};
}  // namespace

TEST_F(AudioManagerTest, StartBuildsPlayersFromTheDataAndReportsMissingFiles) {
  log.warnings.clear();
  make(test_data(), 0.3);
  EXPECT_EQ(log.warnings, (std::vector<std::string>{
                              "Sound missing: tests/fixtures/audio/no_such_sound.ogg",
                              "Music missing: tests/fixtures/audio/no_such_track.ogg"}));
  EXPECT_EQ(audio->sound("Ghost"), nullptr);
  EXPECT_EQ(audio->music().size(), 4u);  // in data order, without the missing one
  EXPECT_EQ(audio->music()[1]->clip, "track_3s");
  EXPECT_EQ(audio->music()[1]->levels, (std::vector<std::string>{"CityNight"}));

  // Defaults, the data's level and pitch, and the later of two entries with one name.
  EXPECT_DOUBLE_EQ(sound("Tone").volume_db(), 0.0);
  EXPECT_DOUBLE_EQ(sound("Tone").pitch_scale(), 1.0);
  EXPECT_FALSE(sound("Tone").stream().loop());
  EXPECT_TRUE(sound("Buzz").stream().loop());
  EXPECT_NEAR(sound("Buzz").volume_db(), HALF_DB, 1e-9);
  EXPECT_DOUBLE_EQ(sound("Buzz").pitch_scale(), 1.5);
  EXPECT_NEAR(sound("Blip").stream_length(), 0.25, 0.01);
  EXPECT_NEAR(audio->sound("Blip")->volume, 0.25, 1e-12);

  // Music is streamed, starts at the music volume and plays nothing yet.
  for (const auto& m : audio->music()) {
    EXPECT_TRUE(m->player->is_streamed());
    EXPECT_FALSE(m->player->stream().loop());
    EXPECT_NEAR(m->player->volume_db(), 20.0 * std::log10(0.3), 1e-9);
    EXPECT_FALSE(m->player->is_playing());
  }
  EXPECT_FALSE(sound("Tone").is_streamed());
  EXPECT_EQ(audio->current_music(), nullptr);
  EXPECT_EQ(AudioManager::instance(), audio);
}

TEST_F(AudioManagerTest, MissingGroupsReadAsEmpty) {
  log.warnings.clear();
  make(json::object());
  EXPECT_TRUE(audio->music().empty());
  audio->play_music(GameScene::MENU, GameLevel::NONE);
  run_for(1.0);
  EXPECT_EQ(audio->current_music(), nullptr);
  EXPECT_TRUE(log.warnings.empty());
  EXPECT_EQ(AudioManager::audio_group(json::parse(R"({"Player": {}})")), json::object());
  EXPECT_EQ(AudioManager::audio_group(json::parse(R"({"Audio": []})")), json::object());
}

TEST_F(AudioManagerTest, EverySoundTheGamePlaysHasItsFile) {
  Assets assets;  // the game's prefab data file
  json group = AudioManager::audio_group(assets.data());
  ASSERT_FALSE(group.empty());
  log.warnings.clear();
  AudioManager::Setup setup;
  setup.audio = group;
  setup.headless = true;
  AudioManager game_audio(std::move(setup));
  EXPECT_TRUE(log.warnings.empty()) << log.warnings.front();
  std::vector<std::string> names{"Buzz", "Fly",   "Firework", "Win",      "Boing",
                                 "Hit",  "Click", "Smash",    "SmashDeep"};
  names.insert(names.end(), PLAYER_TYPES.begin(), PLAYER_TYPES.end());
  for (const std::string& name : names) EXPECT_NE(game_audio.sound(name), nullptr) << name;
  EXPECT_FALSE(game_audio.music().empty());
}

TEST_F(AudioManagerTest, PlaySoundNeverRestartsAPlayingSoundButReplaysAFinishedOne) {
  std::string path = trace_path();
  ASSERT_TRUE(engine::Trace::open(path));
  audio->play_sound("Tone");
  run_for(0.5);
  double position = sound("Tone").playback_position();
  audio->play_sound("Tone");  // still playing: no restart, no second start
  EXPECT_DOUBLE_EQ(sound("Tone").playback_position(), position);
  run_for(0.45);
  EXPECT_TRUE(sound("Tone").is_playing());
  run_for(0.1);
  EXPECT_FALSE(sound("Tone").is_playing());  // a 1 s sound has ended
  audio->play_sound("Tone");
  EXPECT_TRUE(sound("Tone").is_playing());
  EXPECT_DOUBLE_EQ(sound("Tone").playback_position(), 0.0);
  audio->stop_sound("Tone");
  EXPECT_FALSE(sound("Tone").is_playing());
  audio->stop_sound("Tone");  // stopping a stopped sound reports nothing
  engine::Trace::close();
  EXPECT_EQ(traced(path, "sound", "name"), (std::vector<std::string>{"Tone", "Tone"}));
  EXPECT_EQ(traced(path, "sound_stop", "name"), (std::vector<std::string>{"Tone"}));
  fs::remove(path);
}

TEST_F(AudioManagerTest, UnknownSoundNamesArePrintedOnlyByPlaySound) {
  log.warnings.clear();
  audio->play_sound("Ghost");
  audio->stop_sound("Ghost");
  audio->change_sound_pitch_and_volume("Ghost", 1.0, 1.0);
  EXPECT_EQ(log.printed, (std::vector<std::string>{"Sound Ghost not found"}));
  EXPECT_TRUE(log.warnings.empty());
}

TEST_F(AudioManagerTest, ChangeSoundPitchAndVolumeClampsStartsAndSticks) {
  struct Case {
    double pitch, volume, want_pitch, want_db;
  };
  const Case cases[] = {
      {0.0, -1.0, 0.1, NEG_INF},  // slowest pitch, silence
      {7.0, 2.0, 5.0, 0.0},       // fastest pitch, full level
      {1.25, 0.5, 1.25, HALF_DB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    audio->stop_sound("Tone");
    audio->change_sound_pitch_and_volume("Tone", c.pitch, c.volume);
    EXPECT_TRUE(sound("Tone").is_playing());  // a sound that was not playing starts
    EXPECT_DOUBLE_EQ(sound("Tone").pitch_scale(), c.want_pitch);
    if (std::isinf(c.want_db))
      EXPECT_TRUE(std::isinf(sound("Tone").volume_db()) && sound("Tone").volume_db() < 0);
    else
      EXPECT_NEAR(sound("Tone").volume_db(), c.want_db, 1e-9);
  }
  // The last change stays for the next play: at pitch 1.25 the 1 s sound lasts 0.8 s.
  audio->stop_sound("Tone");
  audio->play_sound("Tone");
  EXPECT_DOUBLE_EQ(sound("Tone").pitch_scale(), 1.25);
  run_for(0.75);
  EXPECT_TRUE(sound("Tone").is_playing());
  run_for(0.1);
  EXPECT_FALSE(sound("Tone").is_playing());
}

TEST_F(AudioManagerTest, ALoopingSoundPlaysUntilStopped) {
  audio->play_sound("Buzz");
  run_for(5.0);
  EXPECT_TRUE(sound("Buzz").is_playing());
  audio->stop_sound("Buzz");
  EXPECT_FALSE(sound("Buzz").is_playing());
}

TEST_F(AudioManagerTest, MusicVolumeIsClampedAndSetOnEveryPlayerAndFadeIn) {
  audio->play_music(GameScene::GAME, GameLevel::CITY_DAY);
  run_for(1.0);
  audio->change_music_volume(0.8);
  EXPECT_DOUBLE_EQ(audio->music_volume(), MAX_VOLUME);
  for (const auto& m : audio->music()) EXPECT_NEAR(m->player->volume_db(), HALF_DB, 1e-9);
  EXPECT_NEAR(HALF_DB, -6.0206, 1e-4);

  audio->change_music_volume(0.1);
  for (const auto& m : audio->music())
    EXPECT_NEAR(m->player->volume_db(), -20.0, 1e-9);  // playing or not
  audio->play_music(GameScene::MENU, GameLevel::NONE);  // fades in at the new volume
  run_for(0.6);
  EXPECT_NEAR(track(current()).volume_db(), -20.0, 1e-9);

  // Volume 0 is silence, also at the end of a fade-in.
  audio->change_music_volume(-1.0);
  EXPECT_DOUBLE_EQ(audio->music_volume(), 0.0);
  audio->play_music(GameScene::GAME, GameLevel::CITY_DAY);
  run_for(0.6);
  EXPECT_EQ(current(), "track_8s");
  EXPECT_TRUE(track("track_8s").is_playing());
  EXPECT_TRUE(std::isinf(track("track_8s").volume_db()));
}

TEST_F(AudioManagerTest, FadesAreLinearInDecibels) {
  const double span = HALF_DB - AudioManager::SILENT_DB;
  audio->play_music(GameScene::GAME, GameLevel::CITY_DAY);
  engine::AudioPlayer& p = track("track_8s");
  EXPECT_DOUBLE_EQ(p.volume_db(), AudioManager::SILENT_DB);
  run_for(0.15);  // 30 % into the 0.5 s fade-in
  EXPECT_NEAR(p.volume_db(), AudioManager::SILENT_DB + 0.3 * span, 0.5);
  run_for(0.4);
  EXPECT_NEAR(p.volume_db(), HALF_DB, 1e-9);
  run_until(6.25);  // a quarter into the 1 s fade-out that began at 6 s
  EXPECT_NEAR(p.volume_db(), HALF_DB - 0.25 * span, 1.0);
  run_until(6.75);
  EXPECT_NEAR(p.volume_db(), HALF_DB - 0.75 * span, 1.0);
}

TEST_F(AudioManagerTest, SameSceneAndLevelKeepTheRunningPlaylist) {
  audio->play_music(GameScene::GAME, GameLevel::CITY_DAY);
  run_for(2.0);
  int run = audio->music_run();
  double position = track("track_8s").playback_position();
  audio->play_music(GameScene::GAME, GameLevel::CITY_DAY);  // a match restarted from its menu
  run_for(0.5);
  EXPECT_EQ(audio->music_run(), run);
  EXPECT_NEAR(track("track_8s").playback_position(), position + 0.5, 0.02);
  EXPECT_NEAR(track("track_8s").volume_db(), HALF_DB, 1e-9);
}

TEST_F(AudioManagerTest, ASingleCandidateFadesOutBeforeItsEndAndStartsAgain) {
  audio->play_music(GameScene::GAME, GameLevel::CITY_DAY);
  engine::AudioPlayer& p = track("track_8s");
  run_until(5.95);
  EXPECT_NEAR(p.volume_db(), HALF_DB, 1e-9);  // full level until 2 s before the end
  run_until(6.1);
  EXPECT_LT(p.volume_db(), HALF_DB - 3.0);  // the fade-out has begun
  run_until(6.95);
  EXPECT_TRUE(p.is_playing());
  run_until(7.05);
  EXPECT_FALSE(p.is_playing());  // stopped when the 1 s fade ends
  EXPECT_NEAR(p.volume_db(), HALF_DB, 1e-9);  // and set back to the music volume
  run_until(8.95);
  EXPECT_FALSE(p.is_playing());
  run_until(9.05);
  EXPECT_TRUE(p.is_playing());  // 3 s after the fade began, from the beginning
  EXPECT_LT(p.playback_position(), 0.1);
  EXPECT_LT(p.volume_db(), HALF_DB - 10.0);  // fading in again
}

TEST_F(AudioManagerTest, AThreeSecondTrackFadesOutTwoSecondsAfterItStarts) {
  audio->play_music(GameScene::GAME, GameLevel::CITY_NIGHT);
  engine::AudioPlayer& p = track("track_3s");
  run_until(1.95);
  EXPECT_NEAR(p.volume_db(), HALF_DB, 1e-9);
  run_until(2.5);
  EXPECT_NEAR(p.volume_db(), (AudioManager::SILENT_DB + HALF_DB) / 2, 1.5);
  run_until(3.05);
  EXPECT_FALSE(p.is_playing());
  run_until(5.05);
  EXPECT_TRUE(p.is_playing());  // the next pass began 3 s after the fade
}

TEST_F(AudioManagerTest, NoCandidatesLeaveSilenceExceptInTheIntro) {
  audio->play_music(GameScene::GAME, GameLevel::CITY_DAY);
  run_for(1.0);
  audio->play_music(GameScene::GAME, GameLevel::SNOW_LAND);  // no track for the snow land
  run_for(1.05);
  EXPECT_FALSE(track("track_8s").is_playing());
  run_for(30.0);
  for (const auto& m : audio->music()) EXPECT_FALSE(m->player->is_playing()) << m->clip;

  // Into an intro without a track of its own, the old track plays on.
  make(json::parse(R"({"music": [{"clip": "track_12s", "scenes": ["Menu"]}]})"));
  audio->play_music(GameScene::MENU, GameLevel::NONE);
  run_for(1.0);
  audio->play_music(GameScene::INTRO, GameLevel::NONE);
  run_for(5.0);
  EXPECT_TRUE(track("track_12s").is_playing());
  EXPECT_NEAR(track("track_12s").volume_db(), HALF_DB, 1e-9);
}

TEST_F(AudioManagerTest, TheIntroFadesInExactlyOneTrack) {
  std::string path = trace_path();
  ASSERT_TRUE(engine::Trace::open(path));
  audio->play_music(GameScene::MENU, GameLevel::NONE);
  run_for(1.0);
  std::string menu_track = current();
  audio->play_music(GameScene::INTRO, GameLevel::NONE);
  run_for(0.1);
  EXPECT_EQ(current(), "track_3s");
  EXPECT_TRUE(track(menu_track).is_playing());  // the menu track fades out over 1 s
  run_for(1.0);
  EXPECT_FALSE(track(menu_track).is_playing());
  run_for(30.0);
  for (const auto& m : audio->music()) EXPECT_FALSE(m->player->is_playing()) << m->clip;
  engine::Trace::close();
  EXPECT_EQ(traced(path, "music", "clip"), (std::vector<std::string>{menu_track, "track_3s"}));
  fs::remove(path);
}

TEST_F(AudioManagerTest, ThePlaylistMovesOnWhilePausedAndNeverRepeatsATrack) {
  audio->play_music(GameScene::MENU, GameLevel::NONE);
  tree.set_paused(true);
  std::vector<std::string> order{current()};
  for (int i = 0; i < 60 * 60; ++i) {  // a minute of paused game
    tree.process_frame(FRAME);
    if (current() != order.back()) order.push_back(current());
  }
  ASSERT_GE(order.size(), 4u);
  for (size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]);
  // Fades and the players' clocks go on too: 1.5 s after a change the old track is out and
  // the new one plays at the music volume.
  std::string before = current();
  while (current() == before) tree.process_frame(FRAME);
  run_for(1.5);
  EXPECT_FALSE(track(before).is_playing());
  EXPECT_TRUE(track(current()).is_playing());
  EXPECT_NEAR(track(current()).playback_position(), 1.5, 0.05);
  EXPECT_NEAR(track(current()).volume_db(), HALF_DB, 1e-9);
}

TEST_F(AudioManagerTest, ANewPlaylistAvoidsThePlayingTrackUnlessItIsTheOnlyOne) {
  // The menu plays the 12 s track (one of two), the island's only track is the same one.
  for (int attempt = 0; attempt < 20 && current() != "track_12s"; ++attempt) {
    make(test_data());
    engine::Random::seed(100 + attempt);
    audio->play_music(GameScene::MENU, GameLevel::NONE);
  }
  ASSERT_EQ(current(), "track_12s");
  run_for(4.0);
  audio->play_music(GameScene::GAME, GameLevel::TROPIC_ISLAND);
  run_for(1.5);
  EXPECT_TRUE(track("track_12s").is_playing());  // faded out and straight back in
  EXPECT_LT(track("track_12s").playback_position(), 2.0);

  // Back in the menu the 12 s track is playing, so the other candidate comes first.
  audio->play_music(GameScene::MENU, GameLevel::NONE);
  EXPECT_EQ(current(), "track_5s");
}

TEST_F(AudioManagerTest, AnEndedPlaylistStartsNothingAfterItsGap) {
  audio->play_music(GameScene::GAME, GameLevel::CITY_DAY);
  run_until(6.5);  // the 8 s track is fading out; its next pass is due at 9 s
  audio->play_music(GameScene::MENU, GameLevel::NONE);
  std::string menu_track = current();
  run_until(9.5);
  EXPECT_FALSE(track("track_8s").is_playing());
  EXPECT_EQ(current(), menu_track);

  audio->play_music(GameScene::GAME, GameLevel::CITY_DAY);
  run_for(7.5);  // in the gap again
  audio->stop_music();
  run_for(5.0);
  for (const auto& m : audio->music()) EXPECT_FALSE(m->player->is_playing()) << m->clip;
}

TEST_F(AudioManagerTest, StopMusicEndsThePlaylistAndKeepsTheSceneAndLevel) {
  audio->play_music(GameScene::MENU, GameLevel::NONE);
  run_for(2.0);
  std::string playing = current();
  int run = audio->music_run();
  audio->stop_music();
  EXPECT_EQ(audio->music_run(), run + 1);
  EXPECT_FALSE(track(playing).is_playing());  // at once, without a fade
  audio->play_music(GameScene::MENU, GameLevel::NONE);
  run_for(30.0);
  for (const auto& m : audio->music()) EXPECT_FALSE(m->player->is_playing()) << m->clip;
  EXPECT_EQ(current(), playing);  // the current track stays remembered

  audio->play_music(GameScene::GAME, GameLevel::CITY_DAY);  // another scene starts music again
  run_for(0.1);
  EXPECT_TRUE(track("track_8s").is_playing());
}

// Music that is not there at start is fetched when a playlist first picks it (the web build's
// music comes from its server so): the last track plays on meanwhile, the fetched one is kept,
// and a piece that cannot be had is skipped with a warning.
TEST_F(AudioManagerTest, MissingMusicIsFetchedWhenFirstPickedAndKept) {
  fs::path dir = fs::temp_directory_path() / ("wimmel_fetch_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  struct Request {
    std::string path;
    std::function<void(bool)> done;
  };
  std::vector<Request> requests;
  tree.root()->remove_child(audio);
  AudioManager::Setup setup;
  setup.audio = json::parse(R"({"music": [
      {"clip": "track_5s", "scenes": ["Menu"]},
      {"clip": "track_8s", "scenes": ["Game"], "levels": ["CityDay"]},
      {"clip": "no_such_track", "scenes": ["Game"], "levels": ["CityNight"]}]})");
  setup.music_dir = dir.string() + "/";
  setup.headless = true;
  setup.fetch = [&requests](const std::string& path, std::function<void(bool)> done) {
    requests.push_back({path, std::move(done)});
  };
  log.warnings.clear();
  audio = tree.root()->add(std::make_unique<AudioManager>(std::move(setup)));
  ASSERT_EQ(audio->music().size(), 3u);  // none is left out: each may still come
  EXPECT_TRUE(log.warnings.empty());
  EXPECT_TRUE(requests.empty());  // nothing is fetched before it is wanted

  audio->play_music(GameScene::MENU, GameLevel::NONE);
  run_for(0.5);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, dir.string() + "/track_5s.ogg");
  EXPECT_EQ(current(), "none");
  fs::copy_file("tests/fixtures/audio/track_5s.ogg", requests[0].path);
  requests[0].done(true);
  run_for(0.2);
  EXPECT_EQ(current(), "track_5s");
  EXPECT_TRUE(track("track_5s").is_playing());

  // The game's piece is fetched while the menu's plays on; then it takes over.
  audio->play_music(GameScene::GAME, GameLevel::CITY_DAY);
  run_for(0.5);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(track("track_5s").is_playing());
  fs::copy_file("tests/fixtures/audio/track_8s.ogg", requests[1].path);
  requests[1].done(true);
  run_for(0.2);
  EXPECT_EQ(current(), "track_8s");

  // A piece that cannot be fetched: a warning, silence, and no second try.
  audio->play_music(GameScene::GAME, GameLevel::CITY_NIGHT);
  run_for(0.5);
  ASSERT_EQ(requests.size(), 3u);
  requests[2].done(false);
  run_for(2.0);
  EXPECT_EQ(log.warnings, std::vector<std::string>{"Music missing: " + requests[2].path});
  EXPECT_FALSE(track("track_8s").is_playing());  // faded out for the night
  audio->play_music(GameScene::MENU, GameLevel::NONE);
  run_for(0.2);
  audio->play_music(GameScene::GAME, GameLevel::CITY_NIGHT);
  run_for(0.5);
  EXPECT_EQ(requests.size(), 3u);
  // Back to the menu: its piece is there already.
  audio->play_music(GameScene::MENU, GameLevel::NONE);
  run_for(0.2);
  EXPECT_EQ(requests.size(), 3u);

  // A fetch that ends after the service has gone changes nothing.
  requests.clear();
  AudioManager::Setup again;
  again.audio = json::parse(R"({"music": [{"clip": "track_12s", "scenes": ["Menu"]}]})");
  again.music_dir = dir.string() + "/";
  again.headless = true;
  again.fetch = [&requests](const std::string& path, std::function<void(bool)> done) {
    requests.push_back({path, std::move(done)});
  };
  tree.root()->remove_child(audio);
  audio = tree.root()->add(std::make_unique<AudioManager>(std::move(again)));
  audio->play_music(GameScene::MENU, GameLevel::NONE);
  run_for(0.5);
  ASSERT_EQ(requests.size(), 1u);
  tree.root()->remove_child(audio);
  audio = nullptr;
  fs::copy_file("tests/fixtures/audio/track_12s.ogg", requests[0].path);
  requests[0].done(true);
  run_for(0.5);
  fs::remove_all(dir);
}
