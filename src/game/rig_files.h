// RigFiles: the animals' rig and clip files (JSON), each parsed once for the run and shared by
// every figure built from it; read ahead on a worker thread when a scene full of figures comes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/assets.h"

namespace game {

/// Parsed rig and clip files by path.
class RigFiles {
 public:
  /// The file parsed as JSON in its own key order (a discarded value when it is missing or no
  /// JSON). The same document is handed out until the file changes (its size or time); a file
  /// being read ahead is waited for, or read here when no worker has started it yet.
  static std::shared_ptr<const Json> get(const std::string& path);
  /// Starts parsing these files on a worker thread (those parsed or on their way already are
  /// left alone). Does nothing without threads (the web): there `get` reads each file.
  static void read_ahead(const std::vector<std::string>& paths);
  /// The rig and clip files of these animals in `player_dir` (those that exist).
  static std::vector<std::string> files_of(const std::vector<std::string>& animals, const std::string& player_dir);
  /// Whether a file is parsed or on its way (read ahead).
  static bool known(const std::string& path);
  /// How many times a file has been parsed in this run (on any thread).
  static size_t parse_count();
  /// Forgets every parsed file (waiting for a worker that is reading one).
  static void clear();
};

}  // namespace game
