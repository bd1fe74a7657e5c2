// Material: how a node's drawing is shaded. Nodes without one use the standard shader; a
// material made from a shader file (such as shaders/dither) replaces the fragment stage.
#pragma once

#include <memory>
#include <string>

#include "engine/render/shader.h"

namespace engine {

/// A shader that nodes share; draws with one material batch together.
class Material {
 public:
  /// Loads the fragment stage `<path>.frag` (path without extension, such as "shaders/dither",
  /// found like any data file). A file that is missing logs an error and the material then
  /// draws like the standard one.
  static std::shared_ptr<Material> load(const std::string& path);
  /// A material from fragment source.
  static std::shared_ptr<Material> from_source(const std::string& name, const std::string& source);

  /// The material's shader.
  const std::shared_ptr<Shader>& shader() const { return _shader; }
  /// Whether the shader leaves opaque what is opaque (its alpha is the texture's times the
  /// tint's), so an opaque sprite with it hides what lies under it.
  bool keeps_opacity() const { return _keeps_opacity; }
  void set_keeps_opacity(bool on) { _keeps_opacity = on; }

 private:
  explicit Material(std::shared_ptr<Shader> shader) : _shader(std::move(shader)) {}
  std::shared_ptr<Shader> _shader;
  bool _keeps_opacity = false;
};

}  // namespace engine
