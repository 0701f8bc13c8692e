// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

// Starts the social SDK once the first scene runs. On its first frame: an SDK that
// is already initialised only gets the app's activation; otherwise it is
// initialised with InitCallback and a visibility callback that runs the game at
// time scale 1 while it is shown and 0 while it is hidden. A failed start is only
// logged; the game runs on without the SDK. Hooks: OnFirstFrame.
class SocialSdkStarter : public Behaviour {
 public:
  // Completion of the SDK's start: reports activation, or logs the failure.
  static void InitCallback();
  // Visibility of the game window or page.
  static void OnGameShown(bool isGameShown);

  void OnFirstFrame() override;
  static void Reflect(TypeBuilder<SocialSdkStarter>& b);
};

}  // namespace ml
