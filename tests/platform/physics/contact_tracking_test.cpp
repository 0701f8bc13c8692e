// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// The contacts phase keeps its grids and pairs between frames and looks only at what
// moved; these tests drive it through random moves, parents moving their children,
// colliders switched off and on (within a frame too), resized, destroyed and added,
// and compare every frame's entries, and ray hits, with a plain check of every pair.
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/geometry.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/type_builder.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

using Pair = std::pair<const Collider*, const Collider*>;
Pair Ordered(const Collider* a, const Collider* b) { return a < b ? Pair{a, b} : Pair{b, a}; }

// Every entry its object is told of, into one list shared by the test.
class EntryLog : public Behaviour {
 public:
  static inline std::vector<Pair>* log = nullptr;
  void OnTriggerContact(const TriggerContact& c) override {
    if (log) log->push_back(Ordered(c.self, c.other));
  }
  static void Reflect(TypeBuilder<EntryLog>&) {}
};

bool ShapesMeet(const Collider::Shape& a, const Collider::Shape& b) {
  const bool aBox = a.kind != Collider::Kind::Sphere;
  const bool bBox = b.kind != Collider::Kind::Sphere;
  if (aBox && bBox) return Overlaps(a.box, b.box);
  if (aBox) return Overlaps(a.box, b.sphere);
  if (bBox) return Overlaps(b.box, a.sphere);
  return Overlaps(a.sphere, b.sphere);
}

class ContactTrackingTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TypeRegistry::Get().Add<EntryLog, Behaviour>("EntryLog");
    EntryLog::log = &seen;
  }
  void TearDown() override {
    EntryLog::log = nullptr;
    EngineFixture::TearDown();
  }

  // Every pair overlapping now, from every collider in the world.
  std::set<Pair> OverlappingNow() {
    std::vector<Collider*> live;
    for (const auto& o : engine->Objects())
      if (!o->IsDestroyed())
        for (Collider* c : o->GetComponents<Collider>())
          if (c->IsActiveAndEnabled()) live.push_back(c);
    std::set<Pair> out;
    for (size_t i = 0; i < live.size(); ++i)
      for (size_t j = i + 1; j < live.size(); ++j) {
        Collider* a = live[i];
        Collider* b = live[j];
        if (a->OwnerPtr() == b->OwnerPtr() || (!a->isTrigger && !b->isTrigger)) continue;
        const Collider::Shape& sa = a->WorldShape();
        const Collider::Shape& sb = b->WorldShape();
        if (IsValid(sa.bounds) && IsValid(sb.bounds) && Overlaps(sa.bounds, sb.bounds) && ShapesMeet(sa, sb))
          out.insert(Ordered(a, b));
      }
    return out;
  }

  // One frame; the entries raised must be the pairs that overlap as it starts (nothing
  // moves before its contacts phase) and did not at the last frame, each told to both
  // objects.
  void StepAndCompare(int frame) {
    seen.clear();
    const std::set<Pair> now = OverlappingNow();
    engine->Step(1.0f / 60);
    std::map<Pair, int> told;
    for (const Pair& p : seen) ++told[p];
    std::map<Pair, int> expected;
    for (const Pair& p : now)
      if (!touching.count(p)) expected[p] = 2;
    EXPECT_EQ(told, expected) << "frame " << frame;
    touching = now;
  }

  std::vector<Pair> seen;
  std::set<Pair> touching;
};

SceneObject* AddBox(Engine& engine, std::mt19937& random, SceneObject* parent, bool trigger) {
  std::uniform_real_distribution<float> at(-30.0f, 30.0f), size(0.5f, 6.0f);
  SceneObject* o = engine.CreateObject("Thing", parent);
  o->SetPosition({at(random), at(random) * 0.1f, at(random)});
  o->AddComponent<EntryLog>();
  if (random() % 4 == 0) {
    auto* s = o->AddComponent<SphereCollider>();
    s->radius = size(random) * 0.5f;
    s->isTrigger = trigger;
  } else {
    auto* b = o->AddComponent<BoxCollider>();
    b->size = {size(random), size(random), size(random)};
    b->isTrigger = trigger;
  }
  return o;
}

