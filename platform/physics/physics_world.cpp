// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/geometry.h"

namespace ml {
namespace {

struct Shape {
  bool box = true;
  WorldBox b;
  WorldSphere s;
  Aabb bounds;
};

Shape ShapeOf(Collider& c) {
  Shape out;
  const SceneObject& o = c.Owner();
  const glm::vec3 scale = glm::abs(o.LossyScale());
  const glm::vec3 center = glm::vec3(o.WorldMatrix() * glm::vec4(c.center, 1.0f));
  if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
    out.b.center = center;
    out.b.rotation = o.Rotation();
    out.b.halfExtents = glm::abs(box->size) * 0.5f * scale;
    out.bounds = BoundsOf(out.b);
  } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
    out.box = false;
    out.s.center = center;
    out.s.radius = std::fabs(sphere->radius) * std::max(scale.x, std::max(scale.y, scale.z));
    out.bounds = BoundsOf(out.s);
  } else {
    out.b.center = center;
    out.b.halfExtents = glm::vec3(0.0f);
    out.bounds = BoundsOf(out.b);
  }
  return out;
}

bool ShapesOverlap(const Shape& a, const Shape& b) {
  if (a.box && b.box) return Overlaps(a.b, b.b);
  if (a.box) return Overlaps(a.b, b.s);
  if (b.box) return Overlaps(b.b, a.s);
  return Overlaps(a.s, b.s);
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

void PhysicsWorld::Add(Collider& collider) {
  for (const Ref<Collider>& c : colliders)
    if (c.Get() == &collider) return;
  colliders.emplace_back(&collider);
}

void PhysicsWorld::Remove(Collider& collider) {
  colliders.erase(std::remove_if(colliders.begin(), colliders.end(),
                                 [&](const Ref<Collider>& c) { return !c || c.Get() == &collider; }),
                  colliders.end());
}

void PhysicsWorld::SceneUnloaded(Engine&) {
  colliders.erase(std::remove_if(colliders.begin(), colliders.end(), [](const Ref<Collider>& c) { return !c; }),
                  colliders.end());
  touching.clear();
}

// Each pair that overlaps now and did not at the previous phase is an entry; at
// least one of the two must be a trigger. Entries are raised in a fixed order
// (registration order of the colliders), on both objects.
void PhysicsWorld::Contacts(Engine&) {
  colliders.erase(std::remove_if(colliders.begin(), colliders.end(),
                                 [](const Ref<Collider>& c) { return !c || !c->IsActiveAndEnabled(); }),
                  colliders.end());
  std::vector<Shape> shapes;
  shapes.reserve(colliders.size());
  broadPhase.Clear();
  for (uint32_t i = 0; i < colliders.size(); ++i) {
    shapes.push_back(ShapeOf(*colliders[i].Get()));
    broadPhase.Add(i, shapes.back().bounds, colliders[i]->isTrigger ? PairRole::Active : PairRole::Passive);
  }
  broadPhase.FindPairs(pairs);

  std::set<PairKey> now;
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entries;
  for (const auto& [ia, ib] : pairs) {
    Collider* a = colliders[ia].Get();
    Collider* b = colliders[ib].Get();
    if (!a || !b || a->OwnerPtr() == b->OwnerPtr()) continue;
    if (!a->isTrigger && !b->isTrigger) continue;
    if (!ShapesOverlap(shapes[ia], shapes[ib])) continue;
    const PairKey key = std::minmax(Key(*a), Key(*b));
    now.insert(key);
    if (!touching.count(key)) entries.emplace_back(a, b);
  }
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
  for (const Ref<Collider>& r : colliders) {
    Collider* c = r.Get();
    if (!c || !c->IsActiveAndEnabled() || (!includeTriggers && c->isTrigger)) continue;
    const Shape shape = ShapeOf(*c);
    const float limit = best ? best->distance : maxDistance;
    if (!::ml::Raycast(ray, shape.bounds, limit)) continue;
    std::optional<float> d = shape.box ? ::ml::Raycast(ray, shape.b, limit) : ::ml::Raycast(ray, shape.s, limit);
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
