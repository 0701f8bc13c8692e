// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "platform/object/behaviour.h"
#include "platform/reflect/event_list.h"

namespace ml {

class Image;

// A loading screen (the start-up scene, "LoadingScn", "LoadingScene"). On its first
// frame it runs OnstartEvent, then resumes time and sound; each activation runs
// onActivateEvent. The loading routine keeps the screen up for 10 s of real time
// (also at time scale 0), then loads the scene in the background with activation
// held back, shows the load's progress on `filler` every frame and lets the scene
// in the frame after the progress reaches 0.9, so a drawn frame shows the bar at
// 0.9 before the switch. Leaving or
// deactivating the screen ends the routine; a second start runs a second routine.
// Hooks: OnActivate, OnFirstFrame; "ShortDelay" and "ShowInterstitialAd" are
// scheduled by name.
class LoadingManager : public Behaviour {
 public:
  EventList OnstartEvent;     // run on the first frame
  EventList onActivateEvent;  // run on every activation
  Ref<Image> filler;          // the progress bar (fill amount 0..1)

  // Starts the loading routine for `scene`.
  void OnSelectSceneToLoad(std::string scene);
  // Mutes the listener (it stays at 0 until a later screen resumes sound), then
  // starts the loading routine for "GamePlay".
  void OnLoadEnvScene();
  // Loads "MainMenu" 1 s of game time later (ShortDelay), so not while time is frozen.
  void ProceedToMenu();
  // Loads "MainMenu" at once.
  void ShortDelay();
  void ShowInterstitialAd() {}
  // Schedules ShowInterstitialAd 3 s of game time later; no visible effect.
  void LateCallInerstitial();
  void HideBanner() {}

  void OnActivate() override;
  void OnFirstFrame() override;
  static void Reflect(TypeBuilder<LoadingManager>& b);

 private:
  Routine LoadScene(std::string scene);
};

}  // namespace ml
