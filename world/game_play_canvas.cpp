// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/game_play_canvas.h"

#include "core/feedback_cues.h"
#include "core/level_manager.h"
#include "core/player_controls.h"
#include "core/stored_keys.h"
#include "loot/loot_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/path/path.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"
#include "util/saturating.h"

namespace ml {

namespace {

// Runs the in-level HUD on top of the settings store, which holds the stock and the stored cash,
// so labels are written from the store and no copy of the stock is kept here. A start operation
// checks the stock, switches the effect on and spends a unit; a separate end operation switches it
// off again. Purchases add to the same stock and make the ring ready. The trial operations use
// their own buttons, labels and rings but spend the same stored units. The helpers below skip
// unset references, so one missing widget does not stop the rest of an operation.
SettingsStore& Store() { return Engine::Current().store; }

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}

void SetRing(const Ref<Animator>& ring, int value) {
  if (Animator* a = ring.Get()) a->SetInteger("RingFill", value);
}

void SetInteractable(const Ref<Button>& button, bool value) {
  if (Button* b = button.Get()) b->SetInteractable(value);
}

// Shows or hides the object a button sits on.
void SetButtonShown(const Ref<Button>& button, bool shown) {
  if (Button* b = button.Get()) b->Owner().SetActive(shown);
}

void WriteNumber(const Ref<Text>& label, int32_t value) {
  if (Text* t = label.Get()) t->text = std::to_string(value);
}

void WriteStock(const Ref<Text>& label, const char* key) { WriteNumber(label, Store().GetInt(key)); }

// The driver of the level's train, or null when there is no train yet.
PlayerControls* TrainControls() {
  LevelManager* level = LevelManager::instance.Get();
  SceneObject* train = level ? level->player.Get() : nullptr;
  return train ? train->GetComponent<PlayerControls>() : nullptr;
}

// Volume and pause are set together so that the pause and resume operations leave the listener in
// a matching state. Without an audio service nothing happens.
void SetListener(float volume, bool paused) {
  if (auto* audio = Engine::Current().Service<AudioSystem>()) {
    audio->listener.volume = volume;
    audio->listener.paused = paused;
  }
}

// Callers must have passed HasStock first, as nothing here stops the count from going below zero.
// A stock of 3 is stored as 2, and the label is then read back from the store.
void Spend(const char* key, const Ref<Text>& label) {
  Store().SetInt(key, SaturatingAdd(Store().GetInt(key), -1));
  WriteStock(label, key);
}

}  // namespace

void GamePlayCanvas::OnFirstFrame() {
  Engine& engine = Engine::Current();
  // The level setup's level when there is one: a stored level it cannot play has
  // fallen back to one it can, and the HUD must show that level (trial or not).
  const LevelManager* setup = LevelManager::instance.Get();
  const int32_t runLevel = setup ? setup->levelNumber : engine.store.GetInt(keys::LevelUnlocked);
  if (runLevel != 0) {
    Invoke("OnMissionInfo", 1.0f);
  } else {
    // Level 0 swaps the widgets: the ordinary buttons are hidden before their trial counterparts
    // are shown. No level banner is scheduled on this path.
    SetButtonShown(boostBtn, false);
    SetButtonShown(shieldBtn, false);
    SetButtonShown(boostBtnTrial, true);
    SetButtonShown(shieldBtnTrial, true);
    SetShown(holdImageTrial, true);
    CheckAmountsTrail();
  }
  OfferRating();
  if (LevelManager* level = LevelManager::instance.Get()) {
    SceneObject* train = level->player.Get();
    // Needs the train to exist already, which is why this hook must run after the level setup's.
    // With no train the reference becomes null and the progress bar stays where it is.
    playerSpline = train ? train->GetComponent<PathFollower>() : nullptr;
    WriteNumber(currentMission, level->levelNumber);
    // On level 7 the two labels read 7 and 8.
    WriteNumber(targetMission, SaturatingAdd(level->levelNumber, 1));
  }
  CheckBoostAmount();
  CheckShieldAmount();
}

// Offered at most twice in the game's life: at level 3, then at level 10 if the
// level-3 offer happened and the player chose "later".
void GamePlayCanvas::OfferRating() {
  SettingsStore& store = Store();
  const int32_t rateUsValue = store.GetInt(keys::RateUs);
  const int32_t rateTime = store.GetInt(keys::RateTime);
  const int32_t level = store.GetInt(keys::LevelUnlocked);
  // Uses the stored level rather than the level being run. RateTime counts the offers made: 0
  // before the first, 1 after the one at level 3, 2 after the one at level 10.
  if (rateUsValue == 0 && rateTime == 0 && level == 3) {
    SetShown(rateUs, true);
    // Recorded when the prompt is shown, not when it is answered, so playing level 3 again does
    // not bring it up a second time.
    store.SetInt(keys::RateTime, 1);
  } else if (rateUsValue == 0 && level == 10 && rateTime == 1) {
    SetShown(rateUs, true);
    store.SetInt(keys::RateTime, 2);
  }
}

