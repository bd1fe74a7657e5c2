// AudioStream loading: the whole file is read into memory (a few hundred kilobytes at most) and
// its header checked once, so a bad file is found at start and not in the middle of a match.
#include "engine/audio/audio_stream.h"

#include <fstream>
#include <iterator>

#include "engine/audio/vorbis_decoder.h"

namespace engine {

std::shared_ptr<AudioStream> AudioStream::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto bytes = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                      std::istreambuf_iterator<char>());
  VorbisDecoder probe(bytes);
  if (!probe.is_open()) return nullptr;
  auto stream = std::make_shared<AudioStream>();
  stream->_path = path;
  stream->_bytes = std::move(bytes);
  stream->_channels = probe.channels();
  stream->_sample_rate = probe.sample_rate();
  stream->_length_frames = probe.length_frames();
  return stream;
}

double AudioStream::length() const {
  if (_sample_rate <= 0) return 0.0;
  return static_cast<double>(_length_frames) / _sample_rate;
}

}  // namespace engine
