// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/object/component.h"

namespace ml {

template <class T>
class TypeBuilder;
class SceneObject;

// Base of the colliders. A trigger collider reports every collider that starts to
// overlap it; disabled colliders and inactive objects take no part.
class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0.0f};  // in the object's local space

  // Only enabled colliders of active objects are in the world.
  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<Collider>& b);
};

// An oriented box: `center` and `size` in the object's local space, turned and
// scaled with the object.
class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};
  static void Reflect(TypeBuilder<BoxCollider>& b);
};

// A sphere of `radius` (scaled by the object's largest scale axis).
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  static void Reflect(TypeBuilder<SphereCollider>& b);
};

// What a trigger contact hands to the components of both objects: the other
// collider, its object and its tag.
struct TriggerContact {
  Collider* other = nullptr;
  SceneObject* otherObject = nullptr;
  const std::string* otherTag = nullptr;
  Collider* self = nullptr;  // this object's collider that took part
};

}  // namespace ml
