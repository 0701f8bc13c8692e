// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/engine_modules.h"
#include "platform/object/engine.h"
#include "platform/path/path.h"
#include "platform/path/path_system.h"
#include "platform/path/path_trailer.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void RegisterPathTypes(TypeRegistry& r) {
  r.Add<Path, Component>("Path");
  r.Add<PathFollower, Component>("PathFollower");
  r.Add<PathTrailer, Component>("PathTrailer");
}

void AddPathServices(Engine& engine) { engine.AddService<PathSystem>(); }

}  // namespace ml
