#pragma once
// The view a frame is drawn from: the main camera's (or, without one, the first enabled
// camera's), or RenderView::Default when the scene has no camera.

#include "engine/core/Math.h"
#include "engine/render/RenderView.h"

namespace engine {

/// The view for a target of `size` pixels. Reports that size as the screen's first, so the view
/// drawn, the UI laid out and the rays cast through the screen all agree.
RenderView FindView(Vector2Int size);

}  // namespace engine
