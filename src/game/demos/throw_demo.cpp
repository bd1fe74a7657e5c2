// ThrowDemo: building the scene, aiming along a free arc, and the scripted turns.
#include "game/demos/throw_demo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/node_2d.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/core/trace.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_body_2d.h"
#include "engine/platform/app.h"
#include "engine/platform/options.h"
#include "engine/render/camera_2d.h"
#include "game/assets.h"
#include "game/audio_manager.h"
#include "game/character_rig.h"
#include "game/effects.h"
#include "game/level_builder.h"
#include "game/project_settings.h"
#include "game/skybox.h"
#include "game/throwable.h"

namespace game {

using engine::Vec2;

namespace {
constexpr double PPU = Assets::PPU;
// aim() scales WORLD_GRAVITY by this factor, so a predicted arc matches the real throw only while
// the throwable flies under the same reduced gravity.
constexpr double LAUNCH_GRAVITY = 0.3;
constexpr double AIM_STEP = 1.0 / 120.0;       // seconds between the checked points of an arc
constexpr double SETTLE_SECONDS = 1.0;         // the animals land on their roofs
constexpr double AIM_SECONDS = 1.2;            // holding the throwable before the throw
constexpr double NEXT_TURN_SECONDS = 1.0;
// next_player() counts before it compares, so calls one to four can start another throw and the
// fifth ends the demo: five throws at most, the opening one included.
constexpr int MAX_TURNS = 5;
constexpr double CROWN_UNITS = 1.9;            // the middle of a palm's crown above its centre
constexpr const char* DEFAULT_ANIMALS[] = {"Cat", "Dog", "Penguin"};
// Tried in this order: the high, safe arcs first.
constexpr double AIM_ANGLES[] = {45, 50, 40, 55, 35, 60, 30, 65, 25, 70, 20, 75};
constexpr std::array<engine::Color, 6> FIREWORK_COLORS{{{1, 0.3, 0.3}, {1, 0.85, 0.2}, {0.3, 0.9, 0.4},
                                                        {0.3, 0.6, 1}, {0.9, 0.4, 1}, {1, 0.6, 0.2}}};
constexpr int FIREWORKS = 30;

// An empty part between two separators is kept, but a trailing separator adds none: "throw::day"
// gives "throw", "" and "day", while "throw:" gives just "throw".
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, sep);) out.push_back(part);
  return out;
}

// Whether an arc point meets a building other than the target.
enum class ArcPoint { FREE, BLOCKED, ARRIVED };
// A body other than `ignore` decides at once, so a point that touches both the target and a
// building counts as BLOCKED. Without a physics world every point is FREE, and aim() then works
// from the ballistics alone.
ArcPoint check(const engine::PhysicsWorld* world, Vec2 at, double radius,
               const engine::PhysicsBody2D* ignore) {
  if (!world) return ArcPoint::FREE;
  ArcPoint result = ArcPoint::FREE;
  for (engine::PhysicsBody2D* b : world->intersect_circle(at, radius, Throwable::WORLD_LAYER, 4)) {
    if (b == ignore) result = ArcPoint::ARRIVED;
    else return ArcPoint::BLOCKED;
  }
  return result;
}
}  // namespace

// The colon in the prefix test keeps out longer words that merely begin with "throw", such as
// "throwing".
bool ThrowDemo::wants(const std::string& demo) { return demo == "throw" || demo.rfind("throw:", 0) == 0; }

// Word 0 is the demo's own name, so reading starts at 1. Later words overwrite the level of
// earlier ones: "throw:night:day" ends on CITY_DAY.
ThrowDemo::Settings ThrowDemo::parse(const std::string& demo) {
  Settings s;
  std::vector<std::string> words = split(demo, ':');
  for (size_t i = 1; i < words.size(); ++i) {
    if (words[i] == "island") {
      s.level = GameLevel::TROPIC_ISLAND;
      s.at_palm = true;
    } else if (words[i] == "night") {
      s.level = GameLevel::CITY_NIGHT;
    } else if (words[i] == "day") {
      s.level = GameLevel::CITY_DAY;
    } else {
      engine::log_warning("Throw demo: unknown setting " + words[i]);
    }
  }
  return s;
}

