// Renderer: the tree walk, draw-order sorting and the frame's GL state.
#include "engine/render/renderer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "engine/render/camera_2d.h"
#include "engine/render/draw_node.h"
#include "engine/render/gl.h"
#include "engine/render/gl_context.h"
#include "engine/render/material.h"
#include "engine/render/render_target.h"
#include "engine/render/screen_layer.h"
#include "engine/render/screenshot_taker.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
constexpr int WORLD_LEVEL = INT_MIN;  // the world lies below every screen layer
// Time each frame may spend uploading textures that are not drawn yet.
constexpr double UPLOAD_AHEAD_SECONDS = 0.0003;
Renderer* g_installed = nullptr;
std::unique_ptr<Renderer> g_owned;
// Draw orders spanning more than this sort by comparison instead of by counting.
constexpr int64_t MAX_COUNTED_SPAN = 1 << 16;
// How many items ahead of the one drawn the next nodes are fetched.
constexpr size_t PREFETCH_AHEAD = 8;

std::vector<Window::PixelRect> pixel_rects(const std::vector<LayerCache::Box>& boxes) {
  std::vector<Window::PixelRect> out;
  out.reserve(boxes.size());
  for (const LayerCache::Box& b : boxes) {  // whole pixels already
    const int x = static_cast<int>(b.x0), y = static_cast<int>(b.y0);
    out.push_back({x, y, static_cast<int>(b.x1) - x, static_cast<int>(b.y1) - y});
  }
  return out;
}
}  // namespace

Renderer::Renderer() : _canvas(_batcher) {
  // Textures and shaders from an earlier context must upload and compile again.
  GlContext::changed();
}

Renderer::~Renderer() {
  if (g_installed == this) g_installed = nullptr;
  GlContext::changed();
}

Renderer* Renderer::get() { return g_installed; }

Renderer* Renderer::install(App& app) {
  if (!app.window().has_gl()) {
    log_warning("No OpenGL ES context: nothing is drawn");
    if (!app.options().screenshots.empty()) log_warning("Screenshots need OpenGL: none are taken");
    return nullptr;
  }
  g_owned = std::make_unique<Renderer>();
  g_installed = g_owned.get();
  // Scenes lay themselves out before the first frame is drawn: give them the real size now.
  g_installed->_viewport = app.window().drawable_size();
  if (app.options().draw_whole_frames) g_installed->set_layer_cache(false);
  g_installed->set_screen_kept(app.window().keeps_back_buffer());
  // The harness's benchmarks time the drawing too, each frame until the driver has drawn it (a
  // software driver otherwise queues frames without bound when nothing presents them).
  const bool bench = !app.options().bench_frames_path.empty() || app.options().bench_startup;
  if (bench) g_installed->set_draws_headless(true);
  auto shots = std::make_shared<ScreenshotTaker>(app.options().screenshots);
  app.add_draw_step([&app, shots, bench] {
    Renderer* r = g_installed;
    if (!r) return;
    Vec2 size = app.window().drawable_size();
    Vec2 win = app.window().size();
    if (win.x > 0 && win.y > 0) r->set_window_scale({size.x / win.x, size.y / win.y});
    // Nobody sees a headless frame: draw only the ones a screenshot asks for (software GL is
    // slow, and the harness runs whole matches).
    r->_drew = !app.window().is_headless() || shots->any_due(app.tree().time()) || r->draws_headless();
    if (!r->_drew) {
      r->_viewport = size;
      return;
    }
    r->render(app.tree().root(), size);
    if (app.window().keeps_back_buffer() && r->drew_by_damage())
      app.window().set_swap_region(pixel_rects(r->redrawn_rects()));
    if (bench) glFinish();
    shots->capture_due(app.tree().time(), size);
  });
  // Textures for what comes later go to the driver after the frame is shown, not before, and
  // idle copies go and wanted ones are made then: the frame is not held up by them, and a new
  // texture's or copy's storage (a few milliseconds for a big one, where a software driver
  // clears its pixels) or a copy's pixels given back fall into the wait for the next frame.
  app.loop().add_after_frame([](double) {
    if (g_installed && g_installed->drew_last_frame()) g_installed->after_frame();
  });
  return g_installed;
}

