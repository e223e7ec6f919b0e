#pragma once
// Steers the player toward the NPC being talked to. The state machine switches it off and on
// before it hands over each new NPC, so every target starts afresh.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/frame/INPCInteractionView.h"

namespace engine {
class Transform;
class CameraBrain;
}
namespace Frame {
class InteractableNPC;
}

namespace Player {

class NPCInteractionView : public engine::Component, public INPCInteractionView {
public:
    /// The view camera.
    engine::Ref<engine::Transform> regularVirtualCam;
    /// The driver of the main camera, and the main camera: an NPC met while the driver is still
    /// off after a payment takes the view over from where the main camera is.
    engine::Ref<engine::CameraBrain> cameraDriver;
    engine::Ref<engine::Transform> mainCamera;

private:
    engine::Ref<Frame::InteractableNPC> activeNPC;

public:
    float minInteractionDistance = 0.f;
    float maxInteractionDistance = 0.f;
    /// Per-second speeds of the glide and the turn.
    float transitionMovementSpeed = 0.f;
    float transitionRotationSpeed = 0.f;

private:
    engine::Vector3 targetPos{0.f};
    bool playerDirectionFound = false;

public:
    /// What blocks a spot beside a standing and beside a seated NPC.
    int obstaclesMask = 0;
    int sittingObstaclesMask = 0;
    /// Height above the feet at which obstacles are tested.
    float checkObstaclesHeight = 0.f;
    /// The navigation area of the bus floor.
    int busFloorAreaType = 0;
    /// The static copy of the bus that carries the floor's navigation mesh. Floor queries map
    /// bus-local points onto it and back, so the moving bus may be anywhere; without it the
    /// points are queried as they are.
    engine::Ref<engine::Transform> shadowBus;

    /// The NPC being talked to, or none.
    Frame::InteractableNPC* ActiveNpc() const { return activeNPC.get(); }
    /// Stores the NPC and tells it that it is now the active NPC.
    void SetActiveNpc(Frame::InteractableNPC* npc) override;
    /// Whether the spot beside the NPC has been chosen since the view was enabled.
    bool PlayerDirectionFound() const { return playerDirectionFound; }
    const engine::Vector3& TargetPos() const { return targetPos; }

    /// The next frame searches a spot afresh.
    void OnEnable() override;
    void Update() override;
    /// Forgets the NPC and the spot and puts the player back onto the bus floor.
    void OnDisable() override;

private:
    void FindDirectionForPlayer();
    /// The bus-floor point within `range` of a bus-local point, bus-local again.
    bool SnapToFloor(const engine::Vector3& local, float range, engine::Vector3& out) const;
};

}  // namespace Player
