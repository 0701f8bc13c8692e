// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "settings/mute_button.h"

#include "core/option_keys.h"
#include "platform/object/scene_object.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "settings/access_options.h"

namespace ml {

// A press inverts the stored flag, and the icons are then drawn by reading that flag back, so no
// second copy of the muted state is kept here.
void MuteButton::ToggleMute() {
  Engine& engine = Engine::Current();
  // Written before the calls below, since ShowIcon reads it again through AccessOptionOn.
  engine.store.SetInt(keys::Muted, AccessOptionOn(engine, keys::Muted) ? 0 : 1);
  ApplyAccessOptions(engine);
  ShowIcon();
}

void MuteButton::ShowIcon() {
  const bool muted = AccessOptionOn(Engine::Current(), keys::Muted);
  // Either icon may be left unset; the other still follows the state.
  if (SceneObject* on = soundOn.Get()) on->SetActive(!muted);
  if (SceneObject* off = soundOff.Get()) off->SetActive(muted);
}

void MuteButton::OnActivate() { ShowIcon(); }

void MuteButton::Reflect(TypeBuilder<MuteButton>& b) {
  b.Field("soundOn", &MuteButton::soundOn)
      .Field("soundOff", &MuteButton::soundOff)
      .Op("ToggleMute", &MuteButton::ToggleMute);
}

}  // namespace ml
