// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// Scene data of the drawing components; the renderer backends read them.
#include "platform/reflect/type_builder.h"
#include "platform/render/draw_registry.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/road_renderer.h"
#include "platform/render/terrain_renderer.h"
#include "platform/path/path.h"
#include "platform/render/track_renderer.h"

namespace ml {

// Each joins the renderer's list of its kind while it is live.
void MeshRenderer::OnActivate() { JoinDrawSet(&DrawRegistry::meshes, this, true); }
// The member pointer picks the list and the flag says whether to enter or leave it. Both calls of
// a type have to name the same list, or the object could stay listed in the first one after it is
// deactivated.
void MeshRenderer::OnDeactivate() { JoinDrawSet(&DrawRegistry::meshes, this, false); }
void TrackRenderer::OnActivate() { JoinDrawSet(&DrawRegistry::tracks, this, true); }
void TrackRenderer::OnDeactivate() { JoinDrawSet(&DrawRegistry::tracks, this, false); }
void RoadRenderer::OnActivate() { JoinDrawSet(&DrawRegistry::roads, this, true); }
void RoadRenderer::OnDeactivate() { JoinDrawSet(&DrawRegistry::roads, this, false); }
void TerrainRenderer::OnActivate() { JoinDrawSet(&DrawRegistry::terrains, this, true); }
void TerrainRenderer::OnDeactivate() { JoinDrawSet(&DrawRegistry::terrains, this, false); }
// Lights pair up the same way as the shapes. Nothing here limits the list to one, so two active
// lights both ask to join.
void DirectionalLight::OnActivate() { JoinDrawSet(&DrawRegistry::lights, this, true); }
void DirectionalLight::OnDeactivate() { JoinDrawSet(&DrawRegistry::lights, this, false); }

// The string and the member pointer are separate: renaming the C++ member leaves the reflected
// name as it was, and changing the string alters the name that data is matched by. A member
// without a line here is not reflected.
void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& b) {
  b.Field("primitive", &MeshRenderer::primitive)
      .Field("model", &MeshRenderer::model)
      .Field("color", &MeshRenderer::color)
      .Field("size", &MeshRenderer::size)
      .Field("offset", &MeshRenderer::offset)
      .Field("rim", &MeshRenderer::rim)
      .Field("pulse", &MeshRenderer::pulse);
}

// TrackRenderer declares no data of its own, so these members come from its base classes. In C++
// the type of &TrackRenderer::gauge is then a pointer to a member of the base, which Field has to
// accept for a builder of the derived type. A field added to a style also needs a line here.
void TrackRenderer::Reflect(TypeBuilder<TrackRenderer>& b) {
  b.Field("gauge", &TrackRenderer::gauge)
      .Field("railWidth", &TrackRenderer::railWidth)
      .Field("railHeight", &TrackRenderer::railHeight)
      .Field("sleeperSpacing", &TrackRenderer::sleeperSpacing)
      .Field("sleeperLength", &TrackRenderer::sleeperLength)
      .Field("sleeperWidth", &TrackRenderer::sleeperWidth)
      .Field("sleeperHeight", &TrackRenderer::sleeperHeight)
      .Field("ballastWidth", &TrackRenderer::ballastWidth)
      .Field("railColor", &TrackRenderer::railColor)
      .Field("sleeperColor", &TrackRenderer::sleeperColor)
      .Field("ballastColor", &TrackRenderer::ballastColor)
      .Field("poles", &TrackRenderer::poles)
      .Field("poleSpacing", &TrackRenderer::poleSpacing)
      .Field("poleSide", &TrackRenderer::poleSide)
      .Field("poleColor", &TrackRenderer::poleColor)
      .Field("wireColor", &TrackRenderer::wireColor)
      .Field("edge", &TrackRenderer::edge)
      .Field("edgeOffset", &TrackRenderer::edgeOffset)
      .Field("edgeHeight", &TrackRenderer::edgeHeight)
      .Field("edgeColor", &TrackRenderer::edgeColor)
      .Field("edgeColorB", &TrackRenderer::edgeColorB)
      .Field("clear", &TrackRenderer::clear)
      .Field("seed", &TrackRenderer::seed);
}

// The first five are RoadRenderer's own members; dash, edgeLine, crossAt and stopLine are
// inherited. The single chain gives both groups one flat set of names, so a new member must not
// reuse a name from the other group.
void RoadRenderer::Reflect(TypeBuilder<RoadRenderer>& b) {
  b.Field("width", &RoadRenderer::width)
      .Field("color", &RoadRenderer::color)
      .Field("lineWidth", &RoadRenderer::lineWidth)
      .Field("lineColor", &RoadRenderer::lineColor)
      .Field("lift", &RoadRenderer::lift)
      .Field("dash", &RoadRenderer::dash)
      .Field("edgeLine", &RoadRenderer::edgeLine)
      .Field("crossAt", &RoadRenderer::crossAt)
      .Field("stopLine", &RoadRenderer::stopLine);
}

// Size to seed come from TerrainStyle, the part BuildTerrain reads. Track and roads belong to the
// component and are references to paths; BuildTerrain never sees them and takes sampled points
// instead.
void TerrainRenderer::Reflect(TypeBuilder<TerrainRenderer>& b) {
  b.Field("size", &TerrainRenderer::size)
      .Field("cell", &TerrainRenderer::cell)
      .Field("style", &TerrainRenderer::style)
      .Field("color", &TerrainRenderer::color)
      .Field("patchA", &TerrainRenderer::patchA)
      .Field("patchB", &TerrainRenderer::patchB)
      .Field("patchC", &TerrainRenderer::patchC)
      .Field("flatWidth", &TerrainRenderer::flatWidth)
      .Field("hillHeight", &TerrainRenderer::hillHeight)
      .Field("seed", &TerrainRenderer::seed)
      .Field("track", &TerrainRenderer::track)
      .Field("roads", &TerrainRenderer::roads);
}

// Fog, horizon, clouds, hills and skyline are set on the light along with its colour. Names such
// as "color" and "hillHeight" also occur in TerrainRenderer without a clash, as each type fills
// its own builder.
void DirectionalLight::Reflect(TypeBuilder<DirectionalLight>& b) {
  b.Field("color", &DirectionalLight::color)
      .Field("intensity", &DirectionalLight::intensity)
      .Field("ambient", &DirectionalLight::ambient)
      .Field("fogStart", &DirectionalLight::fogStart)
      .Field("fogEnd", &DirectionalLight::fogEnd)
      .Field("horizon", &DirectionalLight::horizon)
      .Field("sunSize", &DirectionalLight::sunSize)
      .Field("clouds", &DirectionalLight::clouds)
      .Field("cloudColor", &DirectionalLight::cloudColor)
      .Field("hillColor", &DirectionalLight::hillColor)
      .Field("hillHeight", &DirectionalLight::hillHeight)
      .Field("skyline", &DirectionalLight::skyline);
}

}  // namespace ml
