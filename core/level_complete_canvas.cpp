// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "core/level_complete_canvas.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/stored_keys.h"
#include "loot/loot_manager.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"
#include "util/saturating.h"

namespace ml {

namespace {

// Fills the result screen at the finish and moves the run's cash into the stored balance.
// TotalCash, run by the completion event, and GetDoubleXCash both go through PayIn, which reads,
// adds and writes the same stored value. Labels are written through SetText, which skips a label
// that is not there, so a payout does not depend on the screen being complete. Scene changes are
// handed straight to the engine.
void SetText(const Ref<Text>& label, const std::string& value) {
  if (Text* t = label.Get()) t->text = value;
}

// Adds the run's cash to the balance and returns the new balance.
int32_t PayIn(int32_t cash) {
  SettingsStore& store = Engine::Current().store;
  // Stops at the limit instead of wrapping: 2147483640 plus 100 becomes 2147483647.
  const int32_t balance = SaturatingAdd(store.GetInt(keys::Currency), cash);
  store.SetInt(keys::Currency, balance);
  return balance;
}

}  // namespace

void LevelCompleteCanvas::OnFirstFrame() { GameManager::OnComplete.Subscribe<&LevelCompleteCanvas::TotalCash>(*this); }

void LevelCompleteCanvas::OnDeactivate() {
  GameManager::OnComplete.Unsubscribe<&LevelCompleteCanvas::TotalCash>(*this);
}

void LevelCompleteCanvas::TotalCash() {
  // The level labels and the payout are independent: without a level manager these labels keep
  // their text and the cash is still paid.
  if (const LevelManager* level = LevelManager::instance.Get()) {
    const int32_t n = level->levelNumber;
    SetText(currentLevel, std::to_string(n));
    SetText(targetLevel, std::to_string(SaturatingAdd(n, 1)));
    SetText(levelNum, "Level " + std::to_string(n) + " \nClear!");
  }
  const LootManager* loot = LootManager::instance.Get();
  // Without a loot manager nothing is paid and both cash labels keep their text.
  if (!loot) return;
  SetText(levelCash, std::to_string(loot->totalMoney));
  SetText(TotalcashTxt, std::to_string(PayIn(loot->totalMoney)));
}

void LevelCompleteCanvas::GetDoubleXCash() {
  const LootManager* loot = LootManager::instance.Get();
  if (!loot) return;
  // Pays totalMoney once, not twice, because TotalCash has paid the first share at the finish: a
  // run worth 50 on a balance of 100 gives 150 there and 200 here, while levelCash shows 100.
  const int32_t balance = PayIn(loot->totalMoney);
  SetText(levelCash, std::to_string(SaturatingMul(loot->totalMoney, 2)));
  SetText(TotalcashTxt, std::to_string(balance));
}

void LevelCompleteCanvas::OnNextLevel() { Engine::Current().LoadScene("LoadingScn"); }

void LevelCompleteCanvas::OnMainMenu() { Engine::Current().LoadScene(1); }

void LevelCompleteCanvas::ScnToLoad(std::string scn) { Engine::Current().LoadScene(scn); }

void LevelCompleteCanvas::WatchRewardedVideo() {}

void LevelCompleteCanvas::Reflect(TypeBuilder<LevelCompleteCanvas>& b) {
  b.Field("levelNum", &LevelCompleteCanvas::levelNum)
      .Field("TotalcashTxt", &LevelCompleteCanvas::TotalcashTxt)
      .Field("levelCash", &LevelCompleteCanvas::levelCash)
      .Field("currentLevel", &LevelCompleteCanvas::currentLevel)
      .Field("targetLevel", &LevelCompleteCanvas::targetLevel)
      .Op("TotalCash", &LevelCompleteCanvas::TotalCash)
      .Op("GetDoubleXCash", &LevelCompleteCanvas::GetDoubleXCash)
      .Op("OnNextLevel", &LevelCompleteCanvas::OnNextLevel)
      .Op("OnMainMenu", &LevelCompleteCanvas::OnMainMenu)
      .Op("ScnToLoad", &LevelCompleteCanvas::ScnToLoad)
      .Op("WatchRewardedVideo", &LevelCompleteCanvas::WatchRewardedVideo);
}

}  // namespace ml
