#include "tests/support/ScriptedConductor.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/RectTransform.h"
#include "game/player/FightActionUI.h"
#include "game/player/FightAnimations.h"
#include "game/player/FightController.h"
#include "game/player/GrabManager.h"
#include "game/player/LegAttack.h"
#include "game/passengers/Passenger.h"
#include "game/player/InteractableRaycast.h"
#include "game/player/UIManager.h"
#include "tests/support/RouteHarness.h"

namespace testing_support {

ScriptedConductor::ScriptedConductor(RouteHarness& harness) : harness_(harness) {
    ray_ = harness.world().FindObjectOfType<Player::InteractableRaycast>();
    fight_ = harness.world().FindObjectOfType<Player::FightController>(true);
    leg_ = harness.world().FindObjectOfType<Player::LegAttack>(true);
    grab_ = harness.world().FindObjectOfType<Player::GrabManager>(true);
}

namespace {
// The controls the fight's on-screen buttons drive.
constexpr const char* kLeftPunch = "<Gamepad>/leftTrigger";
constexpr const char* kRightPunch = "<Gamepad>/rightTrigger";
constexpr const char* kCancel = "<Gamepad>/buttonEast";
}  // namespace

void ScriptedConductor::LookAt(const engine::Vector3& point) {
    auto* ray = ray_.get();
    engine::Camera* camera = ray ? ray->mainCamera.get() : nullptr;
    if (!camera) return;
    engine::Transform& view = camera->transform();
    view.SetRotation(engine::Quat::LookRotation(point - view.position()));
}

void ScriptedConductor::Talk(Passengers::Passenger& passenger) {
    if (auto* ray = ray_.get()) passenger.Interact(&ray->gameObject());
}

bool ScriptedConductor::Kick() {
    Player::LegAttack* leg = leg_.get();
    if (!leg) return false;
    leg->Attack();
    return true;
}

bool ScriptedConductor::Grab(Passengers::Passenger* passenger) {
    Player::GrabManager* grab = grab_.get();
    if (!grab) return false;
    grab->ToggleGrab(passenger);
    return true;
}

void ScriptedConductor::HoldPunches(bool left, bool right) {
    engine::InputFeed::SetOnScreenControl(kLeftPunch, left ? 1.f : 0.f);
    engine::InputFeed::SetOnScreenControl(kRightPunch, right ? 1.f : 0.f);
}

void ScriptedConductor::HoldFightCancel(bool held) { engine::InputFeed::SetOnScreenControl(kCancel, held ? 1.f : 0.f); }

void ScriptedConductor::FightStep(bool hit) {
    Player::FightController* fight = fight_.get();
    if (!fight || !fight->enabled()) {
        if (fightHeldFrames_ > 0) HoldPunches(false, false);
        fightHeldFrames_ = 0;
        return;
    }
    if (fightHeldFrames_ > 0) {
        // Let go once the decision window has surely closed.
        if (++fightHeldFrames_ > 10) {
            HoldPunches(false, false);
            fightHeldFrames_ = 0;
        }
        return;
    }
    if (!hit) return;
    const Player::FightAnimations* fists = fight->animationsController.get();
    if (fists && fists->CurrentFightActionType() != Player::FightActionType::Default) return;
    for (Player::FightActionUI* m : fight->Markers()) {
        if (!m->IsActive()) continue;
        switch (m->ActionType()) {
            case Player::FightActionType::PunchLeft: HoldPunches(true, false); break;
            case Player::FightActionType::PunchRight: HoldPunches(false, true); break;
            default: HoldPunches(true, true); break;
        }
        fightHeldFrames_ = 1;
        return;
    }
}

void ScriptedConductor::Act() {
    auto* ray = ray_.get();
    auto* crowd = harness_.crowd();
    if (!ray || !crowd) return;
    engine::Camera* camera = ray->mainCamera.get();
    if (!camera) return;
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

}  // namespace testing_support
