// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/component.h"
#include "platform/object/object.h"
#include "platform/render/mesh_data.h"

namespace ml {

template <class T>
class TypeBuilder;
class Path;

// How a level's ground looks (see BuildTerrain).
struct TerrainStyle {
  glm::vec2 size{1000.0f, 1000.0f};  // world units in x and z, centred on the object
  float cell = 24.0f;                // grid spacing; raised to keep the grid within about 20 000 cells
  std::string style = "fields";      // "fields", "paving", "snow", "ripples" or "gravel"
  glm::vec4 color{0.44f, 0.65f, 0.29f, 1.0f};  // the ground beside the line (verges)
  glm::vec4 patchA{0.5f, 0.7f, 0.33f, 1.0f};
  glm::vec4 patchB{0.37f, 0.58f, 0.25f, 1.0f};
  glm::vec4 patchC{0.55f, 0.5f, 0.3f, 1.0f};
  float flatWidth = 150.0f;  // kept flat this far from the track (roads: a tenth of it)
  float hillHeight = 0.0f;   // the tallest hills, reached 200 units beyond the flat belt
  int seed = 1;
};

// A grid of flat-coloured cells at `origin` (x, z; y is 0 at the flat belt),
// coloured in patches after the style and lifted into hills away from the lines
// through `flatPoints` (the track, sampled) and `roadPoints` (the roads).
// Pure data, so the ground is built and checked headless.
void BuildTerrain(const TerrainStyle& style, const glm::vec3& origin, const std::vector<glm::vec3>& flatPoints,
                  const std::vector<glm::vec3>& roadPoints, MeshData& out);

// Draws a level's ground (TerrainStyle) round its object, flat along `track`
// and the `roads` (Paths). Built once, rebuilt when the look or the paths change.
class TerrainRenderer : public Component, public TerrainStyle {
 public:
  Ref<Path> track;
  std::vector<Ref<Path>> roads;
  const TerrainStyle& Style() const { return *this; }
  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<TerrainRenderer>& b);
};

}  // namespace ml
