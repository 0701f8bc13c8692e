// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/mission_statments.h"

#include <array>
#include <string>
#include <utility>

#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

// Fills and opens the rider bubbles of the HUD, then closes them by timer. A show method activates
// a child of this object by index, writes its text or picture through separately assigned
// references, and schedules SetFalseMe. The lines, portraits and compliments are drawn from the
// engine's random generator. An unset text or image reference is skipped, so a bubble can open
// with its old content.
Ref<MissionStatments> MissionStatments::instance;

namespace {

constexpr std::array<const char*, 8> CallLines = {
    "Com on I am getting late", "I need a ride", "Meet me over here", "Give me a lift",
    "Get here",                 "Pick me up",    "Hurry! I am late",  "Come get me"};

// The picture is a pointer to member because the sprites are assigned per instance, while this
// table is constant and shared; Complement resolves it against its own object.
struct ComplementRow {
  const char* text;
  const Sprite* MissionStatments::*picture;
};

// Each row is one draw out of nine, so a repeated text comes up more often: "Good Job" has two
// rows and thus two chances in nine, with a different picture in each.
constexpr std::array<ComplementRow, 9> Complements = {{
    {"Good Job", &MissionStatments::amazingThank},
    {"Expert Drive", &MissionStatments::awesomeDrive},
    {"Great", &MissionStatments::greatService},
    {"Good Job", &MissionStatments::amazingSinger},
    {"Awesome", &MissionStatments::awesomeDrive},
    {"5 Star", &MissionStatments::coolCar},
    {"Funcky Drive", &MissionStatments::uMade},
    {"Expert Drive", &MissionStatments::superNice},
    {"Cool", &MissionStatments::amazingThank},
}};

}  // namespace

void MissionStatments::OnFirstFrame() {
  if (!instance) instance = this;
}

SceneObject* MissionStatments::Bubble(size_t index) const { return Owner().Child(index); }

void MissionStatments::ShowBubble(size_t index) {
  if (SceneObject* bubble = Bubble(index)) bubble->SetActive(true);
}

void MissionStatments::RiderCallStatment(int type) {
  Random& random = Engine::Current().random;
  ShowBubble(0);
  // Range leaves out its upper bound: with eight lines it yields 0 to 7, so the index stays inside
  // the array.
  const char* line = CallLines[static_cast<size_t>(random.Range(0, static_cast<int>(CallLines.size())))];
  if (Text* t = CallSt.Get()) t->text = line;
  const int portrait = random.Range(0, Portraits);
  const std::vector<const Sprite*>* set = type == 1 ? &maleRider : type == 0 ? &femaleRider : nullptr;
  if (set) {
    // A list may be authored shorter than Portraits: with three sprites, a draw of 3 or 4 ends in
    // the warning instead of reading past the end.
    if (static_cast<size_t>(portrait) < set->size()) {
      if (Image* image = riderImage.Get()) image->sprite = (*set)[static_cast<size_t>(portrait)];
    } else {
      Log::Warning("MissionStatments \"" + Owner().Path() + "\": " + (type == 1 ? "maleRider" : "femaleRider") +
                   " has no portrait " + std::to_string(portrait) + " (" + std::to_string(set->size()) +
                   " given); the portrait stays");
    }
  }
  // Nothing here cancels an earlier timer: with falseTime 1, a call at 0 s and a destination at
  // 0.6 s both vanish at 1 s.
  Invoke("SetFalseMe", falseTime);
}

void MissionStatments::RiderDestination(std::string dest) {
  ShowBubble(1);
  if (Text* t = destinationSt.Get()) t->text = std::move(dest);
  Invoke("SetFalseMe", falseTime);
}

void MissionStatments::Complement() {
  ShowBubble(2);
  const ComplementRow& row =
      Complements[static_cast<size_t>(Engine::Current().random.Range(0, static_cast<int>(Complements.size())))];
  if (Text* t = complementSt.Get()) t->text = row.text;
  if (Image* image = complementImag.Get()) image->sprite = this->*row.picture;
  Invoke("SetFalseMe", falseTime);
}

void MissionStatments::SetFalseMe() {
  // The bound matches the child indexes 0 to 2 passed to ShowBubble; a further bubble needs it
  // raised, or it would not be hidden here.
  for (size_t i = 0; i < 3; ++i)
    if (SceneObject* bubble = Bubble(i)) bubble->SetActive(false);
}

void MissionStatments::Reflect(TypeBuilder<MissionStatments>& b) {
  b.Field("falseTime", &MissionStatments::falseTime)
      .Field("CallSt", &MissionStatments::CallSt)
      .Field("destinationSt", &MissionStatments::destinationSt)
      .Field("complementSt", &MissionStatments::complementSt)
      .Field("maleRider", &MissionStatments::maleRider)
      .Field("femaleRider", &MissionStatments::femaleRider)
      .Field("riderImage", &MissionStatments::riderImage)
      .Field("complementImag", &MissionStatments::complementImag)
      .Field("coolCar", &MissionStatments::coolCar)
      .Field("amazingThank", &MissionStatments::amazingThank)
      .Field("bestDrive", &MissionStatments::bestDrive)
      .Field("uMade", &MissionStatments::uMade)
      .Field("awesomeDrive", &MissionStatments::awesomeDrive)
      .Field("superNice", &MissionStatments::superNice)
      .Field("amazingSinger", &MissionStatments::amazingSinger)
      .Field("greatService", &MissionStatments::greatService)
      .Op("RiderCallStatment", &MissionStatments::RiderCallStatment)
      .Op("RiderDestination", &MissionStatments::RiderDestination)
      .Op("Complement", &MissionStatments::Complement)
      .Op("SetFalseMe", &MissionStatments::SetFalseMe);
}

}  // namespace ml
