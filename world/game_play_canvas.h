// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "platform/object/behaviour.h"

namespace ml {

class Animator;
class Button;
class PathFollower;
class Slider;
class Text;

// The in-level HUD of the gameplay scene: route progress, current and next level,
// the boost and shield stock with their buttons and rings, and the buy, out-of-cash,
// pause, level-banner and rate panels. Stock ("Booster", "Shield") and cash
// ("Currency") are read from the store whenever needed and written back at once.
// In the trial level ("LevelUnlocked" 0) the trial buttons, counters and rings
// stand in for the ordinary ones and the hold hint shows.
//
// Boost and shield each run   idle --start--> running --end--> idle
//   idle     button interactable
//   running  button not interactable, effect on, one unit of stock already spent
// The HUD does not time an effect: the scene calls the end operation when the
// period is over (the ring's "RingFill" 1 clip ends after 5 s for a boost and 8 s
// for a shield and its end event calls OnBoostEnd / OnShieldEnd).
// "RingFill" on a ring: 1 when an effect starts, 2 when stock is ready again.
//
// Hooks: OnFirstFrame (after the level setup's) sets up the labels, the trial
// widgets, the banner and the rate prompt; OnFrame moves the progress bar. Every
// reference is checked before use: an unset one leaves its feature inert.
class GamePlayCanvas : public Behaviour {
 public:
  static constexpr int32_t Price = 100;  // cash per boost or shield

  Ref<SceneObject> pausePanel;
  Ref<SceneObject> missionInfo;  // the level banner; its label is on the first child
  Ref<SceneObject> rateUs;
  bool paused = false;           // changed only by OnPausedScrn
  Ref<Slider> sliderValue;       // route progress, 0..1
  Ref<Text> currentMission;
  Ref<Text> targetMission;
  Ref<PathFollower> playerSpline;  // the train's follower, taken at the first frame
  Ref<SceneObject> speedLines;
  Ref<Text> boostAmountTxt;
  Ref<Animator> boosterRing;
  Ref<Button> boostBtn;
  Ref<SceneObject> overlay;
  Ref<Text> shieldAmountTxt;
  Ref<Animator> shieldRing;
  Ref<Button> shieldBtn;
  Ref<Button> shieldBtnTrial;
  Ref<Text> shieldAmountTxtTrial;
  Ref<Button> boostBtnTrial;
  Ref<Text> boostAmountTxtTrial;
  Ref<SceneObject> holdImageTrial;
  Ref<Animator> boosterRingTrial;
  Ref<Animator> shieldRingTrail;
  Ref<SceneObject> buyDialog;
  Ref<SceneObject> outOfCash;

  // Shows the pause panel, then OnPausedScrn.
  void OnPauseBtn();
  // Flips `paused`: on freezes game time (scale 0) and mutes and pauses the
  // listener; off restores scale 1, volume 1, unpaused.
  void OnPausedScrn();
  // Hides the pause panel; time scale 1, listener volume 1 and unpaused. `paused` stays.
  void OnResumeScrn();
  // Scene switches; none restores time scale or sound (the next scene does).
  void OnMainMenu();
  void OnRestart();
  void ScnToLoad(std::string scn);
  // Shows the banner "Level Number <n>" (scheduled 1 s after the first frame).
  void OnMissionInfo();
  // Rate prompt: OnRateUs and NoThanks end the offers ("RateUs" 1), RateLater keeps
  // them ("RateUs" 0); each hides the prompt. No page is opened.
  void OnRateUs();
  void NoThanks();
  void RateLater();
  // Start spends one unit of stock, or with none shows the buy dialog and changes
  // nothing else. End turns the effect off and, with stock left, sets "RingFill" 2.
  void OnBoostStart();
  void OnBoostEnd();
  void OnShieldStart();
  void OnShieldEnd();
  // The same on the trial widgets (sharing speed lines, overlay and buy dialog).
  void OnBoostStartTrial();
  void OnBoostEndForTrail();
  void OnShieldStartForTrial();
  void OnShieldEndForTrail();
  // One unit for 100, from "Currency" when it holds 100, else from the run's cash;
  // neither: the out-of-cash panel, nothing changes. Refreshes the ordinary labels.
  void BuyBoost();
  void BuyShield();
  // Write the stored stock into the labels.
  void CheckAmounts();
  void CheckBoostAmount();
  void CheckShieldAmount();
  void CheckAmountsTrail();
  // Sets the progress bar to the train's elapsed path fraction (every frame).
  void ProgressHandler();

  void OnFirstFrame() override;
  void OnFrame() override;
  static void Reflect(TypeBuilder<GamePlayCanvas>& b);

 private:
  void OfferRating();
  // True when `key` holds stock; otherwise shows the buy dialog.
  bool HasStock(const char* key);
  void Buy(const char* key, const Ref<Animator>& ring);
};

}  // namespace ml
