// Window on SDL2: creation with a GL ES 3.0 context, translating SDL events into ours.
#include "engine/platform/window.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <SDL2/SDL.h>
#if defined(WIMMEL_HAVE_X11)
#include <SDL2/SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <dlfcn.h>

#include "engine/render/gl.h"
#endif
#endif

#include "engine/core/log.h"
#include "engine/platform/driver_threads.h"

namespace engine {

namespace {
InputEvent key_event(const SDL_KeyboardEvent& k) {
  InputEvent ev;
  ev.type = InputEventType::KEY;
  ev.pressed = k.state == SDL_PRESSED;
  ev.echo = k.repeat != 0;
  ev.key = static_cast<Key>(k.keysym.scancode);
  ev.keycode = static_cast<int>(k.keysym.sym);
  ev.alt = (k.keysym.mod & KMOD_ALT) != 0;
  ev.shift = (k.keysym.mod & KMOD_SHIFT) != 0;
  ev.ctrl = (k.keysym.mod & KMOD_CTRL) != 0;
  return ev;
}

MouseButton mouse_button(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return MouseButton::LEFT;
    case SDL_BUTTON_MIDDLE: return MouseButton::MIDDLE;
    case SDL_BUTTON_RIGHT: return MouseButton::RIGHT;
    default: return MouseButton::NONE;
  }
}

void set_modifiers(InputEvent& ev) {
  SDL_Keymod m = SDL_GetModState();
  ev.alt = (m & KMOD_ALT) != 0;
  ev.shift = (m & KMOD_SHIFT) != 0;
  ev.ctrl = (m & KMOD_CTRL) != 0;
}
}  // namespace

Window::~Window() { close(); }

bool Window::open(const Options& o) {
  _headless = o.headless;
  _width = o.width;
  _height = o.height;
  if (o.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Touches arrive as touch events only; the main loop makes the pointer events itself.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Video first: the gamepads are started once the window is up (their devices arrive as events).
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log_error(std::string("Cannot start video: ") + SDL_GetError());
    return false;
  }
  _sdl_started = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen && !o.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (o.headless || !o.starting_color || !_open_coloured(o, flags)) {
    // Creating a GL window loads the GL driver before the window appears.
    _window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               o.width, o.height, flags);
    if (!_window) {
      // Some offscreen set-ups have no GL at all: go on without drawing.
      _window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 o.width, o.height, flags & ~SDL_WINDOW_OPENGL);
      if (!_window) {
        log_error(std::string("Cannot open a window: ") + SDL_GetError());
        return false;
      }
      log_warning(std::string("No OpenGL window: ") + SDL_GetError());
    } else {
      _gl_window = _window;
      if (!_make_context(!o.headless)) log_warning(std::string("No OpenGL ES 3.0 context: ") + SDL_GetError());
    }
  }
  if (!o.headless) _start_gamepads(o.pad_mapping_files);
  return true;
}

bool Window::_make_context(bool vsync) {
  _gl = SDL_GL_CreateContext(_gl_window);
  if (!_gl) return false;
  SDL_GL_MakeCurrent(_gl_window, _gl);
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);
  if (!_headless) _start_copying_rects();
  leave_core_to_this_thread();
  return true;
}

