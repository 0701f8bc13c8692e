// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

namespace ml {

class Canvas;
class SceneObject;

// Lays out the trees of `rootCanvases` (given back to front) on a `width` x
// `height` screen: every active object's RectTransform gets its screen rectangle,
// clip and unit scale (see RectTransform), sliders and scrollbars place their fill
// and handle, scroll views clip their content and size their scrollbars.
// `visible` receives the objects under drawn canvases, back to front.
void LayOutCanvases(const std::vector<Canvas*>& rootCanvases, int width, int height,
                    std::vector<SceneObject*>& visible);

}  // namespace ml