TEST_F(ContactTrackingTest, EntriesMatchAPlainCheckOfEveryPairThroughRandomChanges) {
  std::mt19937 random(7u);
  std::vector<SceneObject*> things;
  SceneObject* carrier = engine->CreateObject("Carrier");  // moves its children with it
  for (int i = 0; i < 60; ++i)
    things.push_back(AddBox(*engine, random, i % 6 == 0 ? carrier : nullptr, i % 3 == 0));
  // One collider far larger than a grid's worth of cells.
  SceneObject* ground = engine->CreateObject("Ground");
  ground->AddComponent<EntryLog>();
  auto* groundBox = ground->AddComponent<BoxCollider>();
  groundBox->size = {2000.0f, 1.0f, 2000.0f};
  groundBox->isTrigger = true;
  ground->SetPosition({0.0f, -40.0f, 0.0f});

  std::uniform_real_distribution<float> nudge(-3.0f, 3.0f), turn(-0.5f, 0.5f);
  for (int frame = 0; frame < 400; ++frame) {
    const auto pick = [&] { return things[random() % things.size()]; };
    for (int k = 0; k < 8; ++k) {
      SceneObject* o = pick();
      if (o->IsDestroyed()) continue;
      o->SetPosition(o->Position() + glm::vec3(nudge(random), 0.0f, nudge(random)));
      if (k == 0) o->SetRotation(o->Rotation() * glm::angleAxis(turn(random), glm::vec3(0, 1, 0)));
    }
    switch (frame % 10) {
      case 1: carrier->SetPosition({nudge(random) * 5.0f, 0.0f, nudge(random) * 5.0f}); break;
      case 2: carrier->SetLocalScale(glm::vec3(1.0f + 0.2f * turn(random))); break;
      case 3: {  // off for a frame or more
        SceneObject* o = pick();
        if (auto* c = o->GetComponent<Collider>()) c->SetEnabled(!c->Enabled());
        break;
      }
      case 4: {  // off and on again within the frame: what it touched, it goes on touching
        SceneObject* o = pick();
        if (auto* c = o->GetComponent<Collider>(); c && c->Enabled()) {
          c->SetEnabled(false);
          c->SetEnabled(true);
        }
        break;
      }
      case 5: pick()->SetActive(random() % 2 == 0); break;
      case 6: {  // a new size, told to the world
        SceneObject* o = pick();
        if (auto* b = o->GetComponent<BoxCollider>()) {
          b->size *= 1.5f;
          b->Refresh();
        }
        break;
      }
      case 7: {  // gone, and a new one in its place (a destroyed object is freed at the frame's end)
        SceneObject*& slot = things[random() % things.size()];
        if (random() % 3 == 0) {
          engine->Destroy(slot);
          const bool trigger = random() % 2 == 0;
          slot = AddBox(*engine, random, nullptr, trigger);
        }
        break;
      }
      case 8: ground->SetPosition({0.0f, nudge(random) * 12.0f, 0.0f}); break;
      default: break;
    }
    StepAndCompare(frame);
    if (HasFailure()) return;
  }
}

