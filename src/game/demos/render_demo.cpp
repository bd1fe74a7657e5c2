// RenderDemo: building the demo scene and keeping it moving.
#include "game/demos/render_demo.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/node_2d.h"
#include "engine/core/random.h"
#include "engine/render/camera_2d.h"
#include "engine/render/color_rect.h"
#include "engine/render/material.h"
#include "engine/render/nine_patch_rect.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_layer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"

namespace game {

using engine::Color;
using engine::Vec2;

namespace {
constexpr double VIEW_HEIGHT = 1200.0;  // world pixels the camera shows from top to bottom
constexpr double VIEW_WIDTH = VIEW_HEIGHT * 16.0 / 9.0;
constexpr double SVG_DRAW_SCALE = 0.5;  // imported rasters are twice the nominal size
constexpr const char* FIXTURES = "tests/fixtures/render/";

std::shared_ptr<engine::Texture> fixture(const char* name) {
  return engine::TextureCache::get(std::string(FIXTURES) + name + ".svg");
}

// size multiplies the half scale that undoes the doubled raster, so 2.2 ends up as a scale of 1.1.
// Callers that mirror a sprite negate this scale instead of setting a new one.
std::unique_ptr<engine::Sprite> sprite_of(const char* name, Vec2 pos, double size) {
  auto s = std::make_unique<engine::Sprite>(name);
  s->set_texture(fixture(name));
  s->set_position(pos);
  s->set_scale({SVG_DRAW_SCALE * size, SVG_DRAW_SCALE * size});
  return s;
}

// Sky colours from the top of the view to the horizon, with a warm glow low on the right.
engine::Image sky_gradient() {
  const int W = 480, H = 270;
  engine::Image img(W, H);
  const Color top(0.12, 0.22, 0.55), middle(0.45, 0.65, 0.92), low(1.0, 0.78, 0.5);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Samples at the pixel's centre, so v stays strictly between 0 and 1.
      double v = (y + 0.5) / H;
      // Two blends meet at v = 0.6, where both give the middle colour. At v = 0.8 the second one
      // is halfway to the low colour.
      Color c = v < 0.6 ? engine::lerp(top, middle, v / 0.6) : engine::lerp(middle, low, (v - 0.6) / 0.4);
      // The glow falls from 1 at pixel (360, 229.5) to 0 at 216 pixels sideways. The factor 1.6 on
      // y flattens it to 135 pixels up and down, and max keeps it from going negative further out.
      // Squaring it below softens the rim.
      double glow = std::max(0.0, 1.0 - Vec2(x - W * 0.75, (y - H * 0.85) * 1.6).length() / (W * 0.45));
      img.set_pixel(x, y, engine::lerp(c, Color(1.0, 0.92, 0.7), glow * glow * 0.8));
    }
  return img;
}

// The soft round puff of a burst: opaque in the middle, fading out towards its rim.
std::shared_ptr<engine::Texture> puff_texture() {
  // Static, so the image is computed and uploaded on the first burst only and later bursts share
  // the texture.
  static const auto tex = engine::Texture::create(engine::Image::radial_gradient(
      64, 64, {32, 32}, 32, {{0.0, Color(1, 1, 1, 1)}, {0.7, Color(1, 1, 1, 0.85)}, {1.0, Color(1, 1, 1, 0)}}));
  return tex;
}

// A streak: a capsule, opaque along its middle, fading at its rim.
std::shared_ptr<engine::Texture> streak_texture() {
  static const auto tex = [] {
    engine::Image img(16, 160);
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 16; ++x) {
        // Distance to the capsule's middle line in units of its radius of 8. Clamping cy to 8..152
        // makes dy zero along the straight part, so only dx counts there, while the rows beyond it
        // measure from the end point and form round caps.
        double dx = (x + 0.5 - 8) / 8, cy = std::clamp(y + 0.5, 8.0, 152.0), dy = (y + 0.5 - cy) / 8;
        // Opaque up to two thirds of the radius, then falling to 0 at the rim. In the outermost
        // column of the straight part the distance is 0.9375, which gives an alpha of 0.1875.
        img.set_pixel(x, y, Color(1, 1, 1, std::clamp(3 * (1 - std::sqrt(dx * dx + dy * dy)), 0.0, 1.0)));
      }
    return engine::Texture::create(std::move(img));
  }();
  return tex;
}

