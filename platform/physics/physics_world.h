// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/engine.h"
#include "platform/object/slot_list.h"
#include "platform/physics/cell_grid.h"
#include "platform/physics/collider.h"

namespace ml {

class Collider;
class SceneObject;

struct RaycastHit {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  float distance = 0.0f;
  glm::vec3 point{0.0f};
};

// The physics service: each frame, in the contacts phase, every collider that
// starts to overlap a trigger collider raises OnTriggerContact once per entry on
// the components of both objects; ray casts find the nearest collider.
//
// The work follows what changed, not what exists: colliders sit in uniform grids kept
// between frames (one of triggers, one of solid colliders), their objects report
// their moves (SceneObject::WatchMoves), and only a collider whose world shape
// changed since the last phase is tested again, against the colliders of its cells
// and those it touched. A solid collider looks only among the triggers, as two solid
// colliders touching raises nothing, and keeps the list of those its cells held until
// it changes cells or a trigger is put into cells (none at all: nothing to test).
// A collider's own values (center, size, radius, isTrigger) are read when it joins
// and on Refresh: after changing them on a collider already in the world, call
// Refresh on it. A move of its object alone reads only the object's pose; the world
// keeps what it needs of each collider itself, in joining order, so a moving
// collider's own memory is not touched.
class PhysicsWorld : public EngineService {
 public:
  void Contacts(Engine& engine) override;
  void SceneUnloaded(Engine& engine) override;

  // The nearest enabled collider of an active object hit within `maxDistance`.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    bool includeTriggers = true);

  // Colliders join when they become enabled on an active object and leave when not.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  // The collider's own values changed: its shape is read again.
  void Refresh(Collider& collider);
  size_t ColliderCount() const { return colliders.Live(); }
  // The shape the contacts phase holds for a collider in the world, as read after its
  // last move (none for one not in the world).
  std::optional<Collider::Shape> KeptShape(const Collider& collider) const;

 private:
  // What the broad phase reads of a collider, one cache line by place on the list.
  enum Flag : uint8_t {
    Known = 1,    // the record holds the collider's shape
    InGrid = 2,   // valid bounds, placed in a grid or on a long list
    Large = 4,    // on a long list instead of a grid
    Trigger = 8,  // placed among the triggers
    ToRead = 16,  // queued: read the shape again
    ToTest = 32,  // queued: test its pairs again
    AtPosition = 64,  // the shape's centre is the object's position (see Collider::MakeShape)
    Touches = 128,    // may touch something: set whenever its list of those it touches is not empty
  };
  struct alignas(64) Record {
    Aabb bounds;
    CellGrid::Range cells;
    glm::vec3 at{0.0f};   // the shape's centre
    uint32_t owner = 0;   // the object's slot (Object::Slot): two of one object never pair
    uint32_t mark = 0;    // the pair test that last found it touching the tested collider
    uint8_t flags = 0;
    Collider::Kind kind = Collider::Kind::Point;
    // For a solid collider: the trigger stamp at which `nearby` was gathered from its
    // cells, times two, plus one when nothing was found there nor on the long list (0:
    // not gathered). While the stamp and its cells stay the same the list still holds.
    uint16_t near = 0;
    bool Has(Flag f) const { return (flags & f) != 0; }
    void Set(Flag f, bool on) { flags = static_cast<uint8_t>(on ? flags | f : flags & ~f); }
  };
  // The rest of the shape as last read, and what a move checks to shift it: the
  // object's turn and scale it was made at (the box's turn), one cache line by place.
  struct alignas(64) Held {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{0.0f};
    glm::vec3 reach{0.0f};  // the bounds' half size about the centre
    glm::vec3 half{0.0f};   // the box's half extents; a sphere's radius in x
  };

  // Reads the shapes of moved and queued colliders, moving them in the grids.
  void Update();
  void ReadMoved(SceneObject& object);
  void ReadOwn(SceneObject& object);
  // The common move: the only collider of a root without children, centred on it, its
  // turn and scale as before. False, changing nothing, for any other case.
  bool Shift(uint32_t id, const SceneObject& object);
  Collider::Shape ShapeAt(uint32_t id) const;
  void Keep(uint32_t id, const Collider::Shape& shape, const Collider::Basis& basis);
  // SceneObject::watchNote: 0 none held, 1 several, else the place of the only one plus 2.
  static constexpr uint32_t NoneHeld = 0, SeveralHeld = 1, FirstPlace = 2;
  static void Note(SceneObject& object, uint32_t id);
  void Queue(uint32_t id);
  void Read(uint32_t id);
  void Read(uint32_t id, Collider& collider);
  void Place(uint32_t id);
  void Unplace(uint32_t id);
  void Untouch(uint32_t id);
  // Tests the collider against what it touched and what its cells hold.
  void TestPairs(uint32_t id);
  void Touch(uint32_t id, uint32_t other);
  // Whether the pair overlaps now (both in the world, one a trigger, other objects).
  bool PairOverlaps(uint32_t a, uint32_t b) const;
  bool ShapesOverlap(uint32_t a, uint32_t b) const;
  uint32_t NextMark();
  void Deliver(SceneObject* to, Collider* self, Collider* other);
  void Squeeze(bool always);
  CellGrid& GridFor(bool trigger) { return trigger ? triggers : solids; }
  // A trigger was put into cells or on the long list: every gathered list is out of
  // date (one taken out leaves them true: an empty place reads as nothing).
  void TriggersChanged();
  uint16_t NearNote(bool empty) const { return static_cast<uint16_t>(triggerStamp << 1 | (empty ? 1 : 0)); }
  std::vector<uint32_t>& LongListFor(bool trigger) { return trigger ? longTriggers : longSolids; }

  SlotList<Collider, &Collider::worldSlot> colliders;
  std::vector<Record> records;                 // by place on the list
  std::vector<Collider*> members;              // by place: the list's colliders, null where left
  std::vector<Held> held;                      // by place
  std::vector<Collider::Basis> bases;          // by place: what the shape was made from
  const TypeInfo* colliderTypes[2] = {};       // the first two collider classes that joined
  std::vector<std::vector<uint32_t>> touching;  // by place: the places of the colliders it overlaps now
  CellGrid triggers, solids;
  std::vector<uint32_t> longTriggers, longSolids;
  std::vector<uint32_t> strays;  // known colliders whose bounds are not valid (in no grid)
  std::vector<uint32_t> toRead, toTest;
  std::vector<uint32_t> rayCandidates;
  uint32_t lastMark = 0;
  uint16_t triggerStamp = 1;  // 1 to 0x7fff
  std::vector<std::vector<uint32_t>> nearby;  // by place: a solid's triggers in its cells, as gathered
  // Rays whose box covers more cells than this look at every collider.
  static constexpr int64_t RayCells = 1024;
  std::vector<SceneObject*> walk;
  std::vector<std::pair<uint32_t, Ref<Collider>>> leaving;  // places left since the last phase
  std::vector<std::pair<uint32_t, uint32_t>> entryPlaces;
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entries;
  std::vector<Ref<Component>> targets;  // the components a contact is told to
};

}  // namespace ml
