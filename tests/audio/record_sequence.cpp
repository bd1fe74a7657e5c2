// Plays a short scripted sequence through the sound service on the real output, in real time:
// a looping tone, the same tone an octave higher, then a menu track that fades in and, 2 s
// before its end, out again. check_recording.sh records it with OpenAL Soft's wave writer and
// measures the levels.
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/scene_tree.h"
#include "game/audio_manager.h"

namespace {
using Clock = std::chrono::steady_clock;

nlohmann::ordered_json sequence_data() {
  return nlohmann::ordered_json::parse(R"({
    "sounds": [{"name": "Tone", "clip": "tone_1s", "loop": true}],
    "music": [{"clip": "track_5s", "scenes": ["Menu"]}]
  })");
}

struct Step {
  double time;
  std::function<void(game::AudioManager&)> run;
};
}  // namespace

int main() {
  engine::SceneTree tree;
  game::AudioManager::Setup setup;
  setup.audio = sequence_data();
  setup.sound_dir = setup.music_dir = "tests/fixtures/audio/";
  setup.music_volume = 0.5;
  auto* audio = tree.root()->add(std::make_unique<game::AudioManager>(std::move(setup)));
  if (!audio->device().has_output()) {
    std::fprintf(stderr, "no audio output\n");
    return 1;
  }
  // The times that check_recording.sh expects.
  const std::vector<Step> steps{
      {0.0, [](game::AudioManager& a) { a.play_sound("Tone"); }},
      {1.5, [](game::AudioManager& a) { a.change_sound_pitch_and_volume("Tone", 2.0, 1.0); }},
      {3.0, [](game::AudioManager& a) {
         a.stop_sound("Tone");
         a.play_music(game::GameScene::MENU, game::GameLevel::NONE);
       }},
  };
  const double end = 7.8;
  size_t next = 0;
  auto start = Clock::now();
  double last = 0.0;
  for (;;) {
    double now = std::chrono::duration<double>(Clock::now() - start).count();
    while (next < steps.size() && steps[next].time <= now) steps[next++].run(*audio);
    tree.process_frame(now - last);
    last = now;
    if (now >= end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 0;
}