// Settings shared by the layers of a burst. The speed range and the damping both derive from
// speed, so faster layers also brake harder. size_px is the largest width a particle reaches in
// world pixels, whatever the texture's resolution.
engine::ParticleSettings burst_layer(std::shared_ptr<engine::Texture> tex, int amount, double speed,
                                     double size_px, Color color) {
  engine::ParticleSettings s;
  s.texture = std::move(tex);
  s.amount = amount;
  s.direction = {0, -1};
  s.spread = 180;
  s.speed_min = speed * 0.6;
  s.speed_max = speed;
  s.damping_min = speed * 0.5;
  s.damping_max = speed * 0.7;
  s.lifetime = 1.5;
  s.lifetime_randomness = 0.4;
  // Scales are relative to the texture, so the wanted size is divided by its width: 70 pixels from
  // the 64-pixel puff give scales from about 0.77 to 1.09. Without a texture the divisor is 1,
  // which avoids reading a null pointer.
  double w = s.texture ? s.texture->width() : 1.0;
  s.scale_min = size_px * 0.7 / w;
  s.scale_max = size_px / w;
  s.scale_curve = {{0.0, 0.7}, {0.16, 1.0}, {0.4, 1.0}, {1.0, 0.0}};
  s.color_ramp = {{0.0, color}, {0.33, color.with_alpha(color.a * 0.9)},
                  {1.0, Color(color.r * 0.7, color.g * 0.7, color.b * 0.7, 0.0)}};
  s.angle_max = 360;
  return s;
}
}  // namespace

// The order matters: the world node has to exist before the builders and the bursts add to it, and
// the burst task starts last, once the scene is complete.
std::unique_ptr<RenderDemo> RenderDemo::create() {
  std::unique_ptr<RenderDemo> demo(new RenderDemo());
  if (engine::Renderer* r = engine::Renderer::get()) r->set_clear_color(Color(0.1, 0.1, 0.15));
  auto world = std::make_unique<engine::Node2D>("World");
  demo->_world = demo->add(std::move(world));
  auto cam = std::make_unique<engine::Camera2D>();
  // A zoom of 0.6, which fits the 1200 world pixels into a window 720 pixels high. The panels are
  // placed for that same height.
  cam->set_zoom(720.0 / VIEW_HEIGHT);
  demo->_world->add(std::move(cam))->make_current();
  demo->_build_sky();
  demo->_build_sprites();
  demo->_build_panels();
  demo->start(demo->_keep_bursting());
  return demo;
}

void RenderDemo::_build_sky() {
  auto sky = std::make_unique<engine::Sprite>("Sky");
  auto tex = engine::Texture::create(sky_gradient());
  // The size has to be read before the next statement moves the texture away. The extra 40 pixels
  // let the sky reach past the edges of the view.
  sky->set_scale({(VIEW_WIDTH + 40) / tex->width(), (VIEW_HEIGHT + 40) / tex->height()});
  sky->set_texture(std::move(tex));
  sky->set_material(engine::Material::load("shaders/dither"));
  sky->set_z_index(-1000);
  sky->set_z_as_relative(false);
  _world->add(std::move(sky));
}

void RenderDemo::_build_sprites() {
  // The same bird as drawn, mirrored, and turned with a cool tint.
  _world->add(sprite_of("Bird", {-840, -300}, 2.2));
  auto mirrored = sprite_of("Bird", {-440, -300}, 2.2);
  mirrored->set_scale({-mirrored->scale().x, mirrored->scale().y});
  _world->add(std::move(mirrored));
  auto turned = sprite_of("Bird", {-60, -110}, 2.2);
  turned->set_rotation_degrees(-28);
  turned->set_modulate(Color(1.0, 0.55, 0.95));
  _world->add(std::move(turned));
  // Light grey yarn balls take their colours from tints and keep turning.
  const Color tints[] = {Color(0.95, 0.25, 0.2), Color(0.3, 0.85, 0.35), Color(1.0, 0.85, 0.2), Color(0.7, 0.4, 1.0)};
  for (int i = 0; i < 4; ++i) {
    // The balls stand 170 pixels apart, from x = -260 to 250, alternating between y = 360 and 320.
    auto ball = sprite_of("YarnBall", {-260.0 + 170.0 * i, 360.0 - 40.0 * (i % 2)}, 1.6);
    ball->set_modulate(tints[i]);
    ball->set_rotation_degrees(40.0 * i);
    if (i == 3) ball->set_scale({-ball->scale().x, ball->scale().y});
    // The world node owns the balls and _spinners only points at them. _process uses these
    // pointers unchecked, so a ball must not be freed while it is listed.
    _spinners.push_back(_world->add(std::move(ball)));
  }
}

