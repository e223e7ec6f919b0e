#pragma once
// A conductor for whole-scene tests: serves the passengers aboard through the operations the
// HUD's buttons call. It turns the player's view to the next passenger aboard it has not served
// yet and, the frame after, presses interact as the interact button does; what a passenger then
// does is the game's own business.

#include <set>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
namespace Player {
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
    /// Aims the view at `pickup` and, the frame after, presses interact on what the ray sees,
    /// before any serving.
    void PickUp(engine::GameObject* pickup);
    /// Whether it serves the passengers aboard.
    bool servePassengers = true;

private:
    RouteHarness& harness_;
    engine::Ref<Player::InteractableRaycast> ray_;
    engine::Ref<engine::GameObject> aimedAt_;
    std::set<engine::GameObject*> served_;
    engine::Ref<engine::GameObject> pickUp_;
    bool pickUpAimed_ = false;
    int interactions_ = 0;
};

}  // namespace testing_support
