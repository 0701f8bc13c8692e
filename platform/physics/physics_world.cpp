// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/object/component_cast.h"
#include "platform/physics/collider.h"
#include "platform/physics/geometry.h"

namespace ml {
namespace {

using Shape = Collider::Shape;

// A point is a box of no size.
bool ShapesMeet(const Shape& a, const Shape& b) {
  const bool aBox = a.kind != Collider::Kind::Sphere;
  const bool bBox = b.kind != Collider::Kind::Sphere;
  if (aBox && bBox) return Overlaps(a.box, b.box);
  if (aBox) return Overlaps(a.box, b.sphere);
  if (bBox) return Overlaps(b.box, a.sphere);
  return Overlaps(a.sphere, b.sphere);
}

// The same shape by value (a move there and back, or a parent's list of children
// changing, makes the same shape: nothing to test again).
bool SameShape(const Shape& a, const Shape& b) {
  return a.kind == b.kind && a.box.center == b.box.center && a.box.rotation == b.box.rotation &&
         a.box.halfExtents == b.box.halfExtents && a.sphere.center == b.sphere.center &&
         a.sphere.radius == b.sphere.radius && a.bounds.min == b.bounds.min && a.bounds.max == b.bounds.max;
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
  if (records.size() <= id) {
    records.resize(id + 1);
    touching.resize(id + 1);
    nearby.resize(id + 1);
    held.resize(id + 1);
    bases.resize(id + 1);
  }
  if (const TypeInfo* type = collider.TypePtr(); type && type != colliderTypes[0] && type != colliderTypes[1])
    colliderTypes[colliderTypes[0] ? 1 : 0] = type;
  if (members.size() <= id) members.resize(id + 1);
  members[id] = &collider;
  records[id] = Record{};
  records[id].owner = collider.Owner().Slot();
  Note(collider.Owner(), id);
  touching[id].clear();
  collider.Owner().WatchMoves();
  Queue(id);
}

void PhysicsWorld::Remove(Collider& collider) {
  const int32_t slot = collider.worldSlot;
  const auto& list = colliders.Entries();
  if (slot >= 0 && static_cast<size_t>(slot) < list.size() && list[static_cast<size_t>(slot)].Get() == &collider) {
    const auto id = static_cast<uint32_t>(slot);
    Record& r = records[id];
    // Its cells keep the place until the next squeeze (an empty place reads as nothing),
    // so a scene's colliders go without a grid search each; the short lists drop it now.
    if (r.Has(Known) && (r.Has(Large) || !r.Has(InGrid))) Unplace(id);
    // Its pairs end at the next contacts phase, unless it has come back by then: a
    // collider switched off and on within a frame goes on touching what it touched.
    leaving.emplace_back(id, &collider);
    members[id] = nullptr;
    if (collider.Owner().watchNote == id + FirstPlace) collider.Owner().watchNote = NoneHeld;
    r.Set(ToRead, false);
    r.Set(ToTest, false);
    r.Set(Known, false);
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
  if (r.Has(ToRead)) return;
  r.Set(ToRead, true);
  toRead.push_back(id);
}

void PhysicsWorld::TriggersChanged() {
  if (++triggerStamp == 0x8000) {
    // Wrapped round: no old note may pass for the new stamp.
    for (Record& r : records) r.near = 0;
    triggerStamp = 1;
  }
}

void PhysicsWorld::Place(uint32_t id) {
  const Record& r = records[id];
  if (!r.Has(InGrid)) {
    strays.push_back(id);
    return;
  }
  if (r.Has(Trigger)) TriggersChanged();
  if (r.Has(Large)) LongListFor(r.Has(Trigger)).push_back(id);
  else GridFor(r.Has(Trigger)).Insert(id, r.cells);
}

void PhysicsWorld::Unplace(uint32_t id) {
  const Record& r = records[id];
  if (!r.Has(InGrid)) {
    Drop(strays, id);
    return;
  }
  if (r.Has(Large)) Drop(LongListFor(r.Has(Trigger)), id);
  else GridFor(r.Has(Trigger)).Erase(id, r.cells);
}

void PhysicsWorld::Read(uint32_t id) {
  if (Collider* c = colliders.Entries()[id].Get()) Read(id, *c);
}

void PhysicsWorld::Read(uint32_t id, Collider& c) {
  Record& r = records[id];
  const bool trigger = c.isTrigger;
  const bool known = r.Has(Known);
  Shape shape = ShapeAt(id);
  const glm::vec3 wasAt = r.at;
  bool changed;
  if (known && c.ShiftShape(bases[id], r.Has(AtPosition), shape)) {
    // The same reach about the same centre: the same bounds.
    changed = !((shape.kind == Collider::Kind::Sphere ? shape.sphere.center : shape.box.center) == wasAt);
  } else {
    bool atPosition = false;
    const Shape made = c.MakeShape(bases[id], atPosition);
    r.Set(AtPosition, atPosition);
    changed = !known || !SameShape(made, shape);
    shape = made;
  }
  // The pair tests read this copy, not the collider: the colliders a mover meets stay
  // where they are in memory, untouched.
  Keep(id, shape, bases[id]);
  if (!changed && trigger == r.Has(Trigger)) return;
  const bool valid = IsValid(shape.bounds);
  const CellGrid::Range cells = valid ? CellGrid::RangeOf(shape.bounds) : CellGrid::Range{};
  const bool large = valid && cells.Count() > CellGrid::MaxCells;
  if (!r.Has(Known) || valid != r.Has(InGrid) || trigger != r.Has(Trigger) || large != r.Has(Large)) {
    if (r.Has(Known)) Unplace(id);
    r.near = 0;
    r.Set(InGrid, valid);
    r.Set(Trigger, trigger);
    r.Set(Large, large);
    r.cells = cells;
    Place(id);
  } else if (!(cells == r.cells)) {
    // The same grid: only the cells it left and those it reached change.
    if (valid && !large) GridFor(trigger).Move(id, r.cells, cells);
    if (trigger) TriggersChanged();
    r.near = 0;
    r.cells = cells;
  }
  r.Set(Known, true);
  if (!r.Has(ToTest)) {
    r.Set(ToTest, true);
    toTest.push_back(id);
  }
}

// Most movers: only the centre and the bounds change, on the record's line, read from the
// object's pose and the held line alone.
inline bool PhysicsWorld::Shift(uint32_t id, const SceneObject& object) {
  Record& r = records[id];
  constexpr uint8_t Wanted = Known | InGrid | AtPosition;
  if ((r.flags & (Wanted | Large | ToRead)) != Wanted || r.owner != object.Slot()) return false;
  const Held& h = held[id];
  const glm::vec3 at = object.local.position;
  if (!SameBits(object.local.rotation, h.rotation) || !SameBits(glm::abs(object.local.scale), h.scale) || !Finite(at))
    return false;
  const Aabb bounds{at - h.reach, at + h.reach};
  if (!IsValid(bounds)) return false;
  if (at == r.at) {
    // The same place (to the sign of a zero): nothing to test again.
    r.at = at;
    r.bounds = bounds;
    return true;
  }
  const CellGrid::Range cells = CellGrid::RangeOf(bounds);
  const bool otherCells = !(cells == r.cells);
  if (otherCells && cells.Count() > CellGrid::MaxCells) return false;
  r.at = at;
  r.bounds = bounds;
  if (otherCells) {
    GridFor(r.Has(Trigger)).Move(id, r.cells, cells);
    if (r.Has(Trigger)) TriggersChanged();
    r.near = 0;
    r.cells = cells;
  } else if (r.near == NearNote(true) && !r.Has(Touches) && !r.Has(Trigger)) {
    // Solid, in cells that held no trigger and still hold none: it can touch nothing.
    return true;
  }
  if (!r.Has(ToTest)) {
    r.Set(ToTest, true);
    toTest.push_back(id);
  }
  return true;
}

void PhysicsWorld::Keep(uint32_t id, const Shape& shape, const Collider::Basis& basis) {
  Record& r = records[id];
  Held& h = held[id];
  const bool sphere = shape.kind == Collider::Kind::Sphere;
  r.kind = shape.kind;
  r.bounds = shape.bounds;
  r.at = sphere ? shape.sphere.center : shape.box.center;
  h.rotation = basis.rotation;
  h.scale = basis.scale;
  h.reach = basis.reach;
  h.half = sphere ? glm::vec3(shape.sphere.radius, 0.0f, 0.0f) : shape.box.halfExtents;
}

// The shape as MakeShape gives it: the parts of the other kinds left as they are made.
Collider::Shape PhysicsWorld::ShapeAt(uint32_t id) const {
  const Record& r = records[id];
  const Held& h = held[id];
  Shape s;
  s.kind = r.kind;
  s.bounds = r.bounds;
  if (r.kind == Collider::Kind::Sphere) {
    s.sphere.center = r.at;
    s.sphere.radius = h.half.x;
  } else {
    s.box.center = r.at;
    s.box.halfExtents = h.half;
    if (r.kind == Collider::Kind::Box) s.box.rotation = h.rotation;
  }
  return s;
}

void PhysicsWorld::Untouch(uint32_t id) {
  for (uint32_t other : touching[id])
    if (other < touching.size()) Drop(touching[other], id);
  touching[id].clear();
}

// What the object's note says: none of its colliders held, only the one at a place, or
// several (a walk over its components finds them).
void PhysicsWorld::Note(SceneObject& object, uint32_t id) {
  object.watchNote = object.watchNote == NoneHeld ? id + FirstPlace : SeveralHeld;
}

void PhysicsWorld::ReadOwn(SceneObject& object) {
  if (const uint32_t note = object.watchNote; note != SeveralHeld) {
    if (note == NoneHeld) return;
    const uint32_t id = note - FirstPlace;
    if (id < members.size() && members[id] && !records[id].Has(ToRead)) Read(id, *members[id]);
    return;
  }
  for (const auto& component : object.Components()) {
    // The classes of colliders seen join are known to be colliders: one compare, no look-up.
    const TypeInfo* type = component->TypePtr();
    auto* c = type && (type == colliderTypes[0] || type == colliderTypes[1]) ? static_cast<Collider*>(component.get())
                                                                             : ComponentAs<Collider>(component.get());
    if (!c || c->worldSlot < 0 || static_cast<size_t>(c->worldSlot) >= members.size() ||
        members[static_cast<size_t>(c->worldSlot)] != c)
      continue;
    // Read now, unless queued already (it is read with the queue then).
    const auto id = static_cast<uint32_t>(c->worldSlot);
    if (!records[id].Has(ToRead)) Read(id, *c);
  }
}

void PhysicsWorld::ReadMoved(SceneObject& object) {
  ReadOwn(object);
  if (object.Children().empty()) return;
  walk.clear();
  for (SceneObject* child : object.Children())
    if (child->Watched()) walk.push_back(child);
  while (!walk.empty()) {
    SceneObject* at = walk.back();
    walk.pop_back();
    ReadOwn(*at);
    for (SceneObject* child : at->Children())
      if (child->Watched()) walk.push_back(child);
  }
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
    for (uint32_t other : touching[id]) {
      if (other >= touching.size()) continue;
      for (uint32_t& partner : touching[other])
        if (partner == id) partner = to;
    }
    touching[to] = std::move(touching[id]);
    touching[id].clear();
    records[to].Set(Touches, !touching[to].empty());
  }
  leaving.clear();

  // Objects that moved: every collider on them or under them is read again.
  std::vector<Ref<SceneObject>>& moved = SceneObject::MovedWatched();
  for (size_t i = 0; i < moved.size(); ++i) {
    SceneObject* o = moved[i].Get();
    if (!o) continue;
    o->ClearMoveNote();
    const uint32_t note = o->watchNote;
    if (note >= FirstPlace && !o->Parent() && o->Children().empty() && note - FirstPlace < records.size() &&
        Shift(note - FirstPlace, *o))
      continue;
    ReadMoved(*o);
  }
  moved.clear();

  for (size_t i = 0; i < toRead.size(); ++i) {
    const uint32_t id = toRead[i];
    if (id >= records.size() || !records[id].Has(ToRead)) continue;
    records[id].Set(ToRead, false);
    Read(id);
  }
  toRead.clear();
}

// The cheap part first, from the records alone; the exact shapes only for bounds that meet.
bool PhysicsWorld::PairOverlaps(uint32_t a, uint32_t b) const {
  const Record& ra = records[a];
  const Record& rb = records[b];
  constexpr uint8_t Placed = Known | InGrid;
  if ((ra.flags & Placed) != Placed || (rb.flags & Placed) != Placed) return false;
  if (!((ra.flags | rb.flags) & Trigger) || ra.owner == rb.owner) return false;
  if (!Overlaps(ra.bounds, rb.bounds)) return false;
  return ShapesOverlap(a, b);
}

// Both are known, so both are in the world (a collider leaves it before it is freed), and
// their shapes were read after their last move.
bool PhysicsWorld::ShapesOverlap(uint32_t a, uint32_t b) const { return ShapesMeet(ShapeAt(a), ShapeAt(b)); }

uint32_t PhysicsWorld::NextMark() {
  if (++lastMark == 0) {
    // Wrapped round: no old mark may pass for the new one.
    for (Record& r : records) r.mark = 0;
    lastMark = 1;
  }
  return lastMark;
}

void PhysicsWorld::Touch(uint32_t id, uint32_t other) {
  touching[id].push_back(other);
  touching[other].push_back(id);
  records[id].Set(Touches, true);
  records[other].Set(Touches, true);
  entryPlaces.push_back(std::minmax(id, other));
}

// Each pair is judged once: those it touched first (kept, or ended), then what its
// cells hold that it did not touch (new entries). Which cell or list a candidate came
// from, or in what order, changes nothing: the entries are sorted afterwards.
void PhysicsWorld::TestPairs(uint32_t id) {
  const uint32_t mark = NextMark();
  if (records[id].Has(Touches)) {
    std::vector<uint32_t>& now = touching[id];
    for (size_t i = now.size(); i-- > 0;) {
      const uint32_t other = now[i];
      if (other >= records.size()) continue;
      if (other != id && PairOverlaps(id, other)) {
        records[other].mark = mark;
        continue;
      }
      records[other].mark = mark;
      now[i] = now.back();
      now.pop_back();
      if (other != id) Drop(touching[other], id);
    }
    if (now.empty()) records[id].Set(Touches, false);
  }
  Record& r = records[id];
  if (!r.Has(Known) || !r.Has(InGrid)) return;
  const auto take = [this, id, mark](uint32_t other) {
    Record& o = records[other];
    if (o.mark == mark || other == id || !PairOverlaps(id, other)) return;
    o.mark = mark;  // found from another cell too: judged already
    Touch(id, other);
  };
  if (r.Has(Large)) {
    // Too many cells to visit: every collider it may pair with is a candidate.
    const bool trigger = r.Has(Trigger);
    for (uint32_t other = 0; other < records.size(); ++other)
      if (records[other].Has(InGrid) && (trigger || records[other].Has(Trigger))) take(other);
    return;
  }
  for (uint32_t other : longTriggers) take(other);
  if (r.Has(Trigger)) {
    triggers.ForEach(r.cells, take);
    for (uint32_t other : longSolids) take(other);
    solids.ForEach(r.cells, take);
    return;
  }
  // A solid looks at the triggers its cells held when gathered, while that still holds
  // (a place in several of its cells is there as often; the marks judge it once).
  std::vector<uint32_t>& near = nearby[id];
  if (r.near >> 1 != triggerStamp) {
    near.clear();
    triggers.ForEach(r.cells, [&near](uint32_t other) { near.push_back(other); });
    r.near = NearNote(near.empty() && longTriggers.empty());
  }
  for (uint32_t other : near) take(other);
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
  // A place only moves down, so the arrays are squeezed in place, in order, and keep
  // their room: a scene built again after a teardown reuses it instead of growing anew.
  for (size_t i = 0; i < before && i < records.size(); ++i) {
    const uint32_t t = to[i];
    if (t == Gone) continue;
    std::vector<uint32_t>& pairs = touching[i];
    size_t kept = 0;
    for (uint32_t other : pairs)
      if (other < before && to[other] != Gone) pairs[kept++] = to[other];
    pairs.resize(kept);
    if (t == i) continue;
    records[t] = records[i];
    held[t] = held[i];
    bases[t] = bases[i];
    touching[t].swap(pairs);
  }
  records.resize(list.size());
  touching.resize(list.size());
  nearby.resize(list.size());
  held.resize(list.size());
  bases.resize(list.size());
  members.assign(list.size(), nullptr);
  for (size_t i = 0; i < list.size(); ++i) members[i] = list[i].Get();
  for (Collider* c : members)
    if (c) c->Owner().watchNote = NoneHeld;
  for (size_t i = 0; i < members.size(); ++i)
    if (members[i]) Note(members[i]->Owner(), static_cast<uint32_t>(i));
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
    if (records[id].Has(Known)) Place(id);
  // The gathered lists hold the old numbering.
  TriggersChanged();
}

void PhysicsWorld::SceneUnloaded(Engine&) {
  Update();
  Squeeze(true);
  // Nothing is touching any more: the survivors' pairs are tested afresh.
  for (uint32_t id = 0; id < records.size(); ++id) {
    Record& r = records[id];
    touching[id].clear();
    if (r.Has(Known) && !r.Has(ToTest)) {
      r.Set(ToTest, true);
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
    if (id >= records.size() || !records[id].Has(ToTest)) continue;
    records[id].Set(ToTest, false);
    TestPairs(id);
  }
  toTest.clear();
  if (entryPlaces.empty()) return;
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

void PhysicsWorld::Deliver(SceneObject* to, Collider* self, Collider* other) {
  if (!to || !other) return;
  TriggerContact contact;
  contact.other = other;
  contact.otherObject = other->OwnerPtr();
  contact.otherTag = &other->Owner().tag;
  contact.self = self;
  // A hook may add or remove components; walk references.
  std::vector<Ref<Component>> list = std::move(targets);
  list.clear();
  for (const auto& c : to->Components()) list.emplace_back(c.get());
  for (Ref<Component>& t : list) {
    Component* c = t.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    if (!Ref<Collider>(other)) break;  // the other side went away under an earlier hook
    c->OnTriggerContact(contact);
  }
  targets = std::move(list);
}

std::optional<Collider::Shape> PhysicsWorld::KeptShape(const Collider& collider) const {
  const int32_t slot = collider.worldSlot;
  if (slot < 0 || static_cast<size_t>(slot) >= members.size() || members[static_cast<size_t>(slot)] != &collider ||
      !records[static_cast<size_t>(slot)].Has(Known))
    return std::nullopt;
  return ShapeAt(static_cast<uint32_t>(slot));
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
    // Read above, after its last move; a collider not yet read is made afresh.
    const Shape shape = records[id].Has(Known) ? ShapeAt(id) : c->WorldShape();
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
