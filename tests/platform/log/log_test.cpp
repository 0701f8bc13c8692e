// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <string>

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace ml {
namespace {

TEST(LogTest, ALineWithANulIsWrittenWholeWithTheNulEscaped) {
  using namespace std::string_literals;
  Log::Clear();
#if !defined(__EMSCRIPTEN__)  // the web build's standard error goes to the console, not a file
  testing::internal::CaptureStderr();
#endif
  Log::Error("bad key \"a\0b\" in settings"s);
#if !defined(__EMSCRIPTEN__)
  const std::string echoed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(echoed, "error: bad key \"a\\0b\" in settings\n");
#endif
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0], "bad key \"a\\0b\" in settings");
}

}  // namespace
}  // namespace ml
