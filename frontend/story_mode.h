// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/object/behaviour.h"
#include "platform/reflect/event_list.h"

namespace ml {

class Text;

// One story panel: plays a dialogue between the driver (box A) and the superior
// (box B), one line at a time, each held in real seconds (so also at time scale
// 0), then hides both boxes and shows the next button, which it never hides. On
// every activation both boxes are hidden and onStartEvnt runs (which is expected
// to call StartStory). Deactivating the panel ends a running sequence. A step that
// needs an unset reference ends its sequence there. Hooks: OnActivate.
//   storySeq  1 OnLevelZero  2 OnLevelOne  3 OnLevelSix  4 OnLevelEleven
//             5 OnLevelSixteen  other: nothing (OnMarsScn has no number)
class StoryMode : public Behaviour {
 public:
  int32_t storySeq = 0;
  float delayTime = 3.0f;  // hold of an ordinary line, seconds
  Ref<SceneObject> dialogBoxA;
  Ref<SceneObject> dialogBoxB;
  Ref<Text> dialogTxtA;
  Ref<Text> dialogTxtB;
  Ref<SceneObject> nextBtn;
  EventList onStartEvnt;

  // Starts the sequence that storySeq selects, as a fresh routine from its first
  // line; a second call while one plays starts a second one on the same boxes.
  void StartStory();

  // Each returns the sequence of that name, not yet started.
  Routine OnLevelZero();
  Routine OnLevelOne();
  Routine OnLevelSix();
  Routine OnLevelEleven();
  Routine OnLevelSixteen();
  Routine OnMarsScn();

  void OnActivate() override;
  static void Reflect(TypeBuilder<StoryMode>& b);

 private:
  enum class Box { A, B };
  // One step of a script: the box, the line, and whether it holds 6 s instead of delayTime.
  struct Line {
    Box box;
    const char* text;
    bool longHold;
  };
  Routine Play(const Line* script, size_t count);
  // Shows `line` in `box` and hides the other; false when a reference is unset.
  bool ShowLine(Box box, const char* line);
  // Hides both boxes and shows the next button; false when a reference is unset.
  bool EndSequence();
};

}  // namespace ml
