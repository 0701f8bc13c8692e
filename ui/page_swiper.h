// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <glm/glm.hpp>

#include "platform/object/behaviour.h"
#include "platform/reflect/event_list.h"
#include "platform/ui/pointer_handlers.h"

namespace ml {

class Image;

// A paged panel on the page strip's UI object: pages lie side by side one screen
// width apart (page n+1 to the right), one on screen at a time. Dragging moves the
// strip sideways; a release after at least `percentThreshold` of the screen width
// turns one page with an eased slide, a shorter one slides back. Unless
// `stopAutomation` is set, the strip also advances by itself about once a second
// from 3 s after its first frame, 1, 2, 3, 1, ..., with three dots showing the
// page (black current, white others). The dots and the automatic wrap are made
// for three pages. Only the strip's world x changes; under a screen-space canvas
// world units are screen pixels. Everything runs on game time.
//
// Slides and dot displays are not cut short by one another: one started during
// another runs beside it, both writing every frame until the older one runs out.
// A drag takes over, though: it ends every running slide, so the strip follows
// the finger, and holds the automatic advance until the release; an automatic
// step whose slide the drag ended comes due again at the release.
//
// Hooks: OnFirstFrame takes the rest position, schedules "StartAnim" after 2 s
// and shows page 1's dots; OnFrame runs a due automatic step;
// OnBeginDrag/OnDrag/OnEndDrag come from the UI.
class PageSwiper : public Behaviour, public DragHandler {
 public:
  static constexpr glm::vec4 Black{0.0f, 0.0f, 0.0f, 1.0f};
  static constexpr glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};

  glm::vec3 panelLocation{0.0f};  // rest position of the current page (taken on the first frame)
  float percentThreshold = 0.2f;  // share of the screen width a drag must cover to turn
  float easing = 0.5f;            // seconds until a slide arrives
  int totalPages = 1;
  Ref<Image> swipeDot_1;
  Ref<Image> swipeDot_2;
  Ref<Image> swipeDot_3;
  bool myBool = false;            // an automatic step is due
  bool stopAutomation = false;    // switches the automatic advance off
  EventList OnswipeEvent;         // run each time a dot display ends

  int CurrentPage() const { return currentPage; }

  // The finger takes the strip over from any running slide.
  void OnBeginDrag(const PointerData& pointer) override;
  // The strip follows the finger sideways from `panelLocation`.
  void OnDrag(const PointerData& pointer) override;
  // Turns one page (within 1..totalPages) or slides back. A zero screen width is
  // logged and the release ignored.
  void OnEndDrag(const PointerData& pointer) override;
  // One automatic step: the next page, from the last back to the first; nothing
  // when the current page is beyond `totalPages`. The slide goes to the page the
  // step before chose.
  void Transition();
  // Shows the dots of the current page once (pages 1 to 3; others: nothing).
  void OnSwipeEvent1();
  // Marks an automatic step as due (scheduled by name on the first frame).
  void StartAnim();

  void OnFirstFrame() override;
  void OnFrame() override;
  static void Reflect(TypeBuilder<PageSwiper>& b);

 private:
  Routine SmoothMove(glm::vec3 start, glm::vec3 end, float seconds);
  Routine SmoothMove_1(glm::vec3 start, glm::vec3 end, float seconds);
  Routine OnSwipeEvent();
  // Dot colours of `page`; false (nothing set) outside 1..3.
  bool SetDots(int page);
  float ScreenWidth() const;
  void TakeOver();

  int currentPage = 1;
  bool dragging = false;
  int slideGeneration = 0;      // a drag ends the slides started before it
  int automaticSlides = 0;      // SmoothMove_1 routines running
  bool automaticStepOwed = false;  // a drag ended an automatic slide
};

}  // namespace ml
