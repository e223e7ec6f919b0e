#pragma once
// One thing the renderer draws from the UI tree, with everything it needs already resolved:
// where (world corners; screen pixels for overlay canvases), in what colour after canvas
// groups, clipped to what, and what (an image's sprite and fill, or a label's styled runs).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UITypes.h"

namespace engine {

class Canvas;
class Graphic;
class Material;

struct UIDrawItem {
    enum class Kind { Image, Label };
    Kind kind = Kind::Image;
    /// The graphic drawn; valid for the frame the list was built in.
    const Graphic* graphic = nullptr;
    /// The canvas whose order it is drawn in.
    const Canvas* canvas = nullptr;
    /// True under a world-space canvas: corners are in the 3D world.
    bool worldSpace = false;
    /// The canvas's sorting order.
    int sortingOrder = 0;
    /// Position in the list; higher is drawn later (on top).
    int depth = 0;
    /// Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> corners{};
    /// The rectangle's size in UI units (before canvas scale).
    Vector2 size{0.f};
    /// Screen pixels per UI unit along the rectangle (overlay canvases; 1 for world space).
    float scale = 1.f;
    /// The colour to draw with: the graphic's colour, its tint and every canvas group's alpha.
    Color color = Color::white();
    /// Set when a mask above clips it; the box is in screen pixels.
    bool clipped = false;
    Rect clipRect{};

    // Images.
    std::string sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    std::shared_ptr<const Material> material;

    // Labels: the runs already carry their colours (alpha included).
    std::vector<TextRun> runs;
    std::string font;
    float fontSize = 36.f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;
};

}  // namespace engine
