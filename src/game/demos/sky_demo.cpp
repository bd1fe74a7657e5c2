// SkyDemo: reading the demo value, building the scene, and the throws that keep the sky busy.
#include "game/demos/sky_demo.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/platform/app.h"
#include "engine/platform/options.h"
#include "engine/render/camera_2d.h"
#include "engine/render/sprite.h"
#include "game/assets.h"
#include "game/project_settings.h"
#include "game/satellite.h"

namespace game {

using engine::Vec2;

namespace {
constexpr double VIEW_HEIGHT_PX = 1200.0;  // world pixels every scene's camera shows
constexpr uint32_t WORLD_LAYER = 1;
// Layers are bit masks, so this value must not share a bit with WORLD_LAYER.
constexpr uint32_t THROWABLE_LAYER = 4;
constexpr double BALL_RADIUS = 15.0;
constexpr double BALL_GRAVITY = 0.3;  // thrown objects fly under this share of the gravity
constexpr double ROUND_TIME = 12.0;   // seconds between two rounds of throws
// Where the sun's and the moon's hit circles are (world pixels).
constexpr Vec2 SUN_TARGET{3.25, -433.9};
constexpr Vec2 MOON_TARGET{0.0, -426.8};

// Empty parts in the middle are kept, but a separator at the end adds none: "sky::day" gives
// "sky", "" and "day", while "sky:" gives just "sky".
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, sep);) parts.push_back(part);
  return parts;
}

// Changes level only on a match and returns whether there was one. The caller can therefore try
// one reader after another on the same word and keep its default when none fits. read_mode works
// the same way.
bool read_level(const std::string& word, GameLevel& level) {
  const std::pair<const char*, GameLevel> names[] = {{"day", GameLevel::CITY_DAY},
                                                     {"night", GameLevel::CITY_NIGHT},
                                                     {"island", GameLevel::TROPIC_ISLAND},
                                                     {"snow", GameLevel::SNOW_LAND},
                                                     {"none", GameLevel::NONE}};
  for (const auto& [name, value] : names)
    if (word == name) return level = value, true;
  return false;
}

bool read_mode(const std::string& word, Skybox::Mode& mode) {
  const std::pair<const char*, Skybox::Mode> names[] = {
      {"game", Skybox::Mode::GAME}, {"menu", Skybox::Mode::MENU}, {"intro", Skybox::Mode::INTRO}};
  for (const auto& [name, value] : names)
    if (word == name) return mode = value, true;
  return false;
}

// Reads WIDTHxHEIGHT, such as "1280x720". Both results are written only after every check has
// passed, so a bad word never leaves half a size behind.
bool read_size(const std::string& word, int& width, int& height) {
  size_t x = word.find('x');
  if (x == std::string::npos || x == 0 || x + 1 >= word.size()) return false;
  try {
    size_t used_w = 0, used_h = 0;
    int w = std::stoi(word.substr(0, x), &used_w);
    int h = std::stoi(word.substr(x + 1), &used_h);
    // std::stoi stops quietly at the first character that is no digit, so the used counts must
    // cover each part completely. "800x600px" fails here, as does any side below 16.
    if (used_w != x || used_h != word.size() - x - 1 || w < 16 || h < 16) return false;
    width = w;
    height = h;
    return true;
  } catch (...) {
    // std::stoi throws on text without a number and on values too large for an int. Both simply
    // mean that the word is not a size.
    return false;
  }
}
}  // namespace

bool SkyDemo::wants(const std::string& demo) { return demo == "sky" || demo.rfind("sky:", 0) == 0; }

SkyDemo::Settings SkyDemo::parse(const std::string& demo) {
  Settings s;
  int width = 0, height = 0;  // the window's size, which size_window has set already
  std::vector<std::string> words = split(demo, ':');
  // Starts at 1 to skip the leading "sky". The words may come in any order, and of two words of
  // the same kind the later one wins.
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    // The size is parsed again only so that a valid one does not draw the warning.
    if (!read_level(w, s.level) && !read_mode(w, s.mode) && !read_size(w, width, height))
      engine::log_warning("Sky demo: unknown setting " + w);
  }
  return s;
}

void SkyDemo::size_window(const std::vector<std::string>& args, engine::AppConfig& config) {
  std::string demo = engine::parse_harness_options(args).demo;
  if (!wants(demo)) return;
  // Only the size matters here; the other words are read (and warned about) when it opens.
  for (const std::string& word : split(demo, ':')) read_size(word, config.window_width, config.window_height);
}

void SkyDemo::open(engine::App& app) {
  Settings settings = parse(app.options().demo);
  engine::Node* root = app.tree().root();
  // The content service has to exist before _build, since the thrown balls take their sprite from
  // it.
  if (!Assets::instance()) root->add_child(std::make_unique<Assets>());
  SkyDemo* demo = root->add(std::unique_ptr<SkyDemo>(new SkyDemo(settings)));
  demo->_build(app.window().drawable_size());
}