#if defined(WIMMEL_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
namespace {
bool has_word(const char* list, const char* word) {
  const size_t n = std::strlen(word);
  for (const char* p = list; (p = std::strstr(p, word)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}
}  // namespace

// A software driver swaps by writing the whole back buffer into the window (3.5 MB at 1280 x
// 720, every frame), and the frame in the back buffer is then gone by the rules of GL. Copying
// rectangles out of it instead (GLX_MESA_copy_sub_buffer) leaves the back buffer as it is, so
// each frame is drawn and shown only where it changed. A graphics card swaps for next to
// nothing, in step with the display: it keeps swapping.
void Window::_start_copying_rects() {
  _copy_rect = nullptr;
  if (software_gl() == SoftwareGl::NONE) return;
  // GLX only if SDL loaded it (it may draw through EGL instead), and straight from its library:
  // asked through SDL, an EGL driver hands out a stub for any name that starts with "gl".
  void* glx = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
  if (!glx) return;
  using CurrentDisplay = Display* (*)();
  using CurrentDrawable = unsigned long (*)();
  using QueryExtensions = const char* (*)(Display*, int);
  using ProcAddress = void* (*)(const unsigned char*);
  auto display_of = reinterpret_cast<CurrentDisplay>(dlsym(glx, "glXGetCurrentDisplay"));
  auto drawable_of = reinterpret_cast<CurrentDrawable>(dlsym(glx, "glXGetCurrentDrawable"));
  auto extensions = reinterpret_cast<QueryExtensions>(dlsym(glx, "glXQueryExtensionsString"));
  auto proc = reinterpret_cast<ProcAddress>(dlsym(glx, "glXGetProcAddressARB"));
  Display* display = display_of ? display_of() : nullptr;
  const unsigned long drawable = drawable_of ? drawable_of() : 0;
  const char* list = display && drawable && extensions ? extensions(display, DefaultScreen(display)) : nullptr;
  if (list && proc && has_word(list, "GLX_MESA_copy_sub_buffer")) {
    _copy_rect = reinterpret_cast<CopyRect>(proc(reinterpret_cast<const unsigned char*>("glXCopySubBufferMESA")));
    _x_display = display;
    _x_drawable = drawable;
    _show_whole = true;
  }
  dlclose(glx);  // only drops the reference taken above: SDL keeps the library loaded
}
#else
void Window::_start_copying_rects() {}
#endif

void Window::set_swap_region(std::vector<PixelRect> rects) {
  _swap_region = std::move(rects);
  _region_set = true;
}

unsigned long Window::visual_pixel(const Color& c, unsigned long red_mask, unsigned long green_mask,
                                   unsigned long blue_mask) {
  auto channel = [](double v, unsigned long mask) -> unsigned long {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0) ++shift;
    const unsigned long top = mask >> shift;  // the channel's largest value
    const double level = std::clamp(v, 0.0, 1.0) * static_cast<double>(top) + 0.5;
    return (std::min(static_cast<unsigned long>(level), top) << shift) & mask;
  };
  return channel(c.r, red_mask) | channel(c.g, green_mask) | channel(c.b, blue_mask);
}

#if defined(WIMMEL_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
namespace {
// Sets an X11 window's background (what the X server fills it with, from the moment it maps)
// to `colour`; false when it is not an X11 window of a true-colour or direct-colour visual.
bool set_background(SDL_Window* window, const Color& colour, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  XWindowAttributes attributes;
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
      !XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) ||
      (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor))
    return false;
  const Visual& v = *attributes.visual;
  XSetWindowBackground(info.info.x11.display, info.info.x11.window,
                       Window::visual_pixel(colour, v.red_mask, v.green_mask, v.blue_mask));
  return true;
}

// Shows a hidden window; the X server paints its background as it maps.
void show_painted(SDL_Window* window, const SDL_SysWMinfo& info) {
  SDL_ShowWindow(window);  // returns once the window is mapped
  XFlush(info.info.x11.display);
}
}  // namespace

