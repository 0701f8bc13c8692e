// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/object/component_cast.h"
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

bool Holds(const std::vector<uint32_t>& list, uint32_t id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

void Drop(std::vector<uint32_t>& list, uint32_t id) {
  auto at = std::find(list.begin(), list.end(), id);
  if (at == list.end()) return;
  *at = list.back();
  list.pop_back();
}

}  // namespace

void PhysicsWorld::Add(Collider& collider) {
  if (!colliders.Add(collider)) return;
  const auto id = static_cast<uint32_t>(collider.worldSlot);
  if (records.size() <= id) records.resize(id + 1);
  records[id] = Record{};
  collider.Owner().WatchMoves();
  Queue(id);
}

void PhysicsWorld::Remove(Collider& collider) {
  const int32_t slot = collider.worldSlot;
  const auto& list = colliders.Entries();
  if (slot >= 0 && static_cast<size_t>(slot) < list.size() && list[static_cast<size_t>(slot)].Get() == &collider) {
    const auto id = static_cast<uint32_t>(slot);
    Unplace(id);
    // Its pairs end at the next contacts phase, unless it has come back by then: a
    // collider switched off and on within a frame goes on touching what it touched.
    leaving.emplace_back(id, &collider);
    records[id].toRead = false;
    records[id].toTest = false;
    records[id].known = false;
  }
  colliders.Remove(collider);
}

void PhysicsWorld::Refresh(Collider& collider) {
  const int32_t slot = collider.worldSlot;
  const auto& list = colliders.Entries();
  if (slot >= 0 && static_cast<size_t>(slot) < list.size() && list[static_cast<size_t>(slot)].Get() == &collider)
    Queue(static_cast<uint32_t>(slot));
}

void PhysicsWorld::Queue(uint32_t id) {
  Record& r = records[id];
  if (r.toRead) return;
  r.toRead = true;
  toRead.push_back(id);
}

void PhysicsWorld::Place(uint32_t id) {
  Record& r = records[id];
  if (!r.inGrid) {
    strays.push_back(id);
    return;
  }
  if (r.large) LongListFor(r.trigger).push_back(id);
  else GridFor(r.trigger).Insert(id, r.cells);
}

void PhysicsWorld::Unplace(uint32_t id) {
  Record& r = records[id];
  if (!r.inGrid) {
    Drop(strays, id);
    return;
  }
  if (r.large) Drop(LongListFor(r.trigger), id);
  else GridFor(r.trigger).Erase(id, r.cells);
}

void PhysicsWorld::Read(uint32_t id) {
  Collider* c = colliders.Entries()[id].Get();
  if (!c) return;
  Record& r = records[id];
  const Shape& shape = c->WorldShape();
  const bool trigger = c->isTrigger;
  if (r.known && c->ShapeSerial() == r.serial && trigger == r.trigger) return;
  const bool valid = IsValid(shape.bounds);
  const CellGrid::Range cells = valid ? CellGrid::RangeOf(shape.bounds) : CellGrid::Range{};
  const bool large = valid && cells.Count() > CellGrid::MaxCells;
  if (!r.known || valid != r.inGrid || trigger != r.trigger || large != r.large || !(cells == r.cells)) {
    if (r.known) Unplace(id);
    r.inGrid = valid;
    r.trigger = trigger;
    r.large = large;
    r.cells = cells;
    Place(id);
  }
  r.known = true;
  r.serial = c->ShapeSerial();
  r.bounds = shape.bounds;
  if (!r.toTest) {
    r.toTest = true;
    toTest.push_back(id);
  }
}

void PhysicsWorld::Untouch(uint32_t id) {
  Record& r = records[id];
  for (uint32_t other : r.touching)
    if (other < records.size()) Drop(records[other].touching, id);
  r.touching.clear();
}

