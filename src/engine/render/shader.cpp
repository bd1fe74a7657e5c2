// Shader: compiling and linking, with the shared vertex stage.
#include "engine/render/shader.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl.h"
#include "engine/render/gl_context.h"

namespace engine {

// Positions arrive in pixels with y running down, and clip space has y running up, hence the minus
// sign: with u_screen at 800 × 600, (200, 150) becomes (-0.5, -0.5) and leaves as (-0.5, 0.5).
const char* const Shader::VERTEX_SOURCE = R"(#version 300 es
uniform vec2 u_screen;
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  vec2 p = a_pos / u_screen * 2.0 - 1.0;
  gl_Position = vec4(p.x, -p.y, 0.0, 1.0);
}
)";

const char* const Shader::STANDARD_FRAGMENT_SOURCE = R"(#version 300 es
precision highp float;
precision highp sampler2D;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 frag_color;
void main() { frag_color = texture(u_texture, v_uv) * v_color; }
)";

namespace {
unsigned compile_stage(GLenum type, const std::string& src, const std::string& name) {
  unsigned s = glCreateShader(type);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::vector<char> log(4096);
    glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
    log_error("Shader " + name + " does not compile: " + log.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

std::shared_ptr<Shader> Shader::from_source(std::string name, std::string fragment_source) {
  return std::shared_ptr<Shader>(new Shader(std::move(name), std::move(fragment_source)));
}

const std::shared_ptr<Shader>& Shader::standard() {
  // Makes no GL call, as the constructor only stores the source; compiling waits for the first
  // bind.
  static const std::shared_ptr<Shader> s = from_source("standard", STANDARD_FRAGMENT_SOURCE);
  return s;
}

Shader::Shader(std::string name, std::string fragment_source)
    : _name(std::move(name)), _fragment(std::move(fragment_source)) {}

Shader::~Shader() {
  // A name from an earlier context may belong to another program in the present one, so it is
  // dropped without a delete.
  if (_program && _generation == GlContext::generation()) glDeleteProgram(_program);
}

bool Shader::bind() {
  // A new context knows neither the old program nor its failure, so both are forgotten and the
  // source gets another try.
  if (_generation != GlContext::generation()) {
    _program = 0;
    _failed = false;
    _generation = GlContext::generation();
  }
  // A failure is remembered, so a broken shader logs its errors once per context instead of at
  // every bind.
  if (!_program && !_failed) _failed = !_compile();
  if (_failed) return false;
  glUseProgram(_program);
  return true;
}

bool Shader::_compile() {
  unsigned vs = compile_stage(GL_VERTEX_SHADER, VERTEX_SOURCE, _name);
  unsigned fs = compile_stage(GL_FRAGMENT_SHADER, _fragment, _name);
  // Checked after both stages have compiled, so the errors of both reach the log.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  unsigned p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached stages are only marked for deletion here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::vector<char> log(4096);
    glGetProgramInfoLog(p, static_cast<GLsizei>(log.size()), nullptr, log.data());
    log_error("Shader " + _name + " does not link: " + log.data());
    glDeleteProgram(p);
    return false;
  }
  _program = p;
  _screen_loc = glGetUniformLocation(p, "u_screen");
  // glUniform1i writes to the current program, so this one must be current first; the sampler then
  // stays on texture unit 0.
  glUseProgram(p);
  glUniform1i(glGetUniformLocation(p, "u_texture"), 0);
  return true;
}

}  // namespace engine