// The services must exist before _build() runs, because it reads the level and the players through
// GameSettings::instance(). A service that is already there is reused, yet its scene and level are
// still overwritten with the demo's.
void ThrowDemo::open(engine::App& app) {
  Settings settings = parse(app.options().demo);
  engine::Node* root = app.tree().root();
  if (!GameSettings::instance()) {
    // A scratch settings file: the demo chooses its own level and must not change the player's.
    std::string cfg = (std::filesystem::temp_directory_path() / "wimmelpottz_throw_demo.cfg").string();
    root->add_child(std::make_unique<GameSettings>(cfg, engine::program_args(), "en", &app.window()));
  }
  if (!Assets::instance()) root->add_child(std::make_unique<Assets>());
  if (!AudioManager::instance()) root->add_child(AudioManager::create(app));
  GameSettings* gs = GameSettings::instance();
  gs->game_scene = GameScene::GAME;
  gs->set_game_level(settings.level);
  // A turn needs a thrower and a target; with fewer than two animals _first_turn() would end
  // without a throw.
  if (gs->player_count() < 2) gs->players.assign(std::begin(DEFAULT_ANIMALS), std::end(DEFAULT_ANIMALS));
  // The constructor is private, which rules out std::make_unique; the pointer is wrapped by hand
  // inside this member function.
  ThrowDemo* demo = root->add(std::unique_ptr<ThrowDemo>(new ThrowDemo(settings)));
  demo->add_to_group("game_controller");
  demo->_build(app.window().drawable_size());
}

// The order matters: _level->build() has to run before the players are placed, since they stand on
// its player_positions and use its scaling_factor, and _view_width must be set before the skybox
// and the boundaries use it.
void ThrowDemo::_build(Vec2 viewport) {
  if (viewport.x <= 0.0 || viewport.y <= 0.0) viewport = {WINDOW_WIDTH, WINDOW_HEIGHT};
  LevelBuilder::Proportions p = LevelBuilder::proportions(viewport);
  _view_width = p.view_width;
  _world = add(std::make_unique<engine::Node2D>("World"));
  auto camera = std::make_unique<engine::Camera2D>();
  // The zoom makes VIEW_HEIGHT_PX of the world fill the window's height at any size; a wider
  // window shows more of the world sideways.
  camera->set_zoom(viewport.y / LevelBuilder::VIEW_HEIGHT_PX);
  _world->add(std::move(camera))->make_current();
  _world->add(Skybox::create(GameSettings::instance()->game_level(), _view_width));
  _level = _world->add(std::make_unique<LevelBuilder>());
  _level->build(viewport);
  _add_boundaries();
  const auto& players = GameSettings::instance()->players;
  // Animals beyond the number of roof positions are left out silently.
  for (size_t i = 0; i < players.size() && i < _level->player_positions.size(); ++i) {
    auto body = Player::create(players[i], Player::STANDARD_SCALE * _level->scaling_factor);
    body->set_position(_level->player_positions[i]);
    _players.emplace_back(_world->add(std::move(body)));
  }
  engine::print_line("Throw demo: " + std::to_string(_players.size()) + " animals, view " +
                     std::to_string(static_cast<int>(_view_width)) + " px wide");
  start(_first_turn());
}

void ThrowDemo::_add_boundaries() {
  // The match's arena: two walls outside the view and a floor near its lower edge.
  const double W = _view_width;
  // The arena grows with the view up to a factor of 1.2: a view 1500 px wide gives 1.0, and from
  // 1800 px on it stays at 1.2.
  const double k = std::min(W / 1500.0, 1200.0 / 1000.0);
  struct Side {
    Vec2 position, size, centre;
  };
  // The extra 300 px of thickness lie wholly on the outer side, because each shape is shifted
  // outwards by half of that. With k = 1 and W = 1500 the left wall sits at x = -1200 and spans
  // -1505 to -1195, so its inner face is where a wall only 10 px thick would have it.
  const Side sides[3] = {
      {{-W / 2 - 450 * k, -1200 * k}, {10 * k + 300, 4000 * k}, {-150, 0}},
      {{W / 2 + 450 * k, -1200 * k}, {10 * k + 300, 4000 * k}, {150, 0}},
      {{0, 600 - 102 * k}, {4000 * k, 30 * k + 300}, {0, 150}},
  };
  for (const Side& s : sides) {
    auto b = std::make_unique<engine::StaticBody2D>("Boundary");
    b->set_position(s.position);
    // The check along an arc in aim() queries this same layer, so an arc that runs into a wall or
    // the floor counts as blocked too.
    b->set_collision_layer(Throwable::WORLD_LAYER);
    b->set_collision_mask(0);
    b->set_physics_material({1.0, 0.0});
    b->add_shape(engine::Shape2D::rectangle(s.size, s.centre));
    _world->add(std::move(b));
  }
}