void RenderDemo::_build_panels() {
  auto layer = std::make_unique<engine::ScreenLayer>(10, "Overlay");
  auto panel = std::make_unique<engine::ColorRect>("Panel");
  // Screen pixels, not world pixels. The panel ends at 546 + 150 = 696, level with the box further
  // down, which leaves 24 pixels to the bottom of a 720-pixel window.
  panel->set_position({24, 546});
  panel->set_size({380, 150});
  panel->set_color(Color(0.08, 0.1, 0.2, 0.7));
  panel->set_corner_radius(28);
  auto stripe = std::make_unique<engine::ColorRect>("Stripe");
  // Children are placed relative to the panel. The stripe spans 24 to 356 of its 380 pixels, and
  // the three chips, at 24, 140 and 256, end at the same right margin.
  stripe->set_position({24, 24});
  stripe->set_size({332, 34});
  stripe->set_color(Color(1.0, 0.7, 0.2));
  stripe->set_corner_radius(17);
  panel->add(std::move(stripe));
  for (int i = 0; i < 3; ++i) {
    auto chip = std::make_unique<engine::ColorRect>();
    chip->set_position({24.0 + 116.0 * i, 76});
    chip->set_size({100, 50});
    chip->set_color(i == 0 ? Color(0.9, 0.3, 0.3) : i == 1 ? Color(0.3, 0.8, 0.45) : Color(0.35, 0.55, 1.0));
    chip->set_corner_radius(12);
    panel->add(std::move(chip));
  }
  layer->add_child(std::move(panel));
  auto box = std::make_unique<engine::NinePatchRect>("Box");
  box->set_texture(fixture("Box"));
  box->set_position({870, 470});
  box->set_size({380, 226});
  box->set_margins({64, 64, 64, 64});  // 32 nominal pixels, imported at twice that
  layer->add_child(std::move(box));
  add_child(std::move(layer));
}

// One burst is four emitters at the same point, each of which frees itself when it has finished.
void RenderDemo::_burst(Vec2 at) {
  struct Layer {
    std::shared_ptr<engine::Texture> tex;
    int amount;
    double speed, size;
    Color color;
    bool align;
  };
  const Layer layers[] = {
      {puff_texture(), 18, 420, 70, Color(1.0, 0.45, 0.2), false},
      {puff_texture(), 8, 380, 60, Color(0.3, 0.8, 1.0), false},
      {fixture("Star"), 10, 400, 64, Color(1.0, 1.0, 0.2), false},
      {streak_texture(), 36, 520, 22, Color(1.0, 1.0, 0.4, 0.45), true},
  };
  for (const Layer& l : layers) {
    auto e = std::make_unique<engine::ParticleEmitter>("Burst");
    e->set_settings(burst_layer(l.tex, l.amount, l.speed, l.size, l.color));
    // Streaks replace part of the common settings: they fly without braking, live shorter and grow
    // from nothing to full size. This has to follow set_settings, which would overwrite it, and
    // come before emit.
    if (l.align) {
      e->settings().align_to_velocity = true;
      e->settings().damping_min = e->settings().damping_max = 0;
      e->settings().lifetime = 0.9;
      e->settings().scale_curve = {{0.0, 0.0}, {1.0, 1.0}};
    }
    e->set_position(at);
    e->set_z_index(700);
    engine::ParticleEmitter* raw = _world->add(std::move(e));
    // Connected before emit so that the signal cannot be missed. The handler runs inside the
    // emitter's own signal, hence the queued release instead of a direct delete.
    raw->finished.connect(raw, [raw] { raw->queue_free(); });
    raw->emit();
  }
}

engine::Task RenderDemo::_keep_bursting() {
  co_await engine::wait(0.55);
  for (;;) {
    // Bursts stay in the right half of the view, above the middle.
    _burst({engine::Random::randf_range(380, 640), engine::Random::randf_range(-220, -60)});
    co_await engine::wait(1.3);
  }
}

void RenderDemo::_process(double dt) {
  // Speeds grow with the index and alternate in direction: 0.6, -0.85, 1.1 and -1.35 radians per
  // second. Multiplying by dt keeps them independent of the frame rate.
  for (size_t i = 0; i < _spinners.size(); ++i)
    _spinners[i]->set_rotation(_spinners[i]->rotation() + dt * (0.6 + 0.25 * i) * (i % 2 ? -1 : 1));
}

}  // namespace game
