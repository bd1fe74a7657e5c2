// The window: an SDL window with an OpenGL ES 3.0 context, its events, full screen, size and
// place on the screen, and the gamepads.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_event.h"

struct SDL_Window;
struct _SDL_GameController;

namespace engine {

/// The program's one window (in headless mode an offscreen one).
class Window {
 public:
  struct Options {
    std::string title = "Game";
    int width = 1280;
    int height = 720;
    bool headless = false;
    bool fullscreen = false;
    /// The colour the window shows from the moment it appears, before GL is ready to draw (on
    /// X11 the window is put up in this colour before the GL driver loads; elsewhere the first
    /// clear shows it). None: the system's own until the first frame.
    std::optional<Color> starting_color;
    /// Gamepad mapping files (SDL's text format) read at start, where they exist, after SDL's
    /// built-in mappings and SDL_GAMECONTROLLERCONFIG.
    std::vector<std::string> pad_mapping_files;
  };

  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens the window and its GL context; false when no video is available at all.
  bool open(const Options& options);
  /// Closes the window.
  void close();
  /// Whether a window is open.
  bool is_open() const { return _window != nullptr; }
  /// Whether a GL context was made.
  bool has_gl() const { return _gl != nullptr; }
  /// Whether the window is offscreen (headless).
  bool is_headless() const { return _headless; }

  /// Collects the pending events; returns false when the user asked to close the window.
  bool poll_events(std::vector<InputEvent>& out);
  /// Shows the drawn frame.
  void swap();

  /// A rectangle of the drawing surface in physical pixels, from its top-left corner.
  struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  /// Whether the back buffer keeps its pixels from one frame to the next. It does offscreen
  /// (headless, a pixel buffer that swaps as a no-op) and where frames are shown by copying
  /// rectangles out of it (a software GL driver on X11): then a frame needs drawing, and
  /// showing, only where it changed.
  bool keeps_back_buffer() const { return _copy_rect != nullptr || (_headless && _gl != nullptr); }
  /// What changed in the frame about to be shown: the next swap() shows only these rectangles
  /// where the back buffer is kept. Without a call it shows the whole frame, and so it does
  /// after the window was uncovered or resized.
  void set_swap_region(std::vector<PixelRect> rects);

  /// Size in window pixels (the logical size; the size used when no window exists).
  virtual Vec2 size() const;
  /// Size of the drawing surface in physical pixels.
  Vec2 drawable_size() const;
  /// Resizes the window.
  virtual void set_size(int width, int height);
  /// Moves the window's top-left corner on the desktop.
  virtual void set_position(int x, int y);
  /// The window's top-left corner on the desktop.
  virtual Vec2 position() const;
  /// The usable area (without task bars) of the screen that shows the window.
  virtual Rect2 usable_area() const;
  /// The height of the tallest display mode of any display, or `fallback` when none is known
  /// (also headless).
  virtual int tallest_display_height(int fallback) const;
  /// Switches between full screen (non-exclusive) and a window.
  virtual void set_fullscreen(bool on);
  /// Whether the window covers the screen (exclusive or not).
  virtual bool is_fullscreen() const;
  /// Loads a GL function (for the renderer).
  static void* gl_proc(const char* name);

  /// The pixel value of `c` for a true-colour (or direct-colour) visual with these channel masks.
  static unsigned long visual_pixel(const Color& c, unsigned long red_mask, unsigned long green_mask,
                                    unsigned long blue_mask);

 private:
  /// Puts the window up in the starting colour before any GL work, then makes the context (X11
  /// only); false when that way is not open here (the caller then opens the window as usual).
  bool _open_coloured(const Options& options, unsigned int flags);
  /// Makes the GL context for `_gl_window` and makes it current.
  bool _make_context(bool vsync);
  /// Shows frames by copying rectangles from the back buffer where that is the cheaper way.
  void _start_copying_rects();
  void _start_gamepads(const std::vector<std::string>& mapping_files);
  void _open_gamepad(int index);

  SDL_Window* _window = nullptr;
  // The handle GL draws through: the window itself, or (on X11, when the window was put up
  // before GL) a second handle onto the same native window that carries the GL flag. Events,
  // size and full screen always go through `_window`.
  SDL_Window* _gl_window = nullptr;
  void* _gl = nullptr;
  bool _headless = false;
  bool _sdl_started = false;
  int _width = 1280, _height = 720;
  // Copying rectangles of the back buffer to the window (GLX_MESA_copy_sub_buffer), with the
  // X display and drawable it takes; null where frames are swapped.
  using CopyRect = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
  CopyRect _copy_rect = nullptr;
  void* _x_display = nullptr;
  unsigned long _x_drawable = 0;
  std::vector<PixelRect> _swap_region;
  bool _region_set = false;
  bool _show_whole = true;  // the window was uncovered or resized since the last swap
  std::map<int, _SDL_GameController*> _pads;  // by instance id
};

}  // namespace engine
