// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <glm/glm.hpp>

namespace ml {

// The six planes of a camera's view volume, taken from its view-projection
// matrix, to skip what cannot be seen before it costs the GPU anything (on a
// software renderer every triangle sent costs, seen or not).
class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProj);
  // False only when the sphere lies wholly outside one of the planes (near and
  // far included); a sphere that may show is kept.
  bool Sees(const glm::vec3& centre, float radius) const;

 private:
  glm::vec4 planes[6];
};

}  // namespace ml