// Tries the fixed angles in turn, solves each for the launch speed that passes exactly through
// `to`, converts that speed to a charge and walks the arc in small steps. The first angle with a
// reachable charge and a free arc wins; if none has both, `found` stays false.
ThrowDemo::Aim ThrowDemo::aim(const engine::PhysicsWorld* world, Vec2 from, Vec2 to, double mass,
                              double radius, const engine::PhysicsBody2D* ignore) {
  const double g = WORLD_GRAVITY * LAUNCH_GRAVITY;
  const double dx = std::abs(to.x - from.x);
  const double dir = to.x < from.x ? -1.0 : 1.0;
  const double rise = from.y - to.y;  // how much higher the target is
  for (double a : AIM_ANGLES) {
    double s = std::sin(engine::deg_to_rad(a)), c = std::cos(engine::deg_to_rad(a));
    // `lift` is how far the straight launch line passes above the target; gravity has to use up
    // exactly that drop by the time dx is covered. At 45 degrees with dx = 400 and rise = 100 it
    // is 300, so v * v = g * 160000 / 300. At zero or below, no speed reaches the target at this
    // angle.
    double lift = dx * c / s - rise;
    if (lift <= 0.0 || dx <= 0.0) continue;
    double v = std::sqrt(g * dx * dx / (2.0 * s * s * lift));
    double force = v * mass / (Throwable::UNITY_FIXED_DT * PPU);
    // Inverts force = 5 + 4.5 * sqrt(power): a force of 50 needs power 100. Forces below 5 must be
    // refused, since squaring hides the sign: a force of 0.5 would also come out as power 1.
    double power = std::pow((force - 5.0) / 4.5, 2.0);
    if (force < 5.0 || power > 999.0) continue;
    bool clear = true;
    for (double t = AIM_STEP; clear; t += AIM_STEP) {
      Vec2 at{from.x + dir * v * s * t, from.y - v * c * t + 0.5 * g * t * t};
      // Stopping here leaves `clear` true. It comes before the collision check so that whatever
      // the target stands on or touches does not block the last stretch. The loop is sure to end,
      // because the point moves steadily sideways and finally passes the target.
      if (at.distance_to(to) < radius * 2.0 || dir * (at.x - to.x) > 0.0) break;
      ArcPoint here = check(world, at, radius, ignore);
      if (here == ArcPoint::ARRIVED) break;
      clear = here == ArcPoint::FREE;
    }
    if (clear) return {dir * a, power, true};
  }
  return {};
}

engine::Task ThrowDemo::_first_turn() {
  co_await engine::wait(SETTLE_SECONDS);
  std::vector<Player*> standing = _standing();
  if (standing.size() < 2) co_return;
  Player* thrower = standing.front();
  engine::Handle<engine::PhysicsBody2D> palm;
  // With two or three animals this is index 1, with four or five index 2, so it is never the
  // thrower at index 0.
  Player* middle = standing[std::max<size_t>(1, standing.size() / 2)];
  Vec2 target = middle->global_position() + middle->circle_offset();
  // If no palm qualifies the handle stays empty, and the throw goes at the middle animal after
  // all.
  if (_settings.at_palm) palm = _palm_near(thrower->global_position());
  if (engine::PhysicsBody2D* p = palm.get())
    target = p->global_position() + Vec2(0.0, -CROWN_UNITS * PPU * _level->scaling_factor);
  start(_turn(thrower, target, palm));
}

