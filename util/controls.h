// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

#include "platform/object/behaviour.h"

namespace ml {

class MaterialValues;
class RectTransform;
class Text;

// A page viewer: one of `pages` is active at a time, stepped with Next and
// Previous; the previous button is hidden on the first page and the next button
// on the last. With `autoPlay` it turns a page each time another `timePerPage`
// seconds of game time have passed since the application started (not since this
// viewer appeared), up to the last page, and `timer`'s top edge shows the page's
// progress. It also swings a value between 0 and 1 at `animateSpeed` per second,
// written to the "_Cutoff" of `materialsToAnimate` and the right edge of
// `grabRects`; it may overshoot 0 or 1 by one frame's step. The bars' edges are
// measured from the bottom left of their parent: `timer`'s top edge at the page's
// progress (anchorMin.y = 1 - progress, as the UI's y points down) and its right
// edge at 1; each grab rectangle's right edge at the value and its top at 1.
// Hooks: OnFirstFrame shows the first page; OnFrame animates and plays.
class Controls : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> pages;
  Ref<SceneObject> previousButton;
  Ref<SceneObject> nextButton;
  Ref<Text> shaderText;  // the name of the page on show, after Next or Previous
  bool autoPlay = false;
  float timePerPage = 8.0f;  // seconds; 0 or less stops automatic play (logged once)
  Ref<RectTransform> timer;
  float animateSpeed = 0.5f;  // units per second
  std::vector<Ref<MaterialValues>> materialsToAnimate;
  std::vector<Ref<RectTransform>> grabRects;

  int Index() const { return index; }
  float CurrentTime() const { return currentTime; }

  // The following page; nothing on the last page.
  void Next();
  // The page before; nothing on the first page.
  void Previous();

  void OnFirstFrame() override;
  void OnFrame() override;
  static void Reflect(TypeBuilder<Controls>& b);

 private:
  void Show(int page, bool active);
  void ShowName(int page);
  int Last() const { return static_cast<int>(pages.size()) - 1; }

  int index = 0;
  int dir = 1;
  float currentTime = 0.0f;
  int pageIndex = 0;
  bool warnedTimePerPage = false;
};

}  // namespace ml
