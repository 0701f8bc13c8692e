// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/object/behaviour.h"
#include "platform/object/engine.h"
#include "platform/object/slot_list.h"
#include "platform/object/object.h"

namespace ml {

template <class T>
class TypeBuilder;

// A viewpoint for the renderer: it looks along its object's forward axis (+z),
// with +x to the right of the picture and +y up. Among the active, enabled
// cameras the one with the highest `depth` draws the frame (the first in the
// scene on a tie), so switching a higher camera on takes the view over.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  // Horizontal degrees kept at the least on a tall picture (0: none), by opening the
  // vertical angle (up to 150 degrees): a phone held upright still sees to the sides.
  float minHorizontalFieldOfView = 0.0f;
  float nearClip = 0.3f;      // world units
  float farClip = 1000.0f;
  glm::vec4 clearColor{0.45f, 0.65f, 0.85f, 1.0f};  // the sky behind everything
  int depth = 0;

  // World to view space (OpenGL convention: the camera looks down -z in view space).
  glm::mat4 ViewMatrix() const;
  // View to clip space for a picture `aspect` = width / height; bad values fall
  // back to usable ones (aspect 1, near 0.01, far beyond near).
  glm::mat4 ProjectionMatrix(float aspect) const;

  // The camera that draws the frame, or null when none is active. Chosen from the
  // camera list (the engine's CameraList), not from every object.
  static Camera* Main();
  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<Camera>& b);

  int32_t listSlot = -1;  // place on the camera list, kept by the list
};

// The live cameras (enabled, on active objects), in the order they came alive.
class CameraList : public EngineService {
 public:
  SlotList<Camera, &Camera::listSlot> cameras;
  void SceneUnloaded(Engine&) override { cameras.Squeeze(true); }
};

// Keeps its object behind a target and above it, looking at it: `distance` (plus
// `distanceOffset`) world units behind the target along the target's heading (its
// forward axis flattened onto the ground), and `height` (plus `heightOffset`)
// units above the target's position. It looks at the point `lookAhead` units
// ahead of the target along that heading, `lookHeight` above it (0 and 0: at the
// target). The heading and the height follow the target with exponential damping
// (per second of game time; 0 follows rigidly), so the camera swings smoothly
// round curves and stands still at time scale 0. It is placed at once the first
// time it has a target. `Shake` jolts it for a moment, fading out.
//
// Hook: OnLateFrame, after every mover of the frame. Without a target it finds
// the first active object tagged `targetTag` (when set); with neither it is inert.
class FollowCamera : public Behaviour {
 public:
  Ref<SceneObject> target;
  std::string targetTag;
  float distance = 10.0f;
  float height = 5.0f;
  float heightDamping = 2.0f;
  float rotationDamping = 3.0f;
  float distanceOffset = 0.0f;
  float heightOffset = 0.0f;
  float lookAhead = 0.0f;
  float lookHeight = 0.0f;
  bool alongPath = false;
  float shakeAmplitude = 0.6f;  // world units at the start of a shake

  void SetDistance(float value) { distance = value; }
  void SetHeight(float value) { height = value; }
  // Shakes the camera for `seconds` of game time, strongest at first.
  void Shake(float seconds);
  // The point the camera looks at (after OnLateFrame), without the shake.
  glm::vec3 AimPoint() const { return aim; }
  // Places the camera at its resting point behind the target now, skipping the damping.
  void Snap();
  // Eases to a wider framing at the height's damping: the aim `units` above its usual
  // point, the camera `units` further back (0 undoes either). The finish looks up at
  // its fireworks this way with the train still in view.
  void RaiseAim(float units);
  void PullBack(float units);

  void OnLateFrame() override;
  static void Reflect(TypeBuilder<FollowCamera>& b);

 private:
  SceneObject* Target();
  void Place(SceneObject& t);
  glm::vec3 AheadOnPath(SceneObject& t) const;
  bool placed = false;
  float yaw = 0.0f;  // degrees, the damped heading
  float currentHeight = 0.0f;
  float shakeLeft = 0.0f, shakeLength = 0.0f, shakeClock = 0.0f;
  glm::vec3 aim{0.0f};
  float raiseWanted = 0.0f, raise = 0.0f;
  float pullWanted = 0.0f, pull = 0.0f;
};

// A camera rig that orbits a target for free looking: it sits `distance` units
// from a pivot `pivotHeight` above the target, at `yaw` round the world up axis
// and `pitch` above the horizon, and looks at the pivot. The virtual axes named
// by `yawAxis` and `pitchAxis` (when set) turn it at `turnSpeed` degrees per
// second; `autoTurnSpeed` keeps it turning on its own. Scenes find it by type and
// switch its object on and off; its camera (on the same object, with a higher
// depth than the gameplay camera) then takes the view over.
//
// Hook: OnLateFrame, on game time. Without a target it stays where it was placed.
class FreeLookCameraRig : public Behaviour {
 public:
  Ref<SceneObject> target;
  float distance = 8.0f;
  float pivotHeight = 1.5f;
  float yaw = 0.0f;     // degrees; 0 looks along world +z
  float pitch = 15.0f;  // degrees above the horizon
  float minPitch = -20.0f;
  float maxPitch = 70.0f;
  float turnSpeed = 120.0f;  // degrees per second at full axis
  float autoTurnSpeed = 0.0f;
  std::string yawAxis;
  std::string pitchAxis;

  void OnLateFrame() override;
  static void Reflect(TypeBuilder<FreeLookCameraRig>& b);
};

}  // namespace ml
