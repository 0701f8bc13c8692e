// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/engine_modules.h"
#include "platform/reflect/type_builder.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/road_renderer.h"
#include "platform/render/terrain_renderer.h"
#include "platform/render/track_renderer.h"

namespace ml {

// Drawing components: data only, so headless runs load and keep them.
void RegisterRenderTypes(TypeRegistry& r) {
  r.Add<MeshRenderer, Component>("MeshRenderer");
  r.Add<TrackRenderer, Component>("TrackRenderer");
  r.Add<RoadRenderer, Component>("RoadRenderer");
  r.Add<DirectionalLight, Component>("DirectionalLight");
  r.Add<TerrainRenderer, Component>("TerrainRenderer");
}

}  // namespace ml
