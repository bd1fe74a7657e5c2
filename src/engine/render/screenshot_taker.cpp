// ScreenshotTaker: reading the frame back and writing it out.
#include "engine/render/screenshot_taker.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/render/render_target.h"

namespace engine {

namespace {
// Frame times are sums of 1/60 s steps and fall a hair short of round numbers.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

ScreenshotTaker::ScreenshotTaker(std::vector<std::pair<std::string, double>> requests)
    : _requests(std::move(requests)) {
  std::stable_sort(_requests.begin(), _requests.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
}

ScreenshotTaker::~ScreenshotTaker() {
  for (const auto& [file, t] : _requests)
    log_warning("Screenshot not taken (the run ended first): " + file);
}

void ScreenshotTaker::capture_due(double game_time, Vec2 size) {
  if (_requests.empty() || _requests.front().second > game_time + TIME_EPSILON) return;
  Image frame = RenderTarget::read_bound(static_cast<int>(size.x), static_cast<int>(size.y));
  // The window's alpha channel means nothing to a viewer: a screenshot is opaque.
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) frame.data()[(static_cast<size_t>(y) * frame.width() + x) * 4 + 3] = 255;
  while (!_requests.empty() && _requests.front().second <= game_time + TIME_EPSILON) {
    const std::string& file = _requests.front().first;
    if (frame.save_png(file)) Trace::event("screenshot", {{"file", file}});
    else log_error("Cannot write screenshot: " + file);
    _requests.erase(_requests.begin());
  }
}

}  // namespace engine
