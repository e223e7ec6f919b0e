#pragma once
// A picture on a canvas: a sprite by name (none draws a plain rectangle of the colour), a fill
// for bars and rings, and an optional material with parameters (flashes, grey-outs).

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/UITypes.h"

namespace engine {

class Material;

class Image final : public Graphic {
public:
    /// Name of the sprite; empty draws the colour alone.
    std::string sprite;
    /// Simple, sliced, tiled or filled.
    ImageType type = ImageType::Simple;
    /// How a Filled image fills.
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Where the fill starts: for Horizontal 0 left / 1 right, Vertical 0 bottom / 1 top,
    /// radial fills 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    /// Radial fills turn clockwise.
    bool fillClockwise = true;
    /// Keep the sprite's aspect inside the rectangle.
    bool preserveAspect = false;
    /// Drawn with this material when set (shared; change it to change every user).
    std::shared_ptr<Material> material;

    /// Part shown of a Filled image, in [0, 1].
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }
    /// Sizes the rectangle to the sprite's pixels (nothing when the sprite is unknown).
    void SetNativeSize();

private:
    float fillAmount_ = 1.f;
};

}  // namespace engine
