// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/path/path.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/path/path_system.h"
#include "platform/reflect/field_codec.h"
#include "platform/reflect/type_builder.h"
#include "platform/tween/tween_engine.h"

namespace ml {

// Turns control points into a cached world-space curve, finds paths by object name and carries
// followers along them. Path compares stamps and points before rebuilding its curve, and makes the
// placement table from it only when asked. PathFollower starts on a path with SetPath, and
// AdvanceFar handles steps that reach an end, both finishing by placing the object from the table.
// A follower's moving state is reached through Now(), because it sits in the path service's list
// while the follower is listed and in the follower otherwise. Loop modes are also read from and
// written to data here.
template <>
struct FieldTypeName<LoopMode> {
  static std::string Get() { return "loop mode"; }
};

namespace {

// A local static is built on first use, so registration does not depend on the order in which
// globals are initialised.
std::vector<Ref<Path>>& Entries() {
  static std::vector<Ref<Path>> entries;
  return entries;
}

void PruneEntries() {
  auto& e = Entries();
  e.erase(std::remove_if(e.begin(), e.end(), [](const Ref<Path>& r) { return !r; }), e.end());
}

// The same points to the bit: one memcmp over a track's hundreds of points, asked each
// time game code reads the curve.
bool SamePoints(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
  // The empty case is split off because an empty vector's data() may be null, which memcmp must
  // not be given. Comparing bits also makes a NaN equal to itself.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(glm::vec3)) == 0);
}

std::string Where(const Component& c) { return c.OwnerPtr() ? "\"" + c.Owner().Path() + "\"" : "an unattached object"; }

}  // namespace

// ---- Path ---------------------------------------------------------------------

std::vector<glm::vec3> Path::WorldControlPoints() const {
  const SceneObject& o = Owner();
  std::vector<glm::vec3> out;
  if (!points.empty()) {
    const glm::mat4 m = o.WorldMatrix();
    out.reserve(points.size());
    for (const glm::vec3& p : points) out.emplace_back(m * glm::vec4(p, 1.0f));
  } else if (!o.Children().empty()) {
    out.reserve(o.Children().size());
    for (const SceneObject* child : o.Children()) out.push_back(child->Position());
  } else {
    // Guarantees at least one control point, so the curve is never built from an empty list.
    out.push_back(o.Position());
  }
  return out;
}

const SplineCurve& Path::Curve() {
  if (!OwnerPtr()) return curve;
  // Nothing that places the points changed: the object, its parents and its point
  // children keep their stamps, and the local points and `closed` are as they were.
  const uint64_t stamp = PoseStamp();
  // The cheap test, which avoids transforming any points.
  if (built && stamp == builtStamp && builtClosed == closed && SamePoints(points, builtPoints)) return curve;
  std::vector<glm::vec3> now = WorldControlPoints();
  // Stamps can change while the world points stay put, for example when a child used as a point
  // only turns. Comparing the points themselves then keeps both the curve and its table.
  if (!built || builtClosed != closed || now != builtFrom) {
    curve = SplineCurve(now, closed);
    builtFrom = std::move(now);
    builtClosed = closed;
    built = true;
    tableBuilt = false;
  }
  // Recorded even when the curve was kept, so that the next call can return at the cheap test.
  builtStamp = stamp;
  builtPoints = points;
  return curve;
}

// The newest stamp stands for all of them, which relies on later changes carrying higher stamps.
// Children count only when they supply the control points.
uint64_t Path::PoseStamp() const {
  const SceneObject& o = Owner();
  uint64_t stamp = o.WorldPoseStamp();
  if (points.empty())
    for (const SceneObject* child : o.Children()) stamp = std::max(stamp, child->PoseStamp());
  return stamp;
}

const SplineCurve& Path::CurveForPass(uint64_t pass) {
  if (!OwnerPtr() || pass == 0) return Curve();
  // Later callers in the same pass get the curve without any comparison; pass 0 means no pass and
  // takes the full check above.
  if (built && pass == checkedPass) return curve;
  checkedPass = pass;
  return Curve();
}

const PlacementTable& Path::Table() { return TableForPass(0); }

const PlacementTable& Path::RefreshTable(uint64_t pass) {
  // Must come before tableBuilt is tested, since rebuilding the curve clears that flag.
  const SplineCurve& now = CurveForPass(pass);
  if (!tableBuilt) {
    table = PlacementTable(now);
    tableBuilt = true;
  }
  return table;
}

void Path::OnCreate() {
  if (points.empty() && Owner().Children().empty())
    Log::Warning("Path on " + Where(*this) + " has no points and no child objects; it is a single point");
  PathRegistry::Add(*this);
}

void Path::OnDestroy() { PathRegistry::Remove(*this); }

void Path::Reflect(TypeBuilder<Path>& b) { b.Field("points", &Path::points).Field("closed", &Path::closed); }

// ---- PathRegistry -----------------------------------------------------------------

Path* PathRegistry::Find(const std::string& name) {
  // The loop below dereferences entries without a null test, so dead ones have to go first.
  PruneEntries();
  const auto& e = Entries();
  Path* fallback = nullptr;
  // Newest first: if A is active and B, registered later under the same name, is not, B becomes
  // the fallback and A is returned.
  for (auto it = e.rbegin(); it != e.rend(); ++it) {
    Path* p = it->Get();
    if (!p->OwnerPtr() || p->Owner().IsDestroyed() || p->Owner().name != name) continue;
    if (p->Owner().ActiveInHierarchy()) return p;
    if (!fallback) fallback = p;
  }
  return fallback;
}

void PathRegistry::Add(Path& path) {
  // Adding a path again moves it to the end instead of duplicating it, and the end is what Find
  // prefers.
  Remove(path);
  Entries().emplace_back(&path);
}

void PathRegistry::Remove(Path& path) {
  auto& e = Entries();
  e.erase(std::remove_if(e.begin(), e.end(), [&path](const Ref<Path>& r) { return !r || r.Get() == &path; }),
          e.end());
}

// ---- LoopMode in data ------------------------------------------------------------

bool LoadValue(const DataValue& v, LoopMode& out, LoadContext& ctx) {
  if (v.IsString()) {
    const std::string s = v.AsString();
    if (s == "none") out = LoopMode::None;
    else if (s == "loop") out = LoopMode::Loop;
    else if (s == "pingPong") out = LoopMode::PingPong;
    else {
      ctx.Error(v.Path(), "unknown loop mode \"" + s + "\"; expected \"none\", \"loop\" or \"pingPong\"");
      return false;
    }
    return true;
  }
  if (v.IsInteger()) {
    const long long x = v.AsInteger();
    // Checked before the cast, so no value outside the three modes reaches the follower. `out` is
    // left untouched on failure.
    if (x < 0 || x > 2) {
      ctx.Error(v.Path(), "loop mode " + v.Dump() + " is out of range (0 none, 1 loop, 2 pingPong)");
      return false;
    }
    out = static_cast<LoopMode>(x);
    return true;
  }
  ctx.Error(v.Path(), "expected a loop mode (\"none\", \"loop\" or \"pingPong\"), found " + v.KindName());
  return false;
}

std::string SaveValue(LoopMode v) {
  switch (v) {
    case LoopMode::Loop: return "\"loop\"";
    case LoopMode::PingPong: return "\"pingPong\"";
    case LoopMode::None: break;
  }
  // The quotes are part of the result, as the text goes into the data as a string value.
  return "\"none\"";
}

// ---- PathFollower -----------------------------------------------------------------

PathFollower::Motion& PathFollower::ListedMotion() const {
  return listedBy->motions[static_cast<size_t>(registrySlot)];
}

void PathFollower::SetPath(Path* newPath) {
  Motion& m = Now();
  // The reset precedes the null test, so a null path also zeroes the distance and passes, but the
  // object is not moved.
  m.distance = 0.0f;
  passes = 0;
  m.direction = 1;
  m.finished = false;
  // A path chosen before the first step must not be replaced by a late lookup of `startPath`.
  m.pendingStartPath = false;
  m.cursor = 0;
  m.path = newPath;
  if (!newPath) return;
  m.speed = std::isfinite(speed) ? std::max(speed, 0.0f) : 0.0f;
  hasRunningSpeed = true;
  TweenEngine* tweens = Engine::HasCurrent() ? Engine::Current().Service<TweenEngine>() : nullptr;
  tweenSequence = tweens ? tweens->NextSequence() : 0;
  Place(m, Owner(), newPath->Table());
}

bool PathFollower::SetPathByName(const std::string& name) {
  Path* p = PathRegistry::Find(name);
  if (!p) {
    Log::Error("PathFollower on " + Where(*this) + ": no path named \"" + name +
               "\" in the path registry; it keeps its current path");
    // Returns before SetPath, which would drop the current path if given null.
    return false;
  }
  SetPath(p);
  return true;
}

void PathFollower::ChangeSpeed(float newSpeed) {
  if (!std::isfinite(newSpeed)) {
    Log::Warning("PathFollower on " + Where(*this) + ": speed is not a finite number; it holds still");
    newSpeed = 0.0f;
  }
  Now().speed = std::max(newSpeed, 0.0f);
  hasRunningSpeed = true;
}

float PathFollower::ElapsedFraction() const {
  const Motion& m = Now();
  Path* p = m.path.Get();
  if (!p) return 0.0f;
  if (m.finished) return 1.0f;
  const float length = p->Length();
  if (length < MinLength) return 0.0f;
  const float along = std::clamp(m.distance / length, 0.0f, 1.0f);
  // On the way back the distance shrinks, so the fraction is turned round: one pass done and 3
  // units left of 10 gives 1 + 0.7 = 1.7.
  return static_cast<float>(passes) + (m.direction > 0 ? along : 1.0f - along);
}

bool PathFollower::Moving() const {
  const Motion& m = Now();
  Path* p = m.path.Get();
  if (!p || m.finished || m.speed <= 0.0f) return false;
  if (Engine::HasCurrent())
    if (const TweenEngine* tweens = Engine::Current().Service<TweenEngine>(); tweens && tweens->Halts(tweenSequence))
      return false;
  return p->Length() >= MinLength;
}

void PathFollower::ResolvePendingStartPath() {
  // Cleared before the lookup, so a missing path is logged once and not retried at each step.
  Now().pendingStartPath = false;
  SetPathByName(startPath);
}

void PathFollower::AdvanceFar(const PlacementTable& table, float remaining) {
  Motion& m = Now();
  const float length = table.Length();
  if (length < MinLength) {
    m.distance = 0.0f;
    Place(m, Owner(), table);
    return;
  }
  // The path may have shrunk since the last frame.
  m.distance = std::clamp(m.distance, 0.0f, length);
  // At most one end is met before whole passes are skipped at once, and one after.
  for (int guard = 0; remaining > 0.0f && guard < 4; ++guard) {
    // Trace for a ping-pong of length 10 at 8, going forward with 25 to go: 2 reach the end,
    // leaving 23 and turning back; two whole passes are skipped, leaving 3; the second round stops
    // at 7, still going back, with 3 passes counted.
    const float room = m.direction > 0 ? length - m.distance : m.distance;
    // A step that lands exactly on the end counts as meeting it, so the pass is completed now and
    // not in the next frame.
    if (remaining < room) {
      m.distance += static_cast<float>(m.direction) * remaining;
      break;
    }
    remaining -= room;
    m.distance = m.direction > 0 ? length : 0.0f;
    if (loopMode == LoopMode::None) {
      m.finished = true;
      passes = 1;
      break;
    }
    // The count sticks at the largest int instead of overflowing.
    passes = passes < std::numeric_limits<int>::max() ? passes + 1 : passes;
    if (loopMode == LoopMode::Loop) m.distance = 0.0f;
    else m.direction = static_cast<int8_t>(-m.direction);
    if (remaining >= length) {
      const float whole = std::floor(remaining / length);
      // Limited before the cast, as a huge step over a short path could give a quotient beyond
      // int.
      const int wholePasses = static_cast<int>(std::min(whole, 1e9f));
      passes = passes <= std::numeric_limits<int>::max() - wholePasses ? passes + wholePasses
                                                                        : std::numeric_limits<int>::max();
      // An even number of skipped passes ends where it began, facing the same way; an odd number
      // ends at the other end. With 15 left at the far end of a length of 10, one pass back
      // reaches 0, direction turns forward and the last 5 end at 5.
      if (loopMode == LoopMode::PingPong && wholePasses % 2 == 1) {
        m.distance = m.direction > 0 ? length : 0.0f;
        m.direction = static_cast<int8_t>(-m.direction);
      }
      remaining = std::fmod(remaining, length);
    }
  }
  Place(m, Owner(), table);
}

void PlaceOnTable(SceneObject& object, const PlacementTable& table, float distance, uint32_t& cursor,
                  float heightOffset, bool backwards, bool orient) {
  // Without a parent the local transform is also the world one, so it can be written directly; a
  // parented object goes through its setters below.
  if (!object.Parent()) {
    // Straight into the transform: no copies through temporaries on the way.
    Transform& pose = object.RootPoseToWrite();
    if (!orient) {
      pose.position = table.PointAt(distance, cursor);
    } else {
      table.At(distance, cursor, pose.position, pose.rotation);
      if (backwards) pose.rotation = TurnedBack(pose.rotation);
    }
    // The position was overwritten just above, so the offset does not build up from frame to
    // frame.
    pose.position.y += heightOffset;
    return;
  }
  glm::vec3 point;
  if (!orient) {
    point = table.PointAt(distance, cursor);
    point.y += heightOffset;
    object.SetPosition(point);
    return;
  }
  glm::quat turn;
  table.At(distance, cursor, point, turn);
  point.y += heightOffset;
  object.SetPose(point, backwards ? TurnedBack(turn) : turn);
}

PathFollower::~PathFollower() {
  // Leaves the list with its place, whatever the order of teardown.
  if (listedBy) listedBy->Remove(*this);
}

void PathFollower::OnCreate() {
  // A path assigned before creation takes precedence over `startPath`.
  if (startPath.empty() || Now().path) return;
  // The path may come later in the file, so a miss is tried again at the first step.
  if (Path* p = PathRegistry::Find(startPath)) SetPath(p);
  else Now().pendingStartPath = true;
}

void PathFollower::OnActivate() {
  // A follower already listed must not take a second place. Without an engine or path service it
  // stays unlisted and uses its own Motion.
  if (listedBy || !Engine::HasCurrent()) return;
  if (PathSystem* system = Engine::Current().Service<PathSystem>()) system->Add(*this);
}

void PathFollower::OnDeactivate() {
  if (listedBy) listedBy->Remove(*this);
}

void PathFollower::Reflect(TypeBuilder<PathFollower>& b) {
  // orientToPath and heightOffset go through accessors because they live in Motion, whose storage
  // changes with listing; a plain member pointer could not follow it.
  b.Field("speed", &PathFollower::speed)
      .Field("loopMode", &PathFollower::loopMode)
      .Property("orientToPath", &PathFollower::OrientToPath, &PathFollower::SetOrientToPath)
      .Property("heightOffset", &PathFollower::HeightOffset, &PathFollower::SetHeightOffset)
      .Field("startPath", &PathFollower::startPath)
      .ReadOnly("currentSpeed", &PathFollower::Speed)
      .ReadOnly("elapsedFraction", &PathFollower::ElapsedFraction)
      .ReadOnly("distance", &PathFollower::Distance)
      .Op("ChangeSpeed", &PathFollower::ChangeSpeed)
      .Op("SetPathByName", &PathFollower::SetPathByNameFromData);
}

}  // namespace ml
