// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include "platform/path/path.h"
#include "platform/path/path_trailer.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

class PathTrailerTest : public test::EngineFixture {};

// A carriage stays `gap` behind its engine on the engine's own path, also round a
// bend, and bunches up at the start instead of leaving the track.
TEST_F(PathTrailerTest, CarriageFollowsTheCurveAtItsGap) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Bend", "components": [{"type": "Path", "points": [[0,0,0],[0,0,40],[20,0,60],[60,0,60]]}]},
    {"name": "Engine", "components": [{"type": "PathFollower", "speed": 10, "startPath": "Bend"}],
     "children": [{"name": "Car", "components": [{"type": "PathTrailer", "leader": "..", "gap": 12}]}]}
  ])", "Trailer"));
  SceneObject* engineObject = engine->FindByName("Engine");
  SceneObject* car = engine->FindByName("Car");
  Path* bend = engine->FindByName("Bend")->GetComponent<Path>();
  ASSERT_TRUE(engineObject && car && bend);
  Run(0.5);
  // Leader at 5: the car waits at the start of the path.
  EXPECT_NEAR(glm::length(car->Position() - bend->Curve().PointAtDistance(0)), 0.0f, 0.05f);
  Run(5.5);  // leader about 60 units along, past the bend's start
  const float lead = engineObject->GetComponent<PathFollower>()->Distance();
  const glm::vec3 expected = bend->Curve().PointAtDistance(lead - 12);
  EXPECT_NEAR(glm::length(car->Position() - expected), 0.0f, 0.05f);
  // Turned along the path where it is, not along the engine's heading.
  const glm::vec3 tangent = bend->Curve().TangentAtDistance(lead - 12);
  EXPECT_GT(glm::dot(car->Forward(), tangent), 0.999f);
  EXPECT_LT(glm::dot(car->Forward(), engineObject->Forward()), 0.999f);
}

}  // namespace
}  // namespace ml
