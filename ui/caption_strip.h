// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "platform/object/behaviour.h"

namespace ml {

class SceneObject;
class Text;

// The HUD's caption strip: shows the caption on screen now (engine.captions) in
// `label`, on its dark `plate`, and hides the plate while there is none or captions
// are off. Hooks: OnLateFrame, after every sound of the frame has posted its caption.
class CaptionStrip : public Behaviour {
 public:
  Ref<SceneObject> plate;  // the backing plate, the label's parent
  Ref<Text> label;

  void OnActivate() override;
  void OnLateFrame() override;
  static void Reflect(TypeBuilder<CaptionStrip>& b);

 private:
  std::string shown;
};

}  // namespace ml
