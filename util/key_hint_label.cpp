// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "util/key_hint_label.h"

#include <cctype>

#include "platform/input/key_bindings.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

namespace {

// Builds the hint text from four key codes and keeps the codes last written in shown. OnActivate
// writes unconditionally; OnFrame compares the codes and goes through Write only on a difference,
// so no strings are built on an unchanged frame.
std::string Upper(std::string s) {
  // toupper is undefined for negative values, which a plain char can hold, hence the unsigned
  // cast.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string KeyHintLabel::HintFor(int throttle, int boost, int shield, int pause) {
  const KeyBindings defaults;
  std::string pauseKeys = "ESC";
  // The default pause key adds nothing, and Escape is left out so that it is not listed twice.
  if (pause != defaults.pause && pause != KeyBindings::Escape) pauseKeys += " / " + Upper(KeyBindings::Name(pause));
  return Upper(KeyBindings::Name(throttle)) + " drive   " + Upper(KeyBindings::Name(boost)) + " boost   " +
         Upper(KeyBindings::Name(shield)) + " shield   " + pauseKeys + " pause";
}

void KeyHintLabel::Write() {
  const KeyBindings& k = Engine::Current().keys;
  // The codes are stored even if the object has no Text, which keeps OnFrame from calling Write
  // again every frame.
  shown[0] = k.throttle;
  shown[1] = k.boost;
  shown[2] = k.shield;
  shown[3] = k.pause;
  if (Text* t = Owner().GetComponent<Text>()) t->SetText(HintFor(k.throttle, k.boost, k.shield, k.pause));
}

void KeyHintLabel::OnActivate() { Write(); }

void KeyHintLabel::OnFrame() {
  const KeyBindings& k = Engine::Current().keys;
  if (k.throttle != shown[0] || k.boost != shown[1] || k.shield != shown[2] || k.pause != shown[3]) Write();
}

void KeyHintLabel::Reflect(TypeBuilder<KeyHintLabel>&) {}

}  // namespace ml
