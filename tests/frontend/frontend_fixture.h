// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "core/stored_keys.h"
#include "platform/audio/audio_system.h"
#include "platform/rewards/daily_rewards.h"
#include "platform/rewards/timed_rewards.h"
#include "platform/social/social_sdk.h"
#include "platform/ui/ui_widgets.h"
#include "tests/support/engine_fixture.h"

namespace ml::test {

// The headless engine with the process-wide social SDK and reward tables put back
// to their first-run state around every test.
class FrontendFixture : public EngineFixture {
 protected:
  static constexpr float Frame = 1.0f / 60.0f;

  void SetUp() override {
    EngineFixture::SetUp();
    SocialSdk::Get().ResetForTests();
    DailyRewards::Get().ResetForTests();
    TimedRewards::Get().ResetForTests();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    SocialSdk::Get().ResetForTests();
    DailyRewards::Get().ResetForTests();
    TimedRewards::Get().ResetForTests();
  }

  SceneObject* At(const std::string& path) const { return engine->FindByPath(path); }
  bool Shown(const std::string& path) const {
    SceneObject* o = At(path);
    return o && o->ActiveInHierarchy();
  }
  std::string TextOf(const std::string& path) const {
    SceneObject* o = At(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  template <class T>
  T* Get(const std::string& path) const {
    SceneObject* o = At(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  int32_t Stored(const char* key) const { return engine->store.GetInt(key); }
  AudioListener& Listener() { return AudioSystem::Find()->listener; }
  // Steps frames until the real clock reaches `seconds`.
  void RunUntilReal(double seconds) {
    while (engine->time.realTime + 1e-9 < seconds) engine->Step(Frame);
  }
};

}  // namespace ml::test
