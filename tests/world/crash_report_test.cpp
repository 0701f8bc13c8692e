// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include "world/crash_report.h"

namespace ml {
namespace {

TEST(CrashReport, NamesTheVehicleAsAPlayerWouldSayIt) {
  const struct {
    const char* object;
    const char* words;
  } cases[] = {
      {"CarRed(Clone)", "red car"}, {"VanWhite(Clone)", "white van"}, {"CityBus(Clone)", "city bus"},
      {"Taxi(Clone)", "taxi"},      {"Tractor", "tractor"},           {"(Clone)", "vehicle"},
  };
  for (const auto& c : cases) EXPECT_EQ(CrashReport::VehicleWords(c.object), c.words) << c.object;
}

}  // namespace
}  // namespace ml
