#pragma once
// Picks the scale factor of the canvas on the same object: a constant, or one that makes a
// reference resolution fit the screen (blending width and height on a log scale).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UITypes.h"

namespace engine {

class CanvasScaler final : public Component {
public:
    /// Constant, or scaled with the screen size.
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    /// The scale in ConstantPixelSize mode.
    float scaleFactor = 1.f;
    /// The resolution the UI was laid out for, in ScaleWithScreenSize mode.
    Vector2 referenceResolution{800.f, 600.f};
    /// 0 matches the width, 1 the height, between blends them.
    float matchWidthOrHeight = 0.f;

    /// The canvas scale for a screen of `screen` pixels.
    float ComputeScaleFactor(const Vector2& screen) const;
};

}  // namespace engine
