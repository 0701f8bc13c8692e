// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/backend/gles/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/backend/gles/frustum.h"
#include "platform/backend/gles/mesh_cells.h"
#include "platform/camera/camera.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/path/path.h"
#include "platform/render/directional_light.h"
#include "platform/render/draw_registry.h"
#include "platform/render/line_side_mesh.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/road_renderer.h"
#include "platform/render/static_batch.h"
#include "platform/render/terrain_renderer.h"
#include "platform/render/track_renderer.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_shape.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

namespace {

// Tracks and roads are drawn in cells this wide (world units), so that only the
// cells in view cost anything.
constexpr float PathCellSize = 64.0f;
// The ground is one wide grid: bigger cells keep its draws few.
constexpr float TerrainCellSize = 256.0f;
// What stands along a line (poles, wires, hedges, walls) is thin and sparse: its
// cells are wider still, so that the whole view of it costs a handful of draws.
constexpr float LineSideCellSize = 512.0f;

// Points along a curve about `step` units apart, for the ground's flat belts.
void Sample(const SplineCurve& curve, float step, std::vector<glm::vec3>& out) {
  const float length = curve.Length();
  if (!(length > 0.0f) || !std::isfinite(length)) return;
  const int count = std::min(static_cast<int>(length / step) + 1, 20000);
  for (int i = 0; i <= count; ++i) out.push_back(curve.PointAtDistance(length * static_cast<float>(i) / static_cast<float>(count)));
}

// Lit and fogged per vertex: every shape is made of flat faces with their own
// normals and the light is directional, so a face's light is the same all over it;
// the fog changes slowly with distance (the ground's cells are 24 units, the fog
// runs over hundreds), so it is taken at the corners too. The software renderer
// spends most of a frame in the pixel shader, which is left a single copy.
const char* LitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, 1 / (end - start); 0 for no fog
uniform vec4 uRim;  // colour, strength (0: none)
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 n = normalize(uNormalMatrix * aNormal);
  vec3 toCamera = uCameraPos - world.xyz;
  // Two-sided: a face seen from behind is lit as its other side.
  if (dot(n, toCamera) < 0.0) n = -n;
  // Alpha of 2 or more marks a part that shines by itself (a lamp, a headlight's
  // glow): it skips the light and keeps the rest as its opacity.
  bool shines = aColor.a >= 1.5;
  float glow = shines ? 1.0 : 0.0;
  vec4 base = uColor * vec4(aColor.rgb, shines ? aColor.a - 2.0 : aColor.a);
  if (uRim.a > 0.0) {
    // Strongest where the surface turns away from the camera: the outline.
    float edge = 1.0 - clamp(dot(n, normalize(toCamera)), 0.0, 1.0);
    edge *= edge;
    base = vec4(mix(base.rgb, uRim.rgb, edge), min(base.a + edge * uRim.a, 1.0));
    glow = max(glow, edge);
  }
  vec3 light = uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
  float f = clamp((length(toCamera) - uFog.x) * uFog.y, 0.0, 1.0);
  // Premultiplied: see-through shapes blend with (1, 1 - source alpha) like the rest.
  vColor = vec4(mix(base.rgb * mix(light, vec3(1.0), glow), uFogColor, f) * base.a, base.a);
  gl_Position = uViewProj * world;
}
)";

const char* LitFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The view direction is linear across the screen (forward plus the corner offsets),
// so the vertex shader gives each pixel its direction: no matrix work per pixel.
const char* SkyVertex = R"(#version 300 es
uniform vec3 uForward;
uniform vec3 uRight;  // scaled by the half-width of the view at distance 1
uniform vec3 uUp;     // scaled by the half-height
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vec2 ndc = p * 2.0 - 1.0;
  vDir = uForward + uRight * ndc.x + uUp * ndc.y;
  // On the far plane: drawn after the opaque meshes, it fills only what they left.
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// Built twice: with DETAIL 1 (clouds, the far ridge) and 0 (neither: fewer
// instructions for every pixel of sky where a level has none or the quality is low).
const char* SkyFragmentBody = R"(
precision highp float;
in vec3 vDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;     // towards the sun
uniform vec4 uSun;        // colour, cosine of the disc's radius (above 1: no disc)
uniform vec4 uClouds;     // colour, cover
uniform vec4 uHills;      // colour, 1 when drawn
uniform vec3 uHillShape;  // height (tangent of the angle), 1 for a city skyline, drift
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDir);
  vec3 c = mix(uHorizon, uZenith, sqrt(clamp(dir.y * 2.5, 0.0, 1.0)));
  float toSun = max(dot(dir, uSunDir), 0.0);
  float halo = toSun * toSun;
  halo *= halo;
  halo *= halo;  // the 8th power, a soft glow round the sun
  c += uSun.rgb * (0.3 * halo * halo);
  c = mix(c, vec3(1.0, 0.97, 0.88) * 0.55 + uSun.rgb * 0.5, step(uSun.w, toSun));
#if DETAIL
  if (uClouds.a > 0.0 && dir.y > 0.015) {
    // Soft bands of cloud on a plane above, thinning towards the horizon.
    vec2 p = dir.xz * (0.35 / dir.y) + vec2(uHillShape.z, 0.0);
    float n = sin(p.x * 1.3 + sin(p.y * 0.9)) * sin(p.y * 1.7 + p.x * 0.4);
    float m = smoothstep(1.0 - uClouds.a * 1.4, 1.3 - uClouds.a * 1.4, n * 0.5 + 0.5) * smoothstep(0.015, 0.25, dir.y);
    c = mix(c, uClouds.rgb, m * 0.9);
  }
  float across = length(dir.xz);
  float up = dir.y / max(across, 1e-4);
  if (uHills.a > 0.0 && up < uHillShape.x && up > 0.0) {
    // The ridge's height round the horizon, from the horizontal direction (no angle needed).
    vec2 h2 = dir.xz / max(across, 1e-4);
    float h = uHillShape.x * (0.55 + 0.22 * sin(h2.x * 4.0 + 1.3) * h2.y + 0.15 * sin(h2.y * 7.0 + h2.x * 5.0));
    if (uHillShape.y > 0.5) {
      float block = floor(h2.x * 24.0) + 50.0 * step(h2.y, 0.0);
      h = uHillShape.x * (0.25 + 0.75 * fract(sin(block * 12.9898) * 43758.5453));
    }
    // The far ridge is hazy.
    if (up < h) c = mix(uHills.rgb, uHorizon, 0.3);
  }
