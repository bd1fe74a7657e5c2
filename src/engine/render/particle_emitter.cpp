// ParticleEmitter: birth, motion, curves and drawing of the batch.
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
// An untextured particle is a square drawn as one right triangle with legs twice its side: the
// texel at the triangle's corner is opaque white and the other three are clear, so that nearest
// sampling shows the square alone, with the edges the square's own quad would have. A software
// driver sets up and bins every triangle on the drawing thread, and a volley of fireworks draws
// hundreds of squares a frame.
Texture* square_corner() {
  static const std::shared_ptr<Texture> texture = [] {
    Image corner(2, 2);
    corner.set_pixel(0, 0, Color(1, 1, 1, 1));
    TextureOptions options;
    options.mipmaps = false;
    options.filter = false;
    options.premultiplied = true;
    return Texture::create(std::move(corner), options);
  }();
  return texture.get();
}
}  // namespace

double ParticleEmitter::sample_curve(const std::vector<CurvePoint>& curve, double x) {
  if (curve.empty()) return 1.0;
  if (x <= curve.front().x) return curve.front().y;
  for (size_t i = 1; i < curve.size(); ++i) {
    const CurvePoint& a = curve[i - 1];
    const CurvePoint& b = curve[i];
    if (x <= b.x) {
      if (b.x <= a.x) return b.y;
      double w = (x - a.x) / (b.x - a.x);
      return a.y + (b.y - a.y) * (3.0 * w * w - 2.0 * w * w * w);
    }
  }
  return curve.back().y;
}

Color ParticleEmitter::sample_ramp(const std::vector<ColorPoint>& ramp, double t) {
  if (ramp.empty()) return {};
  if (t <= ramp.front().t) return ramp.front().color;
  for (size_t i = 1; i < ramp.size(); ++i) {
    const ColorPoint& a = ramp[i - 1];
    const ColorPoint& b = ramp[i];
    if (t <= b.t) return b.t > a.t ? lerp(a.color, b.color, (t - a.t) / (b.t - a.t)) : b.color;
  }
  return ramp.back().color;
}

ParticleEmitter::Particle ParticleEmitter::_spawn() const {
  const ParticleSettings& s = _settings;
  Particle p;
  p.alive = true;
  double heading = s.direction.angle() + deg_to_rad(Random::randf_range(-s.spread, s.spread));
  double speed = Random::randf_range(s.speed_min, s.speed_max);
  p.velocity = Vec2(std::cos(heading), std::sin(heading)) * speed;
  p.damping = Random::randf_range(s.damping_min, s.damping_max);
  p.life = s.lifetime * (1.0 - s.lifetime_randomness * Random::randf());
  if (s.emission_radius && *s.emission_radius > 0.0) {
    double a = Random::randf_range(0.0, TAU);
    double d = Random::randf_range(0.0, *s.emission_radius);
    p.position = Vec2(std::cos(a), std::sin(a)) * d;
  }
  p.base_scale = Random::randf_range(s.scale_min, s.scale_max);
  p.angle = deg_to_rad(Random::randf_range(s.angle_min, s.angle_max));
  if (s.align_to_velocity && speed > 0.0) p.angle = std::atan2(-p.velocity.x, p.velocity.y);
  return p;
}

void ParticleEmitter::emit() {
  if (_emitted) return;
  _emitted = true;
  _particles.clear();
  for (int i = 0; i < _settings.amount; ++i) _particles.push_back(_spawn());
  if (_particles.empty()) _finished = true;
}

size_t ParticleEmitter::alive_count() const {
  return static_cast<size_t>(std::count_if(_particles.begin(), _particles.end(),
                                           [](const Particle& p) { return p.alive; }));
}

void ParticleEmitter::_process(double dt) {
  if (!_emitted || _finished) return;
  bool any = false;
  for (Particle& p : _particles) {
    if (!p.alive) continue;
    p.age += dt;
    if (p.age >= p.life) {
      p.alive = false;
      continue;
    }
    any = true;
    p.velocity += _settings.gravity * dt;
    double speed = p.velocity.length();
    if (p.damping > 0.0 && speed > 0.0) {
      double slower = std::max(0.0, speed - p.damping * dt);
      p.velocity *= slower / speed;
    }
    p.position += p.velocity * dt;
    // A particle at rest keeps the heading it had.
    if (_settings.align_to_velocity && p.velocity.length_squared() > 0.0)
      p.angle = std::atan2(-p.velocity.x, p.velocity.y);
  }
  if (!any) {
    _finished = true;
    finished.emit();
  }
}

void ParticleEmitter::draw(Canvas& canvas) {
  Texture* tex = _settings.texture.get();
  Vec2 half = (tex ? tex->size() : Vec2(1.0, 1.0)) * 0.5;
  static const Vec2 UVS[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const Particle& p : _particles) {
    if (!p.alive) continue;
    double f = p.life > 0.0 ? p.age / p.life : 1.0;
    double k = p.base_scale * sample_curve(_settings.scale_curve, f);
    if (k == 0.0) continue;
    Vec2 ax = Vec2(std::cos(p.angle), std::sin(p.angle)) * (half.x * k);
    Vec2 ay = Vec2(-std::sin(p.angle), std::cos(p.angle)) * (half.y * k);
    const Color color = sample_ramp(_settings.color_ramp, f);
    if (!tex) {
      // The triangle's second half of the quad has no area: the driver drops it at once.
      static const Vec2 CORNER_UVS[4] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}};
      const Vec2 o = p.position - ax - ay;
      const Vec2 triangle[4] = {o, o + ax * 4.0, o + ay * 4.0, o + ay * 4.0};
      canvas.draw_quad(square_corner(), triangle, CORNER_UVS, color);
      continue;
    }
    const Vec2 corners[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                             p.position - ax + ay};
    canvas.draw_quad(tex, corners, UVS, color);
  }
}

}  // namespace engine
