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
layout(location = 3) in float aImage;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out float vImage;
void main() {
  vUv = aUv;
  vColor = aColor;
  vImage = aImage;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* FragmentSource = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vImage;
uniform sampler2D uTexture;
uniform sampler2D uImage;
out vec4 fragColor;
void main() {
  // Gradients taken outside the branches keep the sprites' mipmap choice defined;
  // each kind of quad then samples at most one texture, and a flat one none (the
  // software renderer skips a branch no pixel of a block takes).
  vec2 dx = dFdx(vUv), dy = dFdy(vUv);
  // Premultiplied out, blended with (1, 1 - source alpha).
  if (vImage > 0.5) {
    vec4 picture = textureGrad(uImage, vUv, dx, dy);  // premultiplied already
    fragColor = vec4(vColor.rgb * picture.rgb, picture.a) * vColor.a;
  } else if (vImage < -0.5) {
    fragColor = vec4(vColor.rgb * vColor.a, vColor.a);
  } else {
    float a = vColor.a * textureGrad(uTexture, vUv, dx, dy).r;
    fragColor = vec4(vColor.rgb * a, a);
  }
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
  imageUniform = program.Uniform("uImage");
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
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, image)));
  glBindVertexArray(0);
  return true;
}

void QuadBatch::Begin(const glm::mat4& m, GLuint t) {
  vertices.clear();
  matrix = m;
  texture = t;
  imageTexture = 0;
  hasImageVertices = false;
  drawn = 0;
  triangles = 0;
}

void QuadBatch::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                     const glm::vec2& uvMin, const glm::vec2& uvMax, const glm::vec4& color) {
  const Vertex va{a, uvMin, color, 0.0f}, vb{b, {uvMax.x, uvMin.y}, color, 0.0f}, vc{c, uvMax, color, 0.0f},
      vd{d, {uvMin.x, uvMax.y}, color, 0.0f};
  vertices.insert(vertices.end(), {va, vb, vc, va, vc, vd});
}

void QuadBatch::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec2& uv,
                         const glm::vec4& color) {
  vertices.insert(vertices.end(), {Vertex{a, uv, color, 0.0f}, Vertex{b, uv, color, 0.0f}, Vertex{c, uv, color, 0.0f}});
}

void QuadBatch::FlatQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                         const glm::vec4& color) {
  const glm::vec2 uv(0.0f);
  const Vertex va{a, uv, color, -1.0f}, vb{b, uv, color, -1.0f}, vc{c, uv, color, -1.0f}, vd{d, uv, color, -1.0f};
  vertices.insert(vertices.end(), {va, vb, vc, va, vc, vd});
}

void QuadBatch::FlatTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color) {
  const glm::vec2 uv(0.0f);
  vertices.insert(vertices.end(), {Vertex{a, uv, color, -1.0f}, Vertex{b, uv, color, -1.0f}, Vertex{c, uv, color, -1.0f}});
}

void QuadBatch::SetImageTexture(GLuint t) {
  if (t == imageTexture) return;
  if (hasImageVertices) drawn += Flush();
  imageTexture = t;
}

void QuadBatch::ImageQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                          const glm::vec2& uvMin, const glm::vec2& uvMax, const glm::vec4& color) {
  const Vertex va{a, uvMin, color, 1.0f}, vb{b, {uvMax.x, uvMin.y}, color, 1.0f}, vc{c, uvMax, color, 1.0f},
      vd{d, {uvMin.x, uvMax.y}, color, 1.0f};
  vertices.insert(vertices.end(), {va, vb, vc, va, vc, vd});
  hasImageVertices = true;
}

void QuadBatch::ImageTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec2& uvA,
                              const glm::vec2& uvB, const glm::vec2& uvC, const glm::vec4& color) {
  vertices.insert(vertices.end(),
                  {Vertex{a, uvA, color, 1.0f}, Vertex{b, uvB, color, 1.0f}, Vertex{c, uvC, color, 1.0f}});
  hasImageVertices = true;
}

int QuadBatch::End() {
  const int calls = drawn + Flush();
  drawn = 0;
  return calls;
}

int QuadBatch::Flush() {
  hasImageVertices = false;
  if (vertices.empty() || !program.Id()) {
    vertices.clear();
    return 0;
  }
  glUseProgram(program.Id());
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUniformMatrix4fv(matrixUniform, 1, GL_FALSE, glm::value_ptr(matrix));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(textureUniform, 0);
  glActiveTexture(GL_TEXTURE1);
  // Without an image the other texture stands in, so no unit samples nothing.
  glBindTexture(GL_TEXTURE_2D, imageTexture ? imageTexture : texture);
  glUniform1i(imageUniform, 1);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const size_t bytes = vertices.size() * sizeof(Vertex);
  // Grown, never shrunk, and orphaned each frame so the driver need not wait.
  if (bytes > capacity) capacity = bytes * 2;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  triangles += static_cast<long long>(vertices.size() / 3);
  glBindVertexArray(0);
  vertices.clear();
  return 1;
}

}  // namespace ml