#endif
  // Below the horizon, where the ground was left out past the fog, the fog's colour.
  if (dir.y < 0.0) c = uHorizon;
  fragColor = vec4(c, 1.0);
}
)";

// The 3D part drawn below full resolution, stretched over the screen.
const char* UpscaleVertex = R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* UpscaleFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = texture(uScene, vUv); }
)";

// FNV-1a over the bytes of a few floats: tells when a path mesh must be rebuilt.
struct Signature {
  uint64_t value = 1469598103934665603ull;
  void Add(float f) {
    unsigned char bytes[sizeof f];
    std::memcpy(bytes, &f, sizeof f);
    for (unsigned char b : bytes) value = (value ^ b) * 1099511628211ull;
  }
  void Add(const glm::vec3& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  void Add(const glm::vec4& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
    Add(v.w);
  }
};

void AddCurve(Signature& s, const SplineCurve& curve) {
  const float length = curve.Length();
  s.Add(length);
  s.Add(curve.Closed() ? 1.0f : 0.0f);
  for (int i = 0; i <= 8; ++i) s.Add(curve.PointAtDistance(length * static_cast<float>(i) / 8.0f));
}

glm::vec4 Multiply(const glm::vec4& a, const glm::vec4& b) { return a * b; }

// Clips the screen rectangle [min, max] with its uv range to `clip` (x, y, w, h);
// false when nothing is left. A zero clip means the whole screen.
bool ClipRect(glm::vec2& min, glm::vec2& max, glm::vec2& uvMin, glm::vec2& uvMax, const glm::vec4& clip) {
  if (clip == glm::vec4(0.0f)) return max.x > min.x && max.y > min.y;
  const glm::vec2 cmin(clip.x, clip.y), cmax(clip.x + clip.z, clip.y + clip.w);
  const glm::vec2 size = max - min;
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return false;
  const glm::vec2 nmin = glm::max(min, cmin), nmax = glm::min(max, cmax);
  if (nmax.x <= nmin.x || nmax.y <= nmin.y) return false;
  const glm::vec2 uvSize = uvMax - uvMin;
  const glm::vec2 newUvMin = uvMin + (nmin - min) / size * uvSize;
  const glm::vec2 newUvMax = uvMin + (nmax - min) / size * uvSize;
  min = nmin;
  max = nmax;
  uvMin = newUvMin;
  uvMax = newUvMax;
  return true;
}

// The live components of a kind: from the engine's registry, or found by a scan
// when the engine has none.
template <class T>
std::vector<T*> Live(Engine& engine, LiveSet<T> DrawRegistry::* set) {
  if (DrawRegistry* r = engine.Service<DrawRegistry>()) return (r->*set).Items();
  return engine.FindComponents<T>();
}

RectTransform* NearestRect(SceneObject* o) {
  for (; o; o = o->Parent())
    if (RectTransform* r = o->GetComponent<RectTransform>()) return r;
  return nullptr;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  for (auto& [name, mesh] : primitives) Release(mesh);
  for (auto& [model, parts] : models) {
    Release(parts.solid);
    Release(parts.glass);
  }
  for (auto& [key, mesh] : sceneryGlassMeshes) Release(mesh.mesh);
  for (auto& [owner, mesh] : pathMeshes) Release(mesh);
  for (auto& [key, mesh] : sceneryMeshes) Release(mesh.mesh);
  if (skyVao) glDeleteVertexArrays(1, &skyVao);
  if (targetFbo) glDeleteFramebuffers(1, &targetFbo);
  if (targetColor) glDeleteTextures(1, &targetColor);
  if (targetDepth) glDeleteRenderbuffers(1, &targetDepth);
}

bool SceneRenderer::Init(const std::vector<unsigned char>& fontBytes) {
  bool ok = batch.Init();
  fontToBake = fontBytes;
  if (layers == Layers::Ui) return ok;
  ok = lit.Build("lit", LitVertex, LitFragment) && ok;
  const std::string detailed = std::string("#version 300 es\n#define DETAIL 1\n") + SkyFragmentBody;
  const std::string plain = std::string("#version 300 es\n#define DETAIL 0\n") + SkyFragmentBody;
  ok = sky.Build("sky", SkyVertex, detailed.c_str()) && ok;
  ok = skyPlain.Build("plain sky", SkyVertex, plain.c_str()) && ok;
  ok = upscale.Build("upscale", UpscaleVertex, UpscaleFragment) && ok;
  litU.model = lit.Uniform("uModel");
  litU.viewProj = lit.Uniform("uViewProj");
  litU.normalMatrix = lit.Uniform("uNormalMatrix");
  litU.color = lit.Uniform("uColor");
  litU.lightDir = lit.Uniform("uLightDir");
  litU.lightColor = lit.Uniform("uLightColor");
  litU.ambient = lit.Uniform("uAmbient");
  litU.cameraPos = lit.Uniform("uCameraPos");
  litU.fogColor = lit.Uniform("uFogColor");
  litU.fog = lit.Uniform("uFog");
  litU.rim = lit.Uniform("uRim");
  auto skyUniforms = [](GlProgram& p, SkyUniforms& u) {
    u.forward = p.Uniform("uForward");
    u.right = p.Uniform("uRight");
    u.up = p.Uniform("uUp");
    u.zenith = p.Uniform("uZenith");
    u.horizon = p.Uniform("uHorizon");
    u.sunDir = p.Uniform("uSunDir");
    u.sun = p.Uniform("uSun");
    u.clouds = p.Uniform("uClouds");
    u.hills = p.Uniform("uHills");
    u.hillShape = p.Uniform("uHillShape");
  };
  skyUniforms(sky, skyU);
  skyUniforms(skyPlain, skyPlainU);
  upscaleScene = upscale.Uniform("uScene");
  glGenVertexArrays(1, &skyVao);
  return ok;
}

SceneRenderer::GpuMesh SceneRenderer::Upload(const MeshData& data) {
  GpuMesh m;
  if (data.indices.empty()) return m;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  m.count = static_cast<GLsizei>(data.indices.size());
  return m;
}

void SceneRenderer::Release(GpuMesh& m) {
  if (m.ibo) glDeleteBuffers(1, &m.ibo);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  m = GpuMesh();
}

const SceneRenderer::GpuMesh* SceneRenderer::Primitive(const std::string& name) {
  auto it = primitives.find(name);
  if (it != primitives.end()) return &it->second;
  if (unknownPrimitives.count(name)) return nullptr;
  MeshData data;
  if (!BuildPrimitive(name, data)) {
    Log::Error("renderer: MeshRenderer.primitive \"" + name +
               "\" is not one of box, cylinder, sphere, plane, quad; those objects are not drawn");
    unknownPrimitives.insert(name);
    return nullptr;
  }
  return &(primitives[name] = Upload(data));
}

const MeshData* SceneRenderer::PrimitiveData(const std::string& name) {
  auto it = primitiveData.find(name);
  if (it != primitiveData.end()) return &it->second;
  MeshData data;
  if (!BuildPrimitive(name, data)) return nullptr;
  return &(primitiveData[name] = std::move(data));
}

const SceneRenderer::ModelParts* SceneRenderer::ModelMesh(const Model& model) {
  auto it = models.find(&model);
  if (it != models.end()) return &it->second;
  ModelParts& parts = models[&model];
  SplitSeeThrough(model.mesh, parts.solidData, parts.glassData);
  parts.solid = Upload(parts.solidData);
  parts.glass = Upload(parts.glassData);
  return &parts;
}

void SceneRenderer::Release(PathMesh& m) {
  for (CellMesh& cell : m.cells) Release(cell.mesh);
  m.cells.clear();
}

const std::vector<SceneRenderer::CellMesh>& SceneRenderer::PathMeshFor(const void* owner, uint64_t signature,
                                                                       uint64_t frame,
                                                                       const std::function<void(MeshData&)>& build,
                                                                       float cellSize) {
  PathMesh& entry = pathMeshes[owner];
  if (entry.frame == 0 || entry.signature != signature) {
    Release(entry);
    MeshData data;
    build(data);
    for (const MeshCell& cell : SplitIntoCells(data, cellSize))
      entry.cells.push_back({Upload(cell.mesh), cell.centre, cell.radius});
    entry.signature = signature;
  }
  entry.frame = frame;
  return entry.cells;
}

void SceneRenderer::DrawMesh(const GpuMesh& mesh, const glm::mat4& model, const glm::vec4& color,
                             const glm::vec4& rim) {
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  if (rim != rimInUse) {
    glUniform4fv(litU.rim, 1, glm::value_ptr(rim));
    rimInUse = rim;
  }
  glUniformMatrix4fv(litU.model, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(litU.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4fv(litU.color, 1, glm::value_ptr(color));
  glBindVertexArray(mesh.vao);
  glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
  ++drawCalls;
  triangles += mesh.count / 3;
}

bool SceneRenderer::EnsureTarget(int width, int height) {
  if (targetFbo && targetWidth == width && targetHeight == height) return true;
  if (!targetFbo) {
    glGenFramebuffers(1, &targetFbo);
    glGenTextures(1, &targetColor);
    glGenRenderbuffers(1, &targetDepth);
  }
  glBindTexture(GL_TEXTURE_2D, targetColor);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  targetFilter = GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, targetDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targetColor, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  targetWidth = width;
  targetHeight = height;
  if (!ok) Log::Warning("renderer: no off-screen target; drawing at full resolution");
  return ok;
}

glm::ivec2 SceneRenderer::WorldSize(int width, int height, float renderScale, float worldScale) {
  const float scale = std::clamp(renderScale * worldScale, 0.25f, 1.0f);
  return {std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale))),
          std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)))};
}

