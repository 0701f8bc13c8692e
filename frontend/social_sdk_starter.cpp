// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "frontend/social_sdk_starter.h"

#include <cstdint>

#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/social/social_sdk.h"

namespace ml {

namespace {

// What hiding froze, so that showing gives back the time scale in force before:
// a paused game or a frozen result screen stays frozen.
struct HiddenState {
  bool hidden = false;
  float scaleBeforeHide = 1.0f;
  uint64_t writesAfterHide = 0;  // the engine's count of time-scale writes once hidden
};
HiddenState hiddenState;

}  // namespace

void SocialSdkStarter::OnFirstFrame() {
  SocialSdk& sdk = SocialSdk::Get();
  if (sdk.IsInitialised()) {
    sdk.ActivateApp();
    return;
  }
  hiddenState = HiddenState();
  // Static callbacks: the SDK keeps them for the process, past this scene.
  sdk.Initialise(&SocialSdkStarter::InitCallback, &SocialSdkStarter::OnGameShown);
}

void SocialSdkStarter::InitCallback() {
  SocialSdk& sdk = SocialSdk::Get();
  if (sdk.IsInitialised())
    sdk.ActivateApp();
  else
    Log::Warning("Failed to initialise the social SDK");
}

void SocialSdkStarter::OnGameShown(bool isGameShown) {
  if (!Engine::HasCurrent()) return;
  Engine& engine = Engine::Current();
  HiddenState& s = hiddenState;
  if (!isGameShown) {
    // A second hide (focus lost, then minimised) keeps the scale from before the first.
    if (!s.hidden) s.scaleBeforeHide = engine.time.timeScale;
    s.hidden = true;
    engine.SetTimeScale(0.0f);
    s.writesAfterHide = engine.time.timeScaleWrites;
    return;
  }
  if (!s.hidden) return;
  s.hidden = false;
  // The game may have set the scale itself while hidden (a level completed in the
  // background freezes it): that setting stands.
  if (engine.time.timeScaleWrites == s.writesAfterHide) engine.SetTimeScale(s.scaleBeforeHide);
}

void SocialSdkStarter::Reflect(TypeBuilder<SocialSdkStarter>&) {}

}  // namespace ml
