#pragma once
// A conductor for whole-scene tests: serves the passengers aboard through the operations the
// HUD's buttons call. It turns the player's view to the next passenger aboard it has not served
// yet and, the frame after, presses interact as the interact button does; what a passenger then
// does is the game's own business.

#include <set>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
namespace Passengers {
class Passenger;
}
namespace Player {
class FightController;
class GrabManager;
class LegAttack;
class InteractableRaycast;
}

namespace testing_support {

class RouteHarness;

class ScriptedConductor {
public:
    explicit ScriptedConductor(RouteHarness& harness);

    /// Acts once; the harness calls it before each frame.
    void Act();

    /// Passengers the conductor has pressed interact on.
    int served() const { return static_cast<int>(served_.size()); }
    /// Presses of interact that found something under the view.
    int interactions() const { return interactions_; }

    /// Turns the view to a point (the ray sees it in the next frame).
    void LookAt(const engine::Vector3& point);
    /// Starts the dialogue with a passenger, as the interact button on it does.
    void Talk(Passengers::Passenger& passenger);
    /// The kick, as the HUD's kick button does; false when there is no kick in the scene.
    bool Kick();
    /// The grab button's operation on a passenger (grab, or let go of the one held).
    bool Grab(Passengers::Passenger* passenger);
    /// Holds or lets go of the fight's on-screen punch buttons (both held block).
    void HoldPunches(bool left, bool right);
    /// Taps the fight's on-screen cancel (call again a frame later with false to let go).
    void HoldFightCancel(bool held);
    /// One frame of fighting: with `hit` it presses what the marker in the zone asks for and
    /// lets go once the fists took the action; without, it presses nothing. Call every frame.
    void FightStep(bool hit);

private:
    RouteHarness& harness_;
    engine::Ref<Player::FightController> fight_;
    engine::Ref<Player::LegAttack> leg_;
    engine::Ref<Player::GrabManager> grab_;
    int fightHeldFrames_ = 0;
    engine::Ref<Player::InteractableRaycast> ray_;
    engine::Ref<engine::GameObject> aimedAt_;
    std::set<engine::GameObject*> served_;
    int interactions_ = 0;
};

}  // namespace testing_support
