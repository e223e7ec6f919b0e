#pragma once
// Enumerations and small value types shared across the UI module.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Selectable;

/// How a canvas is placed: over the screen in pixels, or as a flat object in the 3D world.
/// ScreenSpaceCamera is treated as an overlay.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

/// A point of a box, for text alignment and for where a layout group puts its children.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

/// Bold and italic, combinable.
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

/// How an image fills its rectangle.
enum class ImageType { Simple, Sliced, Tiled, Filled };
/// How a Filled image shows its fill amount.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

/// How the keyboard or gamepad moves the selection away from a control.
enum class NavigationMode { None, Horizontal, Vertical, Automatic, Explicit };

/// What a control does to its target graphic as its state changes.
enum class SelectionTransition { None, ColorTint };
/// The visual state of a control.
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

/// The way a slider or scrollbar grows.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A navigation step.
enum class MoveDirection { Left, Up, Right, Down, None };

/// How a scroll view keeps its content inside the viewport. Elastic is clamped as well
/// (there is no spring-back animation).
enum class ScrollMovementType { Unrestricted, Elastic, Clamped };

/// Mouse buttons; touches and the on-screen controls use Left.
enum class PointerButton { Left, Right, Middle };

/// How a canvas scaler picks the canvas scale.
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

/// Whether a content size fitter drives an axis.
enum class FitMode { Unconstrained, PreferredSize };

/// How a control leaves for its neighbours. Explicit uses the four references.
struct Navigation {
    NavigationMode mode = NavigationMode::Automatic;
    /// With Horizontal or Vertical mode: the first and last controls lead to each other.
    bool wrapAround = false;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;

    bool operator==(const Navigation& o) const {
        return mode == o.mode && wrapAround == o.wrapAround && selectOnUp == o.selectOnUp &&
               selectOnDown == o.selectOnDown && selectOnLeft == o.selectOnLeft && selectOnRight == o.selectOnRight;
    }
};

/// Tints of a control's target graphic per state (multiplied by the graphic's own colour).
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    /// Scales the tint (alpha included), clamped when drawn.
    float colorMultiplier = 1.f;
};

/// Inner margins of a layout group, in UI units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

/// Id of the mouse pointer; touches use their finger ids (0 and up).
inline constexpr int kMousePointerId = -1;

}  // namespace engine
