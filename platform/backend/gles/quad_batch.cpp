// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/backend/gles/quad_batch.h"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

namespace ml {

namespace {

// Gathers triangles of four kinds in one list on the CPU and draws them through a shared vertex
// buffer, with a fragment shader for each kind. Init builds the programs and the buffer; after
// that a batch is Begin, the shape calls, then End. A shape call asks Admits whether its program
// may be used, lets Use flush the list if the kind changes, and appends its vertices. Flush draws
// with the kind, matrix and textures held at that moment, so these must not change while vertices
// that depend on them are waiting.
const char* VertexSource = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
void main() {
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// One program per kind of quad, each sampling at most one texture: the software
// renderer runs every branch of a shader for every pixel, so a shader that could
// draw all three kinds costs all three. Out premultiplied, blended (1, 1 - source alpha).
const char* FlatFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb * vColor.a, vColor.a); }
)";

// For example, colour (1, 0.5, 0, -0.5) at coverage 0.8 gives a = 0.4 and puts out (0.4, 0.2, 0,
// 0): with an alpha of 0 the blend keeps all of what is behind and adds the light.
const char* CoverageFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  // A colour with a negative alpha adds its light: no alpha out, nothing covered.
  float a = abs(vColor.a) * texture(uTexture, vUv).r;
  fragColor = vec4(vColor.rgb * a, vColor.a < 0.0 ? 0.0 : a);
}
)";

// Glyph coverage over a halo, both from one sample: the atlas holds the coverage in
// red and, in green, the coverage spread by the halo's reach (baked with the atlas),
// drawn in the outline colour under the glyph.
const char* OutlinedFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec2 t = texture(uTexture, vUv).rg;
  float fa = vColor.a * t.r;
  float ha = vOutline.a * clamp(t.g * 1.5, 0.0, 1.0) * (1.0 - fa);
  fragColor = vec4(vColor.rgb * fa + vOutline.rgb * ha, fa + ha);
}
)";

// The vertex alpha scales all four channels, as the picture is premultiplied: (0.5, 0, 0, 0.5)
// under white at alpha 0.5 becomes (0.25, 0, 0, 0.25).
const char* ImageFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 picture = texture(uTexture, vUv);  // premultiplied already
  fragColor = vec4(vColor.rgb * picture.rgb, picture.a) * vColor.a;
}
)";

}  // namespace

QuadBatch::~QuadBatch() {
  if (vbo) glDeleteBuffers(1, &vbo);
  if (vao) glDeleteVertexArrays(1, &vao);
}

bool QuadBatch::Init() {
  // In the order of the Kind values, because Flush uses the kind as the index into programs and
  // uniforms.
  const char* sources[Kinds] = {FlatFragment, CoverageFragment, ImageFragment, OutlinedFragment};
  const char* names[Kinds] = {"batch flat", "batch coverage", "batch image", "batch outlined"};
  for (int k = 0; k < Kinds; ++k) {
    if (!programs[k].Build(names[k], VertexSource, sources[k])) return false;
    matrixUniforms[k] = programs[k].Uniform("uMatrix");
    // The flat shader has no uTexture, so its entry is -1 and GL ignores the value Flush sets
    // there.
    textureUniforms[k] = programs[k].Uniform("uTexture");
  }
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  // Bound before the attribute pointers are set, since each pointer records the buffer bound at
  // that time. Flush later gives the same buffer new storage, which leaves the pointers valid.
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, outline)));
  glBindVertexArray(0);
  return true;
}

// Vertices still waiting from a batch that was not ended are dropped, not drawn. The image texture
// is forgotten, so SetImageTexture is needed again in each batch, while the admitted programs and
// the limit on new ones carry over.
void QuadBatch::Begin(const glm::mat4& m, GLuint t) {
  vertices.clear();
  matrix = m;
  texture = t;
  imageTexture = 0;
  kind = Kind::Coverage;
  drawn = 0;
  triangles = 0;
}

void QuadBatch::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                     const glm::vec2& uvMin, const glm::vec2& uvMax, const glm::vec4& color) {
  // Asked before Use, so that a quad left out does not flush the list or change the kind.
  if (!Admits(Kind::Coverage)) return;
  Use(Kind::Coverage);
  const Vertex va{a, uvMin, color}, vb{b, {uvMax.x, uvMin.y}, color}, vc{c, uvMax, color}, vd{d, {uvMin.x, uvMax.y}, color};
  // Two triangles, a b c and a c d, sharing the diagonal from uvMin to uvMax.
  vertices.insert(vertices.end(), {va, vb, vc, va, vc, vd});
}

void QuadBatch::OutlinedQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                             const glm::vec2& uvMin, const glm::vec2& uvMax, const glm::vec4& color,
                             const glm::vec4& outline) {
  if (!Admits(Kind::Outlined)) return;
  Use(Kind::Outlined);
  const Vertex va{a, uvMin, color, outline}, vb{b, {uvMax.x, uvMin.y}, color, outline}, vc{c, uvMax, color, outline},
      vd{d, {uvMin.x, uvMax.y}, color, outline};
  vertices.insert(vertices.end(), {va, vb, vc, va, vc, vd});
}

