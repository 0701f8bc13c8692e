// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/object/engine.h"

namespace ml::test {

// A headless engine on the test assets (tests/data/assets), or on the game's
// assets, stepped at a fixed rate with a manual clock.
class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Uses the game's real assets instead of the test ones (call before SetUp work).
  void UseGameAssets();
  // Steps `seconds` of real time in frames of `frameSeconds`.
  void Run(double seconds, float frameSeconds = 1.0f / 60.0f);
  void Frames(int count, float frameSeconds = 1.0f / 60.0f);
  // Builds a scene from a JSON text (objects array only) and makes it current.
  bool LoadSceneText(const std::string& json, const std::string& name = "Test");

  std::unique_ptr<Engine> engine;
};

// The test assets folder.
std::string TestAssetsDir();
std::string GameAssetsDir();

}  // namespace ml::test
