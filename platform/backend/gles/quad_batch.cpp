// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/backend/gles/quad_batch.h"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

namespace ml {

namespace {

const char* VertexSource = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* FragmentSource = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
}
)";

}  // namespace

QuadBatch::~QuadBatch() {
  if (vbo) glDeleteBuffers(1, &vbo);
  if (vao) glDeleteVertexArrays(1, &vao);
}

bool QuadBatch::Init() {
  if (!program.Build("batch", VertexSource, FragmentSource)) return false;
  matrixUniform = program.Uniform("uMatrix");
  textureUniform = program.Uniform("uTexture");
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  return true;
}

void QuadBatch::Begin(const glm::mat4& m, GLuint t) {
  vertices.clear();
  matrix = m;
  texture = t;
}

void QuadBatch::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                     const glm::vec2& uvMin, const glm::vec2& uvMax, const glm::vec4& color) {
  const Vertex va{a, uvMin, color}, vb{b, {uvMax.x, uvMin.y}, color}, vc{c, uvMax, color},
      vd{d, {uvMin.x, uvMax.y}, color};
  vertices.insert(vertices.end(), {va, vb, vc, va, vc, vd});
}

void QuadBatch::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec2& uv,
                         const glm::vec4& color) {
  vertices.insert(vertices.end(), {Vertex{a, uv, color}, Vertex{b, uv, color}, Vertex{c, uv, color}});
}

int QuadBatch::End() {
  if (vertices.empty() || !program.Id()) return 0;
  glUseProgram(program.Id());
  glUniformMatrix4fv(matrixUniform, 1, GL_FALSE, glm::value_ptr(matrix));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(textureUniform, 0);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const size_t bytes = vertices.size() * sizeof(Vertex);
  // Grown, never shrunk, and orphaned each frame so the driver need not wait.
  if (bytes > capacity) capacity = bytes * 2;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  glBindVertexArray(0);
  vertices.clear();
  return 1;
}

}  // namespace ml
