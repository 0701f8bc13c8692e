// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include "platform/particles/particle_system.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// Loads one-object scenes from JSON text, lets time pass and reads the particles back from the
// component, to pin down when emission starts and ends, how many particles live and where they go.
// Each test builds its scene with Load, advances it with Run, whose argument is in seconds, and
// then reads the counts or the particle list. Where an exact moment matters, the checks stand a
// few steps of Frame to either side of it, so that rounding in the summed frame times cannot
// decide the result.
constexpr float Frame = 1.0f / 60.0f;

class ParticleSystemTest : public test::EngineFixture {
 protected:
  // Both arguments are spliced in behind an existing key, so a non-empty one must begin with a
  // comma, as in `, "rate": 30`. The check is an EXPECT because gtest's ASSERT macros need a
  // function that returns void.
  ParticleSystem* Load(const std::string& fields, const std::string& objectExtra = "") {
    EXPECT_TRUE(LoadSceneText(R"([{"name": "Smoke")" + objectExtra + R"(, "components": [{"type": "ParticleSystem")" +
                                  fields + "}]}]",
                              "ParticleTest"));
    return engine->FindByName("Smoke", true)->GetComponent<ParticleSystem>();
  }
};

TEST_F(ParticleSystemTest, NonLoopingEmissionStopsOnceItsParticlesHaveDied) {
  ParticleSystem* p = Load(R"(, "duration": 1, "lifetime": 0.5, "rate": 30)");
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->IsPlaying()) << "plays on activation";
  // Emission ends at 1 s, but particles born shortly before that live another 0.5 s, so the system
  // is no longer emitting and not yet stopped.
  Run(1.0);
  EXPECT_FALSE(p->IsEmitting());
  EXPECT_GT(p->AliveCount(), 0);
  // Reaches 1.45 s, three frames short of the last deaths at about 1.5 s; the four frames after
  // the next check end one frame past it.
  Run(0.5 - 3 * Frame);
  EXPECT_FALSE(p->IsStopped()) << "the last particles are still alive";
  Run(4 * Frame);
  EXPECT_TRUE(p->IsStopped());
  EXPECT_EQ(p->AliveCount(), 0);
}

TEST_F(ParticleSystemTest, LoopingEmissionRunsUntilStopped) {
  ParticleSystem* p = Load(R"(, "duration": 0.5, "loop": true, "lifetime": 1, "rate": 20, "maxParticles": 15)");
  // Twenty passes of the 0.5 s duration, so a system that did not loop would have been empty long
  // before the count is read.
  Run(10.0);
  EXPECT_TRUE(p->IsEmitting());
  EXPECT_EQ(p->AliveCount(), 15) << "20 a second for a second, capped";
  // Stop ends the emission and leaves living particles to finish their 1 s lifetime, hence the
  // same three-frames-short and one-frame-past pair of checks.
  p->Stop();
  Run(1.0 - 3 * Frame);
  EXPECT_FALSE(p->IsStopped());
  Run(4 * Frame);
  EXPECT_TRUE(p->IsStopped());
}

TEST_F(ParticleSystemTest, ActivationPlaysAndDeactivationClears) {
  ParticleSystem* p = Load(R"(, "playOnActivate": false, "burst": 5, "rate": 0, "lifetime": 2)");
  Run(0.5);
  EXPECT_TRUE(p->IsStopped()) << "not played yet";
  // The burst comes out inside Play itself: the count is read with no frame run in between.
  p->Play();
  EXPECT_EQ(p->AliveCount(), 5);
  // Unlike Stop, deactivation drops the particles at once, although their 2 s lifetime has hardly
  // begun.
  p->Owner().SetActive(false);
  EXPECT_TRUE(p->IsStopped());
  // Set while the object is inactive, so that the activation on the next line finds it true and
  // plays.
  p->playOnActivate = true;
  p->Owner().SetActive(true);
  EXPECT_EQ(p->AliveCount(), 5);
  // At time scale 0 the 5 s run is longer than the 2 s lifetime, yet nothing ages: the burst made
  // at reactivation still has age 0.
  engine->SetTimeScale(0.0f);
  Run(5.0);
  EXPECT_EQ(p->AliveCount(), 5) << "particles live on game time";
  EXPECT_FLOAT_EQ(p->Particles()[0].age, 0.0f);
}

TEST_F(ParticleSystemTest, ParticlesLeaveAlongTheForwardAxis) {
  // Turned to face +x, a cone of 0 degrees at 4 units a second.
  ParticleSystem* p = Load(R"(, "burst": 3, "rate": 0, "speed": 4, "spread": 0, "lifetime": 5)",
                           R"(, "position": [1, 2, 3], "rotation": [0, 90, 0])");
  // 4 units a second for 0.5 s is 2 units along +x, so x goes from 1 to 3 while y and z keep the
  // object's 2 and 3.
  Run(0.5);
  ASSERT_EQ(p->AliveCount(), 3);
  for (const Particle& q : p->Particles()) {
    EXPECT_NEAR(q.position.x, 3.0f, 1e-3f);
    EXPECT_NEAR(q.position.y, 2.0f, 1e-3f);
    EXPECT_NEAR(q.position.z, 3.0f, 1e-3f);
  }
}

