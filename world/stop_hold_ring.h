// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

class Image;
class PlayerControls;
class SceneObject;
class Text;

// The station stop's countdown: while the train is held at a stopper, `plate`
// shows, `ring` (a radial fill) empties over the hold and `seconds` counts the
// whole seconds left (6 to 1). It reads the hold from the level's train, so a
// pause stops the ring with the hold. Hooks: OnActivate, OnFrame.
class StopHoldRing : public Behaviour {
 public:
  Ref<SceneObject> plate;
  Ref<Image> ring;
  Ref<Text> seconds;

  void OnActivate() override;
  void OnFrame() override;
  static void Reflect(TypeBuilder<StopHoldRing>& b);

 private:
  void Show(bool shown);
  Ref<PlayerControls> player;
};

}  // namespace ml
