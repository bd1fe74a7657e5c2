// Assets: the prefab data file, the image lookup and the content helpers.
#include "game/assets.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/log.h"
#include "engine/render/resource_paths.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace game {

namespace {
Assets* g_instance = nullptr;

const Json& empty_array() {
  static const Json a = Json::array();
  return a;
}
const Json& empty_object() {
  static const Json o = Json::object();
  return o;
}

}  // namespace

Assets::Assets(const std::string& data_file) : Node("Assets"), _data(Json::object()) {
  g_instance = this;
  set_process_mode(engine::ProcessMode::ALWAYS);
  std::ifstream f(data_file, std::ios::binary);
  if (!f) return;  // readers fall back to their defaults
  Json parsed = Json::parse(f, nullptr, false);
  if (!parsed.is_discarded() && parsed.is_object()) _data = std::move(parsed);
}

Assets::~Assets() {
  if (g_instance == this) g_instance = nullptr;
}

Assets* Assets::instance() { return g_instance; }

const Json& Assets::prefab(const std::string& group, const std::string& name) const {
  auto g = _data.find(group);
  if (g == _data.end() || !g->is_object()) return empty_array();
  auto p = g->find(name);
  if (p == g->end() || !p->is_array()) return empty_array();
  return *p;
}

const Json& Assets::prefab_root(const std::string& group, const std::string& name) const {
  const Json& p = prefab(group, name);
  if (p.empty() || !p.front().is_object()) return empty_object();
  return p.front();
}

namespace {
// The card's frame is drawn over each card's figure, between the figures' parts in draw order:
// in the figures' atlas, the cards of the player selection draw in one call.
constexpr const char* CARD_FRAME_FOLDER = "menu";
constexpr const char* CARD_FRAME = "PlayerFrame";
// The sky's atlas: its sun or moon, then its clouds, are drawn one after the other, six to nine
// textures that each cost a draw call in every damaged rectangle they reach into. The moon's
// glow is left out: it alone is larger than the rest together. The atlas has no mip levels: at
// 1280 x 720 the clouds are drawn at a little over half their pixels' size and the sun at three
// quarters, where linear filtering still reads every texel and looks as smooth, and each pixel
// of the sun and the clouds (drawn again whenever they move) is one texture read, not two. The
// stars are drawn smaller, a third, but they are plain shapes that twinkle.
constexpr const char* SKY_FOLDER = "skybox";
constexpr std::array<const char*, 2> SKY_PART_FOLDERS = {"skybox/sun", "skybox/moon"};
constexpr std::array<const char*, 3> SKY_IMAGES = {"Cloud1", "Cloud2", "Star"};
constexpr engine::TextureOptions SKY_ATLAS{.mipmaps = false};
}  // namespace

std::vector<std::string> Assets::animal_choice(std::vector<std::string> animals) {
  std::sort(animals.begin(), animals.end());
  animals.erase(std::unique(animals.begin(), animals.end()), animals.end());
  return animals;
}

void Assets::set_packed_animals(std::vector<std::string> animals) { _packed_animals = animal_choice(std::move(animals)); }

bool Assets::_packs(const std::vector<std::string>& animals, const std::string& folder) {
  if (animals.empty() || !is_packed_folder(folder)) return true;
  const std::string animal = folder.substr(std::string_view("player/").size());
  return std::find(animals.begin(), animals.end(), animal) != animals.end();
}

std::vector<std::string> Assets::packed_files_of(const std::vector<std::string>& animals) const {
  std::vector<std::string> out = part_files_of(animals);
  if (std::string frame = _find_file(CARD_FRAME_FOLDER, CARD_FRAME); !frame.empty()) out.push_back(std::move(frame));
  return out;
}

std::vector<std::string> Assets::part_files_of(const std::vector<std::string>& animals) const {
  std::vector<std::string> out;
  const std::string top = std::string(IMAGE_DIR) + "player/";
  for (std::string& f : image_files("player")) {
    const size_t slash = f.find('/', top.size());
    if (slash == std::string::npos) continue;  // not in an animal's folder
    if (_packs(animals, f.substr(std::string_view(IMAGE_DIR).size(), slash - std::string_view(IMAGE_DIR).size())))
      out.push_back(std::move(f));
  }
  return out;
}

std::vector<std::string> Assets::_sky_files() const {
  std::vector<std::string> out;
  for (const char* folder : SKY_PART_FOLDERS)
    for (std::string& f : image_files(folder)) out.push_back(std::move(f));
  for (const char* name : SKY_IMAGES)
    if (std::string f = _find_file(SKY_FOLDER, name); !f.empty()) out.push_back(std::move(f));
  return out;
}

bool Assets::is_sky_packed(const std::string& folder, const std::string& name) {
  if (std::find(SKY_PART_FOLDERS.begin(), SKY_PART_FOLDERS.end(), folder) != SKY_PART_FOLDERS.end()) return true;
  return folder == SKY_FOLDER &&
         std::find(SKY_IMAGES.begin(), SKY_IMAGES.end(), name) != SKY_IMAGES.end();
}

bool Assets::is_packed(const std::string& folder, const std::string& name) {
  return is_packed_folder(folder) || (folder == CARD_FRAME_FOLDER && name == CARD_FRAME);
}