void SceneRenderer::Draw(Engine& engine, int width, int height) {
  DrawScene(engine, width, height);
  Composite(engine, width, height);
}

void SceneRenderer::DrawScene(Engine& engine, int width, int height) {
  drawCalls = 0;
  triangles = 0;
  ++frameCount;
  batch.LimitNewPrograms(newProgramsPerFrame);
  sceneDrawn = false;
  // Baking the glyphs (and their halo) takes tens of milliseconds: a first frame
  // that is to be shown soon goes without text.
  if (!fontBaked && (newProgramsPerFrame < 0 || frameCount > 1)) {
    font.Build(fontToBake, 48.0f);
    fontToBake = {};
    fontBaked = true;
  }
  if (width <= 0 || height <= 0) return;
  // A UI-only renderer draws it all in Composite.
  if (layers == Layers::Ui) return;
  const glm::ivec2 size3 = layers == Layers::World
                               ? glm::ivec2(width, height)
                               : WorldSize(width, height, engine.quality.Current().renderScale, worldScale);
  sceneWidth = size3.x;
  sceneHeight = size3.y;
  // Without a camera there is no world to draw smaller and scale up: the clear
  // colour goes straight to the screen (and no program is compiled for it).
  const bool world = probe.flatWorld || Camera::Main() != nullptr;
  const bool offscreen =
      world && (sceneWidth != width || sceneHeight != height) && EnsureTarget(sceneWidth, sceneHeight);
  // At full size the 3D part is drawn on the screen itself, with the rest.
  if (!offscreen) return;
  DrawWorldInto(engine, targetFbo, sceneWidth, sceneHeight);
  // Sent to the renderer now: the software renderer's threads draw it while the
  // caller shows the frame before.
  glFlush();
  sceneDrawn = true;
}

void SceneRenderer::DrawWorldInto(Engine& engine, GLuint framebuffer, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  if (probe.flatWorld) {
    glClearColor(probe.worldColour.x, probe.worldColour.y, probe.worldColour.z, 1.0f);
  } else {
    glClearColor(0.1f, 0.11f, 0.13f, 1.0f);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!probe.flatWorld) DrawWorld(engine, width, height);
}

