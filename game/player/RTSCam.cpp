/*
 * Turns the drag area's movement into rotation at a fixed rate, pitching the parent and yawing the
 * body. Losing control zeroes the speeds and resets the drag area.
 */
#include "game/player/RTSCam.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/player/MoveCamUI.h"

namespace Player {

void RTSCam::OnDrag(engine::Vector2 delta) {
    // With the default modifiers, a delta of (10, -20) gives 108 degrees per second of pitch and
    // 54 of yaw.
    orbitSpeedX = -delta.y * rotXSpeedModifier;
    orbitSpeedY = delta.x * rotYSpeedModifier;
}

void RTSCam::FixedUpdate() {
    auto* area = moveCamUI.get();
    if (!canControl) {
        orbitSpeedX = orbitSpeedY = 0.f;
        if (area) area->ResetCam();
        return;
    }
    if (area && area->Drag() && area->LastPos() != area->Delta()) {
        OnDrag(area->Delta());
        const float dt = engine::Time::fixedDeltaTime;
        if (auto* parent = transform().parent()) {
            const engine::Vector3 e = parent->localEulerAngles();
            // Angles above 180 become negative, so 350 is clamped as -10 rather than being forced
            // to maxRotX.
            float pitch = e.x > 180.f ? e.x - 360.f : e.x;
            pitch = engine::Mathf::Clamp(pitch + orbitSpeedX * dt, minRotX, maxRotX);
            parent->SetLocalEulerAngles(engine::Vector3(pitch, e.y, 0.f));
        }
        if (auto* body = bodyTransform.get()) {
            const engine::Vector3 e = body->localEulerAngles();
            body->SetLocalEulerAngles(engine::Vector3(e.x, e.y + orbitSpeedY * dt, e.z));
        }
        if (!dragged) return;
    }
    orbitSpeedX = orbitSpeedY = 0.f;
}

}  // namespace Player
