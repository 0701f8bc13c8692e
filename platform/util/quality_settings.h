// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace ml {

// One quality level: what the renderer reads when it draws.
struct QualityLevel {
  std::string name;
  bool shadows = false;
  float renderScale = 1.0f;
  float particleFraction = 1.0f;  // share of each effect's particles drawn
  bool fog = true;
  // Nothing farther than this is drawn (0: up to the fog's end or the far clip),
  // so a level without fog still stops somewhere.
  float drawDistance = 0.0f;
  bool skyDetail = true;  // clouds and the far ridge
  // Small detail along the track (its sleepers) is drawn only this near (0: as far
  // as the rest); farther off it is under a pixel, yet most of the triangles.
  float detailDistance = 0.0f;
  // The most screen pixels a CSS pixel gets in the browser at this level (0: the
  // page's own cap): the UI's pixels cost a software renderer as much as the world's.
  float maxPixelRatio = 0.0f;
  // The fog thickens to end at drawDistance where it would end farther: nothing
  // appears out of thin air at the draw distance.
  bool fogAtDrawDistance = false;
};

// The fog a level draws, from a scene's `fog` (start, end in world units): none
// (zero) where the level has fog off, and drawn in to end at the draw distance
// where the level asks for it.
glm::vec2 FogAtLevel(const QualityLevel& level, glm::vec2 fog);

// The quality table (Low, Medium, High) and the level in use.
class QualitySettings {
 public:
  QualitySettings();
  int Level() const { return level; }
  int Count() const { return static_cast<int>(levels.size()); }
  const QualityLevel& Current() const { return levels[level]; }
  const std::vector<QualityLevel>& Levels() const { return levels; }
  // An index outside the table is logged and clamped into it.
  void SetLevel(int index);

 private:
  std::vector<QualityLevel> levels;
  // Medium until a quality button is tapped: on a phone's software-rendered
  // browser or a slow GPU it keeps the frame rate far nearer 60 than High.
  int level = 1;
};

}  // namespace ml