void SkyDemo::_build(Vec2 viewport) {
  // Guards the divisions by the height below. The fallback gives a view about 2133 pixels wide.
  if (viewport.y <= 0.0) viewport = {16.0, 9.0};
  _view_width = VIEW_HEIGHT_PX * viewport.x / viewport.y;
  _world = add(std::make_unique<engine::Node2D>("World"));
  auto camera = std::make_unique<engine::Camera2D>();
  camera->set_zoom(viewport.y / VIEW_HEIGHT_PX);
  _world->add(std::move(camera))->make_current();
  // Must be set before the task starts, because the task asks _sky for its moon.
  _sky = _world->add(Skybox::create(_settings.level, _view_width, _settings.mode));
  engine::print_line("Sky demo: view " + std::to_string(static_cast<int>(_view_width)) + " px wide");
  start(_throw_again_and_again());
}

engine::Task SkyDemo::_throw_again_and_again() {
  // round holds the second at which the current round began. The waits on each path through the
  // body add up to ROUND_TIME, for example 0.5 + 1.5 + 10, and the aim at the satellite relies on
  // that sum.
  for (double round = 0.0;; round += ROUND_TIME) {
    co_await engine::wait(0.5);
    if (_sky->moon()) {
      _throw_ball(MOON_TARGET, 1.0, false);
      if (_settings.mode != Skybox::Mode::GAME) {
        co_await engine::wait(ROUND_TIME - 0.5);
        continue;
      }
      // Aim at where the lower satellite will be when the ball gets there.
      co_await engine::wait(1.5);
      const Skybox::SatellitePath& path = Skybox::SATELLITES[1];
      // 2.0 seconds have been waited in this round and the flight takes 1.5, the same value as
      // passed to _throw_ball. The first ball thus aims for second 3.5, and fmod wraps later times
      // into the satellite's repeating run.
      double arrive = round + 2.0 + 1.5;
      Vec2 at = engine::lerp(path.from, path.to, std::fmod(arrive, path.duration) / path.duration);
      // The path is in units with y pointing up, so it is scaled to pixels and y is flipped.
      _throw_ball({at.x * Assets::PPU, -at.y * Assets::PPU}, 1.5, true);
      co_await engine::wait(ROUND_TIME - 2.0);
    } else {
      _throw_ball(SUN_TARGET, 1.0, false);
      co_await engine::wait(ROUND_TIME - 0.5);
    }
  }
}

void SkyDemo::_throw_ball(Vec2 target, double flight_time, bool solid) {
  auto ball = std::make_unique<engine::RigidBody2D>("Ball");
  // Starts 600 pixels left of the target and 60 below the lower edge of the view, out of sight.
  Vec2 from{target.x - 600.0, VIEW_HEIGHT_PX / 2.0 + 60.0};
  ball->set_position(from);
  ball->set_collision_layer(THROWABLE_LAYER);
  // Only a solid ball looks for bodies of the world layer. The others have an empty mask.
  ball->set_collision_mask(solid ? WORLD_LAYER : 0);
  ball->set_gravity_scale(BALL_GRAVITY);
  ball->set_continuous_cd(true);
  ball->set_max_contacts_reported(1);
  ball->set_z_index(600);
  ball->add_shape(engine::Shape2D::circle(BALL_RADIUS));
  auto image = Assets::instance()->sprite("player", "YarnBall");
  if (image->texture()) {
    // Fits the image's width to the ball's diameter of 30 pixels.
    double s = 2.0 * BALL_RADIUS / image->texture()->width();
    image->set_scale({s, s});
  }
  image->set_modulate({1.0, 0.35, 0.3});
  ball->add(std::move(image));
  // The arc that reaches the target after flight_time under the ball's gravity.
  double g = WORLD_GRAVITY * BALL_GRAVITY;
  // Solves target = from + v * t + g * t * t / 2 for v. Gravity acts on y alone, so only y gets
  // the extra upward speed of g * t / 2.
  Vec2 v = (target - from) / flight_time - Vec2{0.0, 0.5 * g * flight_time};
  ball->set_linear_velocity(v);
  ball->set_angular_velocity(6.0);
  engine::RigidBody2D* raw = _world->add(std::move(ball));
  // What a thrown object does to a satellite it hits.
  raw->body_entered.connect(raw, [this, raw](engine::PhysicsBody2D* other) {
    // Other bodies are ignored. The ball is only hidden here, and the timer below still removes
    // it.
    if (auto* sat = dynamic_cast<Satellite*>(other)) {
      sat->knock_out();
      _sky->awake_moon();
      raw->hide();
    }
  });
  // Six seconds is longer than either flight and shorter than a round, so a ball is gone before
  // its successor in the next round is thrown.
  tree()->create_delay(6.0, engine::DelayMode::PAUSABLE, raw, [raw] { raw->queue_free(); });
}

void SkyDemo::_unhandled_input(engine::InputEvent& ev) {
  if (ev.type == engine::InputEventType::KEY && ev.is_press() && ev.key == engine::Key::ESCAPE) {
    ev.accept();
    tree()->quit(0);
  }
}

}  // namespace game
