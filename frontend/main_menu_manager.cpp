// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "frontend/main_menu_manager.h"

#include <string>
#include <vector>

#include "core/stored_keys.h"
#include "frontend/resume_time_and_sound.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/social/store_pages.h"
#include "platform/ui/ui_widgets.h"
#include "util/saturating.h"

namespace ml {

namespace {

// Runs the main menu on top of the settings store, which is the only place its numbers live.
// Creation sets the starting state, the button handlers write to the store or leave the menu, and
// the frame hook reads the store back into the labels. A purchase therefore needs no call to
// refresh the screen: its result shows the next time the frame hook runs.
constexpr int32_t MenuCash = 100000;
constexpr int32_t BonusCash = 1000;
constexpr int32_t GrantedStock = 2;

// A label that is not set or no longer exists is skipped, so a menu without one of them still
// works.
void ShowValue(const Ref<Text>& label, int32_t value) {
  if (Text* t = label.Get()) t->SetText(std::to_string(value));
}

void Show(const Ref<SceneObject>& notice) {
  if (SceneObject* o = notice.Get()) o->SetActive(true);
}

}  // namespace

void MainMenuManager::OnCreate() {
  ResumeTimeAndSound();
  Engine& engine = Engine::Current();
  engine.store.SetInt(keys::Currency, MenuCash);
  // The button is hidden only when the platform lacks the ability; otherwise it keeps the state it
  // has in the scene.
  if (SceneObject* b = fullscreenBtn.Get(); b && !engine.screen.CanFullscreen()) b->SetActive(false);
  if (SceneObject* b = quitBtn.Get(); b && !engine.screen.canQuit) b->SetActive(false);
}

void MainMenuManager::OnFrame() {
  SettingsStore& store = Engine::Current().store;
  ShowValue(currency, store.GetInt(keys::Currency));
  ShowValue(boost, store.GetInt(keys::Booster));
  ShowValue(shields, store.GetInt(keys::Shield));
  ShowValue(level, store.GetInt(keys::LevelUnlocked));
  // The labels above were filled before this grant, so the granted stocks are first shown on the
  // following frame. Setting the flag to 1 in the same step is what keeps later frames from
  // resetting the stocks.
  if (store.GetInt(keys::Reward) == 0) {
    store.SetInt(keys::Reward, 1);
    store.SetInt(keys::Booster, GrantedStock);
    store.SetInt(keys::Shield, GrantedStock);
  }
}

void MainMenuManager::OnPlayBtn() { Engine::Current().LoadScene("LoadingScn"); }

void MainMenuManager::OnRateUsBtn() { Engine::Current().links.Open(StorePages::RateUs); }

void MainMenuManager::OnMoreGamesBtn() { Engine::Current().links.Open(StorePages::MoreGames); }

void MainMenuManager::SelectMode(int _modeIndex) { Engine::Current().store.SetInt(keys::SelectedModeIndex, _modeIndex); }

void MainMenuManager::SelectScene(int levelIndex) {
  Engine& engine = Engine::Current();
  const std::vector<std::string>& scenes = engine.BuildList();
  // The sign is tested as well as the upper end, because the index is later converted to an
  // unsigned type, where -1 would become a huge position. With 6 scenes, 0 to 5 pass.
  if (levelIndex < 0 || levelIndex >= static_cast<int>(scenes.size())) {
    Log::Error("MainMenuManager.SelectScene: build index " + std::to_string(levelIndex) +
               " is not in the build list (0.." + std::to_string(static_cast<int>(scenes.size()) - 1) +
               "); nothing loads");
    return;
  }
  // Activation is left allowed: the scene comes in as soon as it has loaded.
  engine.LoadSceneAsync(scenes[static_cast<size_t>(levelIndex)]);
}

void MainMenuManager::OnCloseBtn() {
  Engine& engine = Engine::Current();
  // The handler tests this itself, although creation hides the quit button, because it is also a
  // named operation that can be run without that button.
  if (!engine.screen.canQuit) {
    Log::Info("MainMenuManager.OnCloseBtn: this build cannot quit (a web page closes with its tab); the game goes on");
    return;
  }
  engine.Quit();
}

void MainMenuManager::OnFullscreenBtn() {
  Engine& engine = Engine::Current();
  if (!engine.screen.CanFullscreen()) {
    Log::Info("MainMenuManager.OnFullscreenBtn: this build has no full screen");
    return;
  }
  // Having the ability does not mean the request succeeds, so a refusal is logged and the menu
  // carries on.
  if (!engine.screen.toggleFullscreen()) Log::Warning("MainMenuManager.OnFullscreenBtn: full screen was refused");
}

void MainMenuManager::BonusReward() { Engine::Current().store.SetInt(keys::Currency, BonusCash); }

void MainMenuManager::BuyBooster() { Buy(keys::Booster); }

void MainMenuManager::BuyShield() { Buy(keys::Shield); }

// The shared purchase step: the caller picks only the stock key, while price, check and notices
// are the same for both items.
void MainMenuManager::Buy(const char* stockKey) {
  SettingsStore& store = Engine::Current().store;
  const int32_t cash = store.GetInt(keys::Currency);
  // Cash equal to the price is enough: 100 buys one item and leaves 0, while 99 stops here with
  // both cash and stock unchanged.
  if (cash < ItemPrice) {
    Show(outOfCash);
    return;
  }
  // With 250 cash and a stock of 2, these two writes leave 150 and 3.
  store.SetInt(keys::Currency, SaturatingAdd(cash, -ItemPrice));
  store.SetInt(stockKey, SaturatingAdd(store.GetInt(stockKey), 1));
  Show(boostShieldPurchased);
}

void MainMenuManager::Reflect(TypeBuilder<MainMenuManager>& b) {
  b.Field("boostShieldPurchased", &MainMenuManager::boostShieldPurchased)
      .Field("outOfCash", &MainMenuManager::outOfCash)
      .Field("currency", &MainMenuManager::currency)
      .Field("boost", &MainMenuManager::boost)
      .Field("shields", &MainMenuManager::shields)
      .Field("level", &MainMenuManager::level)
      .Field("fullscreenBtn", &MainMenuManager::fullscreenBtn)
      .Field("quitBtn", &MainMenuManager::quitBtn)
      .Op("OnPlayBtn", &MainMenuManager::OnPlayBtn)
      .Op("OnRateUsBtn", &MainMenuManager::OnRateUsBtn)
      .Op("OnMoreGamesBtn", &MainMenuManager::OnMoreGamesBtn)
      .Op("SelectMode", &MainMenuManager::SelectMode)
      .Op("SelectScene", &MainMenuManager::SelectScene)
      .Op("OnCloseBtn", &MainMenuManager::OnCloseBtn)
      .Op("OnFullscreenBtn", &MainMenuManager::OnFullscreenBtn)
      .Op("BonusReward", &MainMenuManager::BonusReward)
      .Op("BuyBooster", &MainMenuManager::BuyBooster)
      .Op("BuyShield", &MainMenuManager::BuyShield);
}

}  // namespace ml
