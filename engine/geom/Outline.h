#pragma once
// The outline on/off effect: while enabled, the renderer draws a silhouette of this object's
// renderers (and its children's) in `color`, `width` pixels wide.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Outline final : public Component {
public:
    enum class Mode { OutlineAll, OutlineVisible, OutlineHidden };

    /// Colour of the silhouette.
    Color color{1.f, 1.f, 1.f, 1.f};
    /// Width in pixels.
    float width = 2.f;
    /// Which parts of the silhouette show.
    Mode mode = Mode::OutlineAll;

    /// True while the outline shows (enabled on an active object).
    bool visible() const { return isActiveAndEnabled(); }
};

}  // namespace engine
