// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/object/scene_object.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/object/engine.h"
#include "platform/reflect/type_registry.h"

namespace ml {

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}

SceneObject::~SceneObject() = default;

// Watched objects always have watched parents, so the climb stops at the first marked one. The
// hierarchy clock rises because a root marked here no longer counts as an unwatched root.
void SceneObject::WatchMoves() {
  if (watched) return;
  ++hierarchyClock;
  for (SceneObject* o = this; o && !o->watched; o = o->parent) o->watched = true;
}

// One list shared by all objects. It holds Refs, so an object destroyed before the list is read
// comes out absent, not dangling.
std::vector<Ref<SceneObject>>& SceneObject::MovedWatched() {
  static std::vector<Ref<SceneObject>> moved;
  return moved;
}

void SceneObject::NoteMove() {
  // Keeps Moved from listing the object again until ClearMoveNote.
  moveNoted = true;
  MovedWatched().emplace_back(this);
}

SceneObject* SceneObject::FindChild(const std::string& childName) const {
  for (SceneObject* c : children)
    if (c->name == childName) return c;
  return nullptr;
}

std::string SceneObject::Path() const {
  std::string p;
  // Climbs to the root, putting each name in front: "/Boost", then "/HUD/Boost", then
  // "/Canvas/HUD/Boost".
  for (const SceneObject* o = this; o; o = o->parent) p = "/" + o->name + p;
  return p;
}

SceneObject* SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent) o = o->parent;
  return o;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPose) {
  if (newParent == parent) return;
  for (SceneObject* p = newParent; p; p = p->parent)
    if (p == this) return;  // would make a cycle
  // Read before the links change, since both are worked out through the old parents. Scale is not
  // carried over.
  const glm::vec3 worldPos = Position();
  const glm::quat worldRot = Rotation();
  if (parent) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent->ChildrenChanged();
  }
  parent = newParent;
  ++hierarchyClock;
  Changed();
  if (parent) {
    parent->children.push_back(this);
    parent->ChildrenChanged();
    // A watched object needs its whole new parent chain marked, or a move of a new parent would go
    // unnoted.
    if (watched) parent->WatchMoves();
  }
  // Needed even when the local pose is kept, as the world pose may differ under the new parent.
  // The fresh stamp also keeps WorldPoseStamp rising when the new parents' stamps are lower.
  Moved();
  if (keepWorldPose) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
  if (adopted) RefreshActive(parent ? parent->activeInHierarchy : true);
}

glm::vec3 SceneObject::LocalEulerAngles() const { return EulerDegreesFromQuat(local.rotation); }
void SceneObject::SetLocalEulerAngles(const glm::vec3& degrees) {
  local.rotation = QuatFromEulerDegrees(degrees);
  Moved();
}

uint64_t SceneObject::WorldPoseStamp() const {
  uint64_t stamp = poseStamp;
  // A parent's move does not touch its children's stamps, so the newest in the chain counts: own
  // 7, parent 12 gives 12.
  for (const SceneObject* p = parent; p; p = p->parent) stamp = std::max(stamp, p->poseStamp);
  return stamp;
}

glm::mat4 SceneObject::WorldMatrix() const {
  glm::mat4 m = LocalMatrix();
  for (const SceneObject* p = parent; p; p = p->parent) m = p->LocalMatrix() * m;
  return m;
}

glm::vec3 SceneObject::Position() const {
  if (!parent) return local.position;
  return glm::vec3(parent->WorldMatrix() * glm::vec4(local.position, 1.0f));
}

void SceneObject::SetPosition(const glm::vec3& world) {
  // Marking the move before the write is fine here: only the parents' matrices are read in
  // between, so this object's cached matrix is not remade from the old position.
  Moved();
  if (!parent) {
    local.position = world;
    return;
  }
  local.position = glm::vec3(glm::inverse(parent->WorldMatrix()) * glm::vec4(world, 1.0f));
}

glm::quat SceneObject::Rotation() const {
  glm::quat q = local.rotation;
  for (const SceneObject* p = parent; p; p = p->parent) q = p->local.rotation * q;
  return q;
}

void SceneObject::SetRotation(const glm::quat& world) {
  local.rotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * world) : glm::normalize(world);
  Moved();
}

