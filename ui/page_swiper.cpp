// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "ui/page_swiper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

namespace {

// Counts of frame time within this of a whole unit make the whole unit, so 30
// frames of 1/60 s make 0.5 s whatever the rounding of the deltas.
constexpr double ClockTolerance = 1e-6;
// A slide goes on writing its end position until its clock passes this.
constexpr double SlideEnd = 2.0;
// The dot display counts two units per second of game time.
constexpr double DotRate = 2.0;

double SmoothStep(double t) {
  t = std::clamp(t + ClockTolerance, 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// One step of a slide's clock; a slide of no length arrives at once.
double SlideStep(double t, float seconds) {
  const double dt = Engine::Current().time.deltaTime;
  if (!(seconds > 0.0f)) return std::numeric_limits<double>::infinity();
  return t + dt / seconds;
}

// Exactly `b` once arrived: a + (b - a) can miss b by a rounding step.
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, double s) {
  if (s >= 1.0) return b;
  return a + (b - a) * static_cast<float>(s);
}

void Paint(const Ref<Image>& dot, const glm::vec4& color) {
  if (Image* i = dot.Get()) i->color = color;
}

// Counts a routine while its frame lives, however it ends.
struct Counted {
  explicit Counted(int& count) : count(count) { ++count; }
  ~Counted() { --count; }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  int& count;
};

}  // namespace

float PageSwiper::ScreenWidth() const { return static_cast<float>(Engine::Current().screenWidth); }

void PageSwiper::OnFirstFrame() {
  panelLocation = Owner().Position();
  Invoke("StartAnim", 2.0f);
  SetDots(1);
}

void PageSwiper::StartAnim() { myBool = true; }

void PageSwiper::OnFrame() {
  // A due step waits while a finger holds the strip.
  if (!stopAutomation && myBool && !dragging) {
    Transition();
    myBool = false;
  }
}

void PageSwiper::TakeOver() {
  dragging = true;
  if (automaticSlides > 0) automaticStepOwed = true;
  ++slideGeneration;
}

void PageSwiper::OnBeginDrag(const PointerData&) { TakeOver(); }

void PageSwiper::OnDrag(const PointerData& pointer) {
  if (!dragging) TakeOver();
  Owner().SetPosition(panelLocation + glm::vec3(pointer.position.x - pointer.pressPosition.x, 0.0f, 0.0f));
}

void PageSwiper::OnEndDrag(const PointerData& pointer) {
  dragging = false;
  if (automaticStepOwed) {
    automaticStepOwed = false;
    myBool = true;
  }
  const float width = ScreenWidth();
  if (!(width > 0.0f)) {
    Log::Warning("PageSwiper on \"" + Owner().Path() + "\": the screen width is " +
                 std::to_string(Engine::Current().screenWidth) + ", the release is ignored");
    return;
  }
  const float f = (pointer.pressPosition.x - pointer.position.x) / width;
  if (std::fabs(f) < percentThreshold) {
    StartRoutine(SmoothMove(Owner().Position(), panelLocation, easing));
    return;
  }
  glm::vec3 target = panelLocation;
  if (f > 0.0f && currentPage < totalPages) {
    ++currentPage;
    target.x -= width;
  } else if (f < 0.0f && currentPage >= 2) {
    --currentPage;
    target.x += width;
  }
  StartRoutine(SmoothMove(Owner().Position(), target, easing));
  panelLocation = target;
}

void PageSwiper::Transition() {
  const float width = ScreenWidth();
  const glm::vec3 previous = panelLocation;
  glm::vec3 target = panelLocation;
  if (currentPage < totalPages) {
    ++currentPage;
    target.x -= width;
  } else if (currentPage == totalPages) {
    // Back from the last of three pages to the first.
    currentPage = 1;
    target.x += 2.0f * width;
  } else {
    return;
  }
  // The slide goes to where the previous step pointed; this step's page is kept for the next.
  StartRoutine(SmoothMove_1(Owner().Position(), previous, easing));
  panelLocation = target;
}

void PageSwiper::OnSwipeEvent1() { SetDots(currentPage); }

bool PageSwiper::SetDots(int page) {
  if (page < 1 || page > 3) return false;
  Paint(swipeDot_1, page == 1 ? Black : White);
  Paint(swipeDot_2, page == 2 ? Black : White);
  Paint(swipeDot_3, page == 3 ? Black : White);
  return true;
}

Routine PageSwiper::SmoothMove(glm::vec3 start, glm::vec3 end, float seconds) {
  const int generation = slideGeneration;
  double t = 0.0;
  for (;;) {
    if (generation != slideGeneration) co_return;  // a finger took the strip
    t = SlideStep(t, seconds);
    Owner().SetPosition(Lerp(start, end, SmoothStep(t)));
    co_await NextFrame();
    if (t > SlideEnd + ClockTolerance) break;
  }
}

Routine PageSwiper::SmoothMove_1(glm::vec3 start, glm::vec3 end, float seconds) {
  const Counted running(automaticSlides);
  const int generation = slideGeneration;
  double t = 0.0;
  for (;;) {
    if (generation != slideGeneration) co_return;  // a finger took the strip; the step is owed
    t = SlideStep(t, seconds);
    Owner().SetPosition(Lerp(start, end, SmoothStep(t)));
    co_await NextFrame();
    if (t > SlideEnd + ClockTolerance) break;
  }
  myBool = true;
  StartRoutine(OnSwipeEvent());
}

Routine PageSwiper::OnSwipeEvent() {
  const int page = currentPage;
  if (!SetDots(page)) {
    OnswipeEvent.Invoke();
    co_return;
  }
  // The last page's dots are held longer.
  const double limit = page == 3 ? 5.0 : 3.0;
  double c = 0.0;
  for (;;) {
    c += Engine::Current().time.deltaTime * DotRate;
    SetDots(page);
    co_await NextFrame();
    if (c > limit + ClockTolerance) break;
  }
  OnswipeEvent.Invoke();
}

void PageSwiper::Reflect(TypeBuilder<PageSwiper>& b) {
  b.Field("panelLocation", &PageSwiper::panelLocation)
      .Field("percentThreshold", &PageSwiper::percentThreshold)
      .Field("easing", &PageSwiper::easing)
      .Field("totalPages", &PageSwiper::totalPages)
      .Field("swipeDot_1", &PageSwiper::swipeDot_1)
      .Field("swipeDot_2", &PageSwiper::swipeDot_2)
      .Field("swipeDot_3", &PageSwiper::swipeDot_3)
      .Field("myBool", &PageSwiper::myBool)
      .Field("stopAutomation", &PageSwiper::stopAutomation)
      .Field("OnswipeEvent", &PageSwiper::OnswipeEvent)
      .ReadOnly("currentPage", &PageSwiper::CurrentPage)
      .Op("Transition", &PageSwiper::Transition)
      .Op("OnSwipeEvent1", &PageSwiper::OnSwipeEvent1)
      .Op("StartAnim", &PageSwiper::StartAnim);
}

}  // namespace ml
