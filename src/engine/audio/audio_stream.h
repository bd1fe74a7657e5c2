// AudioStream: an Ogg Vorbis sound as loaded from a file (its encoded bytes, format and length)
// and its loop flag. Players decode it themselves, whole or while they play.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// An Ogg Vorbis stream held encoded in memory.
class AudioStream {
 public:
  /// Loads and checks a file; null when it is missing or not Ogg Vorbis.
  static std::shared_ptr<AudioStream> load(const std::string& path);

  /// Whether playback starts over at the end instead of stopping.
  bool loop() const { return _loop; }
  /// Sets the loop flag.
  void set_loop(bool loop) { _loop = loop; }
  /// Length of one pass in seconds.
  double length() const;
  /// Length of one pass in frames.
  uint64_t length_frames() const { return _length_frames; }
  /// Channels per frame.
  int channels() const { return _channels; }
  /// Frames per second.
  int sample_rate() const { return _sample_rate; }
  /// The encoded file.
  const std::shared_ptr<const std::vector<uint8_t>>& bytes() const { return _bytes; }
  /// The file it was loaded from.
  const std::string& path() const { return _path; }

 private:
  std::string _path;
  std::shared_ptr<const std::vector<uint8_t>> _bytes;
  int _channels = 0;
  int _sample_rate = 0;
  uint64_t _length_frames = 0;
  bool _loop = false;
};

}  // namespace engine
