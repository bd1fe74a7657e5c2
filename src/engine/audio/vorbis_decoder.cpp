// VorbisDecoder on stb_vorbis. The decoder's implementation is compiled here, once, for the whole
// program; it reads from memory or from a file, so only its push-data part is left out.
#include "engine/audio/vorbis_decoder.h"

#define STB_VORBIS_NO_PUSHDATA_API
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#if __has_include(<stb/stb_vorbis.h>)
#include <stb/stb_vorbis.h>
#else
#include <stb_vorbis.h>
#endif
#pragma GCC diagnostic pop

#include <climits>

namespace engine {

VorbisDecoder::VorbisDecoder(std::shared_ptr<const std::vector<uint8_t>> bytes)
    : _bytes(std::move(bytes)) {
  if (!_bytes || _bytes->empty() || _bytes->size() > static_cast<size_t>(INT_MAX)) return;
  int error = 0;
  _vorbis = stb_vorbis_open_memory(_bytes->data(), static_cast<int>(_bytes->size()), &error,
                                   nullptr);
  _read_info();
}

VorbisDecoder::VorbisDecoder(const std::string& path) {
  int error = 0;
  _vorbis = stb_vorbis_open_filename(path.c_str(), &error, nullptr);  // closes the file when freed
  _read_info();
}

void VorbisDecoder::_read_info() {
  if (!_vorbis) return;
  stb_vorbis_info info = stb_vorbis_get_info(_vorbis);
  _channels = info.channels;
  _sample_rate = static_cast<int>(info.sample_rate);
  _length_frames = stb_vorbis_stream_length_in_samples(_vorbis);
  if (_channels < 1 || _sample_rate < 1) {
    stb_vorbis_close(_vorbis);
    _vorbis = nullptr;
  }
}

VorbisDecoder::~VorbisDecoder() {
  if (_vorbis) stb_vorbis_close(_vorbis);
}

int VorbisDecoder::read(int16_t* out, int frames) {
  if (!_vorbis || frames <= 0) return 0;
  int done = 0;
  // One call may stop at a page boundary short of the request; keep going until full or at the end.
  while (done < frames) {
    int n = stb_vorbis_get_samples_short_interleaved(_vorbis, _channels, out + done * _channels,
                                                     (frames - done) * _channels);
    if (n <= 0) break;
    done += n;
  }
  return done;
}

void VorbisDecoder::rewind() {
  if (_vorbis) stb_vorbis_seek_start(_vorbis);
}

}  // namespace engine
