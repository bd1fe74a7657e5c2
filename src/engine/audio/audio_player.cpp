// AudioPlayer: the layer's own clock decides whether a stream is playing; the OpenAL source only
// makes it heard. A streamed player keeps a few short buffers queued and refills each one as the
// source finishes it.
#include "engine/audio/audio_player.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/decibels.h"
#include "engine/audio/vorbis_decoder.h"

namespace engine {

namespace {
// Four buffers of 8192 frames hold about 0.7 s at 44.1 kHz: enough to ride out a slow frame at
// the highest pitch the game uses, little enough to stay small.
constexpr int STREAM_BUFFERS = 4;
constexpr int CHUNK_FRAMES = 8192;
// OpenAL wants a pitch above zero.
constexpr double MIN_PITCH = 0.01;

ALenum al_format(int channels) { return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }
}  // namespace

AudioPlayer::AudioPlayer(AudioDevice* device, std::shared_ptr<const AudioStream> stream,
                         bool streamed)
    : _device(device), _stream(std::move(stream)), _streamed(streamed) {}

AudioPlayer::~AudioPlayer() {
  _release_output();
  if (_device) _device->_forget(this);
}

double AudioPlayer::stream_length() const { return _stream->length(); }

void AudioPlayer::play() {
  _playing = true;
  _position = 0.0;
  if (_has_source) _start_output();
}

void AudioPlayer::stop() {
  _playing = false;
  _position = 0.0;
  if (!_has_source) return;
  alSourceStop(_source);
  if (!_streamed) return;
  alSourcei(_source, AL_BUFFER, 0);  // drops the queue
  _decoder.reset();  // a stream read from its file lets go of it
}

void AudioPlayer::set_volume_db(double db) {
  _volume_db = db;
  if (_has_source) alSourcef(_source, AL_GAIN, static_cast<float>(db_to_linear(db)));
}

void AudioPlayer::set_pitch_scale(double pitch) {
  _pitch = std::max(pitch, MIN_PITCH);
  if (_has_source) alSourcef(_source, AL_PITCH, static_cast<float>(_pitch));
}

void AudioPlayer::_advance(double dt) {
  if (!_playing) return;
  _position += dt * _pitch;
  double length = stream_length();
  if (_position >= length) {
    if (!_stream->loop() || length <= 0.0) {
      stop();
      return;
    }
    _position = std::fmod(_position, length);
  }
  if (_has_source && _streamed) _refill();
}

void AudioPlayer::_open_output() {
  alGetError();
  alGenSources(1, &_source);
  if (alGetError() != AL_NO_ERROR) return;
  _has_source = true;
  // Plain stereo output: no distance or direction, whatever the listener does.
  alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(_source, AL_GAIN, static_cast<float>(db_to_linear(_volume_db)));
  alSourcef(_source, AL_PITCH, static_cast<float>(_pitch));
  if (_streamed) {
    _buffers.resize(STREAM_BUFFERS);
    alGenBuffers(STREAM_BUFFERS, _buffers.data());
    return;  // the decoder is made when playback starts
  }
  // Whole-sample playback: decode once and let the source loop by itself.
  std::unique_ptr<VorbisDecoder> decoder = _stream->decoder();
  std::vector<int16_t> pcm(_stream->length_frames() * _stream->channels());
  int frames = decoder->read(pcm.data(), static_cast<int>(_stream->length_frames()));
  _buffers.resize(1);
  alGenBuffers(1, _buffers.data());
  alBufferData(_buffers[0], al_format(_stream->channels()), pcm.data(),
               static_cast<ALsizei>(frames * _stream->channels() * sizeof(int16_t)),
               _stream->sample_rate());
  alSourcei(_source, AL_BUFFER, static_cast<ALint>(_buffers[0]));
}

void AudioPlayer::_release_output() {
  if (!_has_source) return;
  alSourceStop(_source);
  alSourcei(_source, AL_BUFFER, 0);
  alDeleteSources(1, &_source);
  if (!_buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
  _buffers.clear();
  _decoder.reset();
  _has_source = false;
}

void AudioPlayer::_start_output() {
  alSourceStop(_source);
  if (!_streamed) {
    alSourcei(_source, AL_LOOPING, _stream->loop() ? AL_TRUE : AL_FALSE);
    alSourceRewind(_source);
    alSourcePlay(_source);
    return;
  }
  alSourcei(_source, AL_BUFFER, 0);
  // A decoder of its own for each run from the start: a stream read from its file holds it open
  // only while it plays.
  _decoder = _stream->decoder();
  for (unsigned int b : _buffers) {
    if (!_fill(b)) break;
    alSourceQueueBuffers(_source, 1, &b);
  }
  alSourcePlay(_source);
}

void AudioPlayer::_refill() {
  ALint processed = 0;
  alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint b = 0;
    alSourceUnqueueBuffers(_source, 1, &b);
    if (_fill(b)) alSourceQueueBuffers(_source, 1, &b);
  }
  // A stall longer than the queue lets the source run dry and stop: start it again.
  ALint state = 0, queued = 0;
  alGetSourcei(_source, AL_SOURCE_STATE, &state);
  alGetSourcei(_source, AL_BUFFERS_QUEUED, &queued);
  if (state != AL_PLAYING && queued > 0) alSourcePlay(_source);
}

bool AudioPlayer::_fill(unsigned int buffer) {
  if (!_decoder) return false;
  const int channels = _stream->channels();
  _chunk.resize(static_cast<size_t>(CHUNK_FRAMES) * channels);
  int frames = 0;
  bool rewound = false;
  while (frames < CHUNK_FRAMES) {
    int n = _decoder->read(_chunk.data() + frames * channels, CHUNK_FRAMES - frames);
    if (n > 0) {
      frames += n;
      rewound = false;
      continue;
    }
    // At the end: a looping stream goes on from its start, any other one ends here.
    if (!_stream->loop() || rewound) break;
    _decoder->rewind();
    rewound = true;
  }
  if (frames == 0) return false;
  alBufferData(buffer, al_format(channels), _chunk.data(),
               static_cast<ALsizei>(frames * channels * sizeof(int16_t)), _stream->sample_rate());
  return true;
}

}  // namespace engine
