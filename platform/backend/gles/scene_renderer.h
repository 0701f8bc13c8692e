// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "platform/backend/gles/font_atlas.h"
#include "platform/backend/gles/gl_program.h"
#include "platform/backend/gles/quad_batch.h"
#include "platform/backend/gles/sprite_atlas.h"
#include "platform/render/mesh_data.h"
#include "platform/render/static_batch.h"
#include "platform/ui/contrast_probe.h"

namespace ml {

class Engine;
class Component;
class Image;
class Model;

// Draws a frame of the engine with OpenGL ES 3.0 (shaders in GLSL ES 3.00, so
// they run unchanged on WebGL2):
//   meshes     TrackRenderer and RoadRenderer strips along their paths (in cells of
//              64 units, those out of view or past the fog left out), then opaque
//              MeshRenderer shapes near to far (out of view: left out), lit by one
//              DirectionalLight per vertex with distance fog per pixel; shapes that
//              stand still are merged per cell of the ground (StaticBatch)
//   sky        behind them, a gradient from the main camera's clearColor (zenith)
//              to a paler horizon; then the see-through shapes and the see-through
//              parts of models (soft shadows) far to near
//   effects    ParticleSystem particles and TextMesh labels, facing the camera
//   UI         canvases in the UI's draw order: Images (their sprite from the
//              sprite atlas, or a plain rectangle without one; colour x button
//              tint; horizontal or radial fill; clear ones skipped), Text from the
//              font atlas
// The quality level in use sets the 3D resolution (renderScale), fog and the
// share of particles drawn. Without a camera only the UI is drawn, on a dark ground.
class SceneRenderer {
 public:
  // What a renderer draws: everything (one surface), or only the 3D world or only
  // the UI, for a page that shows them on two canvases, one over the other.
  enum class Layers { All, World, Ui };

  explicit SceneRenderer(Layers layers = Layers::All) : layers(layers) {}
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Needs a current GL context. `fontBytes` is a TrueType file (empty: no text);
  // its glyphs are baked by the first frame that draws text (see SetNewProgramsPerFrame).
  // A UI-only renderer builds none of the world's programs.
  bool Init(const std::vector<unsigned char>& fontBytes);
  // Draws into the bound default framebuffer of `width` x `height` pixels. A
  // world-only renderer draws at that size (its surface is already as small as
  // the render scale asks; see WorldSize); a UI-only one clears to transparent.
  void Draw(Engine& engine, int width, int height);
  // The world's pixels on a screen of `width` x `height` at the quality level in
  // use and the world scale: what Draw renders the 3D part at.
  static glm::ivec2 WorldSize(int width, int height, float renderScale, float worldScale);
  // At most this many of the UI's programs not drawn with before are brought in a
  // frame (-1, the default: all a frame needs). The window and the page set 1, so
  // their first frame compiles only what it cannot do without and is shown sooner;
  // what waits (text, pictures) follows within the next frames; the font's glyphs
  // are baked for the second frame. Screenshots and tests keep -1, so every frame
  // they draw is whole.
  void SetNewProgramsPerFrame(int count) { newProgramsPerFrame = count; }
  // The 3D world's resolution as a share of the screen's, before the quality
  // level's render scale (1, the default: full). The page draws the world at one
  // pixel a CSS pixel, and the UI sharper, on screens with more pixels than that.
  void SetWorldScale(float scale) { worldScale = scale; }
  // Draw calls of the last frame.
  int DrawCalls() const { return drawCalls; }
  // Triangles sent in the last frame (in view, before the depth test).
  long long Triangles() const { return triangles; }

  // Parts left out of the frames that follow (the contrast probe).
  FrameParts probe;

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  // A path's strip in cells, each with the sphere that holds it.
  struct CellMesh {
    GpuMesh mesh;
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
  };
  struct PathMesh {
    std::vector<CellMesh> cells;
    uint64_t signature = 0;
    uint64_t frame = 0;
  };

  GpuMesh Upload(const MeshData& data);
  static void Release(GpuMesh& mesh);
  const GpuMesh* Primitive(const std::string& name);
  struct ModelParts {
    MeshData solidData, glassData;
    GpuMesh solid, glass;
  };
  const ModelParts* ModelMesh(const Model& model);
  const MeshData* PrimitiveData(const std::string& name);
  const std::vector<CellMesh>& PathMeshFor(const void* owner, uint64_t signature, uint64_t frame,
                                           const std::function<void(MeshData&)>& build, float cellSize);
  static void Release(PathMesh& mesh);
  void DrawMesh(const GpuMesh& mesh, const glm::mat4& model, const glm::vec4& color,
                const glm::vec4& rim = glm::vec4(0.0f));
  void DrawWorld(Engine& engine, int width, int height);
  void DrawEffects(Engine& engine, const glm::mat4& view, const glm::mat4& viewProj);
  void DrawUi(Engine& engine, int width, int height);
  void DrawImage(const Image& image, const glm::vec4& rect, const glm::vec4& clip, const glm::vec4& color);
  void DrawText(const std::string& text, const glm::vec4& rect, const glm::vec4& clip, float pixelSize,
                int alignment, glm::vec4 color, const glm::vec4& outline);
  bool EnsureTarget(int width, int height);

  GlProgram lit;
  GlProgram sky;
  GlProgram upscale;
  GLint upscaleScene = -1;
  QuadBatch batch;
  FontAtlas font;
  std::vector<unsigned char> fontToBake;  // until the atlas is built
  bool fontBaked = false;
  SpriteAtlas sprites;
  GLuint skyVao = 0;
  struct {
    GLint model = -1, viewProj = -1, normalMatrix = -1, color = -1, lightDir = -1, lightColor = -1, ambient = -1,
          cameraPos = -1, fogColor = -1, fog = -1, rim = -1;
  } litU;
  glm::vec4 rimInUse{0.0f};  // the rim uniform as last set
  struct SkyUniforms {
    GLint forward = -1, right = -1, up = -1, zenith = -1, horizon = -1, sunDir = -1, sun = -1, clouds = -1, hills = -1,
          hillShape = -1;
  };
  // The sky with clouds and a far ridge, and without (cheaper: where neither shows).
  SkyUniforms skyU, skyPlainU;
  GlProgram skyPlain;
  std::map<std::string, GpuMesh> primitives;
  std::set<std::string> unknownPrimitives;
  // Models live as long as the asset store, which outlives the renderer's frames.
  std::unordered_map<const Model*, ModelParts> models;
  std::unordered_map<const void*, PathMesh> pathMeshes;  // by the component (or part of one) drawn
  // Scenery that stands still, merged per cell, and each cell's mesh on the GPU.
  StaticBatch scenery, sceneryGlass;
  struct SceneryMesh {
    GpuMesh mesh;
    uint64_t version = 0;
    uint64_t frame = 0;
  };
  std::map<StaticBatch::CellKey, SceneryMesh> sceneryMeshes, sceneryGlassMeshes;
  std::map<std::string, MeshData> primitiveData;
  // Off-screen target for the 3D part below full resolution (its colour a texture).
  GLuint targetFbo = 0, targetColor = 0, targetDepth = 0;
  int targetWidth = 0, targetHeight = 0;
  uint64_t frameCount = 0;
  int newProgramsPerFrame = -1;
  Layers layers = Layers::All;
  float worldScale = 1.0f;
  int drawCalls = 0;
  long long triangles = 0;
};

}  // namespace ml
