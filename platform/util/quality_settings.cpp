// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/util/quality_settings.h"

#include <algorithm>

#include "platform/log/log.h"

namespace ml {

QualitySettings::QualitySettings() {
  levels = {
      // Each level costs less than the one above: fewer pixels (the 3D part is
      // drawn at renderScale and stretched; the UI stays sharp), particles,
      // objects in the distance and sky detail.
      {"Low", false, 0.5f, 0.35f, true, 380.0f, false, 140.0f, 1.5f, true},
      {"Medium", false, 0.7f, 0.7f, true, 650.0f, true, 220.0f},
      {"High", true, 1.0f, 1.0f, true, 0.0f, true, 0.0f},
  };
}

glm::vec2 FogAtLevel(const QualityLevel& level, glm::vec2 fog) {
  if (!level.fog) return glm::vec2(0.0f);
  // Start and end drawn in by the same factor: the same fog, nearer.
  if (level.fogAtDrawDistance && level.drawDistance > 0.0f && fog.y > level.drawDistance && fog.y > fog.x)
    fog *= level.drawDistance / fog.y;
  return fog;
}

void QualitySettings::SetLevel(int index) {
  if (index < 0 || index >= Count()) {
    Log::Warning("quality level " + std::to_string(index) + " is outside 0.." + std::to_string(Count() - 1) +
                 "; using the nearest level");
    index = std::clamp(index, 0, Count() - 1);
  }
  level = index;
}

}  // namespace ml
