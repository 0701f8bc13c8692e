// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

// Sits on a scrollbar and puts it back at its end each time it is shown: one frame
// after activation it sets the scrollbar's value to 1 and lays every canvas out at
// once. Without a Scrollbar on its object it does nothing. Hooks: OnActivate.
class ScrollViewPosition : public Behaviour {
 public:
  void OnActivate() override;
  static void Reflect(TypeBuilder<ScrollViewPosition>& b);

 private:
  Routine ToEnd();
};

}  // namespace ml
