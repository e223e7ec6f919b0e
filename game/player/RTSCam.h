#pragma once
// An orbit camera driven by a drag area: vertical drags tilt the parent within limits,
// horizontal drags turn an optional body.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace Player {

class MoveCamUI;

class RTSCam : public engine::Component {
public:
    float orbitSpeedX = 0.f;
    float orbitSpeedY = 4.f;
    float rotXSpeedModifier = 5.4f;
    float rotYSpeedModifier = 5.4f;
    float minRotX = -20.f;
    float maxRotX = 70.f;
    float panSpeedModifier = 1.f;
    bool dfDragFlag = false;
    engine::Ref<MoveCamUI> moveCamUI;
    engine::Ref<engine::Transform> bodyTransform;

    bool CanControl() const { return canControl; }
    void SetCanControl(bool on) { canControl = on; }

    /// Sets the orbit speeds from a drag movement.
    void OnDrag(engine::Vector2 delta);

    void Start() override { dragged = true; }
    void FixedUpdate() override;

private:
    bool dragged = false;
    bool canControl = true;
};

}  // namespace Player
