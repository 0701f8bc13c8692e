// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

class Image;

// Screen fades for event lists, tweened on game time through the tween engine:
//   OnFadeIn   0 s  blckScreen fades to opaque over 1 s
//              1 s  the parent of this object is switched off; the fade back to clear starts
//              2 s  clear
//   OnFadOut   blckScreen fades to clear over 1 s
// The fades belong to this behaviour: they end (silently) when it is destroyed,
// not when its object is switched off. Without an image or a tween engine nothing happens.
class OnEventCall : public Behaviour {
 public:
  static constexpr float FadeSeconds = 1.0f;

  Ref<Image> blckScreen;

  void OnFadeIn();
  void OnFadOut();
  static void Reflect(TypeBuilder<OnEventCall>& b);
};

}  // namespace ml