void SceneRenderer::Composite(Engine& engine, int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (layers == Layers::Ui) {
    // Over the world's surface: what the UI leaves clear shows the world.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawUi(engine, width, height);
    return;
  }
  if (!sceneDrawn) {
    DrawWorldInto(engine, 0, width, height);
  } else {
    const int w3 = sceneWidth, h3 = sceneHeight;
    // A textured triangle over the screen: on the software renderer it costs
    // less than a blit (no depth, no blending; the screen needs no clearing).
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(upscale.Id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targetColor);
    glUniform1i(upscaleScene, 0);
    // Stretched exactly twice each way, every pixel of the 3D part becomes a block
    // of 2 x 2: the nearest texel is that block, and costs the software renderer
    // a third less than filtering (the filter would only soften each edge by a
    // quarter of a pixel). Any other stretch is filtered.
    const GLint filter = width == 2 * w3 && height == 2 * h3 ? GL_NEAREST : GL_LINEAR;
    if (filter != targetFilter) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      targetFilter = filter;
    }
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++drawCalls;
  }
  sceneDrawn = false;
  glViewport(0, 0, width, height);
  if (layers == Layers::All) DrawUi(engine, width, height);

  // Meshes of paths that were not drawn this frame belong to objects that went
  // (unless the world was left out).
  if (probe.flatWorld) return;
  for (auto it = pathMeshes.begin(); it != pathMeshes.end();) {
    if (it->second.frame != frameCount) {
      Release(it->second);
      it = pathMeshes.erase(it);
    } else {
      ++it;
    }
  }
}

