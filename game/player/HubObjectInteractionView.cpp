/*
 * Eases the player's body and the view camera toward the two points that the active hub object
 * names, a share of the remaining way per frame; a missing point skips its part.
 */
#include "game/player/HubObjectInteractionView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/frame/InteractableHubObject.h"

namespace Player {

void HubObjectInteractionView::SetActiveHubObject(Hub::InteractableHubObject* hubObject) {
    activeHubObject = hubObject;
    if (hubObject) hubObject->ActivateInteraction(&gameObject());
}

void HubObjectInteractionView::Update() {
    Hub::InteractableHubObject* obj = activeHubObject.get();
    if (!obj) return;
    const float dt = engine::Time::deltaTime;
    if (auto* look = obj->LookAtLevel(); look && regularVirtualCam) {
        engine::Transform& cam = *regularVirtualCam.get();
        const engine::Vector3 to = look->position() - cam.position();
        // A camera standing on the look-at point gives a vector with no direction to normalize, so
        // the turn waits.
        if (glm::length(to) > 1e-6f) {
            const engine::Quaternion target = engine::Quat::LookRotation(glm::normalize(to));
            const float k = transitionRotationSpeed * dt;
            const engine::Quaternion body = engine::Quat::Slerp(transform().rotation(), target, k);
            // The body takes only the yaw and stays upright, while the camera also takes the
            // pitch.
            transform().SetRotation(engine::Quat::Euler(0.f, engine::Quat::EulerAngles(body).y, 0.f));
            cam.SetRotation(engine::Quat::Slerp(cam.rotation(), target, k));
        }
    }
    if (auto* stand = obj->StandLocation()) {
        const engine::Vector3 from = transform().position();
        // A speed of 5 at 0.02 s covers 0.1 of the remaining way; the clamp stops a long frame
        // from overshooting.
        const float f = engine::Mathf::Clamp01(transitionMovementSpeed * dt);
        transform().SetPosition(from + (stand->position() - from) * f);
    }
}

void HubObjectInteractionView::OnDisable() { activeHubObject.reset(); }

}  // namespace Player
