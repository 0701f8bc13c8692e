// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "platform/backend/gles/gl_program.h"

namespace ml {

// Coloured, textured triangles gathered on the CPU and drawn in one call: the UI,
// text, particles and world labels. The texture is one-channel: its red channel
// is the coverage that scales the vertex colour's alpha.
class QuadBatch {
 public:
  QuadBatch() = default;
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  bool Init();
  // Starts a batch drawn with `matrix` (positions to clip space) and `texture`.
  void Begin(const glm::mat4& matrix, GLuint texture);
  // The corners in order round the quad; uv runs from `uvMin` at `a` to `uvMax` at `c`.
  void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec2& uvMin,
            const glm::vec2& uvMax, const glm::vec4& color);
  void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec2& uv,
                const glm::vec4& color);
  // Draws what was gathered; returns the number of draw calls made (0 or 1).
  int End();

 private:
  struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  std::vector<Vertex> vertices;
  glm::mat4 matrix{1.0f};
  GLuint texture = 0;
  GlProgram program;
  GLint matrixUniform = -1;
  GLint textureUniform = -1;
  GLuint vao = 0;
  GLuint vbo = 0;
  size_t capacity = 0;
};

}  // namespace ml
