// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/path/path_trailer.h"

#include <algorithm>
#include <cmath>

#include "platform/object/engine.h"
#include "platform/path/path.h"
#include "platform/path/path_system.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void PathTrailer::Follow() {
  PathFollower* lead = leader.Get();
  Path* path = lead ? lead->CurrentPath() : nullptr;
  if (!path) return;
  const SplineCurve& curve = path->Curve();
  // Behind the leader, but never before the path's start: at the start the cars
  // bunch up rather than leave the track.
  const float d = std::max(0.0f, lead->Distance() - gap);
  SceneObject& o = Owner();
  o.SetPosition(curve.PointAtDistance(d) + glm::vec3(0.0f, heightOffset, 0.0f));
  const glm::vec3 forward = curve.TangentAtDistance(d);
  if (glm::dot(forward, forward) < 1e-12f) return;
  glm::vec3 up(0.0f, 1.0f, 0.0f);
  if (std::abs(glm::dot(glm::normalize(forward), up)) > 0.9999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
  o.SetRotation(glm::quatLookAtLH(glm::normalize(forward), up));
}

void PathTrailer::OnActivate() {
  if (auto* paths = Engine::Current().Service<PathSystem>()) paths->AddTrailer(*this);
}

void PathTrailer::OnDeactivate() {
  if (auto* paths = Engine::Current().Service<PathSystem>()) paths->RemoveTrailer(*this);
}

void PathTrailer::Reflect(TypeBuilder<PathTrailer>& b) {
  b.Field("leader", &PathTrailer::leader).Field("gap", &PathTrailer::gap).Field("heightOffset", &PathTrailer::heightOffset);
}

}  // namespace ml
