// VorbisDecoder: decodes an Ogg Vorbis file, held in memory or read from disk as it goes, into
// 16-bit interleaved samples, from the start or from wherever the last read stopped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stb_vorbis;

namespace engine {

/// One decoding pass over an encoded Ogg Vorbis file.
class VorbisDecoder {
 public:
  /// Opens the file's bytes (kept alive by the decoder); check is_open() before reading.
  explicit VorbisDecoder(std::shared_ptr<const std::vector<uint8_t>> bytes);
  /// Opens a file on disk, which stays open and is read a little at a time while decoding;
  /// check is_open() before reading.
  explicit VorbisDecoder(const std::string& path);
  ~VorbisDecoder();
  VorbisDecoder(const VorbisDecoder&) = delete;
  VorbisDecoder& operator=(const VorbisDecoder&) = delete;

  /// Whether the bytes are a readable Ogg Vorbis stream.
  bool is_open() const { return _vorbis != nullptr; }
  /// Channels per frame (1 or 2 for the game's files).
  int channels() const { return _channels; }
  /// Frames per second.
  int sample_rate() const { return _sample_rate; }
  /// The stream's length in frames.
  uint64_t length_frames() const { return _length_frames; }

  /// Decodes up to `frames` frames into `out` (channels() samples each); returns the frames
  /// written, 0 at the end of the stream.
  int read(int16_t* out, int frames);
  /// Goes back to the first frame.
  void rewind();

 private:
  void _read_info();

  std::shared_ptr<const std::vector<uint8_t>> _bytes;
  stb_vorbis* _vorbis = nullptr;
  int _channels = 0;
  int _sample_rate = 0;
  uint64_t _length_frames = 0;
};

}  // namespace engine
