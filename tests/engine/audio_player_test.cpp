// The sound layer: loading Ogg Vorbis streams, decoding them, and players that keep the layer's
// own time (length, pitch, loop flag) the same with and without an output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/decibels.h"
#include "engine/audio/vorbis_decoder.h"

using namespace engine;

namespace {
const std::string FIXTURES = "tests/fixtures/audio/";

// A fixture loaded into memory, or only opened (read from its file whenever it is decoded).
std::shared_ptr<AudioStream> fixture(const std::string& name, bool loop = false, bool from_file = false) {
  const std::string path = FIXTURES + name + ".ogg";
  auto s = from_file ? AudioStream::open(path) : AudioStream::load(path);
  if (s) s->set_loop(loop);
  return s;
}

// Advances a device in frames of 1/60 s.
void run(AudioDevice& device, double seconds) {
  const double frame = 1.0 / 60.0;
  for (double t = 0.0; t < seconds - 1e-9; t += frame) device.update(frame);
}
}  // namespace

TEST(AudioStream, LoadsLengthAndFormatAndRejectsOtherFiles) {
  auto track = fixture("track_3s");
  ASSERT_NE(track, nullptr);
  EXPECT_DOUBLE_EQ(track->length(), 3.0);
  EXPECT_EQ(track->channels(), 2);
  EXPECT_EQ(track->sample_rate(), 22050);
  EXPECT_FALSE(track->loop());  // as stored
  auto tone = fixture("tone_1s");
  ASSERT_NE(tone, nullptr);
  EXPECT_EQ(tone->channels(), 1);
  EXPECT_EQ(tone->length_frames(), 22050u);

  EXPECT_EQ(AudioStream::load(FIXTURES + "missing.ogg"), nullptr);
  EXPECT_EQ(AudioStream::load(FIXTURES + "make_fixtures.sh"), nullptr);  // not Ogg Vorbis
}

TEST(AudioStream, DecoderReadsEveryFrameAndRewinds) {
  auto tone = fixture("tone_1s");
  ASSERT_NE(tone, nullptr);
  VorbisDecoder decoder(tone->bytes());
  ASSERT_TRUE(decoder.is_open());
  std::vector<int16_t> first(4096), chunk(4096);
  uint64_t total = static_cast<uint64_t>(decoder.read(first.data(), 4096));
  while (int n = decoder.read(chunk.data(), 4096)) total += static_cast<uint64_t>(n);
  EXPECT_EQ(total, tone->length_frames());
  EXPECT_EQ(decoder.read(chunk.data(), 4096), 0);  // at the end

  decoder.rewind();
  ASSERT_EQ(decoder.read(chunk.data(), 4096), 4096);
  EXPECT_EQ(chunk, first);
  // A 440 Hz sine at amplitude 0.5 peaks near half of full scale.
  int peak = 0;
  for (int16_t v : first) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_NEAR(peak, 16384, 800);
}

// Decodes a stream whole through a new decoder of its own.
std::vector<int16_t> decode_all(const AudioStream& stream) {
  std::unique_ptr<VorbisDecoder> decoder = stream.decoder();
  std::vector<int16_t> all, chunk(4096 * stream.channels());
  while (int n = decoder->read(chunk.data(), 4096)) all.insert(all.end(), chunk.begin(), chunk.begin() + n * stream.channels());
  return all;
}

TEST(AudioStream, OpenedFromItsFileHoldsNoBytesAndDecodesAsTheLoadedOne) {
  for (const char* name : {"track_3s", "tone_1s"}) {
    SCOPED_TRACE(name);
    auto loaded = fixture(name);
    auto opened = fixture(name, false, true);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(loaded->is_read_from_file());
    EXPECT_TRUE(opened->is_read_from_file());
    EXPECT_EQ(opened->bytes(), nullptr);
    EXPECT_EQ(opened->channels(), loaded->channels());
    EXPECT_EQ(opened->sample_rate(), loaded->sample_rate());
    EXPECT_EQ(opened->length_frames(), loaded->length_frames());
    std::vector<int16_t> from_file = decode_all(*opened);
    EXPECT_EQ(from_file.size(), opened->length_frames() * opened->channels());
    EXPECT_EQ(from_file, decode_all(*loaded));
  }
  EXPECT_EQ(AudioStream::open(FIXTURES + "missing.ogg"), nullptr);
  EXPECT_EQ(AudioStream::open(FIXTURES + "make_fixtures.sh"), nullptr);

  // A file gone after it was opened: its decoders read nothing, and nothing breaks.
  const std::string copy = ::testing::TempDir() + "audio_stream_gone.ogg";
  {
    std::ifstream in(FIXTURES + "blip.ogg", std::ios::binary);
    std::ofstream out(copy, std::ios::binary);
    out << in.rdbuf();
  }
  auto gone = AudioStream::open(copy);
  ASSERT_NE(gone, nullptr);
  std::remove(copy.c_str());
  std::unique_ptr<VorbisDecoder> decoder = gone->decoder();
  EXPECT_FALSE(decoder->is_open());
  int16_t out[64];
  EXPECT_EQ(decoder->read(out, 32), 0);
}