void PhysicsWorld::Update() {
  const auto& list = colliders.Entries();
  // Colliders that left: their pairs end, or go over to their new place if they came back.
  for (auto& [id, ref] : leaving) {
    Collider* c = ref.Get();
    const int32_t now = c ? c->worldSlot : -1;
    if (now < 0 || static_cast<size_t>(now) >= list.size() || list[static_cast<size_t>(now)].Get() != c ||
        static_cast<uint32_t>(now) == id) {
      Untouch(id);
      continue;
    }
    const auto to = static_cast<uint32_t>(now);
    for (uint32_t other : records[id].touching) {
      if (other >= records.size()) continue;
      for (uint32_t& partner : records[other].touching)
        if (partner == id) partner = to;
    }
    records[to].touching = std::move(records[id].touching);
    records[id].touching.clear();
  }
  leaving.clear();

  // Objects that moved: every collider on them or under them is read again.
  std::vector<Ref<SceneObject>>& moved = SceneObject::MovedWatched();
  for (size_t i = 0; i < moved.size(); ++i) {
    SceneObject* o = moved[i].Get();
    if (!o) continue;
    o->ClearMoveNote();
    walk.clear();
    walk.push_back(o);
    while (!walk.empty()) {
      SceneObject* at = walk.back();
      walk.pop_back();
      for (const auto& component : at->Components()) {
        auto* c = ComponentAs<Collider>(component.get());
        if (!c || c->worldSlot < 0 || static_cast<size_t>(c->worldSlot) >= list.size() ||
            list[static_cast<size_t>(c->worldSlot)].Get() != c)
          continue;
        Queue(static_cast<uint32_t>(c->worldSlot));
      }
      for (SceneObject* child : at->Children())
        if (child->Watched()) walk.push_back(child);
    }
  }
  moved.clear();

  for (size_t i = 0; i < toRead.size(); ++i) {
    const uint32_t id = toRead[i];
    if (id >= records.size() || !records[id].toRead) continue;
    records[id].toRead = false;
    Read(id);
  }
  toRead.clear();
}

bool PhysicsWorld::PairOverlaps(uint32_t a, uint32_t b) {
  const auto& list = colliders.Entries();
  Collider* ca = list[a].Get();
  Collider* cb = list[b].Get();
  if (!ca || !cb || ca->OwnerPtr() == cb->OwnerPtr()) return false;
  if (!ca->isTrigger && !cb->isTrigger) return false;
  const Record& ra = records[a];
  const Record& rb = records[b];
  if (!ra.known || !rb.known || !ra.inGrid || !rb.inGrid || !Overlaps(ra.bounds, rb.bounds)) return false;
  return ShapesOverlap(ca->WorldShape(), cb->WorldShape());
}

// Squeezes the list's empty places out when they are many, moving every record, pair
// and queued place to the new numbering (the order is kept, so pairs still come in
// joining order).
void PhysicsWorld::Squeeze(bool always) {
  if (!always && !colliders.DueForSqueeze()) return;
  const auto& list = colliders.Entries();
  const size_t before = list.size();
  std::vector<Collider*> was(before);
  for (size_t i = 0; i < before; ++i) was[i] = list[i].Get();
  colliders.Squeeze(always);
  if (list.size() == before) return;
  constexpr uint32_t Gone = UINT32_MAX;
  std::vector<uint32_t> to(before, Gone);
  for (size_t i = 0; i < before; ++i)
    if (was[i] && was[i]->worldSlot >= 0) to[i] = static_cast<uint32_t>(was[i]->worldSlot);
  std::vector<Record> moved(list.size());
  for (size_t i = 0; i < before && i < records.size(); ++i) {
    if (to[i] == Gone) continue;
    Record& r = moved[to[i]];
    r = std::move(records[i]);
    std::vector<uint32_t> kept;
    for (uint32_t other : r.touching)
      if (other < before && to[other] != Gone) kept.push_back(to[other]);
    r.touching = std::move(kept);
  }
  records.swap(moved);
  const auto renumber = [&](std::vector<uint32_t>& ids) {
    std::vector<uint32_t> kept;
    for (uint32_t id : ids)
      if (id < before && to[id] != Gone) kept.push_back(to[id]);
    ids.swap(kept);
  };
  renumber(toRead);
  renumber(toTest);
  triggers.Clear();
  solids.Clear();
  longTriggers.clear();
  longSolids.clear();
  strays.clear();
  for (uint32_t id = 0; id < records.size(); ++id)
    if (records[id].known) Place(id);
}