// The target is a point fixed when the turn begins, while the throwing position is read only after
// the wait, once the walking thrower has moved.
engine::Task ThrowDemo::_turn(engine::Handle<Player> thrower, Vec2 target,
                              engine::Handle<engine::PhysicsBody2D> ignore) {
  if (Player* p = thrower.get()) {
    p->attach_throwable();
    p->walk();
  }
  co_await engine::wait(AIM_SECONDS);
  // The handle is read afresh because the player may have been freed, or may have lost its
  // throwable, during the wait.
  Player* p = thrower.get();
  if (!p || !p->held_throwable()) co_return;
  Throwable* t = p->held_throwable();
  Aim a = aim(p->physics_world(), p->get_throwable_position(), target, t->mass(), t->radius_px, ignore.get());
  if (!a.found) {
    engine::log_warning("Throw demo: no free arc to the target; throwing at 45 degrees");
    a = {target.x < p->global_position().x ? -45.0 : 45.0, 300.0, false};
  }
  engine::print_line("Throw demo: " + p->type_name + " throws at " + std::to_string(a.angle) +
                     " degrees with power " + std::to_string(a.power));
  p->throw_(a.power, a.angle);
}

// Closes the loop of turns: _turn() throws, the throw's first hit leads here, and this starts the
// next _turn(). A lone survivor is checked for before the turn limit, so a win on the last turn is
// still celebrated.
void ThrowDemo::next_player() {
  ++_turns;
  engine::Trace::event("next_player", {{"turn", _turns}});
  std::vector<Player*> standing = _standing();
  if (standing.size() == 1) return _celebrate(standing.front());
  if (standing.size() < 2 || _turns >= MAX_TURNS) return;
  // The rightmost animal throws at the leftmost one.
  Player* thrower = standing.back();
  Player* target = standing.front();
  // The lambda captures nothing on purpose: a coroutine's parameters are copied into its frame,
  // but captures would live in the temporary lambda, which is gone once this statement ends.
  start([](ThrowDemo* self, engine::Handle<Player> from, engine::Handle<Player> at) -> engine::Task {
    co_await engine::wait(NEXT_TURN_SECONDS);
    if (!alive(from) || !alive(at)) co_return;
    self->start(self->_turn(from, at->global_position() + at->circle_offset(), nullptr));
  }(this, thrower, target));
}

// No list needs updating, because next_player() asks _standing() anew each turn and that leaves
// out the DEAD.
void ThrowDemo::remove_player(Player* player) {
  engine::Trace::event("remove_player", {{"player", player ? player->type_name : ""}});
}

void ThrowDemo::_celebrate(Player* winner) {
  engine::Trace::event("win", {{"player", winner->type_name}});
  if (AudioManager* audio = AudioManager::instance()) {
    audio->play_sound("Firework");
    audio->play_sound("Win");
  }
  const double half = _view_width / 2.4;
  for (int i = 0; i < FIREWORKS; ++i) {
    Vec2 at{engine::Random::randf_range(-half, half), engine::Random::randf_range(-400.0, 0.0)};
    // The bounds 0 and 5 are the first and last index of FIREWORK_COLORS and must change along
    // with its size.
    engine::Color c = FIREWORK_COLORS[static_cast<size_t>(engine::Random::randi_range(0, 5))];
    Effects::firework(_world, at, c, engine::Random::randf_range(0.0, 3.0),
                      engine::Random::randf_range(0.5, 1.5));
  }
}

// Callers rely on the order from left to right: front() is the leftmost animal and back() the
// rightmost. Handles of freed players read as null and are skipped.
std::vector<Player*> ThrowDemo::_standing() const {
  std::vector<Player*> out;
  for (const auto& h : _players)
    if (Player* p = h.get(); p && p->rig && p->rig->state() != CharacterRig::State::DEAD) out.push_back(p);
  std::sort(out.begin(), out.end(),
            [](const Player* a, const Player* b) { return a->global_position().x < b->global_position().x; });
  return out;
}

engine::PhysicsBody2D* ThrowDemo::_palm_near(Vec2 from) const {
  // The nearest palm to the right of the thrower that still carries a coconut.
  engine::PhysicsBody2D* best = nullptr;
  for (const auto& c : _level->children()) {
    auto* body = dynamic_cast<engine::PhysicsBody2D*>(c.get());
    if (!body || body->name() != LevelBuilder::CENTER_PIVOT) continue;
    const CoconutList* nuts = body->meta_ptr<CoconutList>("coconuts");
    double dx = body->global_position().x - from.x;
    // The minimum of 150 px also drops palms to the left, whose dx is negative. With palms at 100,
    // 400 and 900 px from the thrower, the one at 400 is chosen.
    if (!nuts || nuts->empty() || dx < 150.0) continue;
    if (!best || dx < best->global_position().x - from.x) best = body;
  }
  return best;
}

}  // namespace game
