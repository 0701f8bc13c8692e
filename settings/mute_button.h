// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

class SceneObject;

// The pause panel's sound button: a press mutes or unmutes every sound, stored
// under "OptMuted" (so the next start stays muted) and applied to the global
// listener at once. Shows `soundOn` while sound plays, `soundOff` while muted.
// Hooks: OnActivate shows the icon of the stored state.
class MuteButton : public Behaviour {
 public:
  Ref<SceneObject> soundOn, soundOff;

  void ToggleMute();

  void OnActivate() override;
  static void Reflect(TypeBuilder<MuteButton>& b);

 private:
  void ShowIcon();
};

}  // namespace ml
