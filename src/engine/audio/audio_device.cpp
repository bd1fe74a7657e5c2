// AudioDevice on OpenAL (OpenAL Soft on the desktop, the browser's Web Audio through Emscripten).
#include "engine/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"

namespace engine {

AudioDevice::AudioDevice(bool silent) {
  if (silent) return;
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    log_warning("No audio device: sound is off");
    return;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    log_warning("No audio device: sound is off");
    return;
  }
  // Stored only once the context is current, so has_output() stays false after either failure
  // above.
  _device = device;
  _context = context;
}

AudioDevice::~AudioDevice() {
  // Players that outlive the device keep their time but lose their output.
  for (AudioPlayer* p : _players) {
    // Sources and buffers are deleted while the context is still current; the null device then
    // keeps a player's later destructor from calling _forget on a destroyed object.
    p->_release_output();
    p->_device = nullptr;
  }
  _players.clear();
  if (_context) {
    // A context must not be current when it is destroyed, and the device closes only after its
    // context is gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
  }
  if (_device) alcCloseDevice(static_cast<ALCdevice*>(_device));
}

std::unique_ptr<AudioPlayer> AudioDevice::create_player(std::shared_ptr<const AudioStream> stream,
                                                        bool streamed) {
  if (!stream) return nullptr;
  // The constructor is private and open to this friend class, but not to std::make_unique.
  std::unique_ptr<AudioPlayer> player(new AudioPlayer(this, std::move(stream), streamed));
  _players.push_back(player.get());
  if (has_output()) player->_open_output();
  return player;
}

void AudioDevice::update(double dt) {
  for (AudioPlayer* p : _players) p->_advance(dt);
}

void AudioDevice::_forget(AudioPlayer* player) {
  // Called from the player's destructor, since the list holds raw pointers that update() would
  // otherwise still follow.
  _players.erase(std::remove(_players.begin(), _players.end(), player), _players.end());
}

}  // namespace engine