void GamePlayCanvas::OnFrame() { ProgressHandler(); }

void GamePlayCanvas::ProgressHandler() {
  PathFollower* follower = playerSpline.Get();
  Slider* slider = sliderValue.Get();
  // Both the follower and the slider are needed; if either is missing, the bar keeps its last
  // value.
  if (follower && slider) slider->SetValue(follower->ElapsedFraction());
}

// ---- pause and scenes ----------------------------------------------------------

void GamePlayCanvas::OnPauseBtn() {
  SetShown(pausePanel, true);
  OnPausedScrn();
}

void GamePlayCanvas::OnPausedScrn() {
  paused = !paused;
  Engine::Current().SetTimeScale(paused ? 0.0f : 1.0f);
  SetListener(paused ? 0.0f : 1.0f, paused);
}

void GamePlayCanvas::OnResumeScrn() {
  SetShown(pausePanel, false);
  Engine::Current().SetTimeScale(1.0f);
  SetListener(1.0f, false);
}

void GamePlayCanvas::OnMainMenu() { Engine::Current().LoadScene("MainMenu"); }
void GamePlayCanvas::OnRestart() { Engine::Current().LoadScene("LoadingScn"); }
void GamePlayCanvas::ScnToLoad(std::string scn) { Engine::Current().LoadScene(scn); }

void GamePlayCanvas::OnMissionInfo() {
  SceneObject* banner = missionInfo.Get();
  if (!banner) return;
  banner->SetActive(true);
  // The banner is already visible by now, so if its first child is missing or carries no Text, it
  // still shows, with whatever text the scene gave it.
  SceneObject* first = banner->Child(0);
  Text* label = first ? first->GetComponent<Text>() : nullptr;
  if (LevelManager* level = LevelManager::instance.Get(); label && level)
    label->text = "Level Number " + std::to_string(level->levelNumber);
}

// ---- rate prompt -------------------------------------------------------------------

void GamePlayCanvas::OnRateUs() {
  // Any value but 0 fails both tests in OfferRating, so this ends the offers for good. NoThanks
  // stores the same value.
  Store().SetInt(keys::RateUs, 1);
  SetShown(rateUs, false);
}

void GamePlayCanvas::NoThanks() {
  Store().SetInt(keys::RateUs, 1);
  SetShown(rateUs, false);
}

void GamePlayCanvas::RateLater() {
  // Keeping 0 leaves the level 10 offer open after the one at level 3. After the second offer
  // RateTime is 2, which matches neither test, so choosing "later" again brings no third.
  Store().SetInt(keys::RateUs, 0);
  SetShown(rateUs, false);
}

// ---- boost and shield ----------------------------------------------------------------

bool GamePlayCanvas::HasStock(const char* key) {
  // The start operations call this before they touch anything, so a refused start leaves the ring,
  // the train and the button as they were.
  if (Store().GetInt(key) > 0) return true;
  SetShown(buyDialog, true);
  return false;
}

void GamePlayCanvas::OnBoostStart() {
  if (!HasStock(keys::Booster)) return;
  SetRing(boosterRing, 1);
  // The flag stays set until the end operation clears it. DriveGauge reads the same flag to raise
  // the top speed it shows.
  if (PlayerControls* train = TrainControls()) train->booster = true;
  SetShown(speedLines, true);
  // Disabled while the effect runs, so a second press cannot spend another unit on a boost that is
  // already on.
  SetInteractable(boostBtn, false);
  Spend(keys::Booster, boostAmountTxt);
  cues::Boost();
}

void GamePlayCanvas::OnBoostEnd() {
  if (PlayerControls* train = TrainControls()) train->booster = false;
  SetShown(speedLines, false);
  // Enabled even when the stock is 0: the next press then goes through HasStock and opens the buy
  // dialog.
  SetInteractable(boostBtn, true);
  cues::BoostEnded();
  // With no stock left the ring keeps its value of 1 until a purchase sets it to 2.
  if (Store().GetInt(keys::Booster) > 0) SetRing(boosterRing, 2);
}

