// IntroManager: the set-up in its fixed order, the story of the cat and the ball, the title
// words' zoom and sounds, the skip on any press and the single hand-over to the menu.
#include "game/intro_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node_2d.h"
#include "engine/core/trace.h"
#include "engine/core/tween.h"
#include "engine/input/input_event.h"
#include "engine/physics/static_body_2d.h"
#include "engine/render/camera_2d.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/assets.h"
#include "game/audio_manager.h"
#include "game/game_settings.h"
#include "game/player.h"
#include "game/scene_loader.h"
#include "game/skybox.h"
#include "game/throwable.h"

namespace game {

using engine::Vec2;

namespace {
// Runs the opening scene as several timelines side by side: one task for the cat, the ball and the
// timed exit, and for each title word a tween plus a sound task. They all start in _ready and
// count from there, so their times are absolute within the scene. The shared _done flag ties them
// together: once the scene is left, by time or by a press, tasks that wake later stop without
// acting. The camera is recomputed when the renderer's viewport changes, unless a fixed viewport
// was given.
constexpr uint32_t WORLD_LAYER = 1;
constexpr double STAGE_FRICTION = 1.0;
const double CAT_FRICTION = std::sqrt(0.4);
// Without a renderer (tests, no video) the camera is laid out for a 16:9 screen.
constexpr Vec2 FALLBACK_VIEWPORT{1920.0, 1080.0};
}  // namespace

IntroManager::IntroManager(Vec2 viewport) : Node("IntroManager"), _fixed_viewport(viewport) {}

IntroManager::~IntroManager() = default;

Player* IntroManager::cat() const { return _cat.get(); }

Throwable* IntroManager::ball() const { return _ball.get(); }

// World y points down. For 1920x1080 the zoom is min(0.9, 1.2) = 0.9, showing 2133 by 1200 at y 0.
// For 1000x1000 it is min(0.833, 0.625) = 0.625, showing 1600 by 1600 at y 600 - 800 = -200, so
// the lower edge is still at 600.
IntroManager::CameraView IntroManager::camera_for(Vec2 viewport) {
  // Also keeps a zero size from giving a zoom of 0 and a division by it.
  if (viewport.x <= 0.0 || viewport.y <= 0.0) viewport = FALLBACK_VIEWPORT;
  CameraView v;
  v.zoom = std::min(viewport.y / FRAME_HEIGHT_PX, viewport.x / MIN_VIEW_WIDTH_PX);
  v.visible_width = viewport.x / v.zoom;
  v.visible_height = viewport.y / v.zoom;
  // Any height beyond the frame's goes above it: the frame's lower edge stays on the screen's.
  v.position = {0.0, FRAME_HEIGHT_PX / 2.0 - v.visible_height / 2.0};
  return v;
}

std::optional<engine::Color> IntroManager::background_clear_color() {
  const Assets* assets = Assets::instance();
  if (!assets) return std::nullopt;
  ImageRef ref = assets->image("background", "BackgroundIntro");
  if (!ref.texture) return std::nullopt;
  return ref.texture->centre_color(2.0);
}

void IntroManager::_ready() {
  GameSettings* settings = GameSettings::instance();
  GameLevel level = GameLevel::CITY_DAY;
  if (settings) {
    // Set before anything else so that the shared settings name the running scene.
    settings->game_scene = GameScene::INTRO;
    level = settings->game_level();
  }
  if (AudioManager* audio = AudioManager::instance()) audio->play_music(GameScene::INTRO, level);

  auto camera = std::make_unique<engine::Camera2D>("Camera");
  _camera = add(std::move(camera));
  _camera->make_current();
  engine::Renderer* renderer = engine::Renderer::get();
  // A fixed viewport wins over the renderer's. With neither, the zero size passed on here makes
  // camera_for use its fallback.
  _place_camera(_fixed_viewport.x > 0.0 ? _fixed_viewport
                                        : renderer ? renderer->viewport_size() : Vec2{});

  // The sky's own top colour shows wherever nothing is drawn, for the rest of the run.
  if (std::optional<engine::Color> clear = background_clear_color(); clear && renderer) {
    renderer->set_clear_color(*clear);
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    engine::Trace::event("clear_color", {{"r", byte(clear->r)}, {"g", byte(clear->g)}, {"b", byte(clear->b)}});
  }

  // Needs _viewport, so it must come after _place_camera. The sky is the day one whatever level is
  // saved; the saved level only goes to the music call.
  add_child(Skybox::create(GameLevel::CITY_DAY, camera_for(_viewport).visible_width,
                           Skybox::Mode::INTRO));
  _add_stage();
  start(_story());
  for (size_t i = 0; i < TITLES.size(); ++i) _add_title(i);
}

void IntroManager::_place_camera(Vec2 viewport) {
  // Keeps the raw size, not the fallback, because _process compares it with the renderer's size to
  // notice a change.
  _viewport = viewport;
  CameraView view = camera_for(viewport);
  _camera->set_zoom(view.zoom);
  _camera->set_position(view.position);
}

void IntroManager::_process(double) {
  // A switch to full screen changes the viewport; the frame keeps its place on the new one.
  if (_fixed_viewport.x > 0.0) return;
  engine::Renderer* renderer = engine::Renderer::get();
  if (renderer && renderer->viewport_size() != _viewport) _place_camera(renderer->viewport_size());
}

// With K = 1.2 the floor's top lies at 512.4 - 12 = 500.4 and spans x -600 to 600. The shelf's top
// lies at 434.4 - 6 = 428.4 and spans x 132 to 852.
void IntroManager::_add_stage() {
  for (const StageBody& s : STAGE) {
    auto body = std::make_unique<engine::StaticBody2D>(s.name);
    body->set_position(s.centre);
    body->set_collision_layer(WORLD_LAYER);
    body->set_collision_mask(0);
    body->set_physics_material({STAGE_FRICTION, 0.0});
    body->add_shape(engine::Shape2D::rectangle(s.size));
    add_child(std::move(body));
  }
}

// The cat appears at once, the ball after 2 s and the exit comes at 2 + 13 = 15 s. The second wait
// counts from the throw, so a changed BALL_AT moves the exit too.
engine::Task IntroManager::_story() {
  auto cat = Player::create("Cat", Player::INTRO_SCALE);
  cat->set_physics_material({CAT_FRICTION, 0.0});
  cat->set_position(CAT_START);
  Player* walker = add(std::move(cat));
  _cat = walker;
  walker->walk();

  co_await engine::wait(BALL_AT, engine::DelayMode::ALWAYS);
  // A press may have ended the scene during the wait. The last step needs no such test because
  // _leave_for_menu makes its own.
  if (_done) co_return;
  _throw_ball();

  co_await engine::wait(LEAVE_AFTER_BALL, engine::DelayMode::ALWAYS);
  _leave_for_menu("time");
}

void IntroManager::_throw_ball() {
  auto made = Throwable::create("YarnBall");
  made->set_position(BALL_START);
  Throwable* ball = add(std::move(made));
  _ball = ball;
  ball->scale_body(BALL_SIZE / Player::INTRO_SCALE);
  ball->set_color(BALL_COLOR);
  ball->set_z_index(TITLE_Z + 1);
  // With absolute order the ball's 2001 is compared directly with the titles' 2000.
  ball->set_z_as_relative(false);
  ball->explosion_color = BALL_COLOR;
  ball->set_mass(BALL_MASS);
  ball->set_linear_damping(BALL_LINEAR_DAMPING);
  ball->set_angular_damping(BALL_ANGULAR_DAMPING);
  ball->set_physics_material({BALL_FRICTION, BALL_BOUNCE});
  ball->launch(nullptr, BALL_ANGLE, BALL_FORCE, BALL_TORQUE, BALL_GRAVITY);
  // The roll is set here in full: the launch caps spins, and this big ball must turn faster.
  double r = ball->radius_px / Assets::PPU;
  // Turns the torque into spin as one fixed step on a solid disc, whose inertia is half the mass
  // times the radius squared. The radius must be in units, hence the division by PPU above. At
  // radius 1 the inertia is 0.15. This must stay after launch, which sets a spin of its own.
  ball->set_angular_velocity(-BALL_TORQUE * Throwable::UNITY_FIXED_DT / (0.5 * BALL_MASS * r * r));
  engine::Trace::event("intro_ball", {{"speed", ball->linear_velocity().length()}});
}

// Two nested nodes keep two scales apart: the tween overwrites the holder's scale, while the image
// inside keeps the one that fits it to word.width. "IntroWimmel" is 1874.4 px wide at holder scale
// 1 and so about 750 px at its final 0.4.
void IntroManager::_add_title(size_t index) {
  const TitleWord& word = TITLES[index];
  auto holder = std::make_unique<engine::Node2D>(word.image);
  holder->set_position(word.position);
  holder->set_z_index(TITLE_Z);
  holder->set_z_as_relative(false);
  holder->set_scale({TITLE_START_SCALE, TITLE_START_SCALE});
  holder->set_modulate({1.0, 1.0, 1.0, 0.0});
  engine::Node2D* h = add(std::move(holder));
  _titles[index] = h;

  std::unique_ptr<engine::Sprite> image =
      Assets::instance() ? Assets::instance()->sprite("menu", word.image)
                         : std::make_unique<engine::Sprite>(word.image);
  // A missing or empty texture leaves the scale alone and avoids a division by zero.
  if (image->texture() && image->texture()->width() > 0) {
    double s = word.width / image->texture()->width();
    image->set_scale({s, s});
  }
  h->add_child(std::move(image));

  // These lambdas keep the bare pointer, so the holder must stay in the scene as long as its tween
  // runs.
  auto get_scale = [h] { return h->scale().x; };
  auto set_scale = [h](const double& s) { h->set_scale({s, s}); };
  auto get_alpha = [h] { return h->modulate().a; };
  auto set_alpha = [h](const double& a) { h->set_modulate({1.0, 1.0, 1.0, a}); };
  engine::Tween* t = create_tween();
  t->set_trans(engine::Trans::LINEAR);
  t->tween_interval(word.zoom_start);
  // For the first word 8.0 - 6.5333 = 1.4667 s. The fade runs in parallel over the same time, so
  // the word is fully opaque just as it lands.
  double zoom = word.lands - word.zoom_start;
  t->tween_property<double>(get_scale, set_scale, TITLE_FINAL_SCALE, zoom);
  t->parallel().tween_property<double>(get_alpha, set_alpha, 1.0, zoom);
  const double bounce[] = {BOUNCE_LOW_SCALE, BOUNCE_HIGH_SCALE, TITLE_FINAL_SCALE};
  // The legs follow one another: 0.4 to 0.3, up to 0.5, back to 0.4. They take 0.3333 s, so the
  // first word rests at about 8.33 s.
  for (size_t i = 0; i < BOUNCE_SECONDS.size(); ++i)
    t->tween_property<double>(get_scale, set_scale, bounce[i], BOUNCE_SECONDS[i]);

  start(_title_sound(index));
}

engine::Task IntroManager::_title_sound(size_t index) {
  co_await engine::wait(TITLES[index].sound_at, engine::DelayMode::ALWAYS);
  // Leaving early silences the title sounds still to come.
  if (_done) co_return;
  if (AudioManager* audio = AudioManager::instance()) audio->play_sound(TITLES[index].sound);
}

bool IntroManager::_is_skip_press(const engine::InputEvent& event) {
  if (!event.is_press()) return false;
  switch (event.type) {
    case engine::InputEventType::KEY:
      // Alt alone is the first half of Alt+Enter, which switches full screen and never skips.
      return event.key != engine::Key::LALT && event.key != engine::Key::RALT;
    case engine::InputEventType::MOUSE_BUTTON:  // the wheel comes as buttons too
    case engine::InputEventType::GAMEPAD_BUTTON:
    case engine::InputEventType::TOUCH:
      return true;
    default:  // pointer motion, sticks, and the actions made from them
      return false;
  }
}

void IntroManager::_unhandled_input(engine::InputEvent& event) {
  if (!_is_skip_press(event)) return;
  // Accepted even when the scene is already being left, so further presses are used up here too.
  event.accept();
  _leave_for_menu("input");
}

void IntroManager::_leave_for_menu(const char* why) {
  if (_done) return;
  // Set before the loader is called, so the timer and any further press find it set and the menu
  // is requested once.
  _done = true;
  engine::Trace::event("intro_leave", {{"by", why}});
  if (SceneLoader* loader = SceneLoader::instance())
    loader->load_scene(GameScene::MENU, static_cast<int>(MenuState::MAIN_MENU));
}

}  // namespace game
