// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "core/level_fail_canvas.h"

#include "core/level_manager.h"
#include "core/stored_keys.h"
#include "loot/loot_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"
#include "util/saturating.h"

namespace ml {

namespace {

// Shows the result of a failed run and pays its cash when the revive is declined. ReviveBox(true)
// and NoReward both end in ShowRun, the one place that writes the labels: the first passes the
// stored balance as it is, the second the balance with the run's cash added. Only NoReward writes
// to the store, and each call of it pays again.
void SetText(const Ref<Text>& label, const std::string& value) {
  if (Text* t = label.Get()) t->text = value;
}

}  // namespace

void LevelFailCanvas::ReviveBox(bool istrue) {
  if (SceneObject* box = reviveBox.Get()) box->SetActive(istrue);
  // Hiding leaves the labels alone, because NoReward calls this with false and then fills them
  // itself with the paid balance.
  if (!istrue) return;
  const LootManager* loot = LootManager::instance.Get();
  // With 100 stored and 30 earned this shows 30 and 100; after NoReward the screen shows 30 and
  // 130.
  ShowRun(loot ? loot->totalMoney : 0, Engine::Current().store.GetInt(keys::Currency));
}

void LevelFailCanvas::ShowRun(int32_t cash, int32_t balance) {
  SetText(levelCash, "$" + std::to_string(cash) + "   CASH EARNED");
  SetText(TotalcashTxt, std::to_string(balance));
  // Without a level manager only the two level labels keep their text; the cash labels are already
  // set.
  if (const LevelManager* level = LevelManager::instance.Get()) {
    SetText(currentLevel, std::to_string(level->levelNumber));
    SetText(targetLevel, std::to_string(SaturatingAdd(level->levelNumber, 1)));
  }
}

void LevelFailCanvas::NoReward() {
  Engine& engine = Engine::Current();
  engine.SetTimeScale(0.0f);
  ReviveBox(false);
  const LootManager* loot = LootManager::instance.Get();
  const int32_t cash = loot ? loot->totalMoney : 0;
  const int32_t balance = SaturatingAdd(engine.store.GetInt(keys::Currency), cash);
  // Saved before the labels are written, and ShowRun gets this same sum, so the screen matches the
  // store.
  engine.store.SetInt(keys::Currency, balance);
  ShowRun(cash, balance);
  if (AudioSystem* audio = AudioSystem::Find()) {
    audio->listener.volume = 0.0f;
    audio->listener.paused = true;
  }
}

void LevelFailCanvas::OnRestart() { Engine::Current().LoadScene("LoadingScn"); }

void LevelFailCanvas::OnMainMenu() { Engine::Current().LoadScene(1); }

void LevelFailCanvas::ScnToLoad(std::string scn) { Engine::Current().LoadScene(scn); }

void LevelFailCanvas::LifeReward() {}

void LevelFailCanvas::Reflect(TypeBuilder<LevelFailCanvas>& b) {
  b.Field("reviveBox", &LevelFailCanvas::reviveBox)
      .Field("TotalcashTxt", &LevelFailCanvas::TotalcashTxt)
      .Field("levelCash", &LevelFailCanvas::levelCash)
      .Field("currentLevel", &LevelFailCanvas::currentLevel)
      .Field("targetLevel", &LevelFailCanvas::targetLevel)
      .Op("ReviveBox", &LevelFailCanvas::ReviveBox)
      .Op("NoReward", &LevelFailCanvas::NoReward)
      .Op("OnRestart", &LevelFailCanvas::OnRestart)
      .Op("OnMainMenu", &LevelFailCanvas::OnMainMenu)
      .Op("ScnToLoad", &LevelFailCanvas::ScnToLoad)
      .Op("LifeReward", &LevelFailCanvas::LifeReward);
}

}  // namespace ml