void SceneRenderer::DrawWorld(Engine& engine, int width, int height) {
  Camera* camera = Camera::Main();
  if (!camera) {
    scenery.Clear();
    sceneryGlass.Clear();
    return;
  }
  const glm::mat4 view = camera->ViewMatrix();
  const glm::mat4 proj = camera->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height));
  const glm::mat4 viewProj = proj * view;
  const glm::vec3 cameraPos = camera->Owner().Position();
  const glm::vec3 zenith = glm::clamp(glm::vec3(camera->clearColor), 0.0f, 1.0f);
  glm::vec3 horizon = glm::mix(zenith, glm::vec3(1.0f), 0.45f);

  // Light and fog.
  glm::vec3 lightDir = glm::normalize(glm::vec3(-0.35f, -0.8f, 0.5f));
  glm::vec3 lightColor(1.0f, 0.97f, 0.9f), ambient(0.38f, 0.4f, 0.45f);
  glm::vec2 fog(150.0f, 600.0f);
  glm::vec4 sunDisc(0.0f, 0.0f, 0.0f, 2.0f), clouds(0.0f), hills(0.0f);
  glm::vec3 hillShape(0.0f);
  DirectionalLight* sun = nullptr;
  for (DirectionalLight* l : Live(engine, &DrawRegistry::lights))
    if (l->Enabled()) {
      sun = l;
      break;
    }
  if (sun) {
    const glm::vec3 f = sun->Owner().Forward();
    if (glm::length(f) > 1e-4f) lightDir = glm::normalize(f);
    lightColor = sun->color * sun->intensity;
    ambient = sun->ambient;
    fog = {sun->fogStart, sun->fogEnd};
    if (sun->horizon.w > 0.0f) horizon = glm::clamp(glm::vec3(sun->horizon), 0.0f, 1.0f);
    if (sun->sunSize > 0.0f)
      sunDisc = glm::vec4(glm::clamp(sun->color, 0.0f, 1.0f), std::cos(glm::radians(std::min(sun->sunSize, 30.0f) * 0.5f)));
    clouds = glm::vec4(glm::vec3(sun->cloudColor), std::clamp(sun->clouds, 0.0f, 1.0f));
    if (sun->hillColor.w > 0.0f) hills = glm::vec4(glm::vec3(sun->hillColor), 1.0f);
    hillShape = {std::tan(glm::radians(std::clamp(sun->hillHeight, 0.0f, 45.0f))), sun->skyline ? 1.0f : 0.0f,
                 static_cast<float>(std::fmod(engine.time.gameTime * 0.004, 1000.0))};
  }
  fog.y = std::min(fog.y, camera->farClip);
  const QualityLevel& quality = engine.quality.Current();
  fog = FogAtLevel(quality, fog);
  if (!quality.skyDetail) {
    clouds.w = 0.0f;
    hills.w = 0.0f;
  }

  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);  // quads and planes are seen from both sides
  glUseProgram(lit.Id());
  glUniformMatrix4fv(litU.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(litU.lightDir, 1, glm::value_ptr(lightDir));
  glUniform3fv(litU.lightColor, 1, glm::value_ptr(lightColor));
  glUniform3fv(litU.ambient, 1, glm::value_ptr(ambient));
  glUniform3fv(litU.cameraPos, 1, glm::value_ptr(cameraPos));
  glUniform3fv(litU.fogColor, 1, glm::value_ptr(horizon));
  const glm::vec2 fogTerms = fog.y > fog.x ? glm::vec2(fog.x, 1.0f / (fog.y - fog.x)) : glm::vec2(0.0f);
  glUniform2fv(litU.fog, 1, glm::value_ptr(fogTerms));
  rimInUse = glm::vec4(0.0f);
  glUniform4fv(litU.rim, 1, glm::value_ptr(rimInUse));

  const glm::mat4 identity(1.0f);
  const Frustum frustum(viewProj);
  // Tracks and roads lie on the ground: a cell wholly past the fog's end has the
  // fogged ground's colour, so it is skipped with those out of view.
  float fogEnd = fog.y > fog.x ? fog.y : camera->farClip;
  if (quality.drawDistance > 0.0f) fogEnd = std::min(fogEnd, quality.drawDistance);
  auto drawCells = [&](const std::vector<CellMesh>& cells, float reach) {
    for (const CellMesh& cell : cells)
      if (frustum.Sees(cell.centre, cell.radius) && glm::length(cell.centre - cameraPos) - cell.radius < reach)
        DrawMesh(cell.mesh, identity, glm::vec4(1.0f));
  };
  const float detailEnd = quality.detailDistance > 0.0f ? std::min(fogEnd, quality.detailDistance) : fogEnd;
  for (TrackRenderer* track : Live(engine, &DrawRegistry::tracks)) {
    Path* path = track->Enabled() ? track->Owner().GetComponent<Path>() : nullptr;
    if (!path) continue;
    const SplineCurve& curve = path->Curve();
    const TrackStyle& style = track->Style();
    Signature s;
    AddCurve(s, curve);
    s.Add(glm::vec4(style.gauge, style.railWidth, style.railHeight, style.sleeperSpacing));
    s.Add(glm::vec4(style.sleeperLength, style.sleeperWidth, style.sleeperHeight, style.ballastWidth));
    s.Add(style.railColor);
    s.Add(style.sleeperColor);
    s.Add(style.ballastColor);
    drawCells(PathMeshFor(track, s.value, frameCount, [&](MeshData& d) { BuildTrackBed(curve, style, d); },
                          PathCellSize), fogEnd);
    // The sleepers, a mesh of their own (kept under the track's style, a part of the
    // component at an address of its own), drawn only near the camera.
    drawCells(PathMeshFor(&style, s.value, frameCount, [&](MeshData& d) { BuildSleepers(curve, style, d); },
                          PathCellSize), detailEnd);
    // What stands along the line reaches wider than the rails: a mesh of its own in
    // bigger cells.
    const LineSideStyle& side = track->SideStyle();
    if (side.poles.empty() && side.edge.empty()) continue;
    Signature ls;
    AddCurve(ls, curve);
    ls.Add(glm::vec4(side.poleSpacing, side.poleSide, side.edgeOffset, side.edgeHeight));
    ls.Add(side.poleColor);
    ls.Add(side.wireColor);
    ls.Add(side.edgeColor);
    ls.Add(side.edgeColorB);
    ls.Add(static_cast<float>(side.seed));
    for (const std::string* name : {&side.poles, &side.edge}) {
      for (char c : *name) ls.Add(static_cast<float>(c));
      ls.Add(-1.0f);
    }
    for (const glm::vec2& c : side.clear) ls.Add(glm::vec3(c, 0.0f));
    drawCells(PathMeshFor(&side, ls.value, frameCount, [&](MeshData& d) { BuildLineSide(curve, side, d); },
                          LineSideCellSize), fogEnd);
  }
  for (RoadRenderer* road : Live(engine, &DrawRegistry::roads)) {
    Path* path = road->Enabled() ? road->Owner().GetComponent<Path>() : nullptr;
    if (!path) continue;
    const SplineCurve& curve = path->Curve();
    Signature s;
    AddCurve(s, curve);
    s.Add(glm::vec4(road->width, road->lineWidth, road->lift, 0.0f));
    s.Add(glm::vec4(road->dash, road->edgeLine, road->crossAt, road->stopLine));
    s.Add(road->color);
    s.Add(road->lineColor);
    const RoadRenderer& r = *road;
    drawCells(PathMeshFor(road, s.value, frameCount, [&](MeshData& d) {
      BuildRoad(curve, r.width, r.color, r.lineWidth, r.lineColor, r.lift, d, r.Marks());
    }, PathCellSize), fogEnd);
  }

  struct Queued {
    const GpuMesh* mesh;
    glm::mat4 model;
    glm::vec4 color;
    float distance;
    glm::vec4 rim{0.0f};
  };
  const float pulseTime = static_cast<float>(std::fmod(engine.time.gameTime, 3600.0));
  std::vector<Queued> opaque, blended;
  for (MeshRenderer* mr : Live(engine, &DrawRegistry::meshes)) {
    if (!mr->Enabled()) continue;
    // A model comes in two parts: what is opaque, and what is see-through (its
    // soft shadow, say), blended after the sky; a primitive is one or the other.
    const ModelParts* parts = mr->model ? ModelMesh(*mr->model) : nullptr;
    const MeshData* solidData = parts ? &parts->solidData : PrimitiveData(mr->primitive);
    const GpuMesh* solid = parts ? &parts->solid : Primitive(mr->primitive);
    if (!solid || !solidData) continue;
    const glm::mat4 model = glm::scale(glm::translate(mr->Owner().WorldMatrix(), mr->offset), mr->size);
    const glm::vec3 scale(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                          glm::length(glm::vec3(model[2])));
    // Every primitive fits in the unit cube round its origin; a model carries its own sphere.
    const glm::vec3 centre = mr->model ? glm::vec3(model * glm::vec4(mr->model->centre, 1.0f)) : glm::vec3(model[3]);
    const float radius = mr->model ? mr->model->radius * std::max({scale.x, scale.y, scale.z}) : 0.5f * glm::length(scale);
    const bool faded = mr->color.w < 0.999f;
    // Shapes that stand still are drawn with their cell of scenery.
    // A glowing rim is the shape's own: it is never merged.
    const bool solidBatched = solid->count && !faded && !(mr->rim.w > 0.0f) &&
                              scenery.Offer(mr, *solidData, model, mr->color, centre);
    const bool glassBatched = parts && parts->glass.count && sceneryGlass.Offer(mr, parts->glassData, model, mr->color, centre);
    if (solidBatched && (glassBatched || !parts || !parts->glass.count)) continue;
    if (!frustum.Sees(centre, radius)) continue;
    const float distance = glm::length(centre - cameraPos);
    // Past the fog's end a shape is the horizon's colour, and past the draw distance it is not drawn.
    if (distance - radius > fogEnd) continue;
    glm::vec4 rim = mr->rim;
    if (rim.w > 0.0f && mr->pulse > 0.0f && std::isfinite(mr->pulse) && !engine.reduceMotion)
      rim.w *= 0.83f + 0.17f * std::sin(pulseTime * mr->pulse * 6.2831853f);
    if (solid->count && !solidBatched) (faded ? blended : opaque).push_back({solid, model, mr->color, distance, rim});
    if (parts && parts->glass.count && !glassBatched) blended.push_back({&parts->glass, model, mr->color, distance});
  }
  auto queueCells = [&](StaticBatch& batch, std::map<StaticBatch::CellKey, SceneryMesh>& gpuCells,
                        std::vector<Queued>& queue) {
    batch.EndFrame();
    for (const auto& [key, cell] : batch.Cells()) {
      SceneryMesh& gpu = gpuCells[key];
      if (gpu.version != cell.version) {
        Release(gpu.mesh);
        gpu.mesh = Upload(cell.mesh);
        gpu.version = cell.version;
      }
      gpu.frame = frameCount;
      if (!gpu.mesh.count || !frustum.Sees(cell.centre, cell.radius)) continue;
      const float distance = glm::length(cell.centre - cameraPos);
      if (distance - cell.radius > fogEnd) continue;
      queue.push_back({&gpu.mesh, identity, glm::vec4(1.0f), std::max(distance - cell.radius, 0.0f)});
    }
    for (auto it = gpuCells.begin(); it != gpuCells.end();) {
      if (it->second.frame != frameCount) {
        Release(it->second.mesh);
        it = gpuCells.erase(it);
      } else {
        ++it;
      }
    }
  };
  queueCells(scenery, sceneryMeshes, opaque);
  queueCells(sceneryGlass, sceneryGlassMeshes, blended);
  // Near to far, so that the software renderer's depth test skips the hidden
  // parts of what comes later (a level's ground, centred far off, comes last).
  std::sort(opaque.begin(), opaque.end(), [](const Queued& a, const Queued& b) { return a.distance < b.distance; });
  for (const Queued& o : opaque) DrawMesh(*o.mesh, o.model, o.color, o.rim);

  // The ground after what stands on it, its cells near to far.
  for (TerrainRenderer* terrain : Live(engine, &DrawRegistry::terrains)) {
    if (!terrain->Enabled()) continue;
    Path* track = terrain->track.Get();
    const TerrainStyle& style = terrain->Style();
    const glm::vec3 origin = terrain->Owner().Position();
    Signature s;
    s.Add(origin);
    s.Add(glm::vec4(style.size, style.cell, style.flatWidth));
    s.Add(glm::vec4(style.hillHeight, static_cast<float>(style.seed), static_cast<float>(style.style.size()),
                    static_cast<float>(style.style.empty() ? 0 : style.style[0])));
    s.Add(style.color);
    s.Add(style.patchA);
    s.Add(style.patchB);
    s.Add(style.patchC);
    if (track) AddCurve(s, track->Curve());
    for (const Ref<Path>& road : terrain->roads)
      if (Path* r = road.Get()) AddCurve(s, r->Curve());
    const std::vector<CellMesh>& cells = PathMeshFor(terrain, s.value, frameCount, [&](MeshData& d) {
      std::vector<glm::vec3> flat, roads;
      if (track) Sample(track->Curve(), 8.0f, flat);
      for (const Ref<Path>& road : terrain->roads)
        if (Path* r = road.Get()) Sample(r->Curve(), 8.0f, roads);
      BuildTerrain(style, origin, flat, roads, d);
    }, TerrainCellSize);
    std::vector<std::pair<float, const CellMesh*>> order;
    for (const CellMesh& cell : cells)
      if (frustum.Sees(cell.centre, cell.radius) && glm::length(cell.centre - cameraPos) - cell.radius < fogEnd)
        order.push_back({glm::length(cell.centre - cameraPos), &cell});
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, cell] : order) DrawMesh(cell->mesh, identity, glm::vec4(1.0f));
  }

  // Sky, behind everything drawn so far.
  glDepthMask(GL_FALSE);
  const bool detail = clouds.w > 0.0f || hills.w > 0.0f;
  const SkyUniforms& su = detail ? skyU : skyPlainU;
  glUseProgram(detail ? sky.Id() : skyPlain.Id());
  {
    // The view's axes in world space (rows of the view rotation), the sides scaled to the frustum at distance 1.
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    const glm::vec3 back(view[0][2], view[1][2], view[2][2]);
    const float tanY = 1.0f / proj[1][1], tanX = 1.0f / proj[0][0];
    glUniform3fv(su.forward, 1, glm::value_ptr(-back));
    glUniform3fv(su.right, 1, glm::value_ptr(right * tanX));
    glUniform3fv(su.up, 1, glm::value_ptr(up * tanY));
  }
  glUniform3fv(su.zenith, 1, glm::value_ptr(zenith));
  glUniform3fv(su.horizon, 1, glm::value_ptr(horizon));
  glUniform3fv(su.sunDir, 1, glm::value_ptr(-lightDir));
  glUniform4fv(su.sun, 1, glm::value_ptr(sunDisc));
  glUniform4fv(su.clouds, 1, glm::value_ptr(clouds));
  glUniform4fv(su.hills, 1, glm::value_ptr(hills));
  glUniform3fv(su.hillShape, 1, glm::value_ptr(hillShape));
  glBindVertexArray(skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls;
  glDepthMask(GL_TRUE);
  glUseProgram(lit.Id());

  if (!blended.empty()) {
    std::sort(blended.begin(), blended.end(), [](const Queued& a, const Queued& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Queued& b : blended) DrawMesh(*b.mesh, b.model, b.color, b.rim);
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);
  DrawEffects(engine, view, viewProj);
  glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::DrawEffects(Engine& engine, const glm::mat4& view, const glm::mat4& viewProj) {
  // Camera right and up in world space: the first two rows of the view rotation.
  const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
  const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
  batch.Begin(viewProj, font.Texture());
  const float fraction = std::clamp(engine.quality.Current().particleFraction, 0.0f, 1.0f);
  const glm::vec4 disc = font.DiscUv();
  const glm::vec3 cameraPos(glm::inverse(view)[3]);
  for (ParticleSystem* ps : Live(engine, &DrawRegistry::particles)) {
    if (!ps->Enabled()) continue;
    const float startHalf = std::max(ps->size, 0.0f) * 0.5f;
    const float endHalf = ps->endSize >= 0.0f ? ps->endSize * 0.5f : startHalf;
    const float life = ps->lifetime > 1e-4f ? ps->lifetime : 1.0f;
    const float stretch = std::isfinite(ps->stretch) ? std::max(ps->stretch, 0.0f) : 0.0f;
    const glm::mat4 space = ps->localSpace ? ps->Owner().WorldMatrix() : glm::mat4(1.0f);
    const std::vector<Particle>& particles = ps->Particles();
    for (size_t i = 0; i < particles.size(); ++i) {
      // Every particle whose share crosses a whole step is drawn: `fraction` of them, evenly spread.
      if (std::floor(static_cast<float>(i + 1) * fraction) == std::floor(static_cast<float>(i) * fraction)) continue;
      const Particle& p = particles[i];
      const float t = std::clamp(p.age / life, 0.0f, 1.0f);
      glm::vec4 c = glm::mix(ps->color, ps->endColor, t);
      if (ps->additive) c.w = -c.w;  // the shader adds it (see QuadBatch)
      const float half = startHalf + (endHalf - startHalf) * t;
      const glm::vec3 at = ps->localSpace ? glm::vec3(space * glm::vec4(p.position, 1.0f)) : p.position;
      if (stretch > 0.0f) {
        // A streak back along the motion, as wide as the particle, turned to face the camera.
        const glm::vec3 tail = at - glm::vec3(space * glm::vec4(p.velocity * stretch, 0.0f));
        const glm::vec3 along = at - tail;
        glm::vec3 side = glm::cross(along, cameraPos - at);
        const float sideLength = glm::length(side);
        if (!(sideLength > 1e-6f)) continue;
        side *= half / sideLength;
        batch.Quad(at + side + along * 0.1f, at - side + along * 0.1f, tail - side, tail + side, {disc.x, disc.y},
                   {disc.z, disc.w}, c);
        continue;
      }
      const glm::vec3 r = right * half, u = up * half;
      batch.Quad(at - r + u, at + r + u, at + r - u, at - r - u, {disc.x, disc.y}, {disc.z, disc.w}, c);
    }
  }
  if (font.HasGlyphs()) {
    for (TextMesh* label : Live(engine, &DrawRegistry::labels)) {
      if (!label->Enabled() || label->text.empty()) continue;
      const float lineHeight = font.Ascent() + font.Descent();
      const float s = label->size / lineHeight;  // world units per baked pixel
      float width = 0.0f;
      for (size_t at = 0; at < label->text.size();) width += font.Advance(NextCodepoint(label->text, at), s);
      const float startX = label->alignment == 0 ? 0.0f : label->alignment == 2 ? -width : -width * 0.5f;
      glm::vec2 pen(startX, -label->size * 0.5f + font.Ascent() * s);  // y down, centred on the object
      const glm::vec3 origin = label->Owner().Position();
      const glm::vec4 outline(glm::vec3(label->outline), label->outline.w * label->color.w);
      const bool halo = outline.w > 0.0f;
      for (size_t at = 0; at < label->text.size();) {
        GlyphQuad q;
        if (!font.Place(NextCodepoint(label->text, at), pen, s, q, halo)) continue;
        auto at3 = [&](float x, float y) { return origin + right * x - up * y; };
        if (halo)
          batch.OutlinedQuad(at3(q.min.x, q.min.y), at3(q.max.x, q.min.y), at3(q.max.x, q.max.y),
                             at3(q.min.x, q.max.y), q.uvMin, q.uvMax, label->color, outline);
        else
          batch.Quad(at3(q.min.x, q.min.y), at3(q.max.x, q.min.y), at3(q.max.x, q.max.y), at3(q.min.x, q.max.y),
                     q.uvMin, q.uvMax, label->color);
      }
    }
  }
  glDepthMask(GL_FALSE);  // the batch blends on its own
  drawCalls += batch.End();
  triangles += batch.Triangles();
  glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawText(const std::string& text, const glm::vec4& rect, const glm::vec4& clip, float pixelSize,
                             int alignment, glm::vec4 color, const glm::vec4& outline) {
  if (!font.HasGlyphs()) return;
  if (probe.hideTextFill) color.w = 0.0f;
  const bool halo = outline.w > 0.0f;
  if (!halo && !(color.w > 0.0f)) return;
  const float grow = Engine::HasCurrent() ? Engine::Current().textScale : 1.0f;
  const TextSetting set = SetTextGrown(text, rect, pixelSize, grow, alignment, font.Metrics());
  for (const TextLine& l : set.lines) {
    glm::vec2 pen(l.x, l.baseline);
    for (size_t at = 0; at < l.text.size();) {
      GlyphQuad q;
      if (!font.Place(NextCodepoint(l.text, at), pen, set.scale, q, halo)) continue;
      if (!ClipRect(q.min, q.max, q.uvMin, q.uvMax, clip)) continue;
      if (halo)
        batch.OutlinedQuad({q.min, 0}, {q.max.x, q.min.y, 0}, {q.max, 0}, {q.min.x, q.max.y, 0}, q.uvMin, q.uvMax,
                           color, outline);
      else
        batch.Quad({q.min, 0}, {q.max.x, q.min.y, 0}, {q.max, 0}, {q.min.x, q.max.y, 0}, q.uvMin, q.uvMax, color);
    }
  }
}

void SceneRenderer::DrawImage(const Image& image, const glm::vec4& r, const glm::vec4& clip, const glm::vec4& color) {
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  SpriteAtlas::Slot slot;
  // A sprite waiting for its program is not uploaded yet either (the first frame's work).
  if (image.sprite && !batch.Admits(QuadBatch::Kind::Image)) return;
  const bool textured = image.sprite && sprites.Find(*image.sprite, slot);
  if (textured) batch.SetImageTexture(slot.texture);
  const glm::vec2 origin(r.x, r.y), size(r.z, r.w);
  auto uvAt = [&](const glm::vec2& p) { return slot.uvMin + (p - origin) / size * (slot.uvMax - slot.uvMin); };
  const bool unclipped = clip == glm::vec4(0.0f) || (r.x >= clip.x && r.y >= clip.y && r.x + r.z <= clip.x + clip.z &&
                                                     r.y + r.w <= clip.y + clip.w);
  if (textured && slot.shape.Round() && image.fillMethod != 1 && unclipped) {
    // A round picture (a ring, a disc) as a polygon round its visible pixels: its
    // clear corners and hole cost nothing. The filter reaches a texel and a half
    // past the last visible one, a mipmap level's texel when drawn smaller.
    const float texelsPerPixel = std::max(static_cast<float>(image.sprite->width) / std::max(r.z, 1.0f),
                                          static_cast<float>(image.sprite->height) / std::max(r.w, 1.0f));
    const float level = texelsPerPixel > 1.0f ? std::min(std::ceil(std::log2(texelsPerPixel)), 3.0f) : 0.0f;
    const float reach = 1.5f * std::exp2(level) * 2.0f /
                        static_cast<float>(std::max(std::min(image.sprite->width, image.sprite->height), 1));
    band.clear();
    BuildSpriteBand(slot.shape, reach, r, image.fillMethod == 2 ? fill : 1.0f, band);
    for (size_t i = 0; i + 2 < band.size(); i += 3)
      batch.ImageTriangle({band[i], 0.0f}, {band[i + 1], 0.0f}, {band[i + 2], 0.0f}, uvAt(band[i]), uvAt(band[i + 1]),
                          uvAt(band[i + 2]), color);
    return;
  }
  if (image.fillMethod == 2 && fill < 1.0f) {
    // Radial: clockwise from the top, as a fan round the centre.
    const glm::vec2 c = origin + size * 0.5f;
    if (!textured) {
      const int steps = std::max(1, static_cast<int>(std::ceil(fill * 48.0f)));
      auto at = [&](float t) {
        const float a = t * 6.2831853f;
        return glm::vec3(c.x + std::sin(a) * r.z * 0.5f, c.y - std::cos(a) * r.w * 0.5f, 0.0f);
      };
      for (int i = 0; i < steps; ++i)
        batch.FlatTriangle({c, 0.0f}, at(fill * static_cast<float>(i) / static_cast<float>(steps)),
                           at(fill * static_cast<float>(i + 1) / static_cast<float>(steps)), color);
      return;
    }
    // A sprite keeps its whole picture: the fan's rim runs along the rectangle's
    // edge, broken at the corners so that each triangle's rim lies on one side.
    const glm::vec2 half = size * 0.5f;
    if (!(half.x > 0.0f) || !(half.y > 0.0f)) return;
    auto turnOf = [](glm::vec2 d) {
      const float t = std::atan2(d.x, -d.y) / 6.2831853f;
      return t < 0.0f ? t + 1.0f : t;
    };
    auto rim = [&](float t) {
      const float a = t * 6.2831853f;
      const glm::vec2 d(std::sin(a), -std::cos(a));
      const float sx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
      const float sy = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
      return c + d * std::min(sx, sy);
    };
    float breaks[6];
    int count = 0;
    breaks[count++] = 0.0f;
    for (const glm::vec2 corner : {glm::vec2(half.x, -half.y), half, glm::vec2(-half.x, half.y), -half})
      if (const float t = turnOf(corner); t < fill) breaks[count++] = t;
    breaks[count++] = fill;
    for (int i = 0; i + 1 < count; ++i) {
      if (!(breaks[i + 1] > breaks[i])) continue;
      const glm::vec2 p0 = rim(breaks[i]), p1 = rim(breaks[i + 1]);
      batch.ImageTriangle({c, 0.0f}, {p0, 0.0f}, {p1, 0.0f}, uvAt(c), uvAt(p0), uvAt(p1), color);
    }
    return;
  }
  glm::vec2 min = origin, max(r.x + r.z * (image.fillMethod == 1 ? fill : 1.0f), r.y + r.w);
  if (!textured) {
    glm::vec2 uv0(0.0f), uv1(0.0f);
    if (ClipRect(min, max, uv0, uv1, clip)) batch.FlatQuad({min, 0}, {max.x, min.y, 0}, {max, 0}, {min.x, max.y, 0}, color);
    return;
  }
  // A horizontal fill shows the left part of the picture, not a squeezed whole.
  glm::vec2 uv0 = slot.uvMin, uv1 = uvAt(max);
  if (ClipRect(min, max, uv0, uv1, clip))
    batch.ImageQuad({min, 0}, {max.x, min.y, 0}, {max, 0}, {min.x, max.y, 0}, uv0, uv1, color);
}

void SceneRenderer::DrawUi(Engine& engine, int width, int height) {
  UiSystem* ui = engine.Service<UiSystem>();
  if (!ui) return;
  // Set before gathering: a change of sprite page draws what came before it.
  glDisable(GL_DEPTH_TEST);
  batch.Begin(glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f),
              font.Texture());
  for (SceneObject* o : ui->DrawOrder(engine)) {
    RectTransform* rt = NearestRect(o);
    if (!rt) continue;
    const glm::vec4 r = rt->screenRect;
    const bool masking = probe.maskText || probe.maskRings;
    if (Image* image = o->GetComponent<Image>(); image && image->Enabled()) {
      glm::vec4 color = image->color;
      if (Button* button = o->GetComponent<Button>(); button && button->Enabled())
        color = Multiply(color, button->TintColor());
      const bool ring = image->fillMethod == 2;
      if (masking && color.w > 0.0f) color = glm::vec4(1.0f);
      // A clear image (a fader at rest) changes no pixel but costs a pass over
      // all it covers.
      const bool hidden = ring ? probe.hideRings || (masking && !probe.maskRings) : masking;
      if (color.w > 0.0f && !hidden) DrawImage(*image, r, rt->clipRect, color);
    }
    if (Text* text = o->GetComponent<Text>(); text && text->Enabled() && (!masking || probe.maskText)) {
      const bool white = probe.maskText && text->color.w > 0.0f;
      DrawText(text->text, r, rt->clipRect, text->PixelSize(*rt, width, height), text->alignment,
               white ? glm::vec4(1.0f) : text->color, white ? glm::vec4(0.0f) : text->outline);
    }
  }
  drawCalls += batch.End();
  triangles += batch.Triangles();
  glDisable(GL_BLEND);
}

}  // namespace ml
