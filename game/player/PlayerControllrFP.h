#pragma once
// A plain keyboard-and-mouse first-person controller: the axes walk the body, Jump jumps, the
// mouse turns the view.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class CharacterController;
}

namespace Player {

class PlayerControllrFP : public engine::Component {
public:
    float speedMove = 0.f;
    float speedRot = 0.f;
    float jump = 0.f;
    float airGravity = 0.f;
    float groundGravity = 0.f;
    /// Pitch limits: up to x above and y below the horizon.
    engine::Vector2 clampAngle{0.f};

    /// Pitch and yaw.
    const engine::Vector2& Angle() const { return angle; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::CharacterController> body;
    engine::Vector2 angle{0.f};
    engine::Vector3 dir{0.f};
    float horizontal = 0.f;
    float vertical = 0.f;
    float gravity = 0.f;
};

}  // namespace Player
