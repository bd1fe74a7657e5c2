// ScreenshotTaker: writes the frames that the harness asked for (--screenshot=FILE@SECONDS) as
// PNG files, each the first frame drawn at or after its game time.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// Captures the drawn frame at requested game times.
class ScreenshotTaker {
 public:
  /// Takes the requests as (file, game seconds).
  explicit ScreenshotTaker(std::vector<std::pair<std::string, double>> requests);
  ~ScreenshotTaker();

  /// After a frame has been drawn into the bound framebuffer (of this size), writes every
  /// request whose time has come.
  void capture_due(double game_time, Vec2 size);
  /// Whether a request's time has come at this game time.
  bool any_due(double game_time) const {
    return !_requests.empty() && _requests.front().second <= game_time + 1e-9;
  }
  /// Requests not yet written.
  size_t pending() const { return _requests.size(); }

 private:
  std::vector<std::pair<std::string, double>> _requests;  // sorted by time
};

}  // namespace engine
