// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "util/controls.h"

#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"
#include "util/material_values.h"

namespace ml {

namespace {
// Steps through pages by switching one off and its neighbour on, with index holding the page on
// show. OnFrame first swings currentTime and writes it to the materials and rectangles, then,
// under autoPlay, measures game time against pageIndex and turns pages through Next. pageIndex
// counts automatic turns apart from index, so a page turned by a direct call to Next or Previous
// does not shift the timetable. Empty references are skipped throughout.
void SetActive(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* o = object.Get()) o->SetActive(active);
}

// The top right corner of a rectangle as fractions of its parent measured from the
// bottom left. The UI's y points down, so the top edge is anchorMin.y.
void SetUpperAnchor(RectTransform& rect, const glm::vec2& corner) {
  rect.anchorMax.x = corner.x;
  rect.anchorMin.y = 1.0f - corner.y;
}
}  // namespace

void Controls::Show(int page, bool active) {
  if (page >= 0 && page <= Last()) SetActive(pages[static_cast<size_t>(page)], active);
}

void Controls::ShowName(int page) {
  Text* text = shaderText.Get();
  // An out-of-range page or an empty slot gives null here, and the label then keeps its previous
  // text.
  const SceneObject* o = page >= 0 && page <= Last() ? pages[static_cast<size_t>(page)].Get() : nullptr;
  if (text && o) text->SetText(o->name);
}

void Controls::OnFirstFrame() {
  SetActive(previousButton, false);
  SetActive(nextButton, true);
  for (int i = 0; i <= Last(); ++i) Show(i, i == 0);
}

void Controls::Next() {
  if (index >= Last()) return;
  // index still names the old page until the last line; the calls and button tests below all count
  // from it.
  Show(index, false);
  Show(index + 1, true);
  ShowName(index + 1);
  if (index == 0) SetActive(previousButton, true);
  else if (index + 1 == Last()) SetActive(nextButton, false);
  ++index;
}

void Controls::Previous() {
  if (index <= 0) return;
  Show(index, false);
  Show(index - 1, true);
  ShowName(index - 1);
  if (index - 1 == 0) SetActive(previousButton, false);
  else if (index == Last()) SetActive(nextButton, true);
  --index;
}

void Controls::OnFrame() {
  const FrameTime& time = Engine::Current().time;
  currentTime += time.deltaTime * static_cast<float>(dir) * animateSpeed;
  // Testing dir as well keeps a value still outside the range from flipping it again: after 1.02
  // turns dir to -1, a short frame may leave 1.01, which must go on falling.
  if ((dir == -1 && currentTime <= 0.0f) || (dir == 1 && currentTime >= 1.0f)) dir = -dir;
  for (const Ref<MaterialValues>& m : materialsToAnimate)
    if (MaterialValues* values = m.Get()) values->SetFloat("_Cutoff", currentTime);
  for (const Ref<RectTransform>& r : grabRects)
    if (RectTransform* rect = r.Get()) SetUpperAnchor(*rect, glm::vec2(currentTime, 1.0f));

  if (!autoPlay) return;
  if (!(timePerPage > 0.0f)) {
    if (!warnedTimePerPage)
      Log::Warning("Controls on \"" + Owner().Path() + "\": timePerPage must be above 0; automatic play is off");
    warnedTimePerPage = true;
    return;
  }
  const float p = static_cast<float>(time.gameTime / timePerPage);
  // With 8 s per page, 12 s of game time make p 1.5; at pageIndex 1 the bar stands at 0.5.
  if (RectTransform* bar = timer.Get()) SetUpperAnchor(*bar, glm::vec2(1.0f, p - static_cast<float>(pageIndex)));
  // At most one page turns per frame, so after a long gap the pages catch up over successive
  // frames.
  if (p > static_cast<float>(pageIndex + 1) && pageIndex < Last()) {
    Next();
    ++pageIndex;
  }
}

void Controls::Reflect(TypeBuilder<Controls>& b) {
  b.Field("pages", &Controls::pages)
      .Field("previousButton", &Controls::previousButton)
      .Field("nextButton", &Controls::nextButton)
      .Field("shaderText", &Controls::shaderText)
      .Field("autoPlay", &Controls::autoPlay)
      .Field("timePerPage", &Controls::timePerPage)
      .Field("timer", &Controls::timer)
      .Field("animateSpeed", &Controls::animateSpeed)
      .Field("materialsToAnimate", &Controls::materialsToAnimate)
      .Field("grabRects", &Controls::grabRects)
      .Op("Next", &Controls::Next)
      .Op("Previous", &Controls::Previous);
}

}  // namespace ml
