// AudioDevice: the sound output (OpenAL's default device) and the clock of the sound layer. Every
// player belongs to one device, which advances them all by the frame time.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class AudioPlayer;
class AudioStream;

/// The output that players play through; silent when there is none, keeping time all the same.
class AudioDevice {
 public:
  /// Opens the default output, unless `silent` (headless runs); a device that does not open
  /// leaves the layer silent too.
  explicit AudioDevice(bool silent);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// Whether sound reaches an output (false when silent).
  bool has_output() const { return _context != nullptr; }

  /// Makes a player for a stream. A streamed player decodes while it plays through a small
  /// queue of buffers; any other decodes the whole stream once, up front.
  std::unique_ptr<AudioPlayer> create_player(std::shared_ptr<const AudioStream> stream,
                                             bool streamed);

  /// Advances every player by `dt` seconds and refills the queues of streamed ones. The layer
  /// keeps its own time (the frame time), so playing and stopping follow the game's clock, real
  /// or virtual, the same with or without an output.
  void update(double dt);

  /// Number of players that belong to the device.
  size_t player_count() const { return _players.size(); }

 private:
  friend class AudioPlayer;
  void _forget(AudioPlayer* player);

  void* _device = nullptr;
  void* _context = nullptr;
  std::vector<AudioPlayer*> _players;
};

}  // namespace engine