// The world finds a moved object's colliders from a note on the object: one collider,
// several, or none of its own. Objects here carry two or three colliders that are
// switched off and on, destroyed and added while they move, and the list's empty
// places are squeezed out under them; every frame's entries must match the plain check.
TEST_F(ContactTrackingTest, EveryColliderOfAMovingObjectIsReadWhateverItHolds) {
  std::mt19937 random(3u);
  std::vector<SceneObject*> fillers;  // most destroyed at once later, so that the list is squeezed
  for (int i = 0; i < 40; ++i) fillers.push_back(AddBox(*engine, random, nullptr, i % 2 == 0));
  std::vector<SceneObject*> movers;
  for (int i = 0; i < 4; ++i) {
    SceneObject* o = engine->CreateObject("Several");
    o->SetPosition({-30.0f + 15.0f * static_cast<float>(i), 0.0f, 0.0f});
    o->AddComponent<EntryLog>();
    auto* box = o->AddComponent<BoxCollider>();
    box->size = glm::vec3(2.0f);
    box->isTrigger = i % 2 == 0;
    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->center = {6.0f, 0.0f, 0.0f};  // the far end reaches what the box does not
    sphere->radius = 1.5f;
    sphere->isTrigger = i % 2 == 1;
    movers.push_back(o);
  }
  std::uniform_real_distribution<float> nudge(-2.0f, 2.0f);
  for (int frame = 0; frame < 240; ++frame) {
    for (SceneObject* o : movers)
      o->SetPosition(glm::clamp(o->Position() + glm::vec3(nudge(random), 0.0f, nudge(random)), -30.0f, 30.0f));
    SceneObject* o = movers[random() % movers.size()];
    const std::vector<Collider*> own = o->GetComponents<Collider>();
    switch (frame % 8) {
      case 1:  // one of them off, the rest still moving with the object
        if (!own.empty()) own[random() % own.size()]->SetEnabled(false);
        break;
      case 3:
        for (Collider* c : own) c->SetEnabled(true);
        break;
      case 5:  // one gone for good, down to one or none
        if (!own.empty()) engine->Destroy(own[random() % own.size()]);
        break;
      case 7:  // and another one
        if (own.size() < 3) {
          auto* b = o->AddComponent<BoxCollider>();
          b->center = {0.0f, 0.0f, -5.0f};
          b->size = glm::vec3(3.0f);
          b->isTrigger = random() % 2 == 0;
        }
        break;
      default: break;
    }
    if (frame == 100)  // most of them: the rest stay to be met
      for (size_t i = 0; i < fillers.size(); ++i)
        if (i % 4 != 0) engine->Destroy(fillers[i]);
    StepAndCompare(frame);
    if (HasFailure()) return;
  }
}

// A solid collider whose cells held no trigger is not tested again while it stays in
// them and no trigger comes. Here solids sway within their own cells, far apart, while
// triggers hop into their cells and out (on their own or carried by a parent), are made
// there, switched off and on, turned, destroyed and made too large for the grid; every
// frame's entries must match the plain check.
TEST_F(ContactTrackingTest, SolidsAloneInTheirCellsMeetTriggersThatComeToThem) {
  std::mt19937 random(13u);
  std::vector<SceneObject*> solids;
  std::vector<glm::vec3> homes;
  for (int i = 0; i < 16; ++i) {
    // Mid-cell (cells are 8 units): a 2-unit box swaying 1.5 either way stays in its cell.
    homes.emplace_back(-76.0f + 40.0f * static_cast<float>(i % 4), 0.0f, -76.0f + 40.0f * static_cast<float>(i / 4));
    SceneObject* o = engine->CreateObject("Solid");
    o->SetPosition(homes.back());
    o->AddComponent<EntryLog>();
    o->AddComponent<BoxCollider>()->size = glm::vec3(2.0f);
    solids.push_back(o);
  }
  std::vector<SceneObject*> triggers;
  for (int i = 0; i < 8; ++i) triggers.push_back(AddBox(*engine, random, nullptr, true));
  SceneObject* carrier = engine->CreateObject("Carrier");  // its two triggers are read the long way
  for (int i = 0; i < 2; ++i) AddBox(*engine, random, carrier, true)->SetLocalPosition({4.0f * static_cast<float>(i), 0.0f, 0.0f});
  std::uniform_real_distribution<float> sway(-1.5f, 1.5f), hop(-7.0f, 7.0f), turn(-1.0f, 1.0f);
  const auto nearASolid = [&] { return homes[random() % homes.size()] + glm::vec3(hop(random), 0.0f, hop(random)); };
  for (int frame = 0; frame < 600; ++frame) {
    for (size_t i = 0; i < solids.size(); ++i) solids[i]->SetPosition(homes[i] + glm::vec3(sway(random), 0.0f, sway(random)));
    // Every third frame one change that may put a trigger into a solid's cells, often
    // beside it; the solid's sway in the frames after meets it there.
    SceneObject* t = triggers[random() % triggers.size()];
    if (frame % 3 == 0) switch ((frame / 3) % 5) {
        case 0:
          for (SceneObject* each : triggers)
            if (random() % 2 == 0) each->SetPosition(nearASolid());
          break;
        case 1: carrier->SetPosition(nearASolid()); break;
        case 2:
          triggers.push_back(AddBox(*engine, random, nullptr, true));
          triggers.back()->SetPosition(nearASolid());
          break;
        case 3:
          if (auto* c = t->GetComponent<Collider>()) c->SetEnabled(!c->Enabled());
          break;
        default:
          t->SetRotation(glm::angleAxis(turn(random), glm::vec3(0, 1, 0)));
          if (triggers.size() > 6) {
            engine->Destroy(triggers.back());
            triggers.pop_back();
          }
          break;
      }
    if (frame == 200 || frame == 260)  // beyond the grid's cells for a while: on the long list
      if (auto* box = triggers[0]->GetComponent<BoxCollider>()) {
        box->size = frame == 200 ? glm::vec3(700.0f, 1.0f, 3.0f) : glm::vec3(3.0f);
        box->Refresh();
      }
    StepAndCompare(frame);
    if (HasFailure()) return;
  }
}

