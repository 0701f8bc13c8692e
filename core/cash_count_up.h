// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "platform/object/behaviour.h"
#include "platform/ui/pointer_handlers.h"

namespace ml {

class Canvas;
class Text;

// Counts a result screen's cash up when the screen is shown: `label` holds the
// amount its screen wrote (a plain integer), and for `seconds` of real time (the
// game is frozen under the screen) it shows the count rising from 0 to it, ending
// on the very text the screen wrote. A press anywhere on the screen (this sits on
// its root, where presses that reach no control arrive) or `ShowFinal` (the
// screen's buttons) shows the amount at once; a new amount written meanwhile (the
// double-cash action) ends the count on that text. Text that is not an integer is
// left as it is. Hooks: OnFrame, OnPointerDown.
class CashCountUp : public Behaviour, public PointerHandler {
 public:
  Ref<Canvas> screen;
  Ref<Text> label;
  float seconds = 1.0f;

  // Ends the count on the amount.
  void ShowFinal();
  bool Counting() const { return counting; }

  void OnFrame() override;
  void OnPointerDown(const PointerData&) override { ShowFinal(); }
  bool AcceptsPointer() const override { return counting; }
  static void Reflect(TypeBuilder<CashCountUp>& b);

 private:
  void Start(Text& text);

  bool shownBefore = false;  // the screen was drawing last frame
  bool counting = false;
  std::string finalText;     // what the screen wrote
  std::string shownText;     // what the count wrote last
  long long amount = 0;
  double startedAt = 0.0;
};

}  // namespace ml
