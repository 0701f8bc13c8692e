// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/behaviour.h"

namespace ml {

class Image;
class Engine;

// A run's stars, on the level-complete screen: one for finishing, one for
// finishing without a crash, one for every coin of the level collected. At the
// finish it lights the screen's star images and keeps the level's best result in
// the stored "LevelStars<n>" (a mask: 1 finished, 2 no crash, 4 every coin),
// which the level selection shows. The payouts and the other stored keys are
// untouched.
class LevelStars : public Behaviour {
 public:
  static constexpr int Finished = 1, NoCrash = 2, EveryCoin = 4;

  std::vector<Ref<Image>> stars;  // the three images, in the order above
  glm::vec4 litColor{1.0f, 0.83f, 0.23f, 1.0f};
  glm::vec4 unlitColor{1.0f, 1.0f, 1.0f, 0.22f};

  int earned = 0;  // this run's mask, from the finish on

  // The stored key of a level's best stars ("LevelStars0" .. "LevelStars20").
  static std::string Key(int level);
  // A level's best mask as stored, kept to the three stars.
  static int Best(Engine& engine, int level);
  static int Count(int mask);

  void OnFirstFrame() override;
  void OnDeactivate() override;
  void GameManager_OnComplete();
  void PlayerControls_OnPlayerCrash();
  static void Reflect(TypeBuilder<LevelStars>& b);

 private:
  void Show();
  bool crashed = false;
};

}  // namespace ml