// Bit for bit, every part of the shape the tests and the contacts read.
bool SameShape(const Collider::Shape& a, const Collider::Shape& b) {
  const auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof(x)) == 0; };
  return a.kind == b.kind && same(a.box.center, b.box.center) && same(a.box.rotation, b.box.rotation) &&
         same(a.box.halfExtents, b.box.halfExtents) && same(a.sphere.center, b.sphere.center) &&
         same(a.sphere.radius, b.sphere.radius) && same(a.bounds, b.bounds);
}

// The world keeps each collider's shape between moves and, when only its place changed, shifts it:
// after any run of moves, turns, scalings, new sizes and new parents, it must hold
// exactly the shape a new collider with the same values makes there from scratch.
TEST_F(ContactTrackingTest, KeptShapesAreTheShapesMadeAfresh) {
  std::mt19937 random(5u);
  std::uniform_real_distribution<float> at(-20.0f, 20.0f), size(0.5f, 4.0f), turn(-1.0f, 1.0f);
  SceneObject* carrier = engine->CreateObject("Carrier");
  std::vector<Collider*> kept;
  for (int i = 0; i < 12; ++i) {
    SceneObject* o = engine->CreateObject("Thing", i % 3 == 0 ? carrier : nullptr);
    o->SetPosition({at(random), at(random), at(random)});
    Collider* c = nullptr;
    if (i % 4 == 1) {
      auto* s = o->AddComponent<SphereCollider>();
      s->radius = size(random);
      c = s;
    } else {
      auto* b = o->AddComponent<BoxCollider>();
      b->size = {size(random), size(random), size(random)};
      c = b;
    }
    if (i % 2 == 0) c->center = {turn(random), turn(random), turn(random)};
    c->isTrigger = true;
    kept.push_back(c);
  }
  const auto afresh = [&](Collider& c) {
    SceneObject& o = c.Owner();
    SceneObject* twin = engine->CreateObject("Twin", o.Parent());
    twin->SetActive(false);  // out of the world: only its shape is wanted
    twin->SetLocalPosition(o.LocalPosition());
    twin->SetLocalRotation(o.LocalRotation());
    twin->SetLocalScale(o.LocalScale());
    Collider* copy = nullptr;
    if (auto* b = dynamic_cast<BoxCollider*>(&c)) {
      auto* nb = twin->AddComponent<BoxCollider>();
      nb->size = b->size;
      copy = nb;
    } else {
      auto* ns = twin->AddComponent<SphereCollider>();
      ns->radius = static_cast<SphereCollider&>(c).radius;
      copy = ns;
    }
    copy->center = c.center;
    const Collider::Shape shape = copy->WorldShape();
    engine->DestroyImmediate(twin);
    return shape;
  };
  for (int frame = 0; frame < 300; ++frame) {
    for (int k = 0; k < 4; ++k) {
      Collider& c = *kept[random() % kept.size()];
      SceneObject& o = c.Owner();
      switch (random() % 8) {
        case 0: o.SetRotation(o.Rotation() * glm::angleAxis(turn(random), glm::vec3(0, 1, 0))); break;
        case 1: o.SetLocalRotation(glm::quat(1.0f, random() % 2 ? -0.0f : 0.0f, 0.0f, 0.0f)); break;  // the sign of 0
        case 2: o.SetLocalScale(glm::vec3(1.0f + 0.3f * turn(random))); break;
        case 3: c.center = {turn(random), 0.0f, turn(random)}; c.Refresh(); break;
        case 4: o.SetParent(o.Parent() ? nullptr : carrier); break;
        default: o.SetPosition(o.Position() + glm::vec3(turn(random), 0.0f, turn(random))); break;
      }
    }
    if (frame % 5 == 0) carrier->SetPosition({at(random), 0.0f, at(random)});
    if (frame % 7 == 0) carrier->SetRotation(glm::angleAxis(turn(random), glm::vec3(0, 1, 0)));
    engine->Step(1.0f / 60);
    for (size_t i = 0; i < kept.size(); ++i) {
      const std::optional<Collider::Shape> held = engine->Service<PhysicsWorld>()->KeptShape(*kept[i]);
      ASSERT_TRUE(held.has_value()) << "collider " << i;
      ASSERT_TRUE(SameShape(*held, afresh(*kept[i]))) << "collider " << i << ", frame " << frame;
    }
  }
}

