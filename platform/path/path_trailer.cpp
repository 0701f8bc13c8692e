// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/path/path_trailer.h"

#include <algorithm>

#include "platform/object/engine.h"
#include "platform/path/path.h"
#include "platform/path/path_system.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void PathTrailer::Follow(uint64_t pass) {
  PathFollower* lead = leader.Get();
  Path* path = lead ? lead->CurrentPath() : nullptr;
  if (!path) return;
  // Behind the leader, but never before the path's start: at the start the cars
  // bunch up rather than leave the track.
  PlaceOnTable(Owner(), path->TableForPass(pass), std::max(0.0f, lead->Distance() - gap), cursor, heightOffset,
               false, true);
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
