// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "core/level_stars.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/player_controls.h"
#include "loot/loot_object.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"

namespace ml {
namespace {

// Every coin of the played level collected (a level without coins counts as all):
// a collected coin switches itself off and goes.
bool EveryCoinCollected() {
  LevelManager* level = LevelManager::instance.Get();
  // With no manager or no such level there is nothing to check, and the star is withheld; a level
  // that merely has no coins earns it further down.
  if (!level) return false;
  const int n = level->levelNumber;
  if (n < 0 || n >= static_cast<int>(level->levels.size())) return false;
  SceneObject* root = level->levels[static_cast<size_t>(n)].Get();
  SceneObject* coins = root ? root->FindChild("Coins") : nullptr;
  if (!coins) return true;
  // Looks at the direct children of "Coins" only. A child without a LootObject does not count as a
  // coin, and a single coin still switched on is enough to lose the star.
  for (SceneObject* coin : coins->Children())
    if (coin->ActiveSelf() && coin->GetComponent<LootObject>()) return false;
  return true;
}

}  // namespace

std::string LevelStars::Key(int level) { return "LevelStars" + std::to_string(level); }

int LevelStars::Best(Engine& engine, int level) {
  // Keeps the three star bits only: a stored 15 reads as 7.
  return engine.store.GetInt(Key(level)) & (Finished | NoCrash | EveryCoin);
}

// Adds up the three lowest bits: 5 (finished, every coin) gives 1 + 0 + 1 = 2.
int LevelStars::Count(int mask) { return (mask & 1) + ((mask >> 1) & 1) + ((mask >> 2) & 1); }

void LevelStars::OnFirstFrame() {
  GameManager::OnComplete.Subscribe<&LevelStars::GameManager_OnComplete>(*this);
  PlayerControls::OnPlayerCrash.Subscribe<&LevelStars::PlayerControls_OnPlayerCrash>(*this);
  Show();
}

void LevelStars::OnDeactivate() {
  GameManager::OnComplete.Unsubscribe<&LevelStars::GameManager_OnComplete>(*this);
  PlayerControls::OnPlayerCrash.Unsubscribe<&LevelStars::PlayerControls_OnPlayerCrash>(*this);
}

// Stays set for the rest of the run, so a finish after a revive does not earn NoCrash.
void LevelStars::PlayerControls_OnPlayerCrash() { crashed = true; }

void LevelStars::GameManager_OnComplete() {
  // A crash-free run with coins left gives 1 | 2 | 0 = 3.
  earned = Finished | (crashed ? 0 : NoCrash) | (EveryCoinCollected() ? EveryCoin : 0);
  Show();
  LevelManager* level = LevelManager::instance.Get();
  // The stars are already lit; only saving needs the level number.
  if (!level) return;
  Engine& engine = Engine::Current();
  const int n = level->levelNumber;
  // Compares star counts, not masks. A stored 3 and an earned 5 both count 2, so 5 replaces 3,
  // while a later 1 changes nothing. Masks are not merged, so the stored value is the result of
  // one run.
  if (Count(earned) >= Count(Best(engine, n))) engine.store.SetInt(Key(n), earned);
}

void LevelStars::Show() {
  const int bits[] = {Finished, NoCrash, EveryCoin};
  // Ends at the shorter of the image list and the three bits, so a fourth image is left alone.
  for (size_t i = 0; i < stars.size() && i < 3; ++i)
    if (Image* image = stars[i].Get()) {
      const bool lit = (earned & bits[i]) != 0;
      image->color = Engine::Current().palette.Paint(lit ? "starLit" : "starUnlit", lit ? litColor : unlitColor);
    }
}

void LevelStars::Reflect(TypeBuilder<LevelStars>& b) {
  b.Field("stars", &LevelStars::stars)
      .Field("litColor", &LevelStars::litColor)
      .Field("unlitColor", &LevelStars::unlitColor)
      .Field("earned", &LevelStars::earned)
      .Op("GameManager_OnComplete", &LevelStars::GameManager_OnComplete);
}

}  // namespace ml
