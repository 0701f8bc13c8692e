// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/component_cast.h"
#include "platform/object/object.h"
#include "platform/object/transform.h"

namespace ml {

class Engine;

// A node of a scene: name, tag, own active flag, parent and ordered children, a
// local transform and components. It is active in the hierarchy when it and every
// parent are active. Scene objects are owned by the engine; create them with
// Engine::CreateObject or by cloning a template, remove them with Engine::Destroy.
//
// The pose comes first in the object, next to its stamp: the path service writes
// thousands of poses a frame and touches nothing else of those objects.
class SceneObject : public Object {
 private:
  uint64_t poseStamp = 0;

 public:
  // Transform: local values are relative to the parent.
  // Write it through the setters: they mark the pose as changed.
  Transform local;

  explicit SceneObject(std::string name);
  ~SceneObject() override;

  std::string name;
  std::string tag = "Untagged";

  // Activity.
  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  // Runs OnActivate/OnDeactivate on every component whose effective state changes.
  void SetActive(bool value);

  // Hierarchy. A null parent makes the object a root.
  SceneObject* Parent() const { return parent; }
  const std::vector<SceneObject*>& Children() const { return children; }
  SceneObject* Child(size_t index) const { return index < children.size() ? children[index] : nullptr; }
  SceneObject* FindChild(const std::string& childName) const;
  // Keeps the world pose when `keepWorldPose` is true; otherwise keeps the local one.
  void SetParent(SceneObject* newParent, bool keepWorldPose = true);
  // The path from the scene root: "/Canvas/HUD/Boost".
  std::string Path() const;
  SceneObject* Root();

  glm::vec3 LocalPosition() const { return local.position; }
  void SetLocalPosition(const glm::vec3& p) {
    local.position = p;
    Moved();
  }
  glm::quat LocalRotation() const { return local.rotation; }
  void SetLocalRotation(const glm::quat& q) {
    local.rotation = q;
    Moved();
  }
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 LocalScale() const { return local.scale; }
  void SetLocalScale(const glm::vec3& s) {
    local.scale = s;
    Moved();
  }
  // Rises whenever this object's local pose or its list of children changes; the
  // largest over the object and its parents rises whenever its world pose may have.
  uint64_t PoseStamp() const { return poseStamp; }
  uint64_t WorldPoseStamp() const;
  // Rises whenever any object moves, or is created, destroyed, re-parented, switched
  // on or off, or gains, enables or disables a component: while both stay the same,
  // a layout made from the scene still holds.
  static uint64_t ChangeStamp() { return poseClock + structureClock; }
  // Objects whose pose a service follows (the physics world, for its colliders): once
  // marked, with all their parents, each move of the object puts it on MovedWatched
  // (once until the list is read), so the service finds what moved without looking at
  // everything. Marks stay for the object's life; a move of a marked object that no
  // longer holds anything costs the service one look.
  void WatchMoves();
  static std::vector<Ref<SceneObject>>& MovedWatched();
  // The service read this object from MovedWatched: its next move notes it again.
  void ClearMoveNote() { moveNoted = false; }
  bool Watched() const { return watched; }
  // Scene order: rises with each object the engine takes in, so it sorts as the
  // engine's object list does.
  uint64_t SceneOrder() const { return sceneOrder; }

  glm::mat4 WorldMatrix() const;
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& world);
  // SetPosition and SetRotation at once, one move; `rotation` of unit length.
  void SetPose(const glm::vec3& position, const glm::quat& rotation) {
    if (parent) {
      SetPosition(position);
      SetRotation(rotation);
      return;
    }
    local.position = position;
    local.rotation = rotation;
    Moved();
  }
  // A root's pose (local = world) to overwrite in place, with the move marked: for a
  // service placing many objects a frame, so that its results go straight to them.
  // The rotation written must be of unit length.
  Transform& RootPoseToWrite() {
    Moved();
    return local;
  }
  // A root no service watches: its pose can be overwritten with only the stamp raised.
  // Whether an object is one changes only with HierarchyStamp.
  bool UnwatchedRoot() const { return !parent && !watched; }
  Transform& UnwatchedRootPoseToWrite() {
    poseStamp = ++poseClock;
    return local;
  }
  // Rises whenever an object gets another parent or is first watched.
  static uint64_t HierarchyStamp() { return hierarchyClock; }
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& worldDegrees);
  glm::vec3 LossyScale() const;
  glm::vec3 Forward() const;  // world +z
  glm::vec3 Right() const;    // world +x
  glm::vec3 Up() const;       // world +y
  // Turns the object so that its forward axis points at `target` (world up is +y).
  void LookAt(const glm::vec3& target);

  // Components, in the order they were added.
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyed) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyed) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects are searched too when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (SceneObject* c : children)
      if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  Component* GetComponent(const TypeInfo& type) const;
  // Adds a component of a registered class; it gets OnCreate/OnActivate at once
  // when the object is active in the hierarchy.
  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeInfo& type);

  // Objects marked to survive scene loads (roots only).
  bool Survives() const { return survives; }
  int SceneId() const { return sceneId; }
  bool IsDestroyed() const { return destroyed; }

 private:
  friend class Engine;
  friend class Component;
  void AttachComponent(Component* component, const TypeInfo& type);
  void RefreshActive(bool parentActive);
  void RunCreateAndActivate();
  void Moved() {
    poseStamp = ++poseClock;
    if (watched && !moveNoted) NoteMove();
  }
  // The list of children changed: the stamp rises (a path made from its children is new)
  // but nothing moved.
  void ChildrenChanged() { poseStamp = ++poseClock; }
  void NoteMove();
  static void Changed() { ++structureClock; }
  // local.Matrix(), made again only after the local pose changed (every change goes
  // through Moved, which gives the stamp a value it never had).
  const glm::mat4& LocalMatrix() const {
    if (localMatrixStamp != poseStamp || !localMatrixMade) {
      localMatrix = local.Matrix();
      localMatrixStamp = poseStamp;
      localMatrixMade = true;
    }
    return localMatrix;
  }

  static inline uint64_t poseClock = 0;
  static inline uint64_t structureClock = 0;
  static inline uint64_t hierarchyClock = 1;
  uint64_t sceneOrder = 0;
  mutable glm::mat4 localMatrix{1.0f};
  mutable uint64_t localMatrixStamp = 0;
  mutable bool localMatrixMade = false;

  SceneObject* parent = nullptr;
  std::vector<SceneObject*> children;
  std::vector<std::unique_ptr<Component>> components;
  bool activeSelf = true;
  bool activeInHierarchy = false;  // set true when the engine adopts the object
  bool adopted = false;            // belongs to the engine's object list
  bool survives = false;
  bool destroyed = false;
  bool watched = false;    // see WatchMoves
  bool moveNoted = false;  // on MovedWatched, not yet read
  int sceneId = 0;
};

}  // namespace ml

#include "platform/reflect/type_registry.h"

namespace ml {
template <class T>
T* SceneObject::AddComponent() {
  return static_cast<T*>(AddComponent(TypeRegistry::Get().Of<T>()));
}
}  // namespace ml
