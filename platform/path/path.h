// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/component.h"
#include "platform/path/spline_curve.h"

namespace ml {

template <class T>
class TypeBuilder;

// A smooth path through ordered control points (in the object's local space, or
// the object's children's positions when `points` is empty), registered in the
// path registry under its object's name while the component exists.
class Path : public Component {
 public:
  std::vector<glm::vec3> points;
  bool closed = false;

  // The curve in world space (built on first use, rebuilt when the object moved).
  const SplineCurve& Curve();
  float Length() { return Curve().Length(); }

  void OnCreate() override;
  void OnDestroy() override;
  static void Reflect(TypeBuilder<Path>& b);

 private:
  SplineCurve curve;
  bool built = false;
  glm::mat4 builtFrom{0.0f};
};

// Paths by their object's name.
class PathRegistry {
 public:
  static Path* Find(const std::string& name);
  static void Add(Path& path);
  static void Remove(Path& path);
};

enum class LoopMode { None = 0, Loop = 1, PingPong = 2 };

// Moves its object along a path at `speed` units per second of game time. It is a
// tween: pausing every tween halts it.
class PathFollower : public Component {
 public:
  float speed = 10.0f;         // configured speed, also the speed used when a path is assigned
  int loopMode = 0;            // LoopMode
  bool orientToPath = true;
  float heightOffset = 0.0f;   // along world up
  std::string startPath;       // a path name assigned at creation, when set

  // Stops the current movement and starts on `path` from its start at `speed`.
  void SetPath(Path* path);
  // Looks the path up by name; logs and does nothing when there is none.
  bool SetPathByName(const std::string& name);
  // Keeps going from where it is at the new speed; 0 holds still.
  void ChangeSpeed(float newSpeed);
  float Speed() const { return currentSpeed; }
  // Passes so far: 0 at the start, 1 at the end of one pass, loops counted.
  float ElapsedFraction() const;
  float Distance() const { return distance; }
  Path* CurrentPath() const;
  bool Moving() const;

  // Called by the path service each frame.
  void Advance(float deltaSeconds);
  void OnCreate() override;
  static void Reflect(TypeBuilder<PathFollower>& b);

 private:
  void Place();
  Ref<Path> path;
  float currentSpeed = 0.0f;
  float distance = 0.0f;     // along the path in the current pass
  float travelled = 0.0f;    // total, for the elapsed fraction
  int direction = 1;
  bool finished = false;
};

}  // namespace ml
