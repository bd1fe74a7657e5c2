// AudioStream: an Ogg Vorbis sound as loaded from a file (its encoded bytes, or only the file's
// name, with its format and length) and its loop flag. Players decode it themselves, whole or
// while they play.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class VorbisDecoder;

/// An Ogg Vorbis stream held encoded in memory, or read from its file whenever it is decoded.
class AudioStream {
 public:
  /// Loads and checks a file; null when it is missing or not Ogg Vorbis.
  static std::shared_ptr<AudioStream> load(const std::string& path);
  /// Checks a file and keeps only its format and length: each decoder reads the file itself,
  /// a little at a time (music: long, and only one track playing at a time). Null when the file
  /// is missing or not Ogg Vorbis.
  static std::shared_ptr<AudioStream> open(const std::string& path);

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
  /// The encoded file (null for a stream read from its file).
  const std::shared_ptr<const std::vector<uint8_t>>& bytes() const { return _bytes; }
  /// Whether it is read from its file whenever it is decoded.
  bool is_read_from_file() const { return !_bytes; }
  /// A new decoder at the stream's start, over the bytes or the file (check is_open(): a file
  /// can go missing after it was opened).
  std::unique_ptr<VorbisDecoder> decoder() const;
  /// The file it was loaded from.
  const std::string& path() const { return _path; }

 private:
  static std::shared_ptr<AudioStream> _checked(const std::string& path, const VorbisDecoder& probe);

  std::string _path;
  std::shared_ptr<const std::vector<uint8_t>> _bytes;
  int _channels = 0;
  int _sample_rate = 0;
  uint64_t _length_frames = 0;
  bool _loop = false;
};

}  // namespace engine
