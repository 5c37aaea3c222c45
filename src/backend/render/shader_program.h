#pragma once
// A compiled and linked GLSL program. Sources are written without a #version line; the right one for
// the context (GLSL ES 3.00 or desktop GLSL 3.30) is put in front.
#include <epoxy/gl.h>

#include <string>

namespace backend {

class ProgramBinaryCache;

class ShaderProgram {
 public:
  ShaderProgram() = default;
  // Throws std::runtime_error with the compiler's log, naming `name`. With a cache, a binary kept from an
  // earlier run of the same sources is used instead of compiling, and a compiled program is kept.
  ShaderProgram(const std::string& name, const std::string& vertex, const std::string& fragment, bool es,
                ProgramBinaryCache* cache = nullptr);
  ~ShaderProgram();
  ShaderProgram(ShaderProgram&& other) noexcept;
  ShaderProgram& operator=(ShaderProgram&& other) noexcept;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  GLuint id() const { return program_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  void Use() const { glUseProgram(program_); }

 private:
  GLuint program_ = 0;
};

}  // namespace backend
