#pragma once
// Look by dragging across the screen: a drag turns the body (yaw) and pitches the view camera,
// each through a short tween. It stays live in every mode and obeys its own `canRotate` flag.
// The same turn is fed from a captured mouse and from the gamepad's right stick.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/InputActionReference.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "game/frame/ICameraDragZone.h"

namespace engine {
class Transform;
}

namespace Player {

class CameraDragZone : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IDragHandler,
                       public engine::IPointerUpHandler,
                       public ICameraDragZone {
public:
    /// The view camera, pitched by local rotation.
    engine::Ref<engine::Transform> cameraTransform;
    /// The body, yawed by world rotation.
    engine::Ref<engine::Transform> playerTransform;
    /// Degrees per pixel of drag.
    float sensitivity = 0.5f;
    float minVertical = -60.f;
    float maxVertical = 60.f;
    bool canRotate = true;
    void SetCanRotate(bool value) override { canRotate = value; }

    /// Mouse movement in pixels, read while the cursor is locked.
    engine::InputActionReference lookAction;
    /// The gamepad's right stick, in [-1, 1].
    engine::InputActionReference lookStickAction;
    /// Pixels of drag per second that a full stick deflection stands for.
    float stickPixelsPerSecond = 360.f;

    bool IsDragging() const { return isDragging; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    /// One drag step of (dx, dy) pixels, with the same guards as a pointer drag.
    void Drag(engine::Vector2 delta);

    void OnEnable() override;
    void Update() override;

private:
    static bool Blocked();
    void Turn(engine::Vector2 delta, bool smooth);

    bool isDragging = false;
    engine::Tween playerTween;
    engine::Tween cameraTween;
};

}  // namespace Player
