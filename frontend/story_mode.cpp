// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "frontend/story_mode.h"

#include <iterator>

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"
#include "core/option_keys.h"

namespace ml {

namespace {

// The closing line of a promotion stays up longer.
constexpr double LongHoldSeconds = 6.0;

}  // namespace

// Plays a two-person dialogue from fixed scripts and then offers the next button. Activation hides
// both boxes before it fires onStartEvnt, so a line that the event puts up is not hidden again.
// StartStory picks a script by storySeq, the script method hands its table to Play, and Play goes
// through it with ShowLine and a wait per line, then calls EndSequence. The boxes and their texts
// are the state all sequences share, so whichever step ran last decides what is on screen.
void StoryMode::OnActivate() {
  if (SceneObject* b = dialogBoxB.Get()) b->SetActive(false);
  if (SceneObject* a = dialogBoxA.Get()) a->SetActive(false);
  onStartEvnt.Invoke();
}

void StoryMode::StartStory() {
  switch (storySeq) {
    // The number is a position in the story, not a level: storySeq 3 starts OnLevelSix, and 6
    // would start nothing.
    case 1: StartRoutine(OnLevelZero()); break;
    case 2: StartRoutine(OnLevelOne()); break;
    case 3: StartRoutine(OnLevelSix()); break;
    case 4: StartRoutine(OnLevelEleven()); break;
    case 5: StartRoutine(OnLevelSixteen()); break;
    // 0, the initial storySeq, lands here: both boxes stay hidden and the next button is left as
    // it was.
    default: break;
  }
}

// The scripts: box B is the superior, box A the driver; three lines end in a blank.

Routine StoryMode::OnLevelZero() {
  // Must stay static: Play is a coroutine that keeps only the pointer and reads the table long
  // after this method has returned.
  static constexpr Line script[] = {
      {Box::A, "Hello Sir! I am here to be a candidate for train driver job.", false},
      {Box::B, "Officer! Before that job, you have to pass trial. ", false},
  };
  // The count comes from the table itself, so adding or removing a line needs no other change.
  return Play(script, std::size(script));
}

Routine StoryMode::OnLevelOne() {
  static constexpr Line script[] = {
      {Box::B, "Hi Zived! I am happy to inform you that you have succesfully passed your trial.", false},
      {Box::A, "That is great", false},
      {Box::B,
       "You qualified for train driver job. You can start from tomorrow. We hope for good. Wish you good luck. ",
       false},
      {Box::A, "Thank you so much! I will do my best. Trains are my lifelines", false},
  };
  return Play(script, std::size(script));
}

Routine StoryMode::OnLevelSix() {
  // With delayTime at 3 the script takes about 21 s: five lines of 3 s and the closing one of 6 s.
  static constexpr Line script[] = {
      {Box::B, "Railway Officer! Hey! You are doing very well.", false},
      {Box::A, "Thank you sir! That was my dream job.", false},
      {Box::B, "Govt recently completed Urban train project in city area. That project include super fast train.",
       false},
      {Box::A, "Great Sir!", false},
      {Box::B, "You are now promoted as Urban train driver, Wish you good luck", false},
      {Box::A, "I will do my best for that job", true},
  };
  return Play(script, std::size(script));
}

Routine StoryMode::OnLevelEleven() {
  static constexpr Line script[] = {
      {Box::B, "Railway Officer! Hey! You are doing very good, Now its time for a more challenging job.", false},
      {Box::A, "I am ready for any challenge", false},
      {Box::B, "You are now promoted as Mountain Train driver", true},
  };
  return Play(script, std::size(script));
}

Routine StoryMode::OnLevelSixteen() {
  // The promotion line goes into box A too, which simply stays up with the new text.
  static constexpr Line script[] = {
      {Box::B, "Hey Divi,Govt recetly complete a new track in desert", false},
      {Box::A, "Great sir! I am ready to drive", false},
      {Box::A, "Great! You are now promoted to desert driving", true},
  };
  return Play(script, std::size(script));
}

Routine StoryMode::OnMarsScn() {
  static constexpr Line script[] = {
      {Box::B, "Divi, Atlast this route leads us to the Mars", false},
      {Box::A, "Boss, This track become more dangerous as we proceed ", false},
  };
  return Play(script, std::size(script));
}

Routine StoryMode::Play(const Line* script, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // Leaving here skips EndSequence, so the next button is not shown by a sequence that breaks
    // off.
    if (!ShowLine(script[i].box, script[i].text)) co_return;
    // Read anew for each line, so a change of the option during a dialogue counts from the next
    // line on.
    if (Engine::Current().store.GetInt(keys::StoryTap) == 1) {
      // At the reader's own pace: the line stays until the next tap anywhere.
      UiSystem* ui = Engine::Current().Service<UiSystem>();
      // Counted after the line is up, so earlier taps do not skip it. If the count is 7 now, the
      // line stays until it is no longer 7; two taps within one frame still advance one line only.
      const int taps = ui ? ui->Presses() : 0;
      do co_await NextFrame();
      while (ui && ui->Presses() == taps);
    } else {
      co_await WaitReal(script[i].longHold ? LongHoldSeconds : static_cast<double>(delayTime));
    }
  }
  EndSequence();
}

// All references are checked before anything changes, so a failed call leaves both boxes as they
// were. Only the text of the chosen box has to be set.
bool StoryMode::ShowLine(Box box, const char* line) {
  SceneObject* a = dialogBoxA.Get();
  SceneObject* b = dialogBoxB.Get();
  Text* text = box == Box::A ? dialogTxtA.Get() : dialogTxtB.Get();
  if (!a || !b || !text) return false;
  if (box == Box::A) {
    b->SetActive(false);
    a->SetActive(true);
  } else {
    b->SetActive(true);
    a->SetActive(false);
  }
  text->SetText(line);
  return true;
}

bool StoryMode::EndSequence() {
  SceneObject* a = dialogBoxA.Get();
  SceneObject* b = dialogBoxB.Get();
  SceneObject* next = nextBtn.Get();
  // Tested as a whole: without a next button the last line stays up too.
  if (!a || !b || !next) return false;
  b->SetActive(false);
  a->SetActive(false);
  next->SetActive(true);
  return true;
}

// StartStory is the only method exposed by name; the single sequences are reached through
// storySeq.
void StoryMode::Reflect(TypeBuilder<StoryMode>& b) {
  b.Field("storySeq", &StoryMode::storySeq)
      .Field("delayTime", &StoryMode::delayTime)
      .Field("dialogBoxA", &StoryMode::dialogBoxA)
      .Field("dialogBoxB", &StoryMode::dialogBoxB)
      .Field("dialogTxtA", &StoryMode::dialogTxtA)
      .Field("dialogTxtB", &StoryMode::dialogTxtB)
      .Field("nextBtn", &StoryMode::nextBtn)
      .Field("onStartEvnt", &StoryMode::onStartEvnt)
      .Op("StartStory", &StoryMode::StartStory);
}

}  // namespace ml
