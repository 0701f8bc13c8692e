// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "settings/set_time_volume.h"

#include "platform/audio/audio_system.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void SetTimeVolume::SetTimeScale(float time) {
  Engine::Current().SetTimeScale(time);
  if (AudioSystem* audio = AudioSystem::Find()) {
    audio->listener.volume = time;
    audio->listener.paused = false;
  }
}

void SetTimeVolume::Reflect(TypeBuilder<SetTimeVolume>& b) { b.Op("SetTimeScale", &SetTimeVolume::SetTimeScale); }

}  // namespace ml
