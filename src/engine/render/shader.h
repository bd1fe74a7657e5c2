// Shader: a GL program made of the renderer's vertex stage and a fragment stage. Fragment
// stages see `v_uv`, `v_color` (premultiplied tint) and `u_texture`, and write premultiplied
// colour to `frag_color`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// A compiled shader program (compiled on first use, again after a context change).
class Shader {
 public:
  /// The vertex stage every shader shares.
  static const char* const VERTEX_SOURCE;
  /// The standard fragment stage: the texture times the tint.
  static const char* const STANDARD_FRAGMENT_SOURCE;

  /// A shader from fragment source; `name` appears in error messages.
  static std::shared_ptr<Shader> from_source(std::string name, std::string fragment_source);
  /// The standard sprite shader.
  static const std::shared_ptr<Shader>& standard();
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  /// The shader's name.
  const std::string& name() const { return _name; }
  /// Makes the program current, compiling it first if needed; false when it does not compile.
  bool bind();
  /// Location of the viewport-size uniform (valid after a successful bind).
  int screen_uniform() const { return _screen_loc; }

 private:
  Shader(std::string name, std::string fragment_source);
  bool _compile();

  std::string _name;
  std::string _fragment;
  unsigned _program = 0;
  int _screen_loc = -1;
  uint64_t _generation = 0;
  bool _failed = false;
};

}  // namespace engine
