// GameController: set-up, arrival, the turn cycle, the end of a match, pause and the way out.
#include "game/game_controller.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/core/node_2d.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/physics/static_body_2d.h"
#include "engine/platform/options.h"
#include "engine/render/camera_2d.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/audio_manager.h"
#include "game/character_rig.h"
#include "game/debug_shapes.h"
#include "game/effects.h"
#include "game/game_settings.h"
#include "game/level_builder.h"
#include "game/match_display.h"
#include "game/scene_loader.h"
#include "game/skybox.h"
#include "game/throwable.h"
#include "game/view.h"

namespace game {

namespace {
// Runs one match from set-up to the way out. Set-up builds the camera, world, level, controls and
// display, then starts a chain of coroutines: the arrival fills the turn order, next_player()
// closes a turn, and the turn change opens the next one or ends the match when one animal or none
// is left. Throws and deaths come in between through fire() and remove_player(). All of these
// share the turn order, the index into it and the flags for an open turn, a made throw and a
// finished match.
constexpr uint32_t WORLD_LAYER = 1;

bool autoplay() {
  const auto& args = engine::program_args();
  return std::find(args.begin(), args.end(), "--autoplay") != args.end();
}

// "--matches=N": self-playing runs end after N matches (0: never).
int match_limit() {
  int limit = 0;
  for (const std::string& a : engine::program_args())
    if (a.rfind("--matches=", 0) == 0) limit = std::atoi(a.c_str() + 10);
  return limit;
}

int g_matches_ended = 0;

// Counts an ended match; true when a self-playing run has played all it was asked to.
bool last_match_played() {
  // Counts on each call, self-playing or not, so the end of a match must call this exactly once.
  // The count lives outside the controller and goes on when a restart brings up a new one.
  ++g_matches_ended;
  int limit = match_limit();
  return autoplay() && limit > 0 && g_matches_ended >= limit;
}

// The colour at the top of the sky's backmost picture: what a shaken camera shows beyond it.
std::optional<engine::Color> sky_top_color(engine::Node* sky) {
  engine::Sprite* back = nullptr;
  std::vector<engine::Node*> stack{sky};
  while (!stack.empty()) {
    engine::Node* n = stack.back();
    stack.pop_back();
    if (auto* s = dynamic_cast<engine::Sprite*>(n); s && s->texture() && s->texture()->width() > 0)
      if (!back || s->effective_z() < back->effective_z()) back = s;
    for (const auto& c : n->children()) stack.push_back(c.get());
  }
  if (!back) return std::nullopt;
  return back->texture()->centre_color(0.0).with_alpha(1.0);
}

double view_width() {
  engine::Vec2 v = view_size();
  return LevelBuilder::VIEW_HEIGHT_PX * v.x / v.y;
}
}  // namespace

GameController::GameController() : Node("GameController") {
  add_to_group("game_controller");
  // Keeps the controller receiving input while the tree is paused, so the cancel key still works
  // in the pause menu; the world below it is set to stop.
  set_process_mode(engine::ProcessMode::ALWAYS);
}

GameController::~GameController() = default;

void GameController::_ready() { _set_up(); }

void GameController::_set_up() {
  GameSettings* settings = GameSettings::instance();
  settings->game_scene = GameScene::GAME;
  if (AudioManager* audio = AudioManager::instance())
    audio->play_music(GameScene::GAME, settings->game_level());
  if (settings->player_count() == 0)
    settings->players.assign(DEFAULT_PLAYERS.begin(), DEFAULT_PLAYERS.end());

  engine::Vec2 viewport = view_size();
  double width = view_width();
  auto camera = std::make_unique<engine::Camera2D>("Camera");
  camera->set_zoom(viewport.y / LevelBuilder::VIEW_HEIGHT_PX);
  _camera = add(std::move(camera));
  _camera->make_current();

  auto world = std::make_unique<engine::Node2D>("World");
  world->set_process_mode(engine::ProcessMode::PAUSABLE);
  _world = add(std::move(world));
  engine::Node* sky = _world->add_child(Skybox::create(settings->game_level(), width, Skybox::Mode::GAME));
  if (auto top = sky_top_color(sky); top && engine::Renderer::get()) engine::Renderer::get()->set_clear_color(*top);
  auto* level = _world->add(std::make_unique<LevelBuilder>("Level"));
  level->build(viewport);
  _scaling_factor = level->scaling_factor;
  _add_boundaries(width);
  const auto& args = engine::program_args();
  if (std::find(args.begin(), args.end(), "--debug-shapes") != args.end())
    _world->add_child(std::make_unique<DebugShapes>(_world, level->player_positions));

  auto controls = std::make_unique<PlayerControls>();
  controls->game = this;
  controls->world = _world;
  _controls = add(std::move(controls));
  _display = add(std::make_unique<MatchDisplay>(this));
  _controls->values_changed.connect(_display, [d = _display](double angle, double power) {
    d->set_values(angle, power);
  });
  start(_arrival(level->player_positions));
}

std::array<GameController::Boundary, 3> GameController::boundaries(double w) {
  // k follows the view width up to 1.2, reached at 1800 pixels. The extra 300 pixels of each
  // rectangle and the 150 pixel shift of its centre thicken a boundary outwards only: at w = 1500,
  // k = 1, the left one is centred on -1200 - 150 = -1350, is 310 wide and so has its inner face
  // at -1195. The floor's other width, w + 910k + 600, is the distance between the outer faces of
  // the two sides.
  double k = std::min(w / 1500.0, 1200.0 / 1000.0);
  // The floor reaches both side boundaries on every view width (the nominal 4000k falls short
  // beyond about 3.1:1).
  double floor_width = std::max(4000.0 * k, w + 910.0 * k + 600.0);
  return {{{{-w / 2 - 450 * k, -1200 * k}, {10 * k + 300, 4000 * k}, {-150, 0}},
           {{w / 2 + 450 * k, -1200 * k}, {10 * k + 300, 4000 * k}, {150, 0}},
           {{0, 600 - 102 * k}, {floor_width, 30 * k + 300}, {0, 150}}}};
}

void GameController::_add_boundaries(double width) {
  for (const Boundary& b : boundaries(width)) {
    auto body = std::make_unique<engine::StaticBody2D>("Boundary");
    body->set_position(b.position);
    body->set_collision_layer(WORLD_LAYER);
    body->set_collision_mask(0);
    body->add_shape(engine::Shape2D::rectangle(b.size, b.centre));
    _world->add_child(std::move(body));
  }
}

// Takes the spawn points by value, since the coroutine outlives the call that starts it. The turn
// order is shuffled only after the last arrival, so it does not follow the spawn order.
engine::Task GameController::_arrival(std::vector<engine::Vec2> spawns) {
  GameSettings* settings = GameSettings::instance();
  for (size_t i = 0; i < spawns.size(); ++i) {
    co_await engine::wait(engine::Random::randf_range(0.4, 0.7));
    std::string type = i < settings->players.size() ? settings->players[i] : "";
    auto player = Player::create(type, Player::STANDARD_SCALE * _scaling_factor);
    player->set_position(spawns[i]);
    _active.emplace_back(_world->add(std::move(player)));
  }
  engine::Random::shuffle(_active);
  _all_arrived = true;
  next_player();
}

void GameController::_prune() {
  std::erase_if(_active, [](const engine::Handle<Player>& h) { return !h.get(); });
}

std::vector<Player*> GameController::active_players() const {
  std::vector<Player*> out;
  for (const auto& h : _active)
    if (Player* p = h.get()) out.push_back(p);
  return out;
}

void GameController::next_player() {
  if (_match_over) return;
  // Closed at once, before the wait in _turn_change(), so fire() is ignored between turns.
  _turn_open = false;
  _controls->lock_controls();
  _display->take_figure_away();
  start(_turn_change());
}

engine::Task GameController::_turn_change() {
  co_await engine::wait(TURN_CLOSED_SECONDS);
  _prune();
  if (_active.empty()) {
    start(_no_winner());
    co_return;
  }
  _turn_open = true;
  _thrown = false;
  int last = static_cast<int>(_active.size()) - 1;
  // The index starts at -1, so the first turn takes 0. With four animals 3 wraps to 0, and >= also
  // catches an index left beyond a list that has shrunk.
  _turn_index = _turn_index >= last ? 0 : _turn_index + 1;
  Player* player = _active[static_cast<size_t>(_turn_index)].get();
  _turn_player = player;
  _display->show_card(player);
  engine::Vec2 at = player->global_position();
  engine::Trace::event("turn", {{"player", player->type_name}, {"x", at.x}, {"y", at.y}});
  if (_active.size() == 1) {
    start(_end_of_match());
    co_return;
  }
  // The animal can be hit or freed during the wait, or its turn closed. Aiming must not begin
  // then, hence the handle and the three tests after the wait.
  engine::Handle<Player> handle(player);
  co_await engine::wait(CARD_TO_AIM_SECONDS);
  Player* p = handle.get();
  if (!p || !_turn_open || _turn_player.get() != p) co_return;
  p->attach_throwable();
  p->walk();
  _controls->unlock_and_reset();
}

Player* GameController::get_active_player() {
  if (_active.empty()) return nullptr;
  int n = static_cast<int>(_active.size());
  // remove_player() can leave -1 when the first animal goes in its own turn; that counts as the
  // last entry, so with three left it gives 2.
  int i = _turn_index < 0 ? _turn_index + n : _turn_index;
  if (i < 0 || i >= n) return nullptr;
  return _active[static_cast<size_t>(i)].get();
}

void GameController::remove_player(Player* player) {
  auto it = std::find_if(_active.begin(), _active.end(),
                         [player](const engine::Handle<Player>& h) { return h.get() == player; });
  if (it == _active.end()) return;
  int index = static_cast<int>(it - _active.begin());
  _active.erase(it);
  // Keeps the index on the same animal, or just before the gap. With A, B, C, D and B's turn (1),
  // losing A or B gives 0, and the next turn takes index 1, which is C in both cases; losing D
  // changes nothing.
  if (index <= _turn_index) --_turn_index;
  // The animal whose turn it is dies before it throws: its ball and the arrow go, and the turn
  // passes on a second later.
  if (_turn_open && !_thrown && !_match_over && player == _turn_player.get()) {
    _turn_open = false;
    if (Throwable* held = player->held_throwable()) held->queue_free();
    _controls->cancel_aim();
    tree()->create_delay(1.0, engine::DelayMode::PAUSABLE, this, [this] { next_player(); });
  }
}

void GameController::fire(double angle) {
  if (!_turn_open) return;
  _controls->lock_controls();
  // Set before the throw, so if the thrower dies from here on, remove_player() no longer passes
  // the turn on itself.
  _thrown = true;
  if (Player* p = get_active_player()) p->throw_(_controls->power(), angle);
}

engine::Task GameController::_end_of_match() {
  // Set first: from here on next_player() and pause_game() do nothing, and a late remove_player()
  // no longer schedules a turn.
  _match_over = true;
  _controls->disable_controls();
  _display->show_win();
  Player* winner = get_active_player();
  engine::Trace::event("win", {{"player", winner ? winner->type_name : ""}});
  GameSettings* settings = GameSettings::instance();
  AudioManager* audio = AudioManager::instance();
  if (audio) {
    audio->change_music_volume(settings->volume() / 5.0);
    audio->play_sound("Firework");
    audio->play_sound("Win");
  }
  _fire_volley();
  co_await engine::wait(END_MENU_SECONDS);
  if ((audio = AudioManager::instance())) audio->change_music_volume(settings->volume());
  _display->show_end_menu();
  if (last_match_played()) {
    tree()->quit(0);
  } else if (autoplay()) {
    // A separate delay rather than a wait, so the volley loop below is not held up.
    tree()->create_delay(AUTOPLAY_RESTART_SECONDS, engine::DelayMode::PAUSABLE, this,
                         [this] { restart_game(); });
  }
  // The loop has no exit of its own. With 4 s before the menu the second volley comes 12 s after
  // the first, later ones every 8 s; as firework delays run up to 10 s, those can overlap.
  while (true) {
    co_await engine::wait(VOLLEY_SECONDS);
    _fire_volley();
  }
}

engine::Task GameController::_no_winner() {
  // Nobody is left (the last animals fell together) or nobody came: the match ends quietly.
  _match_over = true;
  _controls->disable_controls();
  _display->hide_buttons();
  engine::Trace::event("draw");
  co_await engine::wait(END_MENU_SECONDS);
  _display->show_end_menu();
  if (last_match_played()) {
    tree()->quit(0);
  } else if (autoplay()) {
    co_await engine::wait(AUTOPLAY_RESTART_SECONDS);
    restart_game();
  }
}

void GameController::_fire_volley() {
  double w = view_width();
  for (int i = 0; i < VOLLEY_SIZE; ++i) {
    engine::Vec2 pos{engine::Random::randf_range(-w / 2.4, w / 2.4), engine::Random::randf_range(-400.0, 0.0)};
    engine::Color c = FIREWORK_COLORS[static_cast<size_t>(engine::Random::randi_range(0, FIREWORK_COLORS.size() - 1))];
    double delay = engine::Random::randf_range(0.0, 10.0);
    double size = engine::Random::randf_range(0.5, 1.5);
    Effects::firework(_world, pos, c, delay, size);
  }
}

void GameController::pause_game() {
  // Fewer than two animals means that the match is about to end or that they are still arriving.
  if (active_players().size() < 2 || _match_over) return;
  _controls->disable_controls();
  if (AudioManager* audio = AudioManager::instance()) audio->stop_sound("Buzz");
  _display->show_pause_menu();
  tree()->set_paused(true);
  _display->focus_pause_menu();
  engine::Trace::event("pause");
}

void GameController::resume_game() {
  // The turn flags are untouched by a pause, so the match goes on in the turn it was in.
  tree()->set_paused(false);
  _display->hide_pause_menu();
  _controls->enable_controls();
  engine::Trace::event("resume");
}

void GameController::restart_game() {
  if (SceneLoader* loader = SceneLoader::instance()) loader->load_scene(GameScene::GAME);
}

void GameController::quit_game() {
  if (SceneLoader* loader = SceneLoader::instance()) loader->load_scene(GameScene::MENU);
}

void GameController::_unhandled_input(engine::InputEvent& ev) {
  bool pressed = false;
  // Key repeats and releases are dropped, so one press acts once: holding the key cannot pause and
  // then leave in one go. A press is taken even when pause_game() refuses.
  if (ev.echo || !engine::Input::get().map().event_matches(ev, "cancel", nullptr, &pressed) || !pressed)
    return;
  ev.accept();
  if (_display->pause_menu_visible() || _display->end_menu_visible()) quit_game();
  else pause_game();
}

}  // namespace game
