// Where the game's files are: the folder of the executable and the data root (the folder that
// holds assets/, data/ and scenes/).
#pragma once

#include <string>

namespace engine {

/// The folder that holds the running executable ("" when unknown).
std::string executable_dir();
/// Finds the data root: the executable's folder, its ancestors, then `fallback`; "" if none holds
/// the marker file (a path relative to the root, e.g. "data/unity_prefabs.json").
std::string find_data_root(const std::string& marker, const std::string& fallback);
/// Makes the data root the working directory, so game files are found by relative paths.
bool enter_data_root(const std::string& marker, const std::string& fallback);

}  // namespace engine
