/*
 * Walks and jumps a character controller from the input axes in Update, then turns the transform
 * from the mouse in LateUpdate. Direction is sampled only on the ground, so a jump keeps its
 * take-off heading. The turn made in LateUpdate steers the next frame's walking.
 */
#include "game/player/PlayerControllrFP.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Cursor.h"

namespace Player {

void PlayerControllrFP::Start() { body = GetComponent<engine::CharacterController>(); }

void PlayerControllrFP::Update() {
    engine::Cursor::SetVisible(false);
    auto* cc = body.get();
    if (cc && cc->isGrounded()) {
        horizontal = engine::Input::GetAxis("Horizontal");
        vertical = engine::Input::GetAxis("Vertical");
        gravity = groundGravity;
        dir = transform().TransformDirection(engine::Vector3(horizontal, 0.f, vertical)) * speedMove;
        if (engine::Input::GetButtonUp("Jump")) dir.y = jump;
    } else {
        gravity = airGravity;
    }
    dir.y -= gravity * engine::Time::deltaTime;
    if (cc) cc->Move(dir * engine::Time::deltaTime);
}

void PlayerControllrFP::LateUpdate() {
    // Negative pitch looks up, so clampAngle (60, 80) allows -60 to 80.
    angle.x = engine::Mathf::Clamp(angle.x - engine::Input::GetAxis("Mouse Y") * speedRot, -clampAngle.x, clampAngle.y);
    angle.y += engine::Input::GetAxis("Mouse X") * speedRot;
    transform().SetEulerAngles(engine::Vector3(angle.x, angle.y, 0.f));
}

}  // namespace Player
