// IntroManager: the opening scene. It builds everything in code (camera, clear colour, the day
// sky, the floor and shelf, the walking cat, the red yarn ball and the two title words), runs
// the timeline on delays that never pause, and hands over to the menu's main page once, after
// 15 s or at the first press of any key, button or touch.
#pragma once

#include <array>
#include <optional>

#include "engine/core/lifetime.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/task.h"

namespace engine {
class Camera2D;
class Node2D;
class StaticBody2D;
}  // namespace engine

namespace game {

class Player;
class Throwable;

/// The root controller of the intro scene.
class IntroManager : public engine::Node {
 public:
  /// One title word: its image in the folder "menu", where it lands (world pixels), its width
  /// at holder scale 1, when its zoom starts and lands, and its sound with the sound's time.
  struct TitleWord {
    const char* image;
    engine::Vec2 position;
    double width;
    double zoom_start;
    double lands;
    const char* sound;
    double sound_at;
  };
  /// What the camera does for one viewport size.
  struct CameraView {
    double zoom;              ///< viewport pixels per world pixel
    engine::Vec2 position;    ///< world point at the middle of the viewport
    double visible_width;     ///< world pixels across the viewport
    double visible_height;    ///< world pixels down the viewport
  };
  /// A static body of the stage: centre and size in world pixels.
  struct StageBody {
    const char* name;
    engine::Vec2 centre;
    engine::Vec2 size;
  };

  /// The layout frame's height (world pixels); it becomes the view's height on wide screens.
  static constexpr double FRAME_HEIGHT_PX = 1200.0;
  /// The least width the view shows (4:3 of the frame's height).
  static constexpr double MIN_VIEW_WIDTH_PX = 1600.0;
  /// World pixels per thousandth of the frame's height.
  static constexpr double K = FRAME_HEIGHT_PX / 1000.0;
  /// Absolute draw order of the title words; the ball draws just above them.
  static constexpr int TITLE_Z = 2000;
  /// The holder's scale before the zoom, at landing, and the bounce's low and high points.
  static constexpr double TITLE_START_SCALE = 4.0;
  static constexpr double TITLE_FINAL_SCALE = 0.4;
  static constexpr double BOUNCE_LOW_SCALE = 0.3;
  static constexpr double BOUNCE_HIGH_SCALE = 0.5;
  /// The three legs of the bounce after landing (seconds).
  static constexpr std::array<double, 3> BOUNCE_SECONDS{0.0833, 0.1667, 0.0833};
  /// The two title words, in the order they come in.
  static constexpr std::array<TitleWord, 2> TITLES{{
      {"IntroWimmel", {-394 * K, -169 * K}, 1562 * K, 6.5333, 8.0, "Smash", 6.6667},
      {"IntroPottz", {277 * K, 122 * K}, 2125 * K, 8.5, 10.0, "SmashDeep", 8.8167},
  }};
  /// The floor and the shelf the cat and the ball land on (world layer, friction 1.0).
  static constexpr std::array<StageBody, 2> STAGE{{
      {"Floor", {0.0, 427 * K}, {1000 * K, 20 * K}},
      {"Shelf", {410 * K, 362 * K}, {600 * K, 10 * K}},
  }};
  /// Where the cat starts (world pixels), about 100 px above the floor.
  static constexpr engine::Vec2 CAT_START{-50.0, 400.0};
  /// Where the ball starts: right of and above the view.
  static constexpr engine::Vec2 BALL_START{1500.0, -1065.0};
  /// The ball's build: size against the cat's scale, tint, mass, damping, surface.
  static constexpr double BALL_SIZE = 0.61;
  static constexpr engine::Color BALL_COLOR{0.804, 0.0, 0.0, 1.0};
  static constexpr double BALL_MASS = 0.3;
  static constexpr double BALL_LINEAR_DAMPING = 0.6;
  static constexpr double BALL_ANGULAR_DAMPING = 0.5;
  static constexpr double BALL_FRICTION = 5.0;
  static constexpr double BALL_BOUNCE = 0.66;
  /// The ball's launch: angle (degrees, to the left), force, torque and gravity scale.
  static constexpr double BALL_ANGLE = -90.0;
  static constexpr double BALL_FORCE = 165.0;
  static constexpr double BALL_TORQUE = 40.0;
  static constexpr double BALL_GRAVITY = 0.6;
  /// Seconds from the start to the throw, and from the throw to the change to the menu.
  static constexpr double BALL_AT = 2.0;
  static constexpr double LEAVE_AFTER_BALL = 13.0;

  /// Makes the controller; a zero `viewport` means the renderer's viewport at the start.
  explicit IntroManager(engine::Vec2 viewport = {});
  ~IntroManager() override;

  /// The camera for a viewport (w, h): at least the frame's height and 1600 px of width, the
  /// frame's lower edge on the screen's lower edge.
  static CameraView camera_for(engine::Vec2 viewport);
  /// The colour of "BackgroundIntro" at its top middle (none when the image is missing).
  static std::optional<engine::Color> background_clear_color();

  /// Whether the change to the menu has been asked for.
  bool done() const { return _done; }
  /// The camera, the cat, the ball (null before 2 s and when never thrown) and a title holder.
  engine::Camera2D* camera() const { return _camera; }
  Player* cat() const;
  Throwable* ball() const;
  engine::Node2D* title(size_t index) const { return index < _titles.size() ? _titles[index] : nullptr; }

  void _ready() override;
  void _process(double dt) override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  void _place_camera(engine::Vec2 viewport);
  void _add_stage();
  void _add_title(size_t index);
  void _throw_ball();
  void _leave_for_menu(const char* why);
  engine::Task _story();
  engine::Task _title_sound(size_t index);

  static bool _is_skip_press(const engine::InputEvent& event);

  engine::Vec2 _fixed_viewport;
  engine::Vec2 _viewport;
  bool _done = false;
  engine::Camera2D* _camera = nullptr;
  engine::Handle<Player> _cat;
  engine::Handle<Throwable> _ball;
  std::array<engine::Node2D*, 2> _titles{};
};

}  // namespace game
