#pragma once
// Steers the player to the hub object in use. The state machine hands over the object first
// and then switches the view off and on.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/IHubObjectInteractionView.h"

namespace engine {
class Transform;
}
namespace Hub {
class InteractableHubObject;
}

namespace Player {

class CameraController;

class HubObjectInteractionView : public engine::Component, public IHubObjectInteractionView {
public:
    engine::Ref<CameraController> cameraController;
    /// The view camera.
    engine::Ref<engine::Transform> regularVirtualCam;
    /// Per-second speeds of the glide and the turn.
    float transitionMovementSpeed = 0.f;
    float transitionRotationSpeed = 0.f;

private:
    engine::Ref<Hub::InteractableHubObject> activeHubObject;

public:
    /// The hub object in use, or none.
    Hub::InteractableHubObject* ActiveHubObject() const { return activeHubObject.get(); }
    /// Stores the object and tells it that the player now uses it.
    void SetActiveHubObject(Hub::InteractableHubObject* hubObject) override;

    /// Turns toward the object's look-at point and glides to its stand location.
    void Update() override;
    /// Forgets the object.
    void OnDisable() override;
};

}  // namespace Player