// On X11 a GL window is only created after the GL driver has loaded (with a software driver,
// tens of milliseconds of linking and set-up), and it stays black until the first swap. So the
// window is put up first without GL, its background set to the starting colour, and the context
// is made afterwards through a second SDL handle onto the same X window.
bool Window::_open_coloured(const Options& o, unsigned int gl_flags) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return false;
  // Through EGL, SDL makes no surface for a window it did not create (see below).
  if (SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) return false;
  const Color& colour = *o.starting_color;
  SDL_Window* window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        o.width, o.height, (gl_flags & ~SDL_WINDOW_OPENGL) | SDL_WINDOW_HIDDEN);
  if (!window) return false;
  SDL_SysWMinfo info;
  if (!set_background(window, colour, info)) {
    SDL_DestroyWindow(window);
    return false;
  }
  show_painted(window, info);

  // The GL handle: SDL loads the GL driver for it now, while the window is on the screen.
  const char* before = SDL_GetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL);
  const std::string previous = before ? before : "";
  SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
  _gl_window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(info.info.x11.window));
  SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, before ? previous.c_str() : nullptr);
  _window = window;
  if (_gl_window && _make_context(true)) {
    // The context must draw into the window: through EGL, SDL makes the surface only for the
    // windows it creates itself, and the context is then current with no framebuffer at all.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    SDL_SetError("the context has no framebuffer in the window");
  }
  // Here the GL window is SDL's own after all. It is put up in the colour over the early one
  // before that goes (while the GL handle keeps the driver loaded), so nothing flashes black.
  log_warning(std::string("GL on the early window failed, it is opened again: ") + SDL_GetError());
  if (_gl) SDL_GL_DeleteContext(_gl);
  _gl = nullptr;
  SDL_Window* replacement = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             o.width, o.height, gl_flags | SDL_WINDOW_HIDDEN);
  if (replacement) {
    SDL_SysWMinfo replacement_info;
    if (set_background(replacement, colour, replacement_info)) show_painted(replacement, replacement_info);
    else SDL_ShowWindow(replacement);
  }
  if (_gl_window) SDL_DestroyWindow(_gl_window);
  SDL_DestroyWindow(window);
  _window = _gl_window = replacement;
  if (!replacement) return false;  // the caller tries the usual way and says why it fails
  if (!_make_context(true)) log_warning(std::string("No OpenGL ES 3.0 context: ") + SDL_GetError());
  return true;
}
#else
bool Window::_open_coloured(const Options&, unsigned int) { return false; }
#endif

void Window::_start_gamepads(const std::vector<std::string>& mapping_files) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log_warning(std::string("No gamepads: ") + SDL_GetError());
    return;
  }
  for (const std::string& file : mapping_files) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    if (SDL_GameControllerAddMappingsFromFile(file.c_str()) < 0)
      log_warning("Cannot read gamepad mappings from " + file + ": " + SDL_GetError());
  }
}

void Window::close() {
  for (auto& [id, pad] : _pads) SDL_GameControllerClose(pad);
  _pads.clear();
  if (_gl) SDL_GL_DeleteContext(_gl);
  _gl = nullptr;
  // The GL handle onto the early window goes first (it leaves the native window alone).
  if (_gl_window && _gl_window != _window) SDL_DestroyWindow(_gl_window);
  _gl_window = nullptr;
  if (_window) SDL_DestroyWindow(_window);
  _window = nullptr;
  if (_sdl_started) SDL_Quit();
  _sdl_started = false;
}

void Window::_open_gamepad(int index) {
  if (!SDL_IsGameController(index)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(index);
  if (!pad) return;
  int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  if (_pads.count(id)) {
    SDL_GameControllerClose(pad);
    return;
  }
  _pads[id] = pad;
}

bool Window::poll_events(std::vector<InputEvent>& out) {
  if (!_window) return true;
  bool keep = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    InputEvent ev;
    switch (e.type) {
      case SDL_QUIT: keep = false; break;
      case SDL_WINDOWEVENT:
        // The close button. SDL turns it into SDL_QUIT only for a program's last window, and a
        // window put up before GL has a second handle (see _open_coloured).
        if (e.window.event == SDL_WINDOWEVENT_CLOSE && e.window.windowID == SDL_GetWindowID(_window)) keep = false;
        // What the X server painted over (or a new size) is shown again whole.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESTORED)
          _show_whole = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: out.push_back(key_event(e.key)); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        ev.type = InputEventType::MOUSE_BUTTON;
        ev.button = mouse_button(e.button.button);
        ev.pressed = e.type == SDL_MOUSEBUTTONDOWN;
        ev.position = {static_cast<double>(e.button.x), static_cast<double>(e.button.y)};
        set_modifiers(ev);
        if (ev.button != MouseButton::NONE) out.push_back(ev);
        break;
      case SDL_MOUSEMOTION:
        ev.type = InputEventType::MOUSE_MOTION;
        ev.position = {static_cast<double>(e.motion.x), static_cast<double>(e.motion.y)};
        ev.relative = {static_cast<double>(e.motion.xrel), static_cast<double>(e.motion.yrel)};
        set_modifiers(ev);
        out.push_back(ev);
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.y == 0) break;
        ev.type = InputEventType::MOUSE_BUTTON;
        ev.button = e.wheel.y > 0 ? MouseButton::WHEEL_UP : MouseButton::WHEEL_DOWN;
        ev.pressed = true;
        out.push_back(ev);
        ev.pressed = false;
        out.push_back(ev);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        Vec2 s = size();
        ev.type = e.type == SDL_FINGERMOTION ? InputEventType::TOUCH_DRAG : InputEventType::TOUCH;
        ev.pressed = e.type != SDL_FINGERUP;
        ev.touch_index = static_cast<int>(e.tfinger.fingerId);
        ev.position = {e.tfinger.x * s.x, e.tfinger.y * s.y};
        ev.relative = {e.tfinger.dx * s.x, e.tfinger.dy * s.y};
        out.push_back(ev);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: _open_gamepad(e.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = _pads.find(e.cdevice.which);
        if (it != _pads.end()) {
          SDL_GameControllerClose(it->second);
          _pads.erase(it);
        }
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        ev.type = InputEventType::GAMEPAD_BUTTON;
        ev.device = e.cbutton.which;
        ev.gamepad_button = static_cast<GamepadButton>(e.cbutton.button);
        ev.pressed = e.type == SDL_CONTROLLERBUTTONDOWN;
        out.push_back(ev);
        break;
      case SDL_CONTROLLERAXISMOTION:
        ev.type = InputEventType::GAMEPAD_AXIS;
        ev.device = e.caxis.which;
        ev.axis = static_cast<GamepadAxis>(e.caxis.axis);
        ev.axis_value = e.caxis.value / 32767.0;
        out.push_back(ev);
        break;
      default: break;
    }
  }
  return keep;
}

