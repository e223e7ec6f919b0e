#pragma once
// The card terminal: taken into the hand or triggered from the on-screen card button, it plays
// the swipe (tilt to the scan pose, the card slides through) and then runs the caller's
// continuation.

#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionReference.h"
#include "engine/tween/Tween.h"
#include "game/frame/TakeableItem.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace Player {

class HandController;

class POS : public Frame::TakeableItem {
public:
    /// The terminal's click target.
    engine::Ref<engine::Collider> col;
    /// Local Euler angles of the tilted scan pose and of the resting pose.
    engine::Vector3 scanRotation{0.f};
    engine::Vector3 originRotation{0.f};
    /// The card shown during the swipe, and where its slide starts and ends (local positions).
    engine::Ref<engine::Transform> card;
    engine::Vector3 cardScanPos{0.f};
    engine::Vector3 cardOriginPos{0.f};

    /// The hand cursor the take is tested against, the takeables mask and the reach.
    engine::Ref<HandController> handController;
    int takeablesMask = ~0;
    float maxDistance = 10.f;
    /// The main interaction: its performed phase takes the terminal when the cursor is over it.
    engine::InputActionReference mainInteraction;

    /// Plays the swipe (2 s of game time), then calls `action`.
    void RotateForScan(std::function<void()> action);
    /// Back to the resting pose at once.
    void ReturnOriginAngle();
    /// The on-screen card button: raises the taken event unless paused.
    void InteractViaButton();
    void TurnOnCollider();
    /// Also returns to the resting pose.
    void TurnOffCollider();
    /// Whether the swipe is playing.
    bool IsScanning() const { return scanTween_.IsActive() || cardTween_.IsActive(); }

    void Start() override;
    void OnDestroy() override;

private:
    void HandleMainInteraction(const engine::InputAction::CallbackContext& context);
    engine::Tween scanTween_;
    engine::Tween cardTween_;
};

}  // namespace Player
