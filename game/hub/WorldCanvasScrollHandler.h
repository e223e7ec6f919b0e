#pragma once
// Scrolls a list on a canvas in the 3D world (the hub's boards) with the mouse wheel and the
// up and down arrows while the pointer is over it, and with the gamepad's right stick.

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace Utils {

class WorldCanvasScrollHandler : public engine::Component {
public:
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::RectTransform> viewport;
    /// Units per wheel step per second of frame time.
    float scrollSpeed = 1.f;
    float gamepadScrollSpeed = 25.f;
    float keyboardScrollSpeed = 10.f;
    /// The main camera, taken at creation.
    engine::Ref<engine::Camera> uiCamera;
    float contentMinY = 0.f;
    float contentMaxY = 0.f;

    void Awake() override;
    void Update() override;

    /// `(x, y)` with y held to [contentMinY, contentMaxY].
    engine::Vector2 ClampPosition(float x, float y) const;

private:
    void Scroll(float amount);
    bool PointerOverViewport() const;
};

}  // namespace Utils
