// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/geometry.h"

namespace ml {
namespace {

using Shape = Collider::Shape;

// A point is a box of no size.
bool ShapesOverlap(const Shape& a, const Shape& b) {
  const bool aBox = a.kind != Collider::Kind::Sphere;
  const bool bBox = b.kind != Collider::Kind::Sphere;
  if (aBox && bBox) return Overlaps(a.box, b.box);
  if (aBox) return Overlaps(a.box, b.sphere);
  if (bBox) return Overlaps(b.box, a.sphere);
  return Overlaps(a.sphere, b.sphere);
}

uint64_t Key(const Collider& c) { return (static_cast<uint64_t>(c.Slot()) << 32) | c.Generation(); }

void Deliver(SceneObject* to, Collider* self, Collider* other) {
  if (!to || !other) return;
  TriggerContact contact;
  contact.other = other;
  contact.otherObject = other->OwnerPtr();
  contact.otherTag = &other->Owner().tag;
  contact.self = self;
  // A hook may add or remove components; walk references.
  std::vector<Ref<Component>> targets;
  for (const auto& c : to->Components()) targets.emplace_back(c.get());
  for (Ref<Component>& t : targets) {
    Component* c = t.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    if (!Ref<Collider>(other)) return;  // the other side went away under an earlier hook
    c->OnTriggerContact(contact);
  }
}

}  // namespace

void PhysicsWorld::Add(Collider& collider) { colliders.Add(collider); }

void PhysicsWorld::Remove(Collider& collider) { colliders.Remove(collider); }

void PhysicsWorld::SceneUnloaded(Engine&) {
  colliders.Squeeze(true);
  touching.clear();
  ++pass;  // survivors' pairs are tested afresh, as nothing is touching any more
}

// Each pair that overlaps now and did not at the previous phase is an entry; at
// least one of the two must be a trigger. Entries are raised in a fixed order
// (registration order of the colliders), on both objects.
void PhysicsWorld::Contacts(Engine&) {
  // Places on the list are the broad phase's ids: they rise in joining order, so pairs
  // (sorted by id) come in the order of registration.
  colliders.Squeeze();
  const std::vector<Ref<Collider>>& list = colliders.Entries();
  ++pass;
  broadPhase.Clear();
  // Same shape as in the last pass, which it took part in: its pairs overlap now as
  // they did then, and the exact test is not needed again.
  unchanged.assign(list.size(), 0);
  for (uint32_t i = 0; i < list.size(); ++i) {
    Collider* c = list[i].Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    const Shape& shape = c->WorldShape();
    unchanged[i] = c->contactsPass + 1 == pass && c->contactsShape == c->ShapeSerial();
    c->contactsPass = pass;
    c->contactsShape = c->ShapeSerial();
    broadPhase.Add(i, shape.bounds, c->isTrigger ? PairRole::Active : PairRole::Passive);
  }
  broadPhase.FindPairs(pairs);

  now.clear();
  entries.clear();
  for (const auto& [ia, ib] : pairs) {
    Collider* a = list[ia].Get();
    Collider* b = list[ib].Get();
    if (!a || !b || a->OwnerPtr() == b->OwnerPtr()) continue;
    if (!a->isTrigger && !b->isTrigger) continue;
    const PairKey key = std::minmax(Key(*a), Key(*b));
    const bool wasTouching = std::binary_search(touching.begin(), touching.end(), key);
    if (unchanged[ia] && unchanged[ib]) {
      if (wasTouching) now.push_back(key);
      continue;
    }
    if (!ShapesOverlap(a->WorldShape(), b->WorldShape())) continue;
    now.push_back(key);
    if (!wasTouching) entries.emplace_back(a, b);
  }
  std::sort(now.begin(), now.end());
  touching.swap(now);

  for (auto& [ra, rb] : entries) {
    Collider* a = ra.Get();
    Collider* b = rb.Get();
    if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
    Deliver(a->OwnerPtr(), a, b);
    a = ra.Get();
    b = rb.Get();
    if (!a || !b || !b->IsActiveAndEnabled()) continue;
    Deliver(b->OwnerPtr(), b, a);
  }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                bool includeTriggers) {
  std::optional<RaycastHit> best;
  if (glm::dot(direction, direction) < 1e-12f || !(maxDistance >= 0.0f)) return best;
  Ray ray{origin, direction};
  for (const Ref<Collider>& r : colliders.Entries()) {
    Collider* c = r.Get();
    if (!c || !c->IsActiveAndEnabled() || (!includeTriggers && c->isTrigger)) continue;
    const Shape& shape = c->WorldShape();
    const float limit = best ? best->distance : maxDistance;
    if (!::ml::Raycast(ray, shape.bounds, limit)) continue;
    std::optional<float> d = shape.kind != Collider::Kind::Sphere ? ::ml::Raycast(ray, shape.box, limit)
                                                                  : ::ml::Raycast(ray, shape.sphere, limit);
    if (d && (!best || *d < best->distance)) {
      RaycastHit hit;
      hit.collider = c;
      hit.object = c->OwnerPtr();
      hit.distance = *d;
      hit.point = origin + glm::normalize(direction) * *d;
      best = hit;
    }
  }
  return best;
}

}  // namespace ml
