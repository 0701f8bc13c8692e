// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/camera/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/object/engine.h"
#include "platform/path/path.h"
#include "platform/reflect/type_builder.h"

namespace ml {

namespace {

// 1 - e^(-rate dt): the share of the remaining gap closed this frame, the same
// over a second whatever the frame rate. A rate of 0 or less closes it at once.
float DampShare(float rate, float dt) {
  // Written as a negated test so that NaN also closes the gap at once. For a rate of 3 and a frame
  // of 1/60 s the share below is 1 - e^-0.05, about 0.049.
  if (!(rate > 0.0f) || !std::isfinite(rate)) return 1.0f;
  return 1.0f - std::exp(-rate * dt);
}

// The heading of `forward` round world up, in degrees (0 = +z, 90 = +x).
bool Heading(const glm::vec3& forward, float& degrees) {
  // A direction within 0.0001 of vertical has no usable heading. `degrees` is then left as it was,
  // so callers can preset a fallback in it.
  if (forward.x * forward.x + forward.z * forward.z < 1e-8f) return false;
  degrees = glm::degrees(std::atan2(forward.x, forward.z));
  return true;
}

glm::vec3 FlatDirection(float degrees) {
  const float r = glm::radians(degrees);
  return {std::sin(r), 0.0f, std::cos(r)};
}

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

// ---- Camera -------------------------------------------------------------------

glm::mat4 Camera::ViewMatrix() const {
  const SceneObject& o = Owner();
  // The view is the inverse of the camera's placement: move the world by minus the position, then
  // turn it back. The conjugate is the inverse only for a unit quaternion.
  const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(o.Rotation()));
  const glm::mat4 toCamera = rotation * glm::translate(glm::mat4(1.0f), -o.Position());
  // Our forward is +z; the view space of the projection looks down -z.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * toCamera;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  const float a = std::isfinite(aspect) && aspect > 0.0f ? aspect : 1.0f;
  float fov = std::clamp(Finite(fieldOfView, 60.0f), 1.0f, 179.0f);
  // On a tall picture the vertical angle opens up until the horizontal one is met.
  const float minWide = std::clamp(Finite(minHorizontalFieldOfView, 0.0f), 0.0f, 170.0f);
  if (minWide > 0.0f) {
    // Solves tan(wide / 2) = aspect * tan(tall / 2) for the vertical angle. A minimum of 60
    // degrees at aspect 0.5 gives 2 * atan(0.577 / 0.5), about 98 degrees, which replaces a field
    // of view of 60.
    const float needed = glm::degrees(2.0f * std::atan(std::tan(glm::radians(minWide) * 0.5f) / a));
    // The cap of 150 holds only with a horizontal minimum set; a field of view of 160 is then cut
    // to 150 too.
    fov = std::clamp(std::max(fov, needed), 1.0f, 150.0f);
  }
  // The projection needs 0 < near < far: it divides by far - near, and a near plane at 0 would
  // leave no usable depth. A far plane that is not beyond the near one is put 1000 units behind
  // it.
  const float n = std::isfinite(nearClip) && nearClip > 0.0f ? nearClip : 0.01f;
  const float f = std::isfinite(farClip) && farClip > n ? farClip : n + 1000.0f;
  return glm::perspectiveRH_NO(glm::radians(fov), a, n, f);
}

Camera* Camera::Main() {
  if (!Engine::HasCurrent()) return nullptr;
  Engine& engine = Engine::Current();
  CameraList* list = engine.Service<CameraList>();
  // Without the list service the scene is searched on every call. The strict comparison keeps the
  // first camera found when depths are equal.
  if (!list) {
    Camera* best = nullptr;
    for (Camera* c : engine.FindComponents<Camera>())
      if (c->Enabled() && (!best || c->depth > best->depth)) best = c;
    return best;
  }
  // The highest depth; on a tie the first in the scene, as a walk over the objects finds it.
  const auto before = [](const Camera* a, const Camera* b) {
    // Cameras on different objects compare by scene order, two on the same object by their place
    // among its components.
    if (&a->Owner() != &b->Owner()) return a->Owner().SceneOrder() < b->Owner().SceneOrder();
    for (const auto& c : a->Owner().Components()) {
      if (c.get() == a) return true;
      if (c.get() == b) return false;
    }
    return false;
  };
  Camera* best = nullptr;
  list->cameras.Squeeze();
  for (const Ref<Camera>& r : list->cameras.Entries()) {
    Camera* c = r.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    if (!best || c->depth > best->depth || (c->depth == best->depth && before(c, best))) best = c;
  }
  return best;
}

// Main looks only at the listed cameras when the service exists, so activation and deactivation
// must keep the list in step.
void Camera::OnActivate() {
  if (Engine::HasCurrent())
    if (CameraList* list = Engine::Current().Service<CameraList>()) list->cameras.Add(*this);
}

void Camera::OnDeactivate() {
  if (Engine::HasCurrent())
    if (CameraList* list = Engine::Current().Service<CameraList>()) list->cameras.Remove(*this);
}

void Camera::Reflect(TypeBuilder<Camera>& b) {
  b.Field("fieldOfView", &Camera::fieldOfView)
      .Field("minHorizontalFieldOfView", &Camera::minHorizontalFieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("clearColor", &Camera::clearColor)
      .Field("depth", &Camera::depth);
}

// ---- FollowCamera ---------------------------------------------------------------

SceneObject* FollowCamera::Target() {
  // A live reference wins over the tag. Otherwise the tag is searched on each call until an object
  // is found, which is then kept in `target`. Clearing `placed` makes the next late frame jump to
  // the new target instead of gliding across the scene.
  if (SceneObject* t = target.Get()) return t;
  if (targetTag.empty()) return nullptr;
  SceneObject* found = Engine::Current().FindByTag(targetTag);
  target = found;
  placed = false;
  return found;
}

void FollowCamera::Snap() {
  if (SceneObject* t = Target()) {
    float heading = 0.0f;
    // The target's own heading must be set first, because AheadOnPath aims along `yaw` when there
    // is no path to follow. On a path the next line overrides it with the direction to the point
    // ahead; with no look-ahead that point is the target itself, and this heading stands.
    if (Heading(t->Forward(), heading)) yaw = heading;
    if (Heading(AheadOnPath(*t) - t->Position(), heading)) yaw = heading;
    currentHeight = t->Position().y + Finite(height, 0.0f) + Finite(heightOffset, 0.0f);
    // The eased values jump to their goals, so nothing is left to glide after a snap.
    raise = raiseWanted;
    pull = pullWanted;
    placed = true;
    Place(*t);
  }
}

void FollowCamera::OnLateFrame() {
  SceneObject* t = Target();
  if (!t) return;
  if (!placed) {
    Snap();
    return;
  }
  const float dt = Engine::Current().time.deltaTime;
  // Starts from the current yaw, so that the camera holds its direction when no heading can be
  // found.
  float heading = yaw;
  if (!Heading(AheadOnPath(*t) - t->Position(), heading)) Heading(t->Forward(), heading);
  // The shorter way round, so a heading across +-180 does not spin the camera.
  const float turn = std::remainder(heading - yaw, 360.0f);
  // From yaw 170 to heading -170 the turn is 20, not -340. A share of 0.75 gives 185, which the
  // outer remainder wraps to -175.
  yaw = std::remainder(yaw + turn * DampShare(rotationDamping, dt), 360.0f);
  const float wantedHeight = t->Position().y + Finite(height, 0.0f) + Finite(heightOffset, 0.0f);
  currentHeight += (wantedHeight - currentHeight) * DampShare(heightDamping, dt);
  raise += (raiseWanted - raise) * DampShare(heightDamping, dt);
  pull += (pullWanted - pull) * DampShare(heightDamping, dt);
  if (shakeLeft > 0.0f) {
    // A negative frame time counts as 0, so the shake can neither grow longer nor run backwards.
    shakeLeft = std::max(0.0f, shakeLeft - std::max(0.0f, dt));
    shakeClock += std::max(0.0f, dt);
  }
  Place(*t);
}

// Sets a goal that OnLateFrame eases towards at the height damping rate. A second call replaces
// the first rather than adding to it, and 0 brings the aim back.
void FollowCamera::RaiseAim(float units) { raiseWanted = Finite(units, 0.0f); }

void FollowCamera::PullBack(float units) { pullWanted = Finite(units, 0.0f); }

void FollowCamera::Shake(float seconds) {
  // Reduced motion turns new shakes away here; one already running still plays out.
  if (Engine::HasCurrent() && Engine::Current().reduceMotion) return;
  if (!(seconds > 0.0f)) return;
  // A new shake replaces what is left of the last. The full length is kept because Place fades the
  // jolt by the part still left.
  shakeLeft = shakeLength = seconds;
  shakeClock = 0.0f;
}

glm::vec3 FollowCamera::AheadOnPath(SceneObject& t) const {
  const float reach = Finite(lookAhead, 0.0f);
  const auto* follower = t.GetComponent<PathFollower>();
  Path* path = follower ? follower->CurrentPath() : nullptr;
  if (!alongPath || !path || reach <= 0.0f) return t.Position() + FlatDirection(yaw) * reach;
  const SplineCurve& curve = path->Curve();
  // On a curve 100 long, a follower at 95 looking 10 ahead gets d = 100 and 5 beyond, so the aim
  // lies 5 tangents past the end.
  const float d = std::min(follower->Distance() + reach, curve.Length());
  glm::vec3 p = curve.PointAtDistance(d);
  // Past the path's end the aim goes on along the last direction.
  const float beyond = follower->Distance() + reach - d;
  if (beyond > 0.0f) p += curve.TangentAtDistance(d) * beyond;
  // Kept level with the target, so slopes of the path do not tip the view; Place adds the look
  // height.
  p.y = t.Position().y;
  return p;
}

// Callers update yaw, currentHeight, raise and pull first; this only turns them into a position
// and an aim. currentHeight is a world height, so it replaces y outright.
void FollowCamera::Place(SceneObject& t) {
  const glm::vec3 at = t.Position();
  const glm::vec3 ahead = FlatDirection(yaw);
  glm::vec3 p = at - ahead * (Finite(distance, 0.0f) + Finite(distanceOffset, 0.0f) + pull);
  p.y = currentHeight;
  aim = AheadOnPath(t) + glm::vec3(0.0f, Finite(lookHeight, 0.0f) + raise, 0.0f);
  glm::vec3 jolt(0.0f);
  // The jolt fades in a straight line: with 0.25 s left of 0.5 s it has half its amplitude. The
  // weights 0.6 and 0.4 add up to 1, so neither axis exceeds that.
  if (shakeLeft > 0.0f && shakeLength > 0.0f) {
    // Two unrelated frequencies per axis: a rattle, not a sway; the same on every run.
    const float k = Finite(shakeAmplitude, 0.0f) * (shakeLeft / shakeLength);
    const float c = shakeClock;
    jolt = k * glm::vec3(std::sin(c * 53.0f) * 0.6f + std::sin(c * 31.0f) * 0.4f,
                         std::sin(c * 47.0f) * 0.6f + std::sin(c * 23.0f) * 0.4f, 0.0f);
  }
  Owner().SetPosition(p + jolt);
  // The aim takes half the jolt, so the view turns slightly as well as shifting.
  Owner().LookAt(aim + jolt * 0.5f);
}

void FollowCamera::Reflect(TypeBuilder<FollowCamera>& b) {
  b.Field("target", &FollowCamera::target)
      .Field("targetTag", &FollowCamera::targetTag)
      .Field("distance", &FollowCamera::distance)
      .Field("height", &FollowCamera::height)
      .Field("heightDamping", &FollowCamera::heightDamping)
      .Field("rotationDamping", &FollowCamera::rotationDamping)
      .Field("distanceOffset", &FollowCamera::distanceOffset)
      .Field("heightOffset", &FollowCamera::heightOffset)
      .Field("lookAhead", &FollowCamera::lookAhead)
      .Field("lookHeight", &FollowCamera::lookHeight)
      .Field("alongPath", &FollowCamera::alongPath)
      .Field("shakeAmplitude", &FollowCamera::shakeAmplitude)
      .Op("Shake", &FollowCamera::Shake)
      .Op("SetDistance", &FollowCamera::SetDistance)
      .Op("SetHeight", &FollowCamera::SetHeight)
      .Op("Snap", &FollowCamera::Snap)
      .Op("RaiseAim", &FollowCamera::RaiseAim)
      .Op("PullBack", &FollowCamera::PullBack);
}

// ---- FreeLookCameraRig ------------------------------------------------------------

void FreeLookCameraRig::OnLateFrame() {
  SceneObject* t = target.Get();
  if (!t) return;
  Engine& engine = Engine::Current();
  const float dt = engine.time.deltaTime;
  const float yawInput = yawAxis.empty() ? 0.0f : engine.axes.Get(yawAxis);
  const float pitchInput = pitchAxis.empty() ? 0.0f : engine.axes.Get(pitchAxis);
  // The automatic turn adds to the input and goes on without it. A sum that is not finite restarts
  // from 0 instead of sticking in `yaw` for good.
  yaw = std::remainder(Finite(yaw + (yawInput * turnSpeed + autoTurnSpeed) * dt, 0.0f), 360.0f);
  const float low = std::min(minPitch, maxPitch), high = std::max(minPitch, maxPitch);
  // The limits may be given in either order. Stopping at 89 degrees keeps the view off straight up
  // and down, where LookAt would have no clear sideways direction.
  pitch = std::clamp(Finite(pitch + pitchInput * turnSpeed * dt, 0.0f), std::max(low, -89.0f), std::min(high, 89.0f));
  const glm::vec3 pivot = t->Position() + glm::vec3(0.0f, Finite(pivotHeight, 0.0f), 0.0f);
  // Turning a fixed offset keeps the camera at `distance` from the pivot at every yaw and pitch.
  const glm::vec3 back = QuatFromEulerDegrees({pitch, yaw, 0.0f}) * glm::vec3(0.0f, 0.0f, -Finite(distance, 0.0f));
  Owner().SetPosition(pivot + back);
  Owner().LookAt(pivot);
}

void FreeLookCameraRig::Reflect(TypeBuilder<FreeLookCameraRig>& b) {
  b.Field("target", &FreeLookCameraRig::target)
      .Field("distance", &FreeLookCameraRig::distance)
      .Field("pivotHeight", &FreeLookCameraRig::pivotHeight)
      .Field("yaw", &FreeLookCameraRig::yaw)
      .Field("pitch", &FreeLookCameraRig::pitch)
      .Field("minPitch", &FreeLookCameraRig::minPitch)
      .Field("maxPitch", &FreeLookCameraRig::maxPitch)
      .Field("turnSpeed", &FreeLookCameraRig::turnSpeed)
      .Field("autoTurnSpeed", &FreeLookCameraRig::autoTurnSpeed)
      .Field("yawAxis", &FreeLookCameraRig::yawAxis)
      .Field("pitchAxis", &FreeLookCameraRig::pitchAxis);
}

}  // namespace ml
