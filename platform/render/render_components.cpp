// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// Scene data of the drawing components; the renderer backends read them.
#include "platform/reflect/type_builder.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/road_renderer.h"
#include "platform/render/track_renderer.h"

namespace ml {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& b) {
  b.Field("primitive", &MeshRenderer::primitive)
      .Field("model", &MeshRenderer::model)
      .Field("color", &MeshRenderer::color)
      .Field("size", &MeshRenderer::size)
      .Field("offset", &MeshRenderer::offset);
}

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
      .Field("ballastColor", &TrackRenderer::ballastColor);
}

void RoadRenderer::Reflect(TypeBuilder<RoadRenderer>& b) {
  b.Field("width", &RoadRenderer::width)
      .Field("color", &RoadRenderer::color)
      .Field("lineWidth", &RoadRenderer::lineWidth)
      .Field("lineColor", &RoadRenderer::lineColor)
      .Field("lift", &RoadRenderer::lift);
}

void DirectionalLight::Reflect(TypeBuilder<DirectionalLight>& b) {
  b.Field("color", &DirectionalLight::color)
      .Field("intensity", &DirectionalLight::intensity)
      .Field("ambient", &DirectionalLight::ambient)
      .Field("fogStart", &DirectionalLight::fogStart)
      .Field("fogEnd", &DirectionalLight::fogEnd);
}

}  // namespace ml
