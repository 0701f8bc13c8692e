// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "platform/backend/gles/gl_program.h"

namespace ml {

// Coloured, textured triangles gathered on the CPU and drawn in one call: the UI,
// text, particles and world labels. Two textures are bound at once: the batch's
// one-channel texture, whose red channel is the coverage that scales the vertex
// colour's alpha (glyphs, particles), and an RGBA image texture with
// premultiplied alpha (sprites), whose colour the vertex colour multiplies; flat
// quads (plain rectangles) sample neither; outlined quads are glyphs over a halo.
// A coverage quad whose colour has a negative alpha adds its light (|alpha| x colour)
// to what is behind it and covers nothing (glows, sparks). Colours are straight alpha; the batch
// draws premultiplied, blending on its own (1, 1 - source alpha).
// Each kind has its own small shader; changing the kind or the image texture
// draws what was gathered first, so the order holds.
class QuadBatch {
 public:
  // What the gathered vertices sample; a change of kind draws what came before.
  enum class Kind { Flat = 0, Coverage = 1, Image = 2, Outlined = 3 };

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
  // As Quad, over a halo of `outline` round the coverage (the halo baked in the atlas's green).
  void OutlinedQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                    const glm::vec2& uvMin, const glm::vec2& uvMax, const glm::vec4& color, const glm::vec4& outline);
  // One colour, no texture.
  void FlatQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec4& color);
  void FlatTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color);
  // The image texture for the image quads and triangles that follow.
  void SetImageTexture(GLuint texture);
  // As Quad, sampling the image texture.
  void ImageQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                 const glm::vec2& uvMin, const glm::vec2& uvMax, const glm::vec4& color);
  // One image triangle, each corner with its own uv.
  void ImageTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec2& uvA,
                     const glm::vec2& uvB, const glm::vec2& uvC, const glm::vec4& color);
  // Draws what was gathered; returns the number of draw calls made since Begin.
  int End();
  // A software renderer compiles a program the first time it draws with it, which
  // is most of the first frame's time. Until the next call, at most `count`
  // programs not drawn with before are brought in (-1: any number); quads of a
  // kind whose program must wait are left out, so the frames after the first bring
  // in the rest one by one.
  void LimitNewPrograms(int count) { newProgramsLeft = count; }
  // Whether quads of `kind` are drawn now (its program drew before, or may now).
  bool Admits(Kind kind);
  // Triangles drawn since Begin.
  long long Triangles() const { return triangles; }

 private:
  struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 outline{0.0f};
  };
  static constexpr int Kinds = 4;
  void Use(Kind next);
  int Flush();
  Kind kind = Kind::Coverage;
  std::vector<Vertex> vertices;
  glm::mat4 matrix{1.0f};
  GLuint texture = 0;
  GLuint imageTexture = 0;
  int drawn = 0;
  long long triangles = 0;
  GlProgram programs[Kinds];
  bool admitted[Kinds] = {false, false, false, false};
  int newProgramsLeft = -1;
  GLint matrixUniforms[Kinds] = {-1, -1, -1, -1};
  GLint textureUniforms[Kinds] = {-1, -1, -1, -1};
  GLuint vao = 0;
  GLuint vbo = 0;
  size_t capacity = 0;
};

}  // namespace ml