// Follows the same order as OnBoostStart, but the effect is switched through the train's
// ActiveShield and shown by the overlay.
void GamePlayCanvas::OnShieldStart() {
  if (!HasStock(keys::Shield)) return;
  SetRing(shieldRing, 1);
  if (PlayerControls* train = TrainControls()) train->ActiveShield(true);
  SetShown(overlay, true);
  SetInteractable(shieldBtn, false);
  Spend(keys::Shield, shieldAmountTxt);
}

void GamePlayCanvas::OnShieldEnd() {
  if (PlayerControls* train = TrainControls()) train->ActiveShield(false);
  SetShown(overlay, false);
  Log::Info("Shield End");
  cues::ShieldEnded();
  SetInteractable(shieldBtn, true);
  if (Store().GetInt(keys::Shield) > 0) SetRing(shieldRing, 2);
}

// Takes its unit from the same stored key as the ordinary boost, so units used in the trial level
// are gone afterwards. Unlike OnBoostStart it plays no cue.
void GamePlayCanvas::OnBoostStartTrial() {
  if (!HasStock(keys::Booster)) return;
  SetRing(boosterRingTrial, 1);
  if (PlayerControls* train = TrainControls()) train->booster = true;
  SetShown(speedLines, true);
  SetInteractable(boostBtnTrial, false);
  Spend(keys::Booster, boostAmountTxtTrial);
}

void GamePlayCanvas::OnBoostEndForTrail() {
  if (PlayerControls* train = TrainControls()) train->booster = false;
  SetShown(speedLines, false);
  // Reads the stock again, so a change made while the boost was running shows up here.
  WriteStock(boostAmountTxtTrial, keys::Booster);
  SetInteractable(boostBtnTrial, true);
  if (Store().GetInt(keys::Booster) > 0) SetRing(boosterRingTrial, 2);
}

// Shares the overlay and the stored shield stock with OnShieldStart; only the ring, button and
// label differ.
void GamePlayCanvas::OnShieldStartForTrial() {
  if (!HasStock(keys::Shield)) return;
  SetRing(shieldRingTrail, 1);
  if (PlayerControls* train = TrainControls()) train->ActiveShield(true);
  SetShown(overlay, true);
  SetInteractable(shieldBtnTrial, false);
  Spend(keys::Shield, shieldAmountTxtTrial);
}

void GamePlayCanvas::OnShieldEndForTrail() {
  if (PlayerControls* train = TrainControls()) train->ActiveShield(false);
  SetShown(overlay, false);
  Log::Info("Shield End");
  SetInteractable(shieldBtnTrial, true);
  if (Store().GetInt(keys::Shield) > 0) SetRing(shieldRingTrail, 2);
}

// ---- purchases -------------------------------------------------------------------------

void GamePlayCanvas::BuyBoost() { Buy(keys::Booster, boosterRing); }
void GamePlayCanvas::BuyShield() { Buy(keys::Shield, shieldRing); }

void GamePlayCanvas::Buy(const char* key, const Ref<Animator>& ring) {
  SettingsStore& store = Store();
  LootManager* loot = LootManager::instance.Get();
  // The two purses are tried in turn and never added together. With 60 stored and 60 from the run,
  // neither reaches 100 and the purchase is refused. With 250 stored, 150 remain and the run's
  // cash is untouched.
  if (store.GetInt(keys::Currency) >= Price) {
    store.SetInt(keys::Currency, SaturatingAdd(store.GetInt(keys::Currency), -Price));
    store.SetInt(key, SaturatingAdd(store.GetInt(key), 1));
  } else if (loot && loot->totalMoney >= Price) {
    store.SetInt(key, SaturatingAdd(store.GetInt(key), 1));
    loot->totalMoney = SaturatingAdd(loot->totalMoney, -Price);
    // Called after the total has been lowered, so that it works from the new amount.
    loot->UpdateMoney();
  } else {
    SetShown(outOfCash, true);
    CheckAmounts();
    return;
  }
  // Reached only when one of the purses has paid; the refused path returned above without touching
  // the ring.
  SetRing(ring, 2);
  CheckAmounts();
}

void GamePlayCanvas::CheckAmounts() {
  WriteStock(boostAmountTxt, keys::Booster);
  WriteStock(shieldAmountTxt, keys::Shield);
}

void GamePlayCanvas::CheckBoostAmount() { WriteStock(boostAmountTxt, keys::Booster); }
void GamePlayCanvas::CheckShieldAmount() { WriteStock(shieldAmountTxt, keys::Shield); }

