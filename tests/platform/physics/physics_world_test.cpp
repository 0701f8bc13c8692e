// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/type_builder.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// Counts the trigger entries its object sees, with the other object's tag.
class ContactCounter : public Behaviour {
 public:
  int entries = 0;
  std::string lastTag;
  void OnTriggerContact(const TriggerContact& c) override {
    ++entries;
    lastTag = *c.otherTag;
  }
  static void Reflect(TypeBuilder<ContactCounter>& b) { b.Field("entries", &ContactCounter::entries); }
};

// The scene lies along z. The gate, its only trigger, spans 9.5 to 10.5, the ball 19 to 21 and the
// wall 29.5 to 30.5, while the train reaches 2 either side of its position.
class PhysicsWorldTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Registered before the scene is loaded, because the scene text names this type among its
    // components.
    TypeRegistry::Get().Add<ContactCounter, Behaviour>("ContactCounter");
    ASSERT_TRUE(LoadSceneText(R"([
      {"name": "Gate", "position": [0, 0, 10],
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 1]}, {"type": "ContactCounter"}]},
      {"name": "Train", "tag": "Player", "position": [0, 0, 0],
       "components": [{"type": "BoxCollider", "size": [2, 2, 4]}, {"type": "ContactCounter"}]},
      {"name": "Wall", "position": [0, 0, 30], "components": [{"type": "BoxCollider", "size": [10, 10, 1]}]},
      {"name": "Ball", "tag": "Traffic", "position": [0, 0, 20], "components": [{"type": "SphereCollider", "radius": 1}]}
    ])"));
    gate = engine->FindByName("Gate");
    train = engine->FindByName("Train");
  }
  // Only for the gate and the train: the other objects carry no counter, and the pointer is not
  // checked.
  int Entries(SceneObject* o) { return o->GetComponent<ContactCounter>()->entries; }
  // Sets the place outright, then runs one frame so that the world sees it. Leaving the gate
  // therefore takes a call of its own.
  void MoveTrainTo(float z) {
    train->SetPosition({0, 0, z});
    engine->Step(1.0f / 60);
  }
  SceneObject* gate = nullptr;
  SceneObject* train = nullptr;
};

TEST_F(PhysicsWorldTest, EachEntryIsRaisedOnceOnBothObjects) {
  MoveTrainTo(0);
  EXPECT_EQ(Entries(gate), 0);
  // The train now spans 7.5 to 11.5, across the gate.
  MoveTrainTo(9.5f);
  MoveTrainTo(10.0f);  // still inside: no second entry
  EXPECT_EQ(Entries(gate), 1);
  EXPECT_EQ(Entries(train), 1);
  EXPECT_EQ(gate->GetComponent<ContactCounter>()->lastTag, "Player");
  // The scene gives the gate no tag, so the train is told the default one.
  EXPECT_EQ(train->GetComponent<ContactCounter>()->lastTag, "Untagged");
  MoveTrainTo(0);
  MoveTrainTo(10.0f);  // left and came back: enters again
  EXPECT_EQ(Entries(gate), 2);
}

TEST_F(PhysicsWorldTest, DisabledCollidersAndInactiveObjectsTakeNoPart) {
  struct Case {
    const char* name;
    bool disableCollider;
    bool deactivateGate;
  };
  for (const Case& c : {Case{"collider disabled", true, false}, Case{"object inactive", false, true}}) {
    SCOPED_TRACE(c.name);
    // Ends the overlap left by the previous case, whose entries stay in the count; hence the
    // comparison with before, not with zero.
    MoveTrainTo(0);
    const int before = Entries(train);
    if (c.disableCollider) gate->GetComponent<BoxCollider>()->SetEnabled(false);
    if (c.deactivateGate) gate->SetActive(false);
    MoveTrainTo(10);
    EXPECT_EQ(Entries(train), before);
    // Both are restored whichever was switched off, so the next case starts with a working gate.
    gate->GetComponent<BoxCollider>()->SetEnabled(true);
    gate->SetActive(true);
    MoveTrainTo(10);  // switched back on while overlapping: that is an entry
    EXPECT_EQ(Entries(train), before + 1);
  }
}

TEST_F(PhysicsWorldTest, RaycastFindsTheNearestColliderWithinDistance) {
  auto* physics = engine->Service<PhysicsWorld>();
  // Out of the way: at 0 the train's box would hold the first ray's origin.
  MoveTrainTo(-20);
  struct Case {
    const char* name;
    glm::vec3 origin, direction;
    float maxDistance;
    const char* expected;  // null: no hit
    float distance;
  };
  // From z = 12 the ball's near side is 7 away, beyond a reach of 6.5; backwards, the gate's face
  // at 10.5 is 1.5 away, beyond 1.
  const Case cases[] = {
      {"gate first", {0, 0, 0}, {0, 0, 1}, 100, "Gate", 9.5f},
      {"behind the gate", {0, 0, 12}, {0, 0, 1}, 100, "Ball", 7.0f},
      {"too short", {0, 0, 12}, {0, 0, 1}, 6.5f, nullptr, 0},
      {"pointing away", {0, 0, 12}, {0, 0, -1}, 1.0f, nullptr, 0},
      {"beside everything", {20, 0, 0}, {0, 0, 1}, 100, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case expects the gate, so triggers must count when the last argument is left out.
    auto hit = physics->Raycast(c.origin, c.direction, c.maxDistance);
    if (!c.expected) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name, c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  }
}

}  // namespace
}  // namespace ml