glm::vec3 SceneObject::EulerAngles() const { return EulerDegreesFromQuat(Rotation()); }
void SceneObject::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEulerDegrees(degrees)); }

glm::vec3 SceneObject::LossyScale() const {
  // Multiplies axis by axis and ignores rotation: (1, 3, 1) under a parent of scale 2 gives (2, 6,
  // 2).
  glm::vec3 s = local.scale;
  for (const SceneObject* p = parent; p; p = p->parent) s *= p->local.scale;
  return s;
}

glm::vec3 SceneObject::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 SceneObject::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 SceneObject::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void SceneObject::LookAt(const glm::vec3& target) {
  glm::vec3 dir = target - Position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  glm::vec3 up(0, 1, 0);
  // Within about 0.8 degrees of vertical, +y is nearly parallel to the view direction and gives no
  // stable sideways axis, so +z stands in.
  if (std::abs(glm::dot(dir, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
  // quatLookAtLH makes +z point along dir.
  SetRotation(glm::quatLookAtLH(dir, up));
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
  for (const auto& c : components)
    if (!c->destroyed && c->type && c->type->IsA(type)) return c.get();
  return nullptr;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
  if (!type.create) return nullptr;
  Component* c = type.create(*this);
  AttachComponent(c, type);
  return c;
}

void SceneObject::AttachComponent(Component* component, const TypeInfo& type) {
  component->owner = this;
  component->type = &type;
  // The object owns the component from here on.
  components.emplace_back(component);
  Changed();
  // Before adoption no hook runs; RunCreateAndActivate catches up later. On an adopted but
  // inactive object, OnCreate waits for the first activation.
  if (adopted) {
    Engine::Current().ComponentAttached(*component);
    if (activeInHierarchy) {
      component->created = true;
      component->OnCreate();
      // Checked after OnCreate, which may have disabled, destroyed or already activated the
      // component.
      if (component->enabled && !component->destroyed && !component->live) {
        component->live = true;
        component->OnActivate();
        Engine::Current().ComponentActivated(*component);
      }
    }
  }
}

void SceneObject::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  if (adopted) RefreshActive(parent ? parent->activeInHierarchy : true);
}

void SceneObject::RefreshActive(bool parentActive) {
  const bool now = activeSelf && parentActive && !destroyed;
  // Children depend on this object only through this flag, so an unchanged value ends the walk for
  // the whole subtree.
  if (now == activeInHierarchy) return;
  // Set before any hook runs, so that a hook calling SetActive compares against the new state.
  activeInHierarchy = now;
  Changed();
  // Components by index: a hook may add components to this object.
  for (size_t i = 0; i < components.size(); ++i) {
    // The raw pointer stays good if the list grows, since only the owning pointers move. A
    // component added by a hook is reached later in this loop, but its created and live flags keep
    // its hooks from running twice.
    Component* c = components[i].get();
    if (c->destroyed) continue;
    if (now) {
      if (!c->created) {
        c->created = true;
        c->OnCreate();
      }
      // A hook above may have switched this object off again.
      if (!activeInHierarchy) return;
      if (c->enabled && !c->destroyed && !c->live) {
        // Set before the hook, so a nested refresh does not activate the component again.
        c->live = true;
        c->OnActivate();
        Engine::Current().ComponentActivated(*c);
      }
    } else if (c->live) {
      c->live = false;
      c->OnDeactivate();
      Engine::Current().ComponentDeactivated(*c);
    } else {
      // A disabled behaviour still loses its routines and scheduled calls with its object.
      Engine::Current().ComponentDeactivated(*c);
    }
    // A hook flipped the object back, and that nested call has already handled the components and
    // children for the newer state.
    if (activeInHierarchy != now) return;
  }
  // Children in order; the list may change under a hook, so walk a copy.
  std::vector<SceneObject*> kids = children;
  // A child moved elsewhere by a hook is skipped. The flag is read anew for each child, so a
  // change made by an earlier child's hooks is respected.
  for (SceneObject* k : kids)
    if (k->parent == this) k->RefreshActive(activeInHierarchy);
}

void SceneObject::RunCreateAndActivate() { RefreshActive(parent ? parent->activeInHierarchy : true); }

}  // namespace ml
