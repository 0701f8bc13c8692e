// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "platform/object/behaviour.h"

namespace ml {

class Text;

// Makes a crash plain: the moment the train hits a vehicle it shakes the level's
// follow camera and writes why onto the game-over screen, in two labels: which
// vehicle hit the train at which crossing ("A white van hit the train at
// crossing 2 of 3"), and a tip ("Ease off when the crossing lights flash", or,
// with shields in stock, "A shield makes you immune for 8 s"). It watches the
// train's crash (the vehicle it records) rather than being told.
class CrashReport : public Behaviour {
 public:
  Ref<Text> reason;
  Ref<Text> tip;
  float shakeSeconds = 0.6f;

  // "CarRed(Clone)" -> "red car", "CityBus" -> "city bus".
  static std::string VehicleWords(const std::string& objectName);

  void OnFrame() override;
  static void Reflect(TypeBuilder<CrashReport>& b);

 private:
  void Report(SceneObject& vehicle);
  Ref<SceneObject> reported;  // the vehicle of the crash last reported
};

}  // namespace ml
