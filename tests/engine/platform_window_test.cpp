// The window's starting colour: its pixel value for the X server's visuals, and a window given
// one on a system other than X11 (here SDL's offscreen driver) opening the usual way.
// The X11 way itself is run under Xvfb by tests/e2e/window_first_frame.sh.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/window.h"

using namespace engine;

TEST(WindowPixel, TheColourIsPackedIntoTheVisualsChannels) {
  struct Case {
    const char* what;
    Color colour;
    unsigned long red, green, blue;
    unsigned long pixel;
  };
  const Color sky(63.0 / 255.0, 157.0 / 255.0, 226.0 / 255.0);
  const std::vector<Case> cases = {
      {"24-bit RGB, the sky", sky, 0xFF0000, 0x00FF00, 0x0000FF, 0x3F9DE2},
      {"24-bit RGB, white", Color(1, 1, 1), 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
      {"24-bit RGB, black", Color(0, 0, 0), 0xFF0000, 0x00FF00, 0x0000FF, 0x000000},
      {"24-bit BGR, the sky", sky, 0x0000FF, 0x00FF00, 0xFF0000, 0xE29D3F},
      // 63/255 of 31 is 7.7 (8), 157/255 of 63 is 38.8 (39), 226/255 of 31 is 27.5 (27)
      {"16-bit 5-6-5, the sky", sky, 0xF800, 0x07E0, 0x001F, (8UL << 11) | (39UL << 5) | 27UL},
      {"16-bit 5-6-5, white", Color(1, 1, 1), 0xF800, 0x07E0, 0x001F, 0xFFFF},
      {"30-bit, white", Color(1, 1, 1), 0x3FF00000, 0x000FFC00, 0x000003FF, 0x3FFFFFFF},
      {"out of range: clamped, halves round up", Color(2.0, -1.0, 0.5), 0xFF0000, 0x00FF00, 0x0000FF,
       0xFF0080},
      {"a channel without bits stays out", Color(1, 1, 1), 0xFF0000, 0, 0x0000FF, 0xFF00FF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Window::visual_pixel(c.colour, c.red, c.green, c.blue), c.pixel) << c.what;
  }
}

TEST(WindowStart, AStartingColourOffX11OpensTheWindowAsWithoutOne) {
  // The tests run under SDL_VIDEODRIVER=offscreen: a shown window, not a headless one.
  auto open = [](std::optional<Color> colour) {
    Window w;
    Window::Options o;
    o.width = 320;
    o.height = 200;
    o.starting_color = colour;
    bool opened = w.open(o);
    std::vector<InputEvent> events;
    bool polled = w.poll_events(events);
    w.swap();
    return std::vector<bool>{opened, w.is_open(), w.has_gl(), polled, w.size().x == 320.0, w.size().y == 200.0};
  };
  const std::vector<bool> plain = open(std::nullopt);
  EXPECT_EQ(plain[0], true);
  EXPECT_EQ(plain[1], true);
  EXPECT_EQ(open(Color(0.25, 0.6, 0.9)), plain);
}
