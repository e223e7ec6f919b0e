#include "tests/support/ScriptedConductor.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "game/player/InteractableRaycast.h"
#include "tests/support/RouteHarness.h"

namespace testing_support {

ScriptedConductor::ScriptedConductor(RouteHarness& harness) : harness_(harness) {
    ray_ = harness.world().FindObjectOfType<Player::InteractableRaycast>();
}

void ScriptedConductor::Act() {
    auto* ray = ray_.get();
    auto* crowd = harness_.crowd();
    if (!ray || !crowd) return;
    engine::Camera* camera = ray->mainCamera.get();
    if (!camera) return;
    if (engine::GameObject* pickup = pickUp_.get()) {
        if (pickUpAimed_) {
            ray->Interact();
            ++interactions_;
            pickUp_.reset();
            pickUpAimed_ = false;
        } else {
            engine::Transform& view = camera->transform();
            view.SetRotation(engine::Quat::LookRotation(pickup->transform().position() - view.position()));
            pickUpAimed_ = true;
        }
        return;
    }
    if (!servePassengers) return;
    // The view turned last frame: the ray has seen what it aims at, so press interact.
    if (engine::GameObject* p = aimedAt_.get()) {
        ray->Interact();
        ++interactions_;
        served_.insert(p);
        aimedAt_.reset();
        return;
    }
    for (engine::GameObject* p : crowd->PassengersInBus()) {
        if (!p || served_.count(p)) continue;
        engine::Transform& view = camera->transform();
        const engine::Vector3 target = p->transform().position() + engine::Vector3(0.f, 1.2f, 0.f);
        view.SetRotation(engine::Quat::LookRotation(target - view.position()));
        aimedAt_ = p;
        return;
    }
}

void ScriptedConductor::PickUp(engine::GameObject* pickup) {
    pickUp_ = pickup;
    pickUpAimed_ = false;
}

}  // namespace testing_support
