// TextureCache: the table of textures loaded from image files, one object per path, with the
// detail that vector images are loaded at, decoding ahead on worker threads, and letting go of
// textures that nobody holds any more.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

/// How many pixels the rasters of vector images keep.
enum class TextureDetail {
  FULL,  // the imported raster as it is
  HALF,  // half its width and height (the texture's logical size stays the raster's)
};

/// Loads image files once and hands out the same texture for the same path.
class TextureCache {
 public:
  /// Tallest display (in pixels) on which the imported rasters are drawn at most at half size.
  static constexpr int HALF_DETAIL_MAX_DISPLAY_HEIGHT = 1200;

  /// The texture of an image file: a PNG as it is, an SVG through the raster that the import
  /// step made of it (at the detail set). Null, with a warning, when it cannot be read; a failed
  /// path is tried again on the next call. A file being decoded ahead is waited for.
  static std::shared_ptr<Texture> get(const std::string& path);
  /// Whether a texture for this path is loaded already.
  static bool contains(const std::string& path);
  /// Loads these files into one atlas (see texture_atlas.h), so that quads showing them one
  /// after another draw in one call (a figure's parts): `get` hands out each file's texture as a
  /// rectangle of it. Files loaded already are left out, and so are those that cannot be read
  /// (their `get` says why). Returns how many files went into the atlas (none when fewer than two
  /// could: those are loaded as textures of their own). The atlas, or those textures, are
  /// sampled as `options` say.
  static size_t pack(const std::vector<std::string>& paths, TextureOptions options = {});

  /// Files in these folders (and below) load without mip levels from now on: they are never
  /// drawn much below their size (backdrops that fill the view), and the levels would hold a
  /// third more pixels for nothing. Files packed into an atlas keep the atlas's levels.
  static void set_without_mip_levels(const std::vector<std::string>& folders);

  /// These files load with their pixels halved once more than the detail says (in place of the
  /// last such list): files never drawn above half their size, such as a match's figures' parts.
  /// Textures loaded already keep theirs; a file decoded ahead at another size is decoded again.
  static void set_halved(const std::vector<std::string>& paths);

  /// Sets the detail of vector images loaded from now on.
  static void set_detail(TextureDetail detail);
  /// The detail of vector images.
  static TextureDetail detail();
  /// The detail to use: half when the rasters are imported at twice their size or more and no
  /// display is taller than HALF_DETAIL_MAX_DISPLAY_HEIGHT.
  static TextureDetail detail_for(double svg_import_scale, int tallest_display_height);

  /// Starts decoding these files on worker threads (those loaded or on their way already are
  /// left alone); `get` then takes the decoded pixels. Does nothing without threads (the web).
  static void prefetch(const std::vector<std::string>& paths);
  /// As `prefetch`, also for files loaded now: for textures about to be made again from them
  /// (a new atlas of some of them, after `drop`).
  static void prefetch_again(const std::vector<std::string>& paths);
  /// Whether a file is being decoded ahead or waits for its `get`.
  static bool prefetched(const std::string& path);
  /// Lets go of every texture that only the cache holds and of decoded files that nobody asked
  /// for, except those of the paths in `keep` (wanted again soon); returns how many textures went.
  static size_t trim(const std::vector<std::string>& keep = {});
  /// Forgets the textures of these paths: the next `get` of one loads it again (whoever holds
  /// one keeps it). An atlas goes once none of its files' textures is held.
  static void drop(const std::vector<std::string>& paths);
  /// Stops the worker threads (files still queued are decoded by their `get`).
  static void stop_workers();

  /// Starts a list of every path asked for from now on (a new list each time).
  static void start_recording();
  /// The paths asked for since `start_recording`, in order, once each (normalised as the cache
  /// keeps them); the list goes on until the next `start_recording`.
  static const std::vector<std::string>& recorded();

 private:
  static void decode_ahead(const std::vector<std::string>& paths, bool loaded_too);
};

}  // namespace engine
