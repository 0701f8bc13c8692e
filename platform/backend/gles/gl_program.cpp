// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/backend/gles/gl_program.h"

#include <vector>

#include "platform/log/log.h"

namespace ml {

namespace {

// Compiles a vertex and a fragment shader and links them into one program, with 0 standing for
// failure at each step. Build links only when Compile gave a shader for both sources, and leaves
// the result in program for the destructor to delete. The GL context must be current in all of
// this.
GLuint Compile(const std::string& name, GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte, so the message below gets a terminated string even when the driver
    // reports no log.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    Log::Error("renderer: the " + std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of \"" +
               name + "\" did not compile: " + text.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program) glDeleteProgram(program);
}

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Checked only after both have compiled, so that one build logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader deleted while attached is only marked: GL frees it once the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[1024] = {0};
    glGetProgramInfoLog(program, sizeof(text), nullptr, text);
    Log::Error("renderer: the program \"" + name + "\" did not link: " + text);
    glDeleteProgram(program);
    // Back to 0, so that Uniform answers -1 and the destructor does not delete it again.
    program = 0;
    return false;
  }
  return true;
}

}  // namespace ml
