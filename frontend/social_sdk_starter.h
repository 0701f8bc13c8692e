// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

// Starts the social SDK once the first scene runs. On its first frame: an SDK that
// is already initialised only gets the app's activation; otherwise it is
// initialised with InitCallback and a visibility callback that freezes the game
// (time scale 0) while it is hidden and, when it is shown again, gives back the
// time scale in force before the hide (a paused game stays paused), unless the game
// set one meanwhile. A failed start is only logged; the game runs on without the
// SDK. Hooks: OnFirstFrame.
class SocialSdkStarter : public Behaviour {
 public:
  // Completion of the SDK's start: reports activation, or logs the failure.
  static void InitCallback();
  // Visibility of the game window or page: 0 while hidden, the earlier scale back when shown.
  static void OnGameShown(bool isGameShown);

  void OnFirstFrame() override;
  static void Reflect(TypeBuilder<SocialSdkStarter>& b);
};

}  // namespace ml
