// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstddef>
#include <string>

#include "platform/object/component_pool.h"
#include "platform/object/object.h"

namespace ml {

class SceneObject;
struct TypeInfo;
struct TriggerContact;

// Something attached to a scene object: engine components (colliders, followers,
// widgets) and the game's behaviours. The engine calls the lifecycle hooks:
//   OnCreate      once, when the component first exists on an object active in the hierarchy
//   OnActivate    each time it becomes enabled and active in the hierarchy
//   OnDeactivate  each time it stops being so (also before destruction)
//   OnDestroy     once, when destroyed, if OnCreate ran
// Behaviours add the per-frame hooks (see Behaviour).
class Component : public Object {
 public:
  ~Component() override = default;
  // From the component pool (see component_pool.h).
  static void* operator new(std::size_t size) { return component_pool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) { component_pool::Release(block, size); }

  SceneObject& Owner() const { return *owner; }
  SceneObject* OwnerPtr() const { return owner; }
  const TypeInfo& Type() const { return *type; }
  const TypeInfo* TypePtr() const { return type; }
  const std::string& TypeName() const;
  // Destroyed and waiting for the end of the frame (lookups skip it).
  bool IsDestroyed() const { return destroyed; }

  bool Enabled() const { return enabled; }
  // Enables or disables this component alone; calls OnActivate/OnDeactivate as needed.
  void SetEnabled(bool value);
  // Enabled, and its object is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnDestroy() {}
  // Another collider entered one of this object's colliders (or this object's
  // collider entered a trigger). Delivered to every component of both objects.
  virtual void OnTriggerContact(const TriggerContact&) {}

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* owner = nullptr;
  const TypeInfo* type = nullptr;
  bool enabled = true;
  bool created = false;
  bool live = false;  // OnActivate ran and OnDeactivate has not since
  bool destroyed = false;
};

}  // namespace ml
