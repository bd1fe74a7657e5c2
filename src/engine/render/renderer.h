// Renderer: draws a scene tree each frame. It walks the tree, gathers the drawing nodes of the
// world and of each screen layer, orders them by draw order (equal orders in tree order, parent
// before children), and draws them through the canvas in batches.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/render_batcher.h"

namespace engine {

class App;
class Camera2D;
class DrawNode;
class Node;
class Node2D;
class RenderTarget;

/// Draws scene trees with OpenGL ES 3.0 (WebGL 2 in a page).
class Renderer {
 public:
  /// Needs a current GL context.
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Makes the program's renderer: it draws the app's tree every frame and takes the harness's
  /// screenshots. Null (with a warning) when the window has no GL context.
  static Renderer* install(App& app);
  /// The installed renderer, or null.
  static Renderer* get();

  /// The colour the frame starts from.
  Color clear_color() const { return _clear; }
  void set_clear_color(Color c) { _clear = c; }

  /// Draws the tree under `root` into the bound framebuffer of this size: `prepare`, then
  /// `submit`.
  void render(Node* root, Vec2 viewport);
  /// Walks the tree, orders the drawing nodes and builds the frame's vertices (no drawing yet).
  void prepare(Node* root, Vec2 viewport);
  /// Clears the bound framebuffer and draws what `prepare` built.
  void submit();
  /// Draws the tree under `root` into an offscreen target.
  void render_to(Node* root, RenderTarget& target);

  /// Whether headless runs draw every frame (benchmarks) or only the frames of screenshots.
  bool draws_headless() const { return _draw_headless; }
  void set_draws_headless(bool on) { _draw_headless = on; }
  /// Whether the last frame was drawn (headless runs skip most): work for later scenes is done
  /// after such frames.
  bool drew_last_frame() const { return _drew; }
  /// The work that waits for a frame to be shown (the installed renderer does it after each
  /// frame it drew): layer copies idle for long let their pixels go and the ones the frame
  /// wanted are made, and textures not drawn yet go to the driver for a little while.
  void after_frame();

  /// The size of the last frame's viewport in pixels.
  Vec2 viewport_size() const { return _viewport; }
  /// The camera that shows the world (null: the world's origin at the top-left, zoom 1).
  Camera2D* current_camera() const;
  /// Maps a window position (as the pointer reports it) to world pixels through the camera.
  Vec2 window_to_world(Vec2 window_pos) const;
  /// Maps a window position to viewport pixels (the space of the screen layers).
  Vec2 window_to_viewport(Vec2 window_pos) const { return window_pos * _window_scale; }
  /// The pointer's position in world pixels.
  Vec2 pointer_world_position() const;
  /// Sets how many viewport pixels make one window pixel (high-density screens).
  void set_window_scale(Vec2 scale) { _window_scale = scale; }

  /// Draw calls of the last frame.
  int draw_calls() const { return _batcher.draw_calls(); }
  /// Quads of the last frame.
  int quads() const { return _batcher.quads(); }
  /// Whether what stands still is drawn once and shown again from offscreen copies: runs of
  /// draw calls (the layer cache) and the screen itself, drawn again only where it changed (on
  /// by default).
  void set_layer_cache(bool on) { _batcher.layer_cache().set_enabled(on); }
  /// The copies shown in the last frame, and how many of them were drawn again for it.
  int layer_copies_shown() { return _batcher.layer_cache().shown(); }
  int layer_copies_drawn() { return _batcher.layer_cache().drawn(); }
  /// Copies of still runs that hold pixels now.
  int layer_copies_held() { return _batcher.layer_cache().held(); }
  /// Whether the last frame was drawn into the screen's copy only where it changed (as opposed
  /// to all of it), and how many pixels were drawn again for it.
  bool drew_by_damage() const { return _batcher.last_mode() == FrameDamage::Mode::RECTS; }
  double redrawn_pixels() const { return _batcher.last_damage(); }
  /// The rectangles drawn again in the last frame, in viewport pixels, when it was drawn by damage.
  const std::vector<LayerCache::Box>& redrawn_rects() const { return _batcher.last_rects(); }
  /// Whether the screen keeps its pixels between frames (see Window::keeps_back_buffer): frames
  /// are then drawn by damage straight to it.
  void set_screen_kept(bool kept) { _batcher.set_screen_kept(kept); }

 private:
  struct Item {
    DrawNode* node;
    Transform2D xf;
    Color tint;
    int clip;
    bool world;  // seen through the camera (moved by its shake when drawn)
  };
  struct CanvasList {
    int level;
    std::vector<Item> items;      // in tree order
    std::vector<int> z;           // each item's draw order
    std::vector<uint32_t> order;  // item indices, sorted by draw order, then tree order
    std::vector<uint32_t> counts;
  };
  struct WalkState {
    CanvasList* list;
    Transform2D base;  // the space's own transform (the camera's view, or the layer's identity)
    Transform2D xf;
    Color tint;
    int z;
    int clip;
    bool world;
  };

  CanvasList* _list_for(int level);
  void _walk_children(Node* node, const WalkState& state);
  void _visit(Node* node, const WalkState& parent);
  void _visit_2d(Node2D* node, DrawNode* drawer, const WalkState& parent);
  // Turns a snapping node's transform to the nearest angle at which a point `reach` units from
  // its origin lies a whole number of pixels along its circle.
  static void _snap_turn(Transform2D& xf, double reach);
  static void _sort(CanvasList& list);
  // Where drawing order starts to be seen: at the last item that hides the whole viewport (a
  // backdrop over another). A software rasteriser pays for every hidden pixel.
  size_t _first_shown(const CanvasList& list) const;
  void _draw_list(CanvasList& list);

  RenderBatcher _batcher;
  Canvas _canvas;
  Color _clear{0.0, 0.0, 0.0, 1.0};
  Vec2 _viewport;
  bool _draw_headless = false;
  bool _drew = false;  // the last frame was drawn (see drew_last_frame)
  Vec2 _window_scale{1.0, 1.0};
  Node* _root = nullptr;
  std::vector<std::unique_ptr<CanvasList>> _lists;  // sorted by level; the world comes first
};

}  // namespace engine
