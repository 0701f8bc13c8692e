// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/crash_throw.h"

#include <algorithm>

#include "core/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/object/engine.h"
#include "platform/physics/collider.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void CrashThrow::OnFrame() {
  SceneObject& self = Owner();
  if (!thrown) {
    const auto* anim = self.GetComponent<Animator>();
    if (!anim || anim->GetInteger("Crashed") <= 0) return;
    thrown = true;
    clock = 0.0f;
    start = self.Position();
    LevelManager* level = LevelManager::instance.Get();
    const SceneObject* train = level ? level->player.Get() : nullptr;
    glm::vec3 along = train ? train->Forward() : glm::vec3(0, 0, 1);
    along.y = 0.0f;
    glm::vec3 own = self.Forward();
    own.y = 0.0f;
    glm::vec3 world = (glm::length(along) > 1e-4f ? glm::normalize(along) : glm::vec3(0, 0, 1)) * distance;
    if (glm::length(own) > 1e-4f) world += glm::normalize(own) * aside;
    push = world;
    // The crash animation turns it over about its base: it lands lifted by its height,
    // on its roof or side rather than through the ground.
    const auto* box = self.GetComponent<BoxCollider>();
    lift = box ? box->size.y : 1.5f;
  }
  if (clock >= seconds) return;
  clock = std::min(seconds, clock + Engine::Current().time.deltaTime);
  const float t = seconds > 0.0f ? clock / seconds : 1.0f;
  // Out fast, slowing as it lands; up and down again.
  const float out = 1.0f - (1.0f - t) * (1.0f - t);
  // In world space, so the road the vehicle was driving on no longer carries it.
  self.SetPosition(start + push * out + glm::vec3(0.0f, rise * 4.0f * t * (1.0f - t) + lift * out, 0.0f));
}

void CrashThrow::Reflect(TypeBuilder<CrashThrow>& b) {
  b.Field("distance", &CrashThrow::distance)
      .Field("aside", &CrashThrow::aside)
      .Field("rise", &CrashThrow::rise)
      .Field("seconds", &CrashThrow::seconds);
}

}  // namespace ml
