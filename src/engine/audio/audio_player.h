// AudioPlayer: plays one stream with a level in decibels, a pitch and the stream's loop flag,
// from the beginning, until it ends or is stopped; whole-sample or streamed playback.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioDevice;
class AudioStream;
class VorbisDecoder;

/// A player of one stream (made by AudioDevice::create_player).
class AudioPlayer {
 public:
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  /// Starts the stream from its beginning (restarting it when it is playing).
  void play();
  /// Stops at once.
  void stop();
  /// Whether the stream is playing: from play() until stop() or, without the loop flag, until
  /// the stream's length has passed at the player's pitch.
  bool is_playing() const { return _playing; }
  /// Seconds into the stream (at the player's pitch) since play().
  double playback_position() const { return _position; }

  /// Sets the level in decibels (0 dB is full level, -infinity silence).
  void set_volume_db(double db);
  /// The level in decibels.
  double volume_db() const { return _volume_db; }
  /// Sets the playback-speed factor (above 0; 2.0 plays an octave higher and twice as fast).
  void set_pitch_scale(double pitch);
  /// The playback-speed factor.
  double pitch_scale() const { return _pitch; }

  /// The stream's length in seconds (one pass at pitch 1).
  double stream_length() const;
  /// The stream played.
  const AudioStream& stream() const { return *_stream; }
  /// Whether the stream is decoded while it plays.
  bool is_streamed() const { return _streamed; }

 private:
  friend class AudioDevice;
  AudioPlayer(AudioDevice* device, std::shared_ptr<const AudioStream> stream, bool streamed);
  void _advance(double dt);
  void _open_output();
  void _release_output();
  void _start_output();
  void _refill();
  bool _fill(unsigned int buffer);

  AudioDevice* _device;
  std::shared_ptr<const AudioStream> _stream;
  bool _streamed;
  bool _playing = false;
  double _position = 0.0;
  double _volume_db = 0.0;
  double _pitch = 1.0;

  // The output side; unused while the device is silent.
  bool _has_source = false;
  unsigned int _source = 0;
  std::vector<unsigned int> _buffers;
  std::unique_ptr<VorbisDecoder> _decoder;
  std::vector<int16_t> _chunk;
};

}  // namespace engine