TEST(AudioDecibels, ConvertBothWays) {
  EXPECT_DOUBLE_EQ(linear_to_db(1.0), 0.0);
  EXPECT_NEAR(linear_to_db(0.5), -6.0206, 1e-4);
  EXPECT_TRUE(std::isinf(linear_to_db(0.0)) && linear_to_db(0.0) < 0.0);
  EXPECT_NEAR(db_to_linear(-60.0), 0.001, 1e-12);
  EXPECT_DOUBLE_EQ(db_to_linear(linear_to_db(0.0)), 0.0);
  EXPECT_NEAR(db_to_linear(linear_to_db(0.3)), 0.3, 1e-12);
}

// Each case plays a stream at a pitch for some seconds and asks whether it still plays.
struct TimingCase {
  const char* stream;
  bool loop;
  double pitch;
  double seconds;
  bool playing;
};

class AudioPlayerTiming : public ::testing::TestWithParam<bool> {};

TEST_P(AudioPlayerTiming, PlaysForTheStreamsLengthAtItsPitch) {
  bool with_output = GetParam();
  if (with_output) setenv("ALSOFT_DRIVERS", "null", 1);  // a real mixer with nowhere to play
  AudioDevice device(!with_output);
  if (with_output && !device.has_output()) GTEST_SKIP() << "no OpenAL device";
  const TimingCase cases[] = {
      {"track_3s", false, 1.0, 2.9, true},  {"track_3s", false, 1.0, 3.05, false},
      {"track_3s", false, 2.0, 1.45, true}, {"track_3s", false, 2.0, 1.55, false},
      {"track_3s", false, 0.5, 5.9, true},  {"tone_1s", true, 1.0, 3.5, true},
      {"blip", false, 1.0, 0.3, false},
  };
  // Whole, streamed from memory, streamed from the file.
  for (int kind : {0, 1, 2}) {
    const bool streamed = kind > 0;
    for (const TimingCase& c : cases) {
      SCOPED_TRACE(std::string(c.stream) + (streamed ? " streamed" : "") + (kind == 2 ? " from its file" : "") +
                   " at " + std::to_string(c.pitch) + " after " + std::to_string(c.seconds));
      auto player = device.create_player(fixture(c.stream, c.loop, kind == 2), streamed);
      ASSERT_NE(player, nullptr);
      player->set_pitch_scale(c.pitch);
      EXPECT_FALSE(player->is_playing());
      player->play();
      run(device, c.seconds);
      EXPECT_EQ(player->is_playing(), c.playing);
    }
  }
  EXPECT_EQ(device.player_count(), 0u);  // players leave their device when they go
}

INSTANTIATE_TEST_SUITE_P(SilentAndOutput, AudioPlayerTiming, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Output" : "Silent"; });

TEST(AudioPlayer, PlayRestartsStopStopsAndLevelsStay) {
  AudioDevice device(true);
  auto player = device.create_player(fixture("tone_1s", true), false);
  player->set_volume_db(-12.0);
  player->play();
  run(device, 2.25);
  EXPECT_NEAR(player->playback_position(), 0.25, 1e-6);  // a loop wraps around
  player->play();
  EXPECT_DOUBLE_EQ(player->playback_position(), 0.0);
  player->stop();
  EXPECT_FALSE(player->is_playing());
  run(device, 1.0);
  EXPECT_FALSE(player->is_playing());
  EXPECT_DOUBLE_EQ(player->volume_db(), -12.0);
  EXPECT_EQ(device.create_player(nullptr, false), nullptr);
}

TEST(AudioPlayer, OutlivesItsDeviceWithoutOutput) {
  auto device = std::make_unique<AudioDevice>(true);
  auto player = device->create_player(fixture("tone_1s"), true);
  device.reset();
  player->play();  // keeps its state; nothing advances it any more
  EXPECT_TRUE(player->is_playing());
  player->stop();
}