void Window::swap() {
  if (!_gl_window || !_gl) return;
  if (!_copy_rect) {
    SDL_GL_SwapWindow(_gl_window);
    return;
  }
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_gl_window, &w, &h);
  if (!_region_set || _show_whole) _swap_region.assign(1, PixelRect{0, 0, w, h});
  // GL counts rows from the bottom.
  for (const PixelRect& r : _swap_region)
    if (r.w > 0 && r.h > 0) _copy_rect(_x_display, _x_drawable, r.x, h - r.y - r.h, r.w, r.h);
  _swap_region.clear();
  _region_set = false;
  _show_whole = false;
}

Vec2 Window::size() const {
  if (!_window) return {static_cast<double>(_width), static_cast<double>(_height)};
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  return {static_cast<double>(w), static_cast<double>(h)};
}

Vec2 Window::drawable_size() const {
  if (!_window || !_gl) return size();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return {static_cast<double>(w), static_cast<double>(h)};
}

int Window::tallest_display_height(int fallback) const {
  if (_headless) return fallback;
  int tallest = 0;
  const int displays = SDL_GetNumVideoDisplays();
  for (int d = 0; d < displays; ++d) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(d, &mode) == 0) tallest = std::max(tallest, mode.h);
    const int modes = SDL_GetNumDisplayModes(d);
    for (int m = 0; m < modes; ++m)
      if (SDL_GetDisplayMode(d, m, &mode) == 0) tallest = std::max(tallest, mode.h);
  }
  return tallest > 0 ? tallest : fallback;
}

void Window::set_size(int width, int height) {
  _width = width;
  _height = height;
  if (_window) SDL_SetWindowSize(_window, width, height);
}

void Window::set_position(int x, int y) {
  if (_window) SDL_SetWindowPosition(_window, x, y);
}

Vec2 Window::position() const {
  int x = 0, y = 0;
  if (_window) SDL_GetWindowPosition(_window, &x, &y);
  return {static_cast<double>(x), static_cast<double>(y)};
}

Rect2 Window::usable_area() const {
  SDL_Rect r{0, 0, _width, _height};
  int display = _window ? SDL_GetWindowDisplayIndex(_window) : 0;
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &r) != 0) {
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &r) != 0) r = {0, 0, _width, _height};
  }
  return {static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.w),
          static_cast<double>(r.h)};
}

void Window::set_fullscreen(bool on) {
  if (_window) SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::is_fullscreen() const {
  if (!_window) return false;
  return (SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void* Window::gl_proc(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace engine
