#pragma once
// Holding a ragdolled passenger: one of its hips or spine bones follows a point in front of the
// player, so the player can drag it along and out of the opened doors. The grab button toggles
// it; a passenger dragged more than half out of the bus lets go of it as it is thrown out.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/IGrabManager.h"

namespace engine {
class Transform;
}
namespace Bus {
class BusUnit;
}
namespace Passengers {
class Passenger;
class RagdollBone;
}  // namespace Passengers

namespace Player {

class GrabManager : public engine::Component, public Frame::IGrabManager {
public:
    /// The point in front of the player that a held bone follows.
    engine::Ref<engine::Transform> grabLocation;
    /// The bus whose doors a grab opens.
    engine::Ref<Bus::BusUnit> busUnit;

    engine::Ref<Passengers::Passenger> currentPassenger;
    engine::Ref<Passengers::RagdollBone> grabbedBone;
    bool isGrabbing = false;

    /// The grab button: lets go of a held passenger (whoever `target` is), or grabs `target`
    /// when its ragdoll is on and it is still aboard (one already thrown out is on its way off).
    void ToggleGrab(Passengers::Passenger* target);
    /// Lets go of whatever is held and hides the grab button.
    void ReleasePassenger() override;

    /// Registers itself as the scene's grab, which a thrown-out passenger lets go of.
    void Awake() override;
    void OnDestroy() override;

    /// A held passenger that is gone (removed from the bus) is let go.
    void Update() override;

private:
    void GrabPassenger(Passengers::Passenger& passenger);
};

}  // namespace Player
