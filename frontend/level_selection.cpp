// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "frontend/level_selection.h"

#include <string>

#include "core/stored_keys.h"
#include "frontend/resume_time_and_sound.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

namespace {

// Builds the state of the level buttons once, on the first frame, and then answers taps on them.
// The first frame fills the button list and its count from the children of one parent, and the tap
// handler relies on both to accept or refuse a level. A tap only records the choice and reveals
// the play button; loading is a separate step.
void SetInteractable(SceneObject& button, bool value) {
  if (auto* b = button.GetComponent<Button>()) b->SetInteractable(value);
}

}  // namespace

void LevelSelection::OnFirstFrame() {
  ResumeTimeAndSound();
  if (SceneObject* play = playBtn.Get()) play->SetActive(false);
  SettingsStore& store = Engine::Current().store;
  if (store.GetInt(keys::LevelUnlocked) == 0) store.SetInt(keys::LevelUnlocked, 1);
  unlocked = store.GetInt(keys::LevelUnlocked);

  // The list is a reflected field, so it may arrive already filled; clearing it keeps stale
  // entries from shifting the level numbers.
  levelNum.clear();
  if (SceneObject* parent = levelParent.Get()) {
    for (SceneObject* button : parent->Children()) {
      levelNum.push_back(button);
      // Every button starts closed, and the pass below opens only those that were earned.
      SetInteractable(*button, false);
    }
  }
  childs = static_cast<int32_t>(levelNum.size());

  // Both limits count: with 5 buttons, an unlocked value of 3 opens indexes 0 to 2, and a value of
  // 8 opens all 5 without running past the list.
  for (int32_t i = 0; i < childs && i < unlocked; ++i) {
    SceneObject* button = levelNum[static_cast<size_t>(i)].Get();
    if (!button) continue;
    if (SceneObject* lockMark = button->Child(0)) lockMark->SetActive(false);
    SetInteractable(*button, true);
  }
}

void LevelSelection::OnLevelSelect(int level) {
  // levelNum bounds the index too: both are fields that scene data may set.
  if (level < 1 || level > childs || static_cast<size_t>(level) > levelNum.size()) {
    Log::Warning("LevelSelection.OnLevelSelect: level " + std::to_string(level) + " has no button (1.." +
                 std::to_string(childs) + "); tap ignored");
    return;
  }
  // The highlight is optional: without a tween service the level is still stored and the play
  // button still appears.
  if (auto* tweens = Engine::Current().Service<TweenEngine>()) {
    for (Ref<SceneObject>& button : levelNum)
      if (SceneObject* b = button.Get()) tweens->ScaleTo(*b, glm::vec3(1.0f), HighlightSeconds);
    // Started last, so it wins over the shrink just started on the same button.
    if (SceneObject* tapped = levelNum[static_cast<size_t>(level - 1)].Get())
      tweens->ScaleTo(*tapped, glm::vec3(HighlightScale), HighlightSeconds);
  }
  Engine::Current().store.SetInt(keys::SelectedSceneIndex, level);
  if (SceneObject* play = playBtn.Get()) play->SetActive(true);
}

void LevelSelection::SelectScene() { Engine::Current().LoadScene("LoadingScene"); }

void LevelSelection::OnBackBtn() { Engine::Current().LoadScene(1); }

void LevelSelection::Reflect(TypeBuilder<LevelSelection>& b) {
  b.Field("playBtn", &LevelSelection::playBtn)
      .Field("levelParent", &LevelSelection::levelParent)
      .Field("levelNum", &LevelSelection::levelNum)
      .Field("unlocked", &LevelSelection::unlocked)
      .Field("childs", &LevelSelection::childs)
      .Op("OnLevelSelect", &LevelSelection::OnLevelSelect)
      .Op("SelectScene", &LevelSelection::SelectScene)
      .Op("OnBackBtn", &LevelSelection::OnBackBtn);
}

}  // namespace ml