void Renderer::after_frame() {
  _batcher.layer_cache().between_frames();
  Texture::upload_ahead(UPLOAD_AHEAD_SECONDS);
}

Camera2D* Renderer::current_camera() const {
  Camera2D* cam = Camera2D::current();
  if (!cam || (_root && !cam->is_descendant_of(_root))) return nullptr;
  return cam;
}

Vec2 Renderer::window_to_world(Vec2 window_pos) const {
  Vec2 p = window_to_viewport(window_pos);
  Camera2D* cam = current_camera();
  return cam ? cam->viewport_to_world(p, _viewport) : p;
}

Vec2 Renderer::pointer_world_position() const { return window_to_world(Input::get().mouse_position()); }

Renderer::CanvasList* Renderer::_list_for(int level) {
  auto it = std::lower_bound(_lists.begin(), _lists.end(), level,
                             [](const std::unique_ptr<CanvasList>& l, int v) { return l->level < v; });
  if (it != _lists.end() && (*it)->level == level) return it->get();
  auto list = std::make_unique<CanvasList>();
  list->level = level;
  return _lists.insert(it, std::move(list))->get();
}

void Renderer::_walk_children(Node* node, const WalkState& state) {
  for (const auto& child : node->children()) _visit(child.get(), state);
}

void Renderer::_visit(Node* node, const WalkState& parent) {
  if (auto* d = node->as_draw_node()) return _visit_2d(d, d, parent);
  if (auto* n2 = node->as_node_2d()) return _visit_2d(n2, nullptr, parent);
  // Any other node starts a new space, as Node2D's own transforms, tints and orders do.
  WalkState s = parent;
  if (auto* layer = node->as_screen_layer()) {
    if (!layer->visible()) return;
    s.list = _list_for(layer->layer());
    double k = ScreenLayer::content_scale(_viewport);
    s.base = Transform2D::from_trs({}, 0.0, {k, k});
    s.clip = -1;
    s.world = false;
  }
  s.xf = s.base;
  s.tint = Color();
  s.z = 0;
  _walk_children(node, s);
}

void Renderer::_snap_turn(Transform2D& xf, double reach) {
  // The angle on screen, rounded to the step at which the farthest point moves one pixel; the
  // basis turns about the origin by the difference, keeping its scale. The steps count from the
  // nearest quarter turn, so a node upright, on its side or mirrored (whose basis points the
  // other way: half a turn) stays square to the pixels.
  const double r = reach * std::sqrt(std::max(xf.x.length_squared(), xf.y.length_squared()));
  if (r < 1.0) return;
  const double step = 1.0 / r;
  constexpr double QUARTER = TAU / 4.0;
  const double angle = std::atan2(xf.x.y, xf.x.x);
  const double off = angle - std::round(angle / QUARTER) * QUARTER;
  const double d = std::round(off / step) * step - off;
  if (d == 0.0) return;
  const double c = std::cos(d), sn = std::sin(d);
  auto turn = [c, sn](Vec2 v) { return Vec2{c * v.x - sn * v.y, sn * v.x + c * v.y}; };
  xf.x = turn(xf.x);
  xf.y = turn(xf.y);
}

void Renderer::_visit_2d(Node2D* node, DrawNode* drawer, const WalkState& parent) {
  if (!node->visible()) return;
  WalkState s = parent;
  s.xf = parent.xf * node->transform();
  if (node->snaps_to_pixels()) {
    s.xf.origin = {std::round(s.xf.origin.x), std::round(s.xf.origin.y)};
    if (drawer) _snap_turn(s.xf, drawer->reach());
  }
  s.tint = parent.tint * node->modulate();
  s.z = node->z_as_relative() ? parent.z + node->z_index() : node->z_index();
  if (drawer) {
    CanvasList& list = *s.list;
    list.z.push_back(s.z);
    list.items.push_back({drawer, s.xf, s.tint * drawer->self_modulate(), s.clip, s.world});
    if (const auto& clip = drawer->clip_children()) s.clip = _canvas._make_clip(s.xf, *clip, s.clip);
  }
  _walk_children(node, s);
}

