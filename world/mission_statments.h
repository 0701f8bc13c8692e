// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>
#include <vector>

#include "platform/object/behaviour.h"

namespace ml {

class Image;
class Sprite;
class Text;

// Rider talk in the HUD: three speech bubbles, the behaviour's own children by
// position (0 the rider's call with a portrait, 1 the destination, 2 a compliment
// with a picture). Each call shows its bubble and schedules SetFalseMe after
// `falseTime` s of game time; the earliest pending SetFalseMe hides all three,
// including a bubble opened after it was scheduled. Scene event lists call it.
// Hook: OnFirstFrame claims `instance` when none is set.
class MissionStatments : public Behaviour {
 public:
  static constexpr int Portraits = 5;  // per rider kind

  // The first MissionStatments of the live scene.
  static Ref<MissionStatments> instance;

  float falseTime = 1.0f;  // seconds of game time a bubble stays
  Ref<Text> CallSt;
  Ref<Text> destinationSt;
  Ref<Text> complementSt;
  std::vector<const Sprite*> maleRider;    // five portraits
  std::vector<const Sprite*> femaleRider;  // five portraits
  Ref<Image> riderImage;
  Ref<Image> complementImag;
  const Sprite* coolCar = nullptr;
  const Sprite* amazingThank = nullptr;
  const Sprite* bestDrive = nullptr;  // carried, never shown
  const Sprite* uMade = nullptr;
  const Sprite* awesomeDrive = nullptr;
  const Sprite* superNice = nullptr;
  const Sprite* amazingSinger = nullptr;
  const Sprite* greatService = nullptr;

  // Shows the call bubble with one of eight call lines and a random portrait:
  // `type` 1 a male rider, 0 a female one, anything else keeps the portrait.
  void RiderCallStatment(int type);
  // Shows the destination bubble with `dest` as given (empty included).
  void RiderDestination(std::string dest);
  // Shows the compliment bubble with one of nine text and picture pairs.
  void Complement();
  // Hides all three bubbles.
  void SetFalseMe();

  void OnFirstFrame() override;
  static void Reflect(TypeBuilder<MissionStatments>& b);

 private:
  SceneObject* Bubble(size_t index) const;
  void ShowBubble(size_t index);
};

}  // namespace ml