// The trial labels are separate from those CheckAmounts writes, so the trial setup in OnFirstFrame
// needs this call to fill them.
void GamePlayCanvas::CheckAmountsTrail() {
  WriteStock(boostAmountTxtTrial, keys::Booster);
  WriteStock(shieldAmountTxtTrial, keys::Shield);
}

// Scenes refer to fields and operations by these strings, so the mixed "Trial" and "Trail"
// spellings must stay as they are, or existing links stop resolving.
void GamePlayCanvas::Reflect(TypeBuilder<GamePlayCanvas>& b) {
  b.Field("pausePanel", &GamePlayCanvas::pausePanel)
      .Field("missionInfo", &GamePlayCanvas::missionInfo)
      .Field("rateUs", &GamePlayCanvas::rateUs)
      .Field("paused", &GamePlayCanvas::paused)
      .Field("sliderValue", &GamePlayCanvas::sliderValue)
      .Field("currentMission", &GamePlayCanvas::currentMission)
      .Field("targetMission", &GamePlayCanvas::targetMission)
      .Field("playerSpline", &GamePlayCanvas::playerSpline)
      .Field("speedLines", &GamePlayCanvas::speedLines)
      .Field("boostAmountTxt", &GamePlayCanvas::boostAmountTxt)
      .Field("boosterRing", &GamePlayCanvas::boosterRing)
      .Field("boostBtn", &GamePlayCanvas::boostBtn)
      .Field("overlay", &GamePlayCanvas::overlay)
      .Field("shieldAmountTxt", &GamePlayCanvas::shieldAmountTxt)
      .Field("shieldRing", &GamePlayCanvas::shieldRing)
      .Field("shieldBtn", &GamePlayCanvas::shieldBtn)
      .Field("shieldBtnTrial", &GamePlayCanvas::shieldBtnTrial)
      .Field("shieldAmountTxtTrial", &GamePlayCanvas::shieldAmountTxtTrial)
      .Field("boostBtnTrial", &GamePlayCanvas::boostBtnTrial)
      .Field("boostAmountTxtTrial", &GamePlayCanvas::boostAmountTxtTrial)
      .Field("holdImageTrial", &GamePlayCanvas::holdImageTrial)
      .Field("boosterRingTrial", &GamePlayCanvas::boosterRingTrial)
      .Field("shieldRingTrail", &GamePlayCanvas::shieldRingTrail)
      .Field("buyDialog", &GamePlayCanvas::buyDialog)
      .Field("outOfCash", &GamePlayCanvas::outOfCash)
      .Op("OnPauseBtn", &GamePlayCanvas::OnPauseBtn)
      .Op("OnPausedScrn", &GamePlayCanvas::OnPausedScrn)
      .Op("OnResumeScrn", &GamePlayCanvas::OnResumeScrn)
      .Op("OnMainMenu", &GamePlayCanvas::OnMainMenu)
      .Op("OnRestart", &GamePlayCanvas::OnRestart)
      .Op("ScnToLoad", &GamePlayCanvas::ScnToLoad)
      .Op("OnMissionInfo", &GamePlayCanvas::OnMissionInfo)
      .Op("OnRateUs", &GamePlayCanvas::OnRateUs)
      .Op("NoThanks", &GamePlayCanvas::NoThanks)
      .Op("RateLater", &GamePlayCanvas::RateLater)
      .Op("OnBoostStart", &GamePlayCanvas::OnBoostStart)
      .Op("OnBoostEnd", &GamePlayCanvas::OnBoostEnd)
      .Op("OnShieldStart", &GamePlayCanvas::OnShieldStart)
      .Op("OnShieldEnd", &GamePlayCanvas::OnShieldEnd)
      .Op("OnBoostStartTrial", &GamePlayCanvas::OnBoostStartTrial)
      .Op("OnBoostEndForTrail", &GamePlayCanvas::OnBoostEndForTrail)
      .Op("OnShieldStartForTrial", &GamePlayCanvas::OnShieldStartForTrial)
      .Op("OnShieldEndForTrail", &GamePlayCanvas::OnShieldEndForTrail)
      .Op("BuyBoost", &GamePlayCanvas::BuyBoost)
      .Op("BuyShield", &GamePlayCanvas::BuyShield)
      .Op("CheckAmounts", &GamePlayCanvas::CheckAmounts)
      .Op("CheckBoostAmount", &GamePlayCanvas::CheckBoostAmount)
      .Op("CheckShieldAmount", &GamePlayCanvas::CheckShieldAmount)
      .Op("CheckAmountsTrail", &GamePlayCanvas::CheckAmountsTrail)
      .Op("ProgressHandler", &GamePlayCanvas::ProgressHandler);
}

}  // namespace ml