void Renderer::_sort(CanvasList& list) {
  // Items are gathered in tree order, so a stable sort by draw order gives the drawing order.
  size_t n = list.z.size();
  list.order.resize(n);
  if (n == 0) return;
  auto [lo, hi] = std::minmax_element(list.z.begin(), list.z.end());
  int64_t span = static_cast<int64_t>(*hi) - *lo + 1;
  if (span == 1 || std::is_sorted(list.z.begin(), list.z.end())) {
    for (size_t i = 0; i < n; ++i) list.order[i] = static_cast<uint32_t>(i);
  } else if (span <= MAX_COUNTED_SPAN) {
    int base = *lo;
    list.counts.assign(static_cast<size_t>(span) + 1, 0);
    for (int z : list.z) ++list.counts[z - base + 1];
    for (size_t k = 1; k < list.counts.size(); ++k) list.counts[k] += list.counts[k - 1];
    for (size_t i = 0; i < n; ++i) list.order[list.counts[list.z[i] - base]++] = static_cast<uint32_t>(i);
  } else {
    for (size_t i = 0; i < n; ++i) list.order[i] = static_cast<uint32_t>(i);
    std::stable_sort(list.order.begin(), list.order.end(),
                     [&list](uint32_t a, uint32_t b) { return list.z[a] < list.z[b]; });
  }
}

size_t Renderer::_first_shown(const CanvasList& list) const {
  const Rect2 view{{0.0, 0.0}, _viewport};
  for (size_t k = list.order.size(); k-- > 0;) {
    const Item& it = list.items[list.order[k]];
    if (it.clip < 0 && it.tint.a >= 1.0 && it.node->hides(it.xf, view)) return k;
  }
  return 0;
}

void Renderer::_draw_list(CanvasList& list) {
  _sort(list);
  Shader* standard = Shader::standard().get();
  const size_t n = list.order.size();
  for (size_t k = _first_shown(list); k < n; ++k) {
    // Items come in draw order, not in the order they lie in: ask for the ones a few steps on
    // (a frame of thousands of sprites in many draw orders waits on memory otherwise).
    if (k + 2 * PREFETCH_AHEAD < n) __builtin_prefetch(&list.items[list.order[k + 2 * PREFETCH_AHEAD]]);
    if (k + PREFETCH_AHEAD < n) {
      // A node's class pointer lies at its start, its material and a subclass's own fields (a
      // sprite's texture) hundreds of bytes further: ask for both.
      const DrawNode* ahead = list.items[list.order[k + PREFETCH_AHEAD]].node;
      const char* own = reinterpret_cast<const char*>(&ahead->material());
      __builtin_prefetch(ahead);
      __builtin_prefetch(own);
      __builtin_prefetch(own + 64);
    }
    Item& it = list.items[list.order[k]];
    const auto& mat = it.node->material();
    _canvas._begin_item(it.xf, it.tint, mat ? mat->shader().get() : standard, it.clip, it.world);
    it.node->draw(_canvas);
  }
}

void Renderer::render(Node* root, Vec2 viewport) {
  prepare(root, viewport);
  submit();
}

void Renderer::prepare(Node* root, Vec2 viewport) {
  _root = root;
  _viewport = viewport;
  _batcher.begin(viewport);
  for (auto& l : _lists) {
    l->items.clear();
    l->z.clear();
  }
  WalkState start{_list_for(WORLD_LEVEL), {}, {}, {}, 0, -1, false};
  Vec2 shift;
  if (Camera2D* cam = current_camera()) {
    // The world is walked as the camera shows it steady and moved by the offset (a shake), in
    // whole pixels, as it is drawn: its layers' copies then stay good through a shake and are
    // shown moved, instead of every layer being drawn again in every frame of it.
    start.base = cam->steady_view_transform(viewport);
    start.world = true;
    const Vec2 moved = cam->offset() * -cam->zoom();
    shift = {std::round(moved.x), std::round(moved.y)};
  }
  _batcher.set_camera_shift(shift);
  start.xf = start.base;
  if (root) _visit(root, start);

  for (auto& l : _lists) _draw_list(*l);
}

void Renderer::submit() {
  Vec2 viewport = _viewport;
  glViewport(0, 0, static_cast<int>(viewport.x), static_cast<int>(viewport.y));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // Every colour on the GPU is premultiplied by its alpha.
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _batcher.flush(_clear);
}

void Renderer::render_to(Node* root, RenderTarget& target) {
  target.bind();
  render(root, target.size());
  RenderTarget::unbind();
}

}  // namespace engine
