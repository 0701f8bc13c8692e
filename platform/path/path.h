// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/component.h"
#include "platform/object/scene_object.h"
#include "platform/path/placement_table.h"
#include "platform/path/spline_curve.h"

namespace ml {

template <class T>
class TypeBuilder;
class DataValue;
class LoadContext;

// A smooth path through ordered control points, measured by arc length. The points
// are in the object's local space; when `points` is empty the positions of the
// object's children, in order, are the control points. The path is registered in the
// path registry under its object's name from its creation (its object's first
// activation) until it is destroyed. With no points and no children it is a single
// point at the object (length 0).
class Path : public Component {
 public:
  std::vector<glm::vec3> points;
  bool closed = false;

  // The curve in world space; rebuilt when the object, its parents or its point
  // children have moved since the last call, or `points` or `closed` changed. When
  // none did, a call compares stamps and the local points only.
  const SplineCurve& Curve();
  // The same within one pass of the path service: looked at once a pass, by the first
  // follower on the path (a change of the path during the pass shows from the next one).
  const SplineCurve& CurveForPass(uint64_t pass);
  // The followers' placement table of Curve() (or of CurveForPass), made the first
  // time it is asked for after the curve changed.
  const PlacementTable& Table();
  const PlacementTable& TableForPass(uint64_t pass) {
    if (pass != 0 && pass == checkedPass && tableBuilt) return table;
    return RefreshTable(pass);
  }
  // World units.
  float Length() { return Curve().Length(); }

  void OnCreate() override;
  void OnDestroy() override;
  static void Reflect(TypeBuilder<Path>& b);

 private:
  std::vector<glm::vec3> WorldControlPoints() const;
  const PlacementTable& RefreshTable(uint64_t pass);

  SplineCurve curve;
  PlacementTable table;
  bool built = false;
  bool tableBuilt = false;  // `table` is made from `curve` as it is
  bool builtClosed = false;
  std::vector<glm::vec3> builtFrom;    // the world control points `curve` was made from
  std::vector<glm::vec3> builtPoints;  // `points` when `curve` was last checked
  uint64_t builtStamp = 0;             // PoseStamp() then
  uint64_t checkedPass = 0;
  uint64_t PoseStamp() const;
};

// Paths by their object's name. Where several paths share a name, the one registered
// last among those active in the hierarchy wins, else the one registered last.
class PathRegistry {
 public:
  // Null when no live path has that name.
  static Path* Find(const std::string& name);
  static void Add(Path& path);
  static void Remove(Path& path);
};

// Puts `object` at `distance` along `table`'s curve, lifted by `heightOffset` along
// world up, and when `orient` turns its +z along the curve (back along it when
// `backwards`). `cursor` is the caller's place in the table from the last call.
void PlaceOnTable(SceneObject& object, const PlacementTable& table, float distance, uint32_t& cursor,
                  float heightOffset, bool backwards, bool orient);

// Scene data gives a loop mode as "none", "loop" or "pingPong" (or 0, 1, 2).

enum class LoopMode { None = 0, Loop = 1, PingPong = 2 };
bool LoadValue(const DataValue& v, LoopMode& out, LoadContext& ctx);
std::string SaveValue(LoopMode v);

class PathSystem;

// Moves its object along a path at a speed in world units per second of game time,
// placing it at the path point (raised by `heightOffset` along world up) and, with
// `orientToPath`, turning its +z to the direction of travel. Its movement is a tween:
// TweenEngine::PauseAll halts it, ResumeAll lets it go on. Only an active and enabled
// follower moves (the path service steps it in the Advance phase); deactivating it
// keeps its place on the path for when it is activated again.
//
// Loop modes, at the end of a pass: None stops there (elapsed fraction 1); Loop starts
// again from the path's start (1.x, 2.x, ...); PingPong turns back (each way is a pass).
class PathFollower : public Component {
 public:
  // Paths shorter than this count as a single point: there is nowhere to move.
  static constexpr float MinLength = 1e-4f;

