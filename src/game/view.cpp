// view_size: what the renderer drew last, or what the window will show.
#include "game/view.h"

#include "engine/render/renderer.h"
#include "game/project_settings.h"

namespace game {

engine::Vec2 view_size() {
  if (engine::Renderer* r = engine::Renderer::get()) {
    engine::Vec2 v = r->viewport_size();
    if (v.x > 0 && v.y > 0) return v;
  }
  return {static_cast<double>(WINDOW_WIDTH), static_cast<double>(WINDOW_HEIGHT)};
}

}  // namespace game