bool Assets::is_packed_folder(const std::string& folder) {
  static const std::string PLAYERS = "player/";
  return folder.size() > PLAYERS.size() && folder.compare(0, PLAYERS.size(), PLAYERS) == 0 &&
         folder.find('/', PLAYERS.size()) == std::string::npos;
}

bool Assets::is_safe_image_name(const std::string& folder, const std::string& name) {
  if (name.empty() || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos ||
      name == "." || name == "..")
    return false;
  if (folder.find_first_of(std::string("\\\0", 2)) != std::string::npos) return false;
  size_t start = 0;
  while (start <= folder.size()) {
    size_t slash = folder.find('/', start);
    std::string part = folder.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

std::string Assets::_find_file(const std::string& folder, const std::string& name) const {
  if (!is_safe_image_name(folder, name)) return "";
  std::error_code ec;
  for (const char* ext : {".svg", ".png"}) {
    std::string path = std::string(IMAGE_DIR) + folder + "/" + name + ext;
    if (std::filesystem::is_regular_file(path, ec)) return path;
    // A vector image is drawn from its imported raster, which may come without it.
    if (rasters_without_sources && ext[1] == 's' &&
        std::filesystem::is_regular_file(engine::ResourcePaths::imported_path(path), ec))
      return path;
  }
  return "";
}

bool Assets::has_image(const std::string& folder, const std::string& name) const {
  return !_find_file(folder, name).empty();
}

std::vector<std::string> Assets::image_files(const std::string& folder, const std::string& prefix) const {
  std::vector<std::string> out;
  std::error_code ec;
  std::string dir = std::string(IMAGE_DIR) + folder;
  std::filesystem::path base(dir);
  if (!std::filesystem::is_directory(base, ec)) return out;
  std::set<std::string> seen;  // "folder/name" without extension: an SVG hides its PNG
  for (auto it = std::filesystem::recursive_directory_iterator(base, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    std::string ext = p.extension().string();
    if ((ext != ".svg" && ext != ".png") || !it->is_regular_file(ec)) continue;
    std::string rel = p.lexically_relative(base).generic_string();
    if (rel.compare(0, prefix.size(), prefix) != 0) continue;
    std::string stem = rel.substr(0, rel.size() - 4);
    std::string sub = std::filesystem::path(rel).parent_path().generic_string();
    std::string found = _find_file(sub.empty() ? folder : folder + "/" + sub, base_name(rel));
    if (!found.empty() && seen.insert(stem).second) out.push_back(found);
  }
  std::sort(out.begin(), out.end());
  return out;
}

ImageRef Assets::image(const std::string& folder, const std::string& name) const {
  std::string path = _find_file(folder, name);
  if (path.empty()) {
    engine::log_warning("Image not found: " + folder + "/" + name);
    return {};
  }
  ImageRef ref;
  // Every animal's parts come from one atlas: the parts of all figures on screen that share a
  // draw order then draw in one call (the parts of one figure lie in several draw orders).
  if (!engine::TextureCache::contains(path)) {
    if (is_packed(folder, name) && _packs(_packed_animals, folder)) engine::TextureCache::pack(packed_files());
    else if (is_sky_packed(folder, name)) engine::TextureCache::pack(_sky_files(), SKY_ATLAS);
  }
  ref.texture = engine::TextureCache::get(path);
  if (!ref.texture) return {};
  bool svg = path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
  if (svg) {
    ref.scale = 1.0 / svg_import_scale(path);
  } else if (double w = png_original_width(folder); w > 0 && ref.texture->width() > 0) {
    ref.scale = w / ref.texture->width();
  }
  return ref;
}

std::unique_ptr<engine::Sprite> Assets::sprite(const std::string& folder,
                                               const std::string& name) const {
  auto s = std::make_unique<engine::Sprite>(name);
  ImageRef ref = image(folder, name);
  s->set_texture(ref.texture);
  s->set_centered(true);
  s->set_scale({ref.scale, ref.scale});
  return s;
}

engine::Vec2 Assets::image_size(const std::string& folder, const std::string& name) const {
  ImageRef ref = image(folder, name);
  if (!ref.texture) return {};
  return ref.texture->size() * ref.scale;
}

double Assets::svg_import_scale(const std::string&) {
  // No folder has an entry of its own: every vector image is imported at the default.
  return SVG_IMPORT_SCALE_DEFAULT;
}

double Assets::png_original_width(const std::string& folder) {
  return folder == "background" ? 2600.0 : 0.0;
}

double Assets::number_or(const Json& obj, const char* key, double fallback) {
  if (!obj.is_object()) return fallback;
  auto it = obj.find(key);
  return it != obj.end() && it->is_number() ? it->get<double>() : fallback;
}

const Json& Assets::member(const Json& obj, const char* key) {
  static const Json none;
  if (!obj.is_object()) return none;
  auto it = obj.find(key);
  return it == obj.end() ? none : *it;
}

engine::Vec2 Assets::to_px(const Json& point) {
  return {number_or(point, "x", 0.0) * PPU, -number_or(point, "y", 0.0) * PPU};
}

engine::Color Assets::to_color(const Json& v, engine::Color fallback) {
  if (!v.is_object()) return fallback;
  return {number_or(v, "r", 1.0), number_or(v, "g", 1.0), number_or(v, "b", 1.0),
          number_or(v, "a", 1.0)};
}

std::string Assets::base_name(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = last.rfind('.');
  return dot == std::string::npos ? last : last.substr(0, dot);
}

}  // namespace game