void PhysicsWorld::SceneUnloaded(Engine&) {
  Update();
  Squeeze(true);
  // Nothing is touching any more: the survivors' pairs are tested afresh.
  for (uint32_t id = 0; id < records.size(); ++id) {
    Record& r = records[id];
    r.touching.clear();
    if (r.known && !r.toTest) {
      r.toTest = true;
      toTest.push_back(id);
    }
  }
}

// Each pair that overlaps now and did not at the previous phase is an entry; at
// least one of the two must be a trigger. Entries are raised in a fixed order
// (registration order of the colliders), on both objects.
void PhysicsWorld::Contacts(Engine&) {
  Update();
  Squeeze(false);
  const std::vector<Ref<Collider>>& list = colliders.Entries();

  entryPlaces.clear();
  for (size_t i = 0; i < toTest.size(); ++i) {
    const uint32_t id = toTest[i];
    if (id >= records.size() || !records[id].toTest) continue;
    records[id].toTest = false;
    // What it touched, and what its cells hold: triggers for every collider, solid
    // colliders for a trigger.
    candidates = records[id].touching;
    const Record& r = records[id];
    if (r.known && r.inGrid) {
      const auto take = [this](uint32_t other) { candidates.push_back(other); };
      if (r.large) {
        // Too many cells to visit: every collider it may pair with is a candidate.
        for (uint32_t other = 0; other < records.size(); ++other)
          if (records[other].inGrid && (r.trigger || records[other].trigger)) take(other);
      } else {
        candidates.insert(candidates.end(), longTriggers.begin(), longTriggers.end());
        triggers.ForEach(r.cells, take);
        if (r.trigger) {
          candidates.insert(candidates.end(), longSolids.begin(), longSolids.end());
          solids.ForEach(r.cells, take);
        }
      }
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (uint32_t other : candidates) {
      if (other == id || other >= records.size()) continue;
      const bool now = PairOverlaps(id, other);
      const bool was = Holds(records[id].touching, other);
      if (now == was) continue;
      if (now) {
        records[id].touching.push_back(other);
        records[other].touching.push_back(id);
        entryPlaces.push_back(std::minmax(id, other));
      } else {
        Drop(records[id].touching, other);
        Drop(records[other].touching, id);
      }
    }
  }
  toTest.clear();
  std::sort(entryPlaces.begin(), entryPlaces.end());

  entries.clear();
  for (const auto& [ia, ib] : entryPlaces) entries.emplace_back(list[ia].Get(), list[ib].Get());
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
  Update();
  // The colliders in the cells along the ray (a short ray's box of cells), else all;
  // then, in joining order, the nearest wins as it would over the whole list.
  const auto& list = colliders.Entries();
  rayCandidates.clear();
  const glm::vec3 end = origin + glm::normalize(direction) * maxDistance;
  Aabb reach{glm::min(origin, end), glm::max(origin, end)};
  reach = Expand(reach, 0.05f);
  const CellGrid::Range cells = IsValid(reach) ? CellGrid::RangeOf(reach) : CellGrid::Range{};
  if (std::isfinite(maxDistance) && IsValid(reach) && cells.Count() <= RayCells) {
    const auto take = [this](uint32_t id) { rayCandidates.push_back(id); };
    triggers.ForEach(cells, take);
    solids.ForEach(cells, take);
    rayCandidates.insert(rayCandidates.end(), longTriggers.begin(), longTriggers.end());
    rayCandidates.insert(rayCandidates.end(), longSolids.begin(), longSolids.end());
    // Bounds that are not valid stay out of the grids; the exact tests decide on them.
    rayCandidates.insert(rayCandidates.end(), strays.begin(), strays.end());
    std::sort(rayCandidates.begin(), rayCandidates.end());
    rayCandidates.erase(std::unique(rayCandidates.begin(), rayCandidates.end()), rayCandidates.end());
  } else {
    for (uint32_t id = 0; id < list.size(); ++id) rayCandidates.push_back(id);
  }
  for (uint32_t id : rayCandidates) {
    Collider* c = list[id].Get();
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