TEST_F(ParticleSystemTest, SameSceneGivesTheSameParticles) {
  const std::string fields = R"(, "burst": 8, "rate": 10, "spread": 60, "gravity": 9.8)";
  std::vector<glm::vec3> first;
  for (int run = 0; run < 2; ++run) {
    engine->random.Next();  // the game's random sequence must not matter
    ParticleSystem* p = Load(fields);
    // 10 a second for 0.55 s is 5.5, so 5 whole particles join the burst of 8 and make 13. Half a
    // particle of slack keeps the count off a rounding edge.
    Run(0.55);
    std::vector<glm::vec3> positions;
    for (const Particle& q : p->Particles()) positions.push_back(q.position);
    ASSERT_EQ(positions.size(), 13u);
    if (run == 0) first = positions;
    else EXPECT_EQ(positions, first);
  }
  // Both belong to the burst and are equally old, so age cannot account for the difference.
  EXPECT_NE(first[0], first[1]) << "directions vary within the cone";
}

TEST_F(ParticleSystemTest, ADelayHoldsTheFirstEmissionBack) {
  ParticleSystem* p = Load(R"(, "burst": 4, "rate": 0, "lifetime": 1, "delay": 0.5)");
  // 0.4 s is inside the 0.5 s delay and the later 0.6 s is past it; the burst waits as well as the
  // steady rate.
  Run(0.4);
  EXPECT_EQ(p->AliveCount(), 0);
  EXPECT_TRUE(p->IsPlaying()) << "waiting counts as playing, so nothing removes it meanwhile";
  Run(0.2);
  EXPECT_EQ(p->AliveCount(), 4);
}

// Dust: none while the object crawls, the full rate once it runs fast, between in between.
TEST_F(ParticleSystemTest, EmissionFollowsTheObjectsOwnSpeed) {
  struct Case {
    float speed;
    int alive;
  };
  // The rate grows linearly from minSpeed 10 to fullSpeed 30: at 20 it is (20 - 10) / (30 - 10) =
  // 0.5 of 60, so 30 in one second. 5 lies below the range and gives 0; 40 and 80 lie above it and
  // both give the full 60. The 5 s lifetime and the cap of 500 keep deaths and the limit out of
  // the count.
  for (const Case c : {Case{5, 0}, Case{20, 30}, Case{40, 60}, Case{80, 60}}) {
    ParticleSystem* p =
        Load(R"(, "loop": true, "rate": 60, "lifetime": 5, "maxParticles": 500, "minSpeed": 10, "fullSpeed": 30)");
    for (int f = 0; f < 60; ++f) {
      // The object has no speed setting here; its speed shows in how far it moves between frames,
      // so it must be moved before every single frame and not once for the whole second.
      p->Owner().SetPosition(p->Owner().Position() + glm::vec3(0, 0, c.speed * Frame));
      Run(Frame);
    }
    EXPECT_NEAR(p->AliveCount(), c.alive, 2) << "at " << c.speed << " units a second";
  }
}

TEST_F(ParticleSystemTest, CalmMotionRunsTheEffectAtItsCalmSpeed) {
  for (const bool calm : {false, true}) {
    engine->reduceMotion = calm;
    ParticleSystem* p = Load(R"(, "burst": 1, "rate": 0, "lifetime": 5, "calmSpeed": 0.25)");
    Run(0.8);
    ASSERT_EQ(p->AliveCount(), 1);
    // 0.8 s at calm speed 0.25 is 0.2 s of age. The first pass shows that calmSpeed changes
    // nothing while reduceMotion is off.
    EXPECT_NEAR(p->Particles()[0].age, calm ? 0.2f : 0.8f, 1e-3f);
  }
}

TEST_F(ParticleSystemTest, LocalParticlesComeFromTheRingAndRideWithTheObject) {
  ParticleSystem* p = Load(R"(, "burst": 40, "rate": 0, "speed": 0, "lifetime": 5, "localSpace": true,
                              "radius": 3, "innerRadius": 2)",
                           R"(, "position": [10, 0, 0], "rotation": [0, 90, 0])");
  // A copy, since the positions are compared again after the object has moved.
  const std::vector<Particle> before = p->Particles();
  ASSERT_EQ(before.size(), 40u);
  for (const Particle& q : before) {
    // The object stands at x = 10 and is turned by 90 degrees, so world positions would fail both
    // this and the radius checks; these are relative to the object.
    EXPECT_NEAR(q.position.z, 0.0f, 1e-4f) << "across the forward axis";
    const float r = glm::length(glm::vec2(q.position.x, q.position.y));
    EXPECT_GE(r, 2.0f - 1e-4f);
    EXPECT_LE(r, 3.0f + 1e-4f);
  }
  p->Owner().SetPosition({50, 5, 5});
  Run(0.5);
  // Exact equality holds because speed is 0 and the object's move does not enter local positions.
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(p->Particles()[i].position, before[i].position);
}

}  // namespace
}  // namespace ml
