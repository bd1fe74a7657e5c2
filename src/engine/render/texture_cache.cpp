// TextureCache: path normalisation, SVG redirection to imported rasters, and the table itself.
#include "engine/render/texture_cache.h"

#include <filesystem>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/resource_paths.h"

namespace engine {

namespace {
std::unordered_map<std::string, std::shared_ptr<Texture>>& table() {
  static std::unordered_map<std::string, std::shared_ptr<Texture>> t;
  return t;
}

std::string key_of(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().string();
}

bool is_svg(const std::string& path) {
  return path.size() >= 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
}
}  // namespace

std::shared_ptr<Texture> TextureCache::get(const std::string& path) {
  std::string key = key_of(path);
  auto it = table().find(key);
  if (it != table().end()) return it->second;
  std::string file = is_svg(key) ? ResourcePaths::imported_path(key) : ResourcePaths::resolve(key);
  Image img = Image::load(file);
  if (img.empty()) {
    log_warning(is_svg(key) ? "Image not imported (build again to import it): " + key + " -> " + file
                            : "Cannot read image: " + file);
    return nullptr;
  }
  auto tex = Texture::create(std::move(img));
  table().emplace(key, tex);
  return tex;
}

bool TextureCache::contains(const std::string& path) { return table().count(key_of(path)) != 0; }

}  // namespace engine
