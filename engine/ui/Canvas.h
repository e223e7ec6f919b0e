#pragma once
// The root of a UI tree. An overlay canvas covers the screen: its world space is screen
// pixels (origin bottom-left), its size the screen size divided by the scale factor. A
// world-space canvas is a flat rectangle placed in the 3D world by its Transform, seen
// through a camera. Canvases draw and take pointer hits in order of `sortingOrder`.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UITypes.h"

namespace engine {

class Camera;
class RectTransform;

class Canvas final : public Component {
public:
    /// Overlay or world space.
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Higher draws later (on top) and is hit first.
    int sortingOrder = 0;
    /// A nested canvas with this set draws and is hit in its own `sortingOrder`, not its parent's.
    bool overrideSorting = false;
    /// The camera a world-space canvas is seen through; empty means the main camera.
    Ref<Camera> worldCamera;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// True when no canvas sits above this one.
    bool isRootCanvas() const;
    /// The top-most canvas of this tree (this one when it is the root).
    Canvas* rootCanvas() const;
    /// Draws and sorts on its own: a root canvas, or a nested one with overrideSorting.
    bool isSortingRoot() const { return isRootCanvas() || overrideSorting; }
    /// UI units to screen pixels: a CanvasScaler on this object decides, otherwise the value set here.
    float scaleFactor() const;
    void SetScaleFactor(float s);
    /// The camera pointer events on this canvas are computed with: none for overlays.
    Camera* eventCamera() const;
    /// The screen size in pixels that overlay canvases cover.
    static Vector2 screenSize();

    RectTransform& rectTransform() const;

private:
    friend class RectTransform;
    /// Places an overlay root over the screen; returns its size in UI units.
    Vector2 SyncOverlayRoot() const;
    float scaleFactor_ = 1.f;
    mutable Canvas* root_ = nullptr;
    mutable unsigned long rootClock_ = ~0ul;
};

}  // namespace engine
