// RigDemo: laying out the gallery and putting each row of figures into its pose.
#include "game/demos/rig_demo.h"

#include <string>

#include "engine/core/node_2d.h"
#include "engine/platform/app.h"
#include "engine/render/camera_2d.h"
#include "engine/render/color_rect.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_layer.h"
#include "engine/render/sprite.h"
#include "game/assets.h"
#include "game/character_rig.h"
#include "game/game_settings.h"

namespace game {

using engine::Color;
using engine::Vec2;

namespace {
// The gallery is laid out on a 1920 x 1080 screen, scaled to the real one.
constexpr Vec2 DESIGN{1920.0, 1080.0};
constexpr double VIEW_HEIGHT = 1200.0;   // world pixels the match camera shows
constexpr double MATCH_SCALE = 0.09;     // a player body's figure at the standard screen factor
constexpr double CARD_SCALE = 0.1;       // the figure on a menu card
constexpr double BALL_SCALE_REF = 0.09;  // throwables are sized for this figure scale
constexpr int BODY_Z = 500;              // a player body's draw order
constexpr int BALL_Z = 600;              // a held throwable's draw order
constexpr double THROW_AT = 0.4;         // seconds: the throw row starts its throw
constexpr double WALK_AT = 0.55;         // seconds: the walk row sets off, so that at 1.3 s it
                                         // is 0.15 s into its cycle, high in its hop
// Rows, from the top, in design pixels.
constexpr double MATCH_TOP = 14.0, MATCH_ROW = 114.0;
constexpr double CARD_TOP = 494.0, CARD_ROW = 146.0;
constexpr Vec2 CELL{118.0, 132.0};
constexpr double CELL_FRAME = 5.0;      // width of the frame colour around a cell
constexpr double CARD_ORIGIN_Y = 68.0;  // where the figure's origin sits in its cell
constexpr Color SKY{0.62, 0.8, 0.95};
constexpr Color SCREEN{0.16, 0.17, 0.22};

// Design pixels per column, and the middle of column c.
double column_x(int c) { return (c + 0.5) * DESIGN.x / PLAYER_TYPES.size(); }

const Json& player_component(const std::string& type) {
  static const Json none = Json::object();
  const Json& root = Assets::instance()->prefab_root("Player", type);
  auto comps = root.find("components");
  if (comps == root.end() || !comps->is_object()) return none;
  auto player = comps->find("Player");
  return player == comps->end() ? none : *player;
}
}  // namespace

bool RigDemo::wants(const std::string& demo) { return demo == "gallery"; }

void RigDemo::open(engine::App& app) {
  engine::Node* root = app.tree().root();
  if (!Assets::instance()) root->add_child(std::make_unique<Assets>());
  RigDemo* demo = root->add(std::unique_ptr<RigDemo>(new RigDemo()));
  demo->_build(app.window().drawable_size());
}

void RigDemo::_build(Vec2 viewport) {
  if (viewport.x <= 0.0 || viewport.y <= 0.0) viewport = DESIGN;
  if (engine::Renderer* r = engine::Renderer::get()) r->set_clear_color(SCREEN);
  _build_match_block(viewport);
  _build_card_block(viewport);
  start(_set_off());
}

void RigDemo::_build_match_block(Vec2 viewport) {
  // A match's world: a camera showing 1200 pixels of height centred on the origin.
  auto* world = add(std::make_unique<engine::Node2D>("World"));
  auto* camera = world->add(std::make_unique<engine::Camera2D>());
  camera->set_zoom(viewport.y / VIEW_HEIGHT);
  camera->make_current();
  double per_design = VIEW_HEIGHT / DESIGN.y;  // world pixels per design pixel
  Vec2 half = Vec2{viewport.x / viewport.y * DESIGN.y, DESIGN.y} * 0.5;
  auto to_world = [&](Vec2 design) { return (design - half) * per_design; };
  auto* sky = world->add(std::make_unique<engine::ColorRect>("Sky"));
  sky->set_color(SKY);
  sky->set_z_index(-1000);
  sky->set_position(to_world({0.0, 0.0}));
  sky->set_size(Vec2{half.x * 2.0, MATCH_TOP * 2 + 4 * MATCH_ROW} * per_design);
  double left = half.x - DESIGN.x / 2.0;  // a wider screen gets margins
  const Pose poses[] = {Pose::IDLE, Pose::WALK, Pose::THROW, Pose::DEAD};
  for (int row = 0; row < 4; ++row)
    for (size_t c = 0; c < PLAYER_TYPES.size(); ++c) {
      Vec2 at = to_world({left + column_x(static_cast<int>(c)), MATCH_TOP + (row + 0.5) * MATCH_ROW});
      _add_figure(world, std::string(PLAYER_TYPES[c]), at, MATCH_SCALE, poses[row]);
    }
}

void RigDemo::_build_card_block(Vec2 viewport) {
  // Cards live on a screen layer laid out for a 1080-pixel-high screen, like the menus.
  auto* layer = add(std::make_unique<engine::ScreenLayer>(10, "Cards"));
  auto* cards = layer->add(std::make_unique<engine::Node2D>("Grid"));
  double s = viewport.y / DESIGN.y;
  cards->set_scale({s, s});
  cards->set_position({(viewport.x - DESIGN.x * s) / 2.0, 0.0});
  const Pose poses[] = {Pose::IDLE, Pose::WALK, Pose::THROW, Pose::DEAD};
  for (int row = 0; row < 4; ++row)
    for (size_t c = 0; c < PLAYER_TYPES.size(); ++c) {
      std::string type(PLAYER_TYPES[c]);
      const Json& colours = player_component(type);
      Vec2 corner{column_x(static_cast<int>(c)) - CELL.x / 2.0, CARD_TOP + row * CARD_ROW};
      auto* frame = cards->add(std::make_unique<engine::ColorRect>(type + "Frame"));
      frame->set_position(corner - Vec2{CELL_FRAME, CELL_FRAME});
      frame->set_size(CELL + Vec2{CELL_FRAME, CELL_FRAME} * 2.0);
      frame->set_corner_radius(22.0);
      frame->set_color(Assets::to_color(colours.value("frameColor", Json())));
      // The panel clips the figure, as the card's background panel does.
      auto* panel = frame->add(std::make_unique<engine::ColorRect>(type + "Card"));
      panel->set_position({CELL_FRAME, CELL_FRAME});
      panel->set_size(CELL);
      panel->set_corner_radius(18.0);
      panel->set_color(Assets::to_color(colours.value("backgroundColor", Json())).with_alpha(0.9));
      panel->set_clip_children(engine::Rect2{{0.0, 0.0}, CELL});
      _add_figure(panel, type, {CELL.x / 2.0, CARD_ORIGIN_Y}, CARD_SCALE, poses[row]);
    }
}

CharacterRig* RigDemo::_add_figure(engine::Node2D* parent, const std::string& type, Vec2 at,
                                   double scale, Pose pose) {
  // An owner like a player body: placed, drawn at its order, carrying the scaled figure.
  auto* owner = parent->add(std::make_unique<engine::Node2D>(type));
  owner->set_position(at);
  owner->set_z_index(BODY_Z);
  auto* rig = owner->add(CharacterRig::create(type));
  rig->set_scale({scale, scale});
  switch (pose) {
    case Pose::IDLE: break;
    case Pose::WALK: _walkers.emplace_back(rig); break;
    case Pose::THROW:
      _throwers.emplace_back(rig);
      _freeze_at_release(rig, scale);
      break;
    case Pose::DEAD: rig->dead(); break;
  }
  return rig;
}

void RigDemo::_freeze_at_release(CharacterRig* rig, double scale) {
  rig->throw_released.connect(rig, [rig, scale] {
    // Hold the pose of the release, with the ball just leaving the hand.
    rig->set_process(false);
    if (engine::Node* anim = rig->find_child("Anim")) anim->set_process(false);
    auto hand = rig->hand_global_position();
    auto* owner = dynamic_cast<engine::Node2D*>(rig->parent());
    if (!hand || !owner) return;
    auto ball = Assets::instance()->sprite("player", "YarnBall");
    double k = ball->scale().x * scale / BALL_SCALE_REF;
    ball->set_scale({k, k});
    ball->set_z_index(BALL_Z - BODY_Z);
    ball->set_position(owner->to_local(*hand));
    owner->add_child(std::move(ball));
  });
}

engine::Task RigDemo::_set_off() {
  co_await engine::wait(THROW_AT);
  for (auto& rig : _throwers)
    if (rig) rig->throw_();
  co_await engine::wait(WALK_AT - THROW_AT);
  for (auto& rig : _walkers)
    if (rig) rig->walk();
}

}  // namespace game
