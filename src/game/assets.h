// Assets: the prefab data (read once, key order kept) and every question about game content:
// prefab records, images by folder and name with their drawn scale, unit conversion, colours and
// asset-path names.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {
class Sprite;
class Texture;
}  // namespace engine

namespace game {

/// The prefab data as parsed: JSON with the file's key order.
using Json = nlohmann::ordered_json;

/// An image and the factor that draws it at its nominal size.
struct ImageRef {
  std::shared_ptr<engine::Texture> texture;  // null when the image is missing
  double scale = 1.0;
};

/// The content service.
class Assets : public engine::Node {
 public:
  static constexpr double PPU = 100.0;
  static constexpr const char* IMAGE_DIR = "assets/images/";
  static constexpr const char* SOUND_DIR = "assets/audio/sound/";
  static constexpr const char* MUSIC_DIR = "assets/audio/music/";
  static constexpr const char* DATA_FILE = "data/unity_prefabs.json";
  // The zoom of the import step (twice the nominal size; the web build imports at 1 to keep its
  // download small).
#ifdef WIMMEL_SVG_IMPORT_SCALE
  static constexpr double SVG_IMPORT_SCALE_DEFAULT = WIMMEL_SVG_IMPORT_SCALE;
#else
  static constexpr double SVG_IMPORT_SCALE_DEFAULT = 2.0;
#endif

  /// Reads and parses the prefab data file (a missing or broken file leaves the data empty).
  explicit Assets(const std::string& data_file = DATA_FILE);

  /// Whether an imported raster stands for its vector source when that is absent: the web build
  /// ships the rasters alone. Elsewhere a missing source is a missing image, whatever an older
  /// import left behind.
#ifdef __EMSCRIPTEN__
  bool rasters_without_sources = true;
#else
  bool rasters_without_sources = false;
#endif
  ~Assets() override;

  /// The running service (null before it is created).
  static Assets* instance();

  /// The whole parsed file (an empty object when it could not be read).
  const Json& data() const { return _data; }
  /// The records of a prefab, or an empty array.
  const Json& prefab(const std::string& group, const std::string& name) const;
  /// The first record of a prefab, or an empty object.
  const Json& prefab_root(const std::string& group, const std::string& name) const;

  /// The image of a name in a folder (".svg" before ".png"), with its drawing scale; logs
  /// "Image not found: folder/name" when neither exists.
  ImageRef image(const std::string& folder, const std::string& name) const;
  /// A new centred sprite named after the image, drawn at the image's scale.
  std::unique_ptr<engine::Sprite> sprite(const std::string& folder, const std::string& name) const;
  /// The nominal drawn size in pixels, or (0, 0) when the image is missing.
  engine::Vec2 image_size(const std::string& folder, const std::string& name) const;
  /// Whether an image file of that name exists in the folder (never logs).
  bool has_image(const std::string& folder, const std::string& name) const;
  /// The paths of the image files under a folder and its subfolders whose path below the folder
  /// starts with `prefix` (one per image: ".svg" before ".png"), sorted; for loading ahead.
  std::vector<std::string> image_files(const std::string& folder, const std::string& prefix = "") const;

  /// The import scale of a vector image by its top-level image folder (2.0 for all).
  static double svg_import_scale(const std::string& path);
  /// The drawn width of every raster in a folder that has one ("background": 2600), or 0.
  static double png_original_width(const std::string& folder);
  /// A data point (units, y up) in pixels (y down); missing coordinates count as 0.
  static engine::Vec2 to_px(const Json& point);
  /// A colour object (missing channels 1.0), or the fallback for anything else.
  static engine::Color to_color(const Json& value, engine::Color fallback = {1, 1, 1, 1});
  /// The number under `key` of a data object, or the fallback (not an object, absent, not a number).
  static double number_or(const Json& obj, const char* key, double fallback);
  /// The value under `key` of a data object, or null (not an object, absent).
  static const Json& member(const Json& obj, const char* key);
  /// The last path component without its extension ("Assets/Level/Palm3.png" gives "Palm3").
  static std::string base_name(const std::string& path);
  /// Whether a folder and name may form an image path: no "..", no empty or dot component, no
  /// backslash and no NUL, and no slash in the name.
  static bool is_safe_image_name(const std::string& folder, const std::string& name);
  /// Whether the images of a folder load as part of the figures' atlas: an animal's own folder
  /// under "player/" (its parts). The first part asked for loads those of every animal chosen
  /// for the atlas (see `set_packed_animals`).
  static bool is_packed_folder(const std::string& folder);
  /// Whether an image loads as part of the figures' atlas: the parts, and the player card's
  /// frame (drawn over each card's figure).
  static bool is_packed(const std::string& folder, const std::string& name);
  /// Whether an image loads as part of the sky's atlas: the sun's and the moon's parts, the
  /// clouds and the star, which a sky draws one after the other. The first asked for loads all.
  static bool is_sky_packed(const std::string& folder, const std::string& name);
  /// A choice of animals as the figures' atlas keeps it: sorted, each once.
  static std::vector<std::string> animal_choice(std::vector<std::string> animals);
  /// Chooses the animals whose parts the figures' atlas holds (none: every animal's, as the
  /// player selection shows them); a part of another animal loads as a texture of its own.
  /// The parts loaded before stay those of the old choice until the cache forgets them.
  void set_packed_animals(std::vector<std::string> animals);
  /// The animals chosen for the figures' atlas, as `animal_choice` gives them (empty: every animal).
  const std::vector<std::string>& packed_animals() const { return _packed_animals; }
  /// The files of the figures' atlas as chosen now: the chosen animals' parts, the card's frame.
  std::vector<std::string> packed_files() const { return packed_files_of(_packed_animals); }
  /// The files of the figures' atlas for a choice of animals (empty: every animal).
  std::vector<std::string> packed_files_of(const std::vector<std::string>& animals) const;
  /// Of those, the animals' parts alone (without the card's frame).
  std::vector<std::string> part_files_of(const std::vector<std::string>& animals) const;

 private:
  std::string _find_file(const std::string& folder, const std::string& name) const;
  // Whether an atlas of these animals (empty: all) holds this folder's parts.
  static bool _packs(const std::vector<std::string>& animals, const std::string& folder);
  std::vector<std::string> _sky_files() const;     // the sun's and moon's parts, clouds, star

  Json _data;
  std::vector<std::string> _packed_animals;  // sorted; empty for every animal
};

}  // namespace game
