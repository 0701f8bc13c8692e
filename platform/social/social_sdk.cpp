// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/social/social_sdk.h"

#include "platform/log/log.h"
#include "platform/util/visibility.h"

namespace ml {

SocialSdk& SocialSdk::Get() {
  static SocialSdk sdk;
  return sdk;
}

void SocialSdk::Initialise(InitCompleteCallback onComplete, VisibilityCallback onVisibility) {
  ++initialiseCalls;
  visibility = std::move(onVisibility);
  if (!initialised && !appId.empty()) {
    initialised = true;
    // One hook per process; the SDK owns it from here and forwards to the game's callback.
    VisibilityHook() = [](bool visible) {
      SocialSdk& sdk = SocialSdk::Get();
      if (sdk.initialised && sdk.visibility) sdk.visibility(visible);
    };
  }
  if (onComplete) onComplete();
}

void SocialSdk::ActivateApp() {
  if (!initialised) {
    Log::Warning("social: app activation reported before the SDK was initialised; ignored");
    return;
  }
  ++activations;
}

void SocialSdk::ResetForTests() {
  initialised = false;
  activations = 0;
  initialiseCalls = 0;
  visibility = nullptr;
  appId = "mainline";
  VisibilityHook() = nullptr;
}

}  // namespace ml
