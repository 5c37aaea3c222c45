/*
 * Makes a GL program from two GLSL sources and owns its id. The constructor first offers an empty
 * program to the cache; if no kept binary is taken, it compiles, links and hands the result to the
 * cache. An id of zero means that nothing is owned, which is also the state a moved-from object is
 * left in. Creating and destroying a program need a current GL context.
 */
#include "backend/render/shader_program.h"

#include <stdexcept>
#include <utility>

#include "backend/render/program_binary_cache.h"
#include "platform/trace/trace.h"

namespace backend {
namespace {

std::string Header(bool es) {
  return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// On failure the shader is deleted before the throw, so the caller cleans up only shaders that
// were returned to it.
GLuint Compile(const std::string& name, GLenum stage, const std::string& source, bool es) {
  std::string full = Header(es) + source;
  const char* text = full.c_str();
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error("shader \"" + name + "\" (" +
                             (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + "): " + log);
  }
  return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const std::string& name, const std::string& vertex, const std::string& fragment,
                             bool es, ProgramBinaryCache* cache) {
  engine::TraceSpan span("shader", name, "render");
  // The header is hashed too, so the same sources built for ES and for desktop GL never count as
  // one program.
  uint64_t hash = cache ? ProgramBinaryCache::HashSources({Header(es), vertex, fragment}) : 0;
  if (cache) {
    GLuint kept = glCreateProgram();
    if (cache->Restore(name, hash, kept)) {
      program_ = kept;
      return;
    }
    glDeleteProgram(kept);
  }
  program_ = glCreateProgram();
  GLuint vs = 0, fs = 0;
  try {
    vs = Compile(name, GL_VERTEX_SHADER, vertex, es);
    fs = Compile(name, GL_FRAGMENT_SHADER, fragment, es);
  } catch (...) {
    // The destructor does not run when a constructor throws, so whatever was made so far is
    // deleted here.
    if (vs) glDeleteShader(vs);
    glDeleteProgram(program_);
    program_ = 0;
    throw;
  }
  // The hint only counts for a later link, so it has to come before glLinkProgram.
  if (cache && cache->usable()) glProgramParameteri(program_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion here and go away together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    glDeleteProgram(program_);
    program_ = 0;
    throw std::runtime_error("shader \"" + name + "\" (link): " + log);
  }
  if (cache) cache->Store(name, hash, program_);
}

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept : program_(std::exchange(other.program_, 0)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
  if (this != &other) {
    if (program_) glDeleteProgram(program_);
    program_ = std::exchange(other.program_, 0);
  }
  return *this;
}

}  // namespace backend
