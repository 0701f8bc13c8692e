// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/render/mesh_data.h"
#include "platform/scene/asset_store.h"

namespace ml {

// A shape built from a ".model.json" recipe (see model_recipe.h) as it loads: one
// mesh with its colours in the vertices, so a whole engine or house is one draw.
// `centre` and `radius` give the sphere that holds every vertex.
class Model : public Asset {
 public:
  MeshData mesh;
  glm::vec3 centre{0.0f};
  float radius = 0.0f;
};

}  // namespace ml
