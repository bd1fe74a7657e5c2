// AudioStream loading: the whole file is read into memory (a sound: a few hundred kilobytes at
// most), or only opened (music), and its header checked once, so a bad file is found at start
// and not in the middle of a match.
#include "engine/audio/audio_stream.h"

#include <fstream>
#include <iterator>

#include "engine/audio/vorbis_decoder.h"

namespace engine {

std::shared_ptr<AudioStream> AudioStream::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return nullptr;
  // In one read: the file's size first (a stream that cannot tell reads as empty).
  std::streamoff size = in.tellg();
  if (size <= 0) return nullptr;
  auto buffer = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(buffer->data()), size)) return nullptr;
  std::shared_ptr<const std::vector<uint8_t>> bytes = std::move(buffer);
  VorbisDecoder probe(bytes);
  auto stream = _checked(path, probe);
  if (stream) stream->_bytes = std::move(bytes);
  return stream;
}

std::shared_ptr<AudioStream> AudioStream::open(const std::string& path) {
  VorbisDecoder probe(path);
  return _checked(path, probe);
}

std::shared_ptr<AudioStream> AudioStream::_checked(const std::string& path, const VorbisDecoder& probe) {
  if (!probe.is_open()) return nullptr;
  auto stream = std::make_shared<AudioStream>();
  stream->_path = path;
  stream->_channels = probe.channels();
  stream->_sample_rate = probe.sample_rate();
  stream->_length_frames = probe.length_frames();
  return stream;
}

std::unique_ptr<VorbisDecoder> AudioStream::decoder() const {
  if (_bytes) return std::make_unique<VorbisDecoder>(_bytes);
  return std::make_unique<VorbisDecoder>(_path);
}

double AudioStream::length() const {
  if (_sample_rate <= 0) return 0.0;
  return static_cast<double>(_length_frames) / _sample_rate;
}

}  // namespace engine
