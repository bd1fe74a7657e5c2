// ResourcePaths: where the running game finds its data (assets/, shaders/) and the rasters that
// the build's import step made from the SVGs, wherever the program was started from.
#pragma once

#include <string>

namespace engine {

/// Finds data files and imported rasters.
class ResourcePaths {
 public:
  /// A path that opens `relative` (such as "shaders/dither.frag"): the working directory first,
  /// then the source tree beside the binary, then the tree the binary was built from. Gives
  /// `relative` unchanged when the file is nowhere.
  static std::string resolve(const std::string& relative);
  /// The folder that the import step writes to (the build's "imported" folder).
  static std::string import_dir();
  /// The raster that the import step made of an SVG: "assets/images/level/Palm3.svg" gives
  /// "<import dir>/images/level/Palm3.png"; any other source-relative SVG keeps its folders
  /// ("tests/fixtures/render/Fish.svg" gives "<import dir>/tests/fixtures/render/Fish.png").
  static std::string imported_path(const std::string& svg_path);};

}  // namespace engine
