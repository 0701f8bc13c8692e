// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/crash_report.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/level_manager.h"
#include "core/player_controls.h"
#include "core/stored_keys.h"
#include "platform/camera/camera.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"
#include "world/crossing_signal.h"
#include "world/traffic_manager.h"

namespace ml {

// Polls the train's controls for the vehicle it has hit and turns a new one into a camera shake
// and two texts. OnFrame reaches the vehicle through LevelManager and PlayerControls and hands it
// to Report, which has VehicleWords make its name readable. The vehicle remembered in `reported`
// keeps a crash that stays recorded from being reported again on later frames.
std::string CrashReport::VehicleWords(const std::string& objectName) {
  std::string name = objectName.substr(0, objectName.find('('));
  std::vector<std::string> words;
  for (char c : name) {
    // A capital opens a new word. The first character opens one whatever its case, so that back()
    // has a word to add to.
    if (std::isupper(static_cast<unsigned char>(c)) || words.empty()) words.emplace_back();
    words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  static const char* const colours[] = {"red", "blue", "white", "green", "yellow", "black", "grey", "orange"};
  // Only a pair ending in a colour is turned round: "car red" becomes "red car", while "city bus
  // red" keeps its order.
  if (words.size() == 2 && std::find(std::begin(colours), std::end(colours), words[1]) != std::end(colours))
    std::swap(words[0], words[1]);
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out.empty() ? "vehicle" : out;
}

void CrashReport::OnFrame() {
  LevelManager* level = LevelManager::instance.Get();
  SceneObject* train = level ? level->player.Get() : nullptr;
  auto* controls = train ? train->GetComponent<PlayerControls>() : nullptr;
  SceneObject* vehicle = controls ? controls->otherVeh.Get() : nullptr;
  // With no vehicle recorded it returns before `reported` is touched, so the last one stays
  // remembered.
  if (!vehicle || vehicle == reported.Get()) return;
  reported = vehicle;
  Report(*vehicle);
}

void CrashReport::Report(SceneObject& vehicle) {
  Engine& engine = Engine::Current();
  if (FollowCamera* camera = engine.FindComponent<FollowCamera>()) camera->Shake(shakeSeconds);
  // The crossing whose traffic point owns the vehicle, numbered along the level.
  int number = 0, count = 0;
  // Inactive crossings take no number. The count runs on after a match to give the total: a
  // vehicle of the second of three active crossings ends with number 2 and count 3. Number 0 means
  // no owner was found, and the crossing is left out of the text.
  for (CrossingSignal* signal : engine.FindComponents<CrossingSignal>()) {
    if (!signal->Owner().ActiveInHierarchy()) continue;
    ++count;
    if (TrafficManager* traffic = signal->traffic.Get())
      for (const Ref<SceneObject>& clone : traffic->vehAry)
        if (clone.Get() == &vehicle) number = count;
  }
  std::string line = "A " + VehicleWords(vehicle.name) + " hit the train";
  if (number > 0) line += " at crossing " + std::to_string(number) + " of " + std::to_string(count);
  if (Text* r = reason.Get()) r->text = line;
  if (Text* t = tip.Get())
    t->text = engine.store.GetInt(keys::Shield) > 0 ? "A shield makes you immune for 8 s"
                                                     : "Ease off when the crossing lights flash";
}

void CrashReport::Reflect(TypeBuilder<CrashReport>& b) {
  b.Field("reason", &CrashReport::reason).Field("tip", &CrashReport::tip).Field("shakeSeconds", &CrashReport::shakeSeconds);
}

}  // namespace ml
