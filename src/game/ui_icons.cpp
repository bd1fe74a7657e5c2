// UI: recoloured and resized icons, round icons of plate and symbol, their cache, and the
// slider style.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <map>

#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/ui/style_box.h"
#include "game/assets.h"
#include "game/ui.h"

namespace game {

namespace {
constexpr const char* ROUND_FOLDER = "menu/icon";
constexpr const char* PLAIN_FOLDER = "menu";
constexpr engine::Color WHITE{1.0, 1.0, 1.0, 1.0};
// The slider image's edges: 45 of its 256 raster pixels.
constexpr double SLIDER_EDGE = 45.0 / 256.0;

// Finished icon textures by key, for the whole run.
std::map<std::string, std::shared_ptr<engine::Texture>>& icon_cache() {
  static std::map<std::string, std::shared_ptr<engine::Texture>> cache;
  return cache;
}

// Source images resized for icons, by image, height and source size (the detail it was loaded
// at), for the whole run: an icon drawn in several colours (normal, hover, pressed) is resized once.
std::map<std::string, engine::Image>& resized_cache() {
  static std::map<std::string, engine::Image> cache;
  return cache;
}
// Those being resized on worker threads (resize_ahead), by the same keys.
std::map<std::string, std::shared_future<engine::Image>>& resizing() {
  static std::map<std::string, std::shared_future<engine::Image>> pending;
  return pending;
}
size_t g_resizes = 0, g_resizes_ahead = 0;

// A source image of an icon and the key of its pixels at `height`; no texture when it is missing.
struct Source {
  std::shared_ptr<engine::Texture> texture;
  std::string key;
};
Source source(const std::string& folder, const std::string& name, int height) {
  Assets* assets = Assets::instance();
  if (!assets || height <= 0) return {};
  ImageRef ref = assets->image(folder, name);
  if (!ref.texture) return {};
  const engine::Texture& t = *ref.texture;
  return {ref.texture, folder + "/" + name + "@" + std::to_string(height) + " from " +
                           std::to_string(t.pixel_width()) + "x" + std::to_string(t.pixel_height())};
}

// The image's pixels at `height`, aspect kept; empty when the image is missing.
engine::Image prepare(const std::string& folder, const std::string& name, int height) {
  Source s = source(folder, name, height);
  if (!s.texture) return {};
  if (auto it = resized_cache().find(s.key); it != resized_cache().end()) return it->second;
  if (auto it = resizing().find(s.key); it != resizing().end()) {
    engine::Image img = it->second.get();  // waits for the worker
    resizing().erase(it);
    return resized_cache()[s.key] = std::move(img);
  }
  // The pixels are 8-bit RGBA with straight alpha and no smaller levels: those the texture still
  // holds (it is fresh from its file in the scene being built), or its file read again.
  std::shared_ptr<const engine::Image> pixels = s.texture->pixels();
  if (pixels->empty()) return {};
  ++g_resizes;
  return resized_cache()[s.key] = pixels->resized_to_height(height);
}

std::shared_ptr<engine::Texture> finish(const std::string& key, engine::Image image) {
  auto tex = engine::Texture::create(std::move(image));  // with mip levels for smaller drawing
  icon_cache()[key] = tex;
  return tex;
}
}  // namespace

std::string UI::color_key(engine::Color c) {
  auto byte = [](double v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
  char buf[9];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return buf;
}

bool UI::icon_cached(const std::string& key) { return icon_cache().count(key) != 0; }

size_t UI::icon_resize_count() { return g_resizes; }

size_t UI::icon_resizes_ahead() { return g_resizes_ahead; }

size_t UI::icon_resizes_untaken() { return resizing().size(); }

void UI::resize_ahead(const std::vector<IconSize>& icons) {
#ifdef __EMSCRIPTEN__
  (void)icons;  // no threads in the page: each icon is resized when it is made
#else
  for (const IconSize& icon : icons) {
    const bool round = std::find(ROUND_ICONS.begin(), ROUND_ICONS.end(), icon.name) != ROUND_ICONS.end();
    std::vector<std::pair<const char*, std::string>> files;
    if (round) files = {{ROUND_FOLDER, icon.name + "Button"}, {ROUND_FOLDER, icon.name + "Overlay"}};
    else files = {{PLAIN_FOLDER, icon.name}};
    for (const auto& [folder, name] : files) {
      Source s = source(folder, name, icon.height);
      // Only pixels held now go to a worker (a texture lets go of its own when it is uploaded).
      if (!s.texture || !s.texture->holds_pixels() || resized_cache().count(s.key) || resizing().count(s.key)) continue;
      std::shared_ptr<const engine::Image> pixels = s.texture->pixels();
      const int height = icon.height;
      resizing()[s.key] = std::async(std::launch::async, [pixels, height] { return pixels->resized_to_height(height); }).share();
      ++g_resizes_ahead;
    }
  }
#endif
}

std::shared_ptr<engine::Texture> UI::scaled_icon(const std::string& folder, const std::string& file,
                                                 int height) {
  return tinted(folder, file, height, WHITE);
}

std::shared_ptr<engine::Texture> UI::tinted(const std::string& folder, const std::string& file,
                                            int height, engine::Color c) {
  std::string key = folder + "/" + file + "@" + std::to_string(height) + "/" + color_key(c);
  if (auto it = icon_cache().find(key); it != icon_cache().end()) return it->second;
  engine::Image img = prepare(folder, file, height);
  if (img.empty()) return nullptr;  // nothing cached: a later call tries again
  if (!(c == WHITE)) img.multiply(c);
  return finish(key, std::move(img));
}

std::shared_ptr<engine::Texture> UI::round_icon(const std::string& icon_name, int height,
                                                engine::Color symbol) {
  std::string key = "round/" + icon_name + "@" + std::to_string(height) + "/" + color_key(symbol);
  if (auto it = icon_cache().find(key); it != icon_cache().end()) return it->second;
  engine::Image plate = prepare(ROUND_FOLDER, icon_name + "Button", height);
  engine::Image mark = prepare(ROUND_FOLDER, icon_name + "Overlay", height);
  if (plate.empty() || mark.empty()) return scaled_icon(PLAIN_FOLDER, icon_name, height);
  plate.multiply(ICON_PLATE);
  mark.multiply(symbol);
  plate.blend(mark, 0, 0);
  return finish(key, std::move(plate));
}

std::shared_ptr<engine::StyleBoxTexture> UI::slider_box(engine::Color c) {
  auto style = std::make_shared<engine::StyleBoxTexture>(scaled_icon(PLAIN_FOLDER, "Slider", SLIDER_HEIGHT));
  double m = std::round(SLIDER_HEIGHT * SLIDER_EDGE);
  style->set_texture_margins({m, m, m, m});
  style->set_modulate(c);
  return style;
}

}  // namespace game
