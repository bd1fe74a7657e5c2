// Material: reading shader files.
#include "engine/render/material.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/render/resource_paths.h"

namespace engine {

// Turns fragment shader text, read from disk or passed in, into a new material; nothing is cached
// here, so loading one path twice gives two separate materials.
std::shared_ptr<Material> Material::load(const std::string& path) {
  std::string file = ResourcePaths::resolve(path + ".frag");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log_error("Shader file missing: " + file);
    // Never null, even without the file. Plain `new` because `std::make_shared` cannot reach the
    // private constructor.
    return std::shared_ptr<Material>(new Material(Shader::standard()));
  }
  std::ostringstream text;
  text << in.rdbuf();
  return from_source(path, text.str());
}

std::shared_ptr<Material> Material::from_source(const std::string& name, const std::string& source) {
  return std::shared_ptr<Material>(new Material(Shader::from_source(name, source)));
}

}  // namespace engine
