// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/audio/audio_clip_loader.h"
#include "platform/audio/audio_source.h"
#include "platform/engine_modules.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void RegisterAudioTypes(TypeRegistry& r) { r.Add<AudioSource, Component>("AudioSource"); }

void AddAudioServices(Engine& engine) {
  engine.AddService<AudioSystem>();
  RegisterAudioClipLoader(engine.assets);
}

}  // namespace ml
