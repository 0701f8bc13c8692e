// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include "core/level_stars.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

class LevelStarsTest : public test::EngineFixture {};

TEST_F(LevelStarsTest, AStoredBestIsReadAsAtMostThreeStars) {
  const struct {
    int stored, best, count;
  } cases[] = {{0, 0, 0}, {1, 1, 1}, {3, 3, 2}, {5, 5, 2}, {7, 7, 3}, {-1, 7, 3}, {8, 0, 0}, {15, 7, 3}};
  for (const auto& c : cases) {
    engine->store.SetInt("LevelStars4", c.stored);
    EXPECT_EQ(LevelStars::Best(*engine, 4), c.best) << "stored " << c.stored;
    EXPECT_EQ(LevelStars::Count(LevelStars::Best(*engine, 4)), c.count) << "stored " << c.stored;
  }
  EXPECT_EQ(LevelStars::Key(20), "LevelStars20");
}

}  // namespace
}  // namespace ml
