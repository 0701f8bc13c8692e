// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "frontend/social_sdk_starter.h"

#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/social/social_sdk.h"

namespace ml {

void SocialSdkStarter::OnFirstFrame() {
  SocialSdk& sdk = SocialSdk::Get();
  if (sdk.IsInitialised()) {
    sdk.ActivateApp();
    return;
  }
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
  if (Engine::HasCurrent()) Engine::Current().SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void SocialSdkStarter::Reflect(TypeBuilder<SocialSdkStarter>&) {}

}  // namespace ml