TEST_F(ContactTrackingTest, RaysFindWhatAPlainSearchOfEveryColliderFinds) {
  std::mt19937 random(11u);
  std::vector<SceneObject*> things;
  for (int i = 0; i < 80; ++i) things.push_back(AddBox(*engine, random, nullptr, i % 4 == 0));
  engine->Step(1.0f / 60);
  auto* physics = engine->Service<PhysicsWorld>();
  std::uniform_real_distribution<float> at(-40.0f, 40.0f), dir(-1.0f, 1.0f), reach(1.0f, 60.0f);
  for (int i = 0; i < 300; ++i) {
    // Moved since the last contacts phase: the ray must see them where they are now.
    SceneObject* moved = things[random() % things.size()];
    moved->SetPosition({at(random), 0.0f, at(random)});
    const glm::vec3 origin(at(random), dir(random), at(random));
    const glm::vec3 direction(dir(random), 0.1f * dir(random), dir(random));
    const float maxDistance = i % 50 == 0 ? INFINITY : reach(random);
    const bool triggersToo = i % 2 == 0;
    // The plain search: the nearest hit over every collider.
    const Collider* nearest = nullptr;
    float best = maxDistance;
    for (SceneObject* o : things)
      for (Collider* c : o->GetComponents<Collider>()) {
        if (!c->IsActiveAndEnabled() || (!triggersToo && c->isTrigger)) continue;
        const Collider::Shape& s = c->WorldShape();
        const std::optional<float> d = s.kind == Collider::Kind::Sphere ? Raycast({origin, direction}, s.sphere, best)
                                                                         : Raycast({origin, direction}, s.box, best);
        if (d && (!nearest || *d < best)) {
          best = *d;
          nearest = c;
        }
      }
    const auto hit = physics->Raycast(origin, direction, maxDistance, triggersToo);
    SCOPED_TRACE(i);
    ASSERT_EQ(hit.has_value(), nearest != nullptr);
    if (hit) {
      EXPECT_NEAR(hit->distance, best, 1e-4f);
    }
  }
}

}  // namespace
}  // namespace ml
