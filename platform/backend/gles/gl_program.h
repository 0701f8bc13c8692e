// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include <GLES3/gl3.h>

namespace ml {

// A linked shader program from GLSL ES 3.00 sources (which WebGL2 runs as they
// are). Compile and link errors are logged with the program's name; a program
// that failed is 0 and draws nothing.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
  GLuint Id() const { return program; }
  // -1 when the program has no such uniform (setting -1 is ignored by GL).
  GLint Uniform(const char* name) const { return program ? glGetUniformLocation(program, name) : -1; }

 private:
  GLuint program = 0;
};

}  // namespace ml
