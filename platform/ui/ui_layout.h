// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace ml {

class Canvas;
class SceneObject;

// Lays out the trees of `rootCanvases` (given back to front) on a `width` x
// `height` screen whose safe area lies `insets` (left, top, right, bottom) in from
// its edges: every active object's RectTransform gets its screen rectangle,
// clip and unit scale (see RectTransform), sliders and scrollbars place their fill
// and handle, scroll views clip their content and size their scrollbars.
// `visible` receives the objects under drawn canvases, back to front.
void LayOutCanvases(const std::vector<Canvas*>& rootCanvases, int width, int height, const glm::vec4& insets,
                    std::vector<SceneObject*>& visible);

}  // namespace ml