// All three corners share one uv, so the whole triangle takes the coverage of a single point of
// the texture.
void QuadBatch::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec2& uv,
                         const glm::vec4& color) {
  if (!Admits(Kind::Coverage)) return;
  Use(Kind::Coverage);
  vertices.insert(vertices.end(), {Vertex{a, uv, color}, Vertex{b, uv, color}, Vertex{c, uv, color}});
}

void QuadBatch::FlatQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                         const glm::vec4& color) {
  if (!Admits(Kind::Flat)) return;
  Use(Kind::Flat);
  // Only fills the vertex layout: the flat shader does not read it.
  const glm::vec2 uv(0.0f);
  const Vertex va{a, uv, color}, vb{b, uv, color}, vc{c, uv, color}, vd{d, uv, color};
  vertices.insert(vertices.end(), {va, vb, vc, va, vc, vd});
}

void QuadBatch::FlatTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color) {
  if (!Admits(Kind::Flat)) return;
  Use(Kind::Flat);
  const glm::vec2 uv(0.0f);
  vertices.insert(vertices.end(), {Vertex{a, uv, color}, Vertex{b, uv, color}, Vertex{c, uv, color}});
}

// Only waiting image vertices depend on this texture; those of another kind stay in the list. The
// flush comes before the assignment, so they are drawn with the old texture.
void QuadBatch::SetImageTexture(GLuint t) {
  if (t == imageTexture) return;
  if (kind == Kind::Image) drawn += Flush();
  imageTexture = t;
}

// Asking spends the allowance, even if no quad follows. With a limit of 1, the first new kind is
// admitted and leaves 0, a second new kind is refused, and the first is still admitted from then
// on. A negative limit is not counted down.
bool QuadBatch::Admits(Kind k) {
  bool& in = admitted[static_cast<int>(k)];
  if (in) return true;
  if (newProgramsLeft == 0) return false;
  if (newProgramsLeft > 0) --newProgramsLeft;
  in = true;
  return true;
}

// An empty list takes the new kind without a draw call, so the Coverage set by Begin costs nothing
// if another kind comes first.
void QuadBatch::Use(Kind next) {
  if (next != kind && !vertices.empty()) drawn += Flush();
  kind = next;
}

void QuadBatch::ImageQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                          const glm::vec2& uvMin, const glm::vec2& uvMax, const glm::vec4& color) {
  if (!Admits(Kind::Image)) return;
  Use(Kind::Image);
  const Vertex va{a, uvMin, color}, vb{b, {uvMax.x, uvMin.y}, color}, vc{c, uvMax, color}, vd{d, {uvMin.x, uvMax.y}, color};
  vertices.insert(vertices.end(), {va, vb, vc, va, vc, vd});
}

void QuadBatch::ImageTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec2& uvA,
                              const glm::vec2& uvB, const glm::vec2& uvC, const glm::vec4& color) {
  if (!Admits(Kind::Image)) return;
  Use(Kind::Image);
  vertices.insert(vertices.end(), {Vertex{a, uvA, color}, Vertex{b, uvB, color}, Vertex{c, uvC, color}});
}

// The count starts again at 0, but triangles is kept until the next Begin so that it can be read
// after End.
int QuadBatch::End() {
  const int calls = drawn + Flush();
  drawn = 0;
  return calls;
}

// Returns the draw calls made, 0 or 1, for the caller to add up. The list is empty afterwards in
// either case: vertices whose program did not build are thrown away, or they would be drawn later
// as another kind.
int QuadBatch::Flush() {
  const int k = static_cast<int>(kind);
  if (vertices.empty() || !programs[k].Id()) {
    vertices.clear();
    return 0;
  }
  glUseProgram(programs[k].Id());
  // Blending is left on after the draw, and the depth test and depth mask are used as the caller
  // set them.
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUniformMatrix4fv(matrixUniforms[k], 1, GL_FALSE, glm::value_ptr(matrix));
  glActiveTexture(GL_TEXTURE0);
  // Image vertices fall back to the batch's own texture when no image texture has been set.
  glBindTexture(GL_TEXTURE_2D, kind == Kind::Image && imageTexture ? imageTexture : texture);
  glUniform1i(textureUniforms[k], 0);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const size_t bytes = vertices.size() * sizeof(Vertex);
  // Grown, never shrunk, and orphaned each frame so the driver need not wait.
  if (bytes > capacity) capacity = bytes * 2;
  // The full capacity is asked for, not just the bytes in use. Vertex is 13 floats, 52 bytes, so
  // 10 quads need 3120 bytes and set the capacity to 6240; up to 20 quads then fit before it grows
  // again.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  triangles += static_cast<long long>(vertices.size() / 3);
  glBindVertexArray(0);
  vertices.clear();
  return 1;
}

}  // namespace ml
