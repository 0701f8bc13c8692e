// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>

#include "platform/object/component.h"

namespace ml {

template <class T>
class TypeBuilder;
class PathFollower;

// A car that runs `gap` units behind its leader on the leader's path (a train's
// carriages), turned along the path, so it follows the curve instead of the
// leader's heading. Placed by the path service after every follower has moved;
// before the leader has a path it stays where its transform puts it.
class PathTrailer : public Component {
 public:
  Ref<PathFollower> leader;
  float gap = 10.0f;           // path units behind the leader
  float heightOffset = 0.0f;   // along world up

  // Places the object from the leader's distance along its path (`pass` numbers the
  // path service's passes; 0 looks at the path in full).
  void Follow(uint64_t pass = 0);
  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<PathTrailer>& b);

 private:
  uint32_t cursor = 0;  // the placement table's piece of the last placing
};

}  // namespace ml