  // What a frame reads and writes of a follower. While the follower is on the path
  // service's list this lives there, packed with the others the service walks in order
  // (thousands a frame); otherwise in the follower. Everything else of the follower
  // is read only at the ends of a pass, on a new path, or while tweens are paused.
  struct Motion {
    float distance = 0.0f;  // along the path, in the current pass
    float speed = 0.0f;     // the running speed
    uint32_t cursor = 0;    // the placement table's piece of the last placing
    float heightOffset = 0.0f;
    Ref<Path> path;
    SceneObject* object = nullptr;  // the owner, while listed
    uint64_t placeStamp = 0;        // SceneObject::HierarchyStamp when unwatchedRoot was read
    int8_t direction = 1;           // -1 on the way back of a ping-pong
    bool finished = false;          // at the end of a one-way pass
    bool pendingStartPath = false;
    bool orientToPath = true;
    bool unwatchedRoot = false;  // the owner's, as of placeStamp
    bool empty = false;          // a place on the service's list that its follower left
  };

  float speed = 10.0f;  // configured speed: the speed a newly assigned path starts at
  LoopMode loopMode = LoopMode::None;
  std::string startPath;  // a path name assigned at creation, when set

  // Turns its +z along the path (true by default); read each placing.
  bool OrientToPath() const { return Now().orientToPath; }
  void SetOrientToPath(bool value) { Now().orientToPath = value; }
  // Along world up, added to the path point at each placing.
  float HeightOffset() const { return Now().heightOffset; }
  void SetHeightOffset(float value) { Now().heightOffset = value; }

  // Stops the current movement and starts on `path` from its start at `speed`, placing
  // the object there at once. Null leaves the follower without a path, where it is.
  void SetPath(Path* path);
  // Looks the path up by name and assigns it; when there is none, logs and keeps the
  // current path and place.
  bool SetPathByName(const std::string& name);
  // Goes on from where it is at `newSpeed` (units per second); 0 holds it still,
  // below 0 counts as 0. The configured `speed` is not changed.
  void ChangeSpeed(float newSpeed);
  // The running speed (the configured one until ChangeSpeed).
  float Speed() const { return hasRunningSpeed ? Now().speed : speed; }
  // Passes so far: 0 at the start, 1 at the end of one pass, loops and turns counted;
  // 0 without a path or on a path of length 0.
  float ElapsedFraction() const;
  // Along the path from its start, in world units.
  float Distance() const { return Now().distance; }
  Path* CurrentPath() const { return Now().path.Get(); }
  // True when the next frame would move it: a path, speed above 0, not stopped at the
  // end of a one-way pass, not halted by a pause of every tween.
  bool Moving() const;
  // The tween engine's number for the current movement (0 without a tween engine).
  uint64_t TweenSequence() const { return tweenSequence; }

  // Called by the path service: a `startPath` that was not registered yet at creation
  // is looked up once more (and logged when still missing).
  void ResolvePendingStartPath();
  // Called by the path service for a step that meets an end of the path (or finds the
  // path shorter than its place): `remaining` units to go at this frame's speed.
  void AdvanceFar(const PlacementTable& table, float remaining);
  // Puts the owner where `motion` says on `table`.
  static void Place(Motion& motion, SceneObject& owner, const PlacementTable& table) {
    if (motion.placeStamp != SceneObject::HierarchyStamp()) {
      motion.placeStamp = SceneObject::HierarchyStamp();
      motion.unwatchedRoot = owner.UnwatchedRoot();
    }
    if (motion.unwatchedRoot && motion.orientToPath) {
      // Worked out whole, then stored once: the transform is not read back.
      glm::vec3 point;
      glm::quat turn;
      table.At(motion.distance, motion.cursor, point, turn);
      point.y += motion.heightOffset;
      Transform& pose = owner.UnwatchedRootPoseToWrite();
      pose.position = point;
      pose.rotation = motion.direction < 0 ? TurnedBack(turn) : turn;
      return;
    }
    PlaceOnTable(owner, table, motion.distance, motion.cursor, motion.heightOffset, motion.direction < 0,
                 motion.orientToPath);
  }

  ~PathFollower() override;
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<PathFollower>& b);

 private:
  friend class PathSystem;
  Motion& Now() { return listedBy ? ListedMotion() : own; }
  const Motion& Now() const { return listedBy ? ListedMotion() : own; }
  Motion& ListedMotion() const;
  void SetPathByNameFromData(const std::string& name) { SetPathByName(name); }

  Motion own;
  PathSystem* listedBy = nullptr;  // the service whose list holds it (and its Motion)
  int32_t registrySlot = -1;       // its place there
  int passes = 0;                  // passes completed
  uint64_t tweenSequence = 0;
  bool hasRunningSpeed = false;  // set by SetPath and ChangeSpeed
};

}  // namespace ml
